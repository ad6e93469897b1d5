// Jyotish: binds the form of its fragment and draws the sidereal chart
// (Lagna, the Moon's rashi and nakshatra, grahas and nodes by bhava) and the
// Vimshottari dasha periods into jy-res.
import { jyotishCompute } from '../src/jyotish/jyotish.js';
import { startBirthFormEngine } from '../src/shared/form-engine.js';

startBirthFormEngine('jyotish', 'jy', (fields) => jyotishCompute(window.Natal, fields));
