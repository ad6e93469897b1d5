// The small calculators: tarot spread, eastern zodiac compatibility,
// biorhythms, name numerology and period 9 feng shui.
// Every mount is drawn once (drawAll marks it), so copies of this script
// from earlier openings neither draw twice nor draw into another
// calculator's widget.
import { drawAll } from '../src/small-calcs/widget.js';
import { startEngine } from '../src/shared/widget.js';

startEngine('small-calcs', () => {
  try {
    drawAll(document, window.location.pathname);
  } catch (err) {
    console.error('[new-calcs]', err);
  }
});
