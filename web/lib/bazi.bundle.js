// Page entry of the BaZi engine: registers the global BaziLib.
import { BaziCalculator } from '../src/bazi/calculator.js';

window.BaziLib = { BaziCalculator };
