// Numerology engine: registers the global `Numerology`; touches no element.
import { calc, title, lp, role, py, ui } from '../src/numerology/numerology.js';

window.Numerology = { calc, title, lp, role, py, ui };
