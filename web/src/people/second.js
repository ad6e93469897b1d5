// The second side of the compatibility calculators: a choice of a saved
// person above the calculator, and the filling of that side's fields.
import { esc } from '../shared/html.js';
import { pad2, parseTime, storedDate } from '../shared/dates.js';
import { birthOffset } from '../app/birth-offset.js';
import { everyone, labelOf } from './people.js';

export const SECOND_TEXTS = {
  label: 'Второй человек',
  manual: '— ввести вручную —',
};

const dateOf = (p) => (storedDate(p.date) ? p.date : '');
const timeOf = (p) => {
  const t = parseTime(p.time);
  return t ? `${pad2(t.h)}:${pad2(t.mi)}` : '12:00';
};

// Field id → value of a person, per calculator.
export const SECOND_FIELDS = Object.freeze({
  'hd-sovmestimost': (p) => {
    const o = birthOffset(p).offset;
    const off = o === null || o === undefined ? NaN : Number(o);
    return { 'hc-b-date': dateOf(p), 'hc-b-time': timeOf(p), 'hc-b-tz': Number.isFinite(off) ? String(off) : '' };
  },
  'vostozhny-goroskop-sovmestimost': (p) => ({ 'zod-y2': dateOf(p).slice(0, 4) }),
  'kalkulyator-bazi': (p) => ({ cd2: dateOf(p), cg2: p.gender === 'f' ? 'female' : 'male' }),
});

// Puts the person's values into the calculator's second-side fields; returns
// how many fields took a value.
export function fillSecond(container, calcId, person) {
  const values = SECOND_FIELDS[calcId];
  if (!values || !person) return 0;
  let filled = 0;
  for (const [id, value] of Object.entries(values(person))) {
    const el = container.querySelector(`#${id}`);
    if (!el || value === '') continue;
    el.value = value;
    const Ev = el.ownerDocument.defaultView.Event;
    try {
      el.dispatchEvent(new Ev('input', { bubbles: true }));
      el.dispatchEvent(new Ev('change', { bubbles: true }));
    } catch {
      /* the widget's own handler threw: the value stays */
    }
    filled += 1;
  }
  return filled;
}

// The choice above a compatibility calculator: the saved people other than
// the chosen one, the first of them selected. Empty for other calculators
// or when nobody else is saved.
export function secondSideHtml(calcId, book) {
  if (!SECOND_FIELDS[calcId] || !book.others.length) return '';
  const all = everyone(book);
  const others = all.filter((p) => !book.chosen || p.id !== book.chosen.id);
  const opts = others
    .map((p, i) => `<option value="${esc(p.id)}"${i === 0 ? ' selected' : ''}>${esc(labelOf(p, all))}</option>`)
    .join('');
  return (
    `<div class="second-person"><label for="second-person">${esc(SECOND_TEXTS.label)}:</label>` +
    `<select id="second-person"><option value="">${esc(SECOND_TEXTS.manual)}</option>${opts}</select></div>`
  );
}

// Wires the choice: a new choice fills the second side at once. Returns the
// filler the host runs once the calculator's form is drawn.
export function wireSecondSide(root, mount, calcId, book) {
  const select = root.querySelector('#second-person');
  if (!select) return null;
  const person = () => book.others.find((p) => p.id === select.value) || null;
  select.addEventListener('change', () => fillSecond(mount, calcId, person()));
  return (container) => fillSecond(container, calcId, person());
}
