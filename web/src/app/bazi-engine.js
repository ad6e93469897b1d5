// The BaZi engine (/lib/bazi.bundle.js, ~200 KB that the interpreter takes
// ~60 ms to run) is not part of the start page: Today is drawn from what the
// engine last computed for the person and the day when that is stored, and
// the engine loads after the first screen.
import { loadScript } from '../shared/widget.js';

export const BAZI_SRC = '/lib/bazi.bundle.js';

let loading = null;
let failed = false;

export function baziReady(win = globalThis) {
  const lib = win.BaziLib;
  return !!lib && typeof lib.BaziCalculator === 'function';
}

// True once a load has ended without the engine (the screens then show what
// they show without it instead of waiting again).
export const baziFailed = () => failed;

// Loads the engine once; resolves true when it is there.
export function loadBazi(doc = globalThis.document, win = globalThis) {
  if (baziReady(win)) return Promise.resolve(true);
  if (!loading)
    loading = loadScript(doc, BAZI_SRC).then(() => {
      loading = null;
      failed = !baziReady(win);
      return !failed;
    });
  return loading;
}
