// What a printed or saved reading carries besides the screen: the heading
// with the person and the date of the reading, and the proposed file names.
// No DOM here.
import { esc } from '../shared/html.js';
import { dayKey } from '../app/env.js';
import { birthDateText } from '../app/today.js';

export const BRAND = 'Велмо — личный фэн-шуй';

// "Анна · 15 Мая 1990 · 14:30 · Москва", as the Today screen writes the
// person; parts that are missing are left out.
export function personLine(profile) {
  const p = profile && typeof profile === 'object' ? profile : {};
  const text = (v) => (typeof v === 'string' || typeof v === 'number' ? String(v).trim() : '');
  return [text(p.name), p.date ? birthDateText(p.date) : '', text(p.time), text(p.city)].filter(Boolean).join(' · ');
}

// "15 декабря 2026" of a local date.
export function readingDate(now) {
  return birthDateText(dayKey(now)).toLowerCase();
}

// The heading printed above a reading (shown on paper only).
export function printHeadHtml(profile, title, now) {
  const person = personLine(profile);
  return (
    '<header class="print-head">' +
    `<p class="ph-brand">${esc(BRAND)}</p>` +
    `<h1 class="ph-title">${esc(title)}</h1>` +
    (person ? `<p class="ph-person">${esc(person)}</p>` : '') +
    `<p class="ph-date">Разбор от ${esc(readingDate(now))}</p>` +
    '</header>'
  );
}

// "Велмо — Анна — Единый отчёт (всё) — 2026-12-15" (the shell makes it a
// safe file name and adds ".pdf").
export function pdfName(profile, title, now) {
  const name = profile && typeof profile.name === 'string' ? profile.name.trim() : '';
  return ['Велмо', name, String(title || '').trim(), dayKey(now)].filter(Boolean).join(' — ');
}

export function backupName(now) {
  return `Велмо — копия данных — ${dayKey(now)}`;
}
