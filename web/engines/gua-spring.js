// The start-of-spring rule of the Gua year for the profile form, which
// loads it when the form opens (the solar-term table stays out of start-up).
import { guaYearAt, springRuleLine } from '../src/gua/spring.js';

window.VelmoGuaSpring = { guaYearAt, springRuleLine };
