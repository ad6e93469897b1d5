// The small calculators: tarot spread, eastern zodiac compatibility,
// biorhythms, name numerology and period 9 feng shui.
//
// The host runs this script again on every opening and then re-dispatches
// DOMContentLoaded; the page-ready listener is added once per page and every
// mount is drawn once (drawAll marks it), so copies from earlier openings
// neither draw twice nor draw into another calculator's widget.
import { drawAll } from '../src/small-calcs/widget.js';
import { onPageReady } from '../src/shared/widget.js';

onPageReady('__velmoSmallCalcsListening', () => {
  try {
    drawAll(document, window.location.pathname);
  } catch (err) {
    console.error('[new-calcs]', err);
  }
});
