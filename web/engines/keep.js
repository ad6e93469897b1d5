// Keeping readings and data (PDF, print, copy of the data), loaded when the
// user first presses one of their buttons. Registers window.VelmoKeep.
import { openBackup, printPage, saveBackup, savePdf } from '../src/keep/ui.js';

window.VelmoKeep = Object.freeze({ savePdf, printPage, saveBackup, openBackup });
