// Yoga calendar widget: draws its form into the fragment's mount (when the
// page has no `yc-go`) and on a click shows the practice for the lunar day
// of the chosen date.
import { parseDate, todayYmd } from '../src/shared/dates.js';
import { bindOnce, findMount, startEngine } from '../src/shared/widget.js';
import { languageOf, yogaDay } from '../src/yoga/practice.js';
import { formHtml, resultHtml } from '../src/yoga/render.js';

const BOUND = 'data-yc-bound';

function pageLanguage(doc) {
  return languageOf(doc.documentElement.getAttribute('lang'), doc.defaultView ? doc.defaultView.location.pathname : '');
}

function compute(doc) {
  const input = doc.getElementById('yc-date');
  const res = doc.getElementById('yc-res');
  if (!input || !res) return;
  const date = parseDate(input.value);
  // An empty (or unreadable) date: the click does nothing.
  if (!date) return;
  const lang = pageLanguage(doc);
  res.innerHTML = resultHtml(input.value.trim(), yogaDay(date, { Solar: window.Solar }, lang), lang);
  res.style.display = 'block';
}

function init() {
  const doc = document;
  if (!doc.getElementById('yc-go')) {
    const root = findMount({ page: 'yoga-kalendar' }, doc);
    if (!root) return;
    root.innerHTML = formHtml(pageLanguage(doc));
  }
  const input = doc.getElementById('yc-date');
  if (input && !input.value) input.value = todayYmd();
  const go = doc.getElementById('yc-go');
  bindOnce(go, BOUND, () => compute(doc));
}

startEngine('yoga-calendar', init);
