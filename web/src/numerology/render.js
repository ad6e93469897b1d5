// Markup of the numerology widget's result, from a `calc` result and the
// engine's `lp` accessor.
import { esc } from '../shared/html.js';

const ITEMS = [
  ['lifePath', 'Число жизненного пути'],
  ['birthday', 'Число дня рождения'],
  ['expression', 'Число выражения (судьбы)', true],
  ['soul', 'Число души', true],
  ['personality', 'Число личности', true],
  ['personalYear', 'Персональный год'],
];

// `withName`: the name field is not empty (the name items are drawn then).
export function numerologyItemsHtml(result, lp, withName) {
  return ITEMS.map(([key, label, byName]) => {
    if (byName && !withName) return '';
    const rec = result[key];
    if (!rec || typeof rec.n !== 'number' || !Number.isFinite(rec.n)) return '';
    const profile = lp(rec.n);
    const text = profile && profile.e;
    return `<div class="num-item"><div class="num-h"><span class="num-big">${esc(rec.n)}</span> <b>${esc(label)}</b></div>`
      + (text ? `<p>${esc(text)}</p>` : '')
      + '</div>';
  }).join('');
}
