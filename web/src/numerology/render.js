// Markup of the numerology widget's result, from a `calc` result and the
// engine (`lp`, `role`, `py`, `ui`).
import { esc } from '../shared/html.js';

// A sentence from a lower-case phrase of the role table.
const sentence = (s) => (s ? `${s.charAt(0).toUpperCase()}${s.slice(1)}.` : '');

// Each cell reads its own table: the life path and the birthday number the
// number's essence (the birthday number prefaced by what it adds), the name
// numbers the role table under their own key, the personal year the year's
// texts.
const essence = (N, n) => {
  const p = N.lp(n);
  return (p && p.e) || '';
};
const ITEMS = [
  ['lifePath', 'Число жизненного пути', false, essence],
  [
    'birthday',
    'Число дня рождения',
    false,
    (N, n) => {
      const e = essence(N, n);
      return e ? `${N.ui('dayText')} ${e}` : '';
    },
  ],
  ['expression', 'Число выражения (судьбы)', true, (N, n) => sentence(N.role('expression', n))],
  ['soul', 'Число души', true, (N, n) => sentence(N.role('soul', n))],
  ['personality', 'Число личности', true, (N, n) => sentence(N.role('personality', n))],
  ['personalYear', 'Персональный год', false, (N, n) => N.py(n)],
];

// `withName`: the name field is not empty (the name items are drawn then).
export function numerologyItemsHtml(result, N, withName) {
  return ITEMS.map(([key, label, byName, textOf]) => {
    if (byName && !withName) return '';
    const rec = result[key];
    if (!rec || typeof rec.n !== 'number' || !Number.isFinite(rec.n)) return '';
    const text = textOf(N, rec.n);
    return (
      `<div class="num-item"><div class="num-h"><span class="num-big">${esc(rec.n)}</span> <b>${esc(label)}</b></div>` +
      (text ? `<p>${esc(text)}</p>` : '') +
      '</div>'
    );
  }).join('');
}
