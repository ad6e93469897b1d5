// Base square of the destiny matrix: four energies and the centre, each a
// Major Arcanum 1–22, computed from the text of a birth date alone.
import { esc } from '../shared/html.js';
import { ARCANA, POSITIONS, TEXTS } from './texts.js';
import { parseDate } from '../shared/dates.js';
import { digitSum } from '../shared/digits.js';
import { dateFormHtml } from '../shared/form-engine.js';
import { octagramHtml } from '../charts/octagram.js';
import { safely } from '../charts/svg.js';

// Folds a positive integer onto the 22 arcana by subtracting 22 (no digit sum).
export function red22(n) {
  if (!Number.isInteger(n) || n < 1) throw new RangeError(`no arcanum for ${n}`);
  while (n > 22) n -= 22;
  return n;
}

export function arcanum(n) {
  const [name, keys] = ARCANA[n - 1];
  return { n, name, keys };
}

// The five points for a date text, or { error } with the message to show.
export function destinyMatrix(text) {
  if (String(text ?? '').trim() === '') return { error: TEXTS.noDate };
  const date = parseDate(text, { yearDigits: [1, 6] });
  if (!date) return { error: TEXTS.badDate };
  const p1 = red22(date.d);
  const p2 = red22(date.m);
  const p3 = red22(digitSum(date.y));
  const p4 = red22(p1 + p2 + p3);
  const center = red22(p1 + p2 + p3 + p4);
  return { p1, p2, p3, p4, center };
}

// Markup of a computed matrix (every text escaped).
export function matrixHtml(points) {
  const c = arcanum(points.center);
  let html =
    '<div class="dm-center" style="text-align:center;margin-bottom:14px">' +
    `<div class="dm-big">${esc(c.n)}</div>` +
    `<div class="dm-t" style="font-size:1.3rem;font-weight:800;color:var(--red-ink,#c1121f)">${esc(c.name)}</div>` +
    `<div class="dm-s" style="font-size:.9rem;color:var(--muted,#716555)">${esc(TEXTS.centerLabel)}</div>` +
    '</div>' +
    safely(() => octagramHtml(points)) +
    '<div class="dm-list">';
  for (const pos of POSITIONS) {
    const a = arcanum(points[pos.key]);
    const cls = pos.key === 'center' ? 'dm-item dm-item-c' : 'dm-item';
    html +=
      `<div class="${cls}" data-pos="${esc(pos.key)}" style="display:flex;gap:14px;align-items:flex-start">` +
      `<div class="dm-num" style="flex:0 0 40px;height:40px;border-radius:50%;background:#c1121f;color:#fff;font-weight:800;font-size:18px;display:flex;align-items:center;justify-content:center">${esc(a.n)}</div>` +
      `<div class="dm-body" style="min-width:0"><div class="dm-pt" style="font-weight:600">${esc(pos.title)} — <b>${esc(a.name)}</b></div>` +
      `<div class="dm-pd" style="margin-top:4px">${esc(a.keys)}</div>` +
      `<div class="dm-pos" style="margin-top:4px;font-size:.9rem;color:var(--muted,#716555)">${esc(pos.meaning)}</div></div>` +
      '</div>';
  }
  html += `</div><p class="dm-note" style="font-size:.9rem;color:var(--muted,#716555);margin-top:12px">${esc(TEXTS.note)}</p>`;
  return html;
}

// The widget's form, drawn where the page has none.
export const formHtml = () => dateFormHtml('dm', TEXTS.dateLabel, TEXTS.button);
