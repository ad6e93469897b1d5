// The calculator screen: the host that loads a calculator's fragment and
// engines and fills its form from the profile, and the second person's
// picker of the two-person calculators. The frame loads this script the
// first time a calculator opens. Registers window.VelmoCalcScreen.
import { hostCalc, supersede } from '../src/app/host.js';
import { secondSideHtml, wireSecondSide } from '../src/people/second.js';

window.VelmoCalcScreen = { hostCalc, supersede, secondSideHtml, wireSecondSide };
