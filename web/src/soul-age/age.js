// Soul age: the digits of the birth date text summed and folded to 1–12.
import { esc } from '../shared/html.js';
import { parseDate } from '../shared/dates.js';
import { digitSum } from '../shared/digits.js';
import { dateFormHtml } from '../shared/form-engine.js';
import { AGES, MASTER_NOTES, TEXTS } from './texts.js';

// Folds a digit sum to a soul age: 1–12 stay, larger values are replaced by
// the sum of their digits until they fit (22 → 4, 29 → 11, 39 → 12).
export function reduceSoul(raw) {
  if (!Number.isInteger(raw) || raw < 1) throw new RangeError(`no soul age for ${raw}`);
  let n = raw;
  while (n > 12) n = digitSum(n);
  return n;
}

// The soul age of a date text, or { error } with the message to show.
export function soulAge(text) {
  if (String(text ?? '').trim() === '') return { error: TEXTS.noDate };
  const date = parseDate(text, { yearDigits: [1, 6] });
  if (!date) return { error: TEXTS.badDate };
  const raw = digitSum(String(text).trim());
  const n = reduceSoul(raw);
  const [title, tier] = AGES[n - 1];
  const master = raw === 22 || raw === 33 ? raw : n === 11 ? 11 : null;
  return { raw, n, title, tier, master };
}

// The line under the number: "Ваш возраст души — число 11 (звёздная душа).
// Сумма цифр даты: 38 → 11" (no arrow when nothing was folded).
export function heroLine(r) {
  return (
    TEXTS.banA + r.n + TEXTS.lp + r.tier + TEXTS.rp + TEXTS.banB + r.raw + (r.raw !== r.n ? TEXTS.arrow + r.n : '')
  );
}

// Markup of a result. The description block is left empty: the widget fills it
// with copies of the page's own paragraphs for this age, when there are any.
export function soulHtml(r) {
  let html =
    '<div class="sa-hero" style="text-align:center;margin-bottom:12px">' +
    `<div class="sa-big">${esc(r.n)}</div>` +
    `<div class="sa-t" style="font-size:1.3rem;color:var(--red-ink,#c1121f)">${esc(r.title)}</div>` +
    `<div class="sa-s" style="font-size:.95rem;font-weight:400;color:var(--ink,#3a3027)">${esc(heroLine(r))}</div>` +
    '</div><div class="sa-desc"></div>';
  if (r.master) {
    // The notes and the reduction sentence carry their own (constant) markup.
    let note = '⭐ ' + MASTER_NOTES[r.master];
    if (r.master !== 11) note += TEXTS.masterA + esc(r.n) + TEXTS.lp + esc(r.title) + TEXTS.masterEnd;
    html += `<div class="sa-master" style="font-size:.95rem;font-weight:400;text-align:left;line-height:1.6;color:var(--ink,#3a3027);background:var(--pill,#fdf5e2);border:1px solid var(--gold-l,#ecd8a4);border-radius:12px;padding:12px 14px">${note}</div>`;
  }
  return html;
}

// The widget's form, drawn where the page has none.
export const formHtml = () => dateFormHtml('sa', TEXTS.dateLabel, TEXTS.button);
