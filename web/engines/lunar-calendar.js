// Chinese lunar calendar widget: draws its form into the fragment's mount
// (when the page has no `mc-go`), and on a click shows the lunar day, the
// phase with the drawn Moon, the illumination, the next full or new moon,
// the year animal and the day's recommendation.
import { parseDate, todayYmd } from '../src/shared/dates.js';
import { lunarCalendar } from '../src/lunar-calendar/moon.js';
import { FORM_HTML, resultHtml } from '../src/lunar-calendar/render.js';
import { bindOnce, findMount, startEngine } from '../src/shared/widget.js';

const BOUND = 'data-mc-bound';

function compute(doc) {
  const input = doc.getElementById('mc-date');
  const res = doc.getElementById('mc-res');
  if (!input || !res) return;
  const date = parseDate(input.value);
  // An empty (or unreadable) date: the click does nothing.
  if (!date) return;
  const r = lunarCalendar(date, { Solar: window.Solar });
  res.innerHTML = resultHtml(input.value.trim(), r);
  res.style.display = 'block';
}

function init() {
  const doc = document;
  if (!doc.getElementById('mc-go')) {
    const root = findMount({ page: 'lunnyj-kalendar' }, doc);
    if (!root) return;
    root.innerHTML = FORM_HTML;
  }
  const go = doc.getElementById('mc-go');
  const input = doc.getElementById('mc-date');
  if (input && !input.value) input.value = todayYmd();
  bindOnce(go, BOUND, () => compute(doc));
}

startEngine('lunar-calendar', init);
