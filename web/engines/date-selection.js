// Date selection widget: draws its form into the fragment's mount (when
// `ds-go` or `ds-event` is missing) and on a click lists the most
// favourable days of the range for the chosen event.
import { errorHtml } from '../src/shared/html.js';
import { addDays, formatYmd, parseDate, todayYmd } from '../src/shared/dates.js';
import { bindOnce, fieldValue, findMount, showResult, startEngine } from '../src/shared/widget.js';
import { EVENTS, selectDates } from '../src/date-selection/select.js';
import { FORM_HTML, resultHtml } from '../src/date-selection/render.js';

const BOUND = 'data-ds-bound';
const DEFAULT_SPAN = 45;

function compute(doc) {
  const res = doc.getElementById('ds-res');
  if (!res) return;
  const r = selectDates(
    {
      birth: fieldValue('ds-birth', doc),
      event: fieldValue('ds-event', doc),
      from: fieldValue('ds-from', doc),
      to: fieldValue('ds-to', doc),
    },
    { Solar: window.Solar },
  );
  res.innerHTML = r.error ? errorHtml(r.error) : resultHtml(r);
  showResult(res);
}

function fillEvents(select) {
  if (!select || select.options.length) return;
  for (const e of EVENTS) {
    const opt = select.ownerDocument.createElement('option');
    opt.value = e.value;
    opt.textContent = e.label;
    select.appendChild(opt);
  }
}

function init() {
  const doc = document;
  if (!doc.getElementById('ds-go') || !doc.getElementById('ds-event')) {
    const root = findMount({ page: 'vybor-daty' }, doc);
    if (!root) return;
    root.innerHTML = FORM_HTML;
  }
  fillEvents(doc.getElementById('ds-event'));
  const from = doc.getElementById('ds-from');
  const to = doc.getElementById('ds-to');
  const today = todayYmd();
  if (from && !from.value) from.value = today;
  if (to && !to.value) {
    const t = addDays(parseDate(today), DEFAULT_SPAN);
    to.value = formatYmd(t.y, t.m, t.d);
  }
  const go = doc.getElementById('ds-go');
  bindOnce(go, BOUND, () => compute(doc));
}

startEngine('date-selection', init);
