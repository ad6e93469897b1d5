// Reading the birth (or day) fields shared by the natal chart, Jyotish and
// Panchang forms. No DOM: the widgets pass the field texts in.
import { parseDate } from '../shared/dates.js';

// The date { year, month, day } of a "YYYY-MM-DD" text (a year of four or
// more digits; the library refuses the years it cannot compute, 0000 too).
// A text that names no calendar day gives null, as a date input reports an
// impossible date as empty.
export function parseDateText(text) {
  const p = parseDate(text, { yearDigits: [4, Infinity], minYear: 0 });
  return p && { year: p.y, month: p.m, day: p.d };
}

// "HH:MM" split at the colon. An empty text gives the fallback time. A part
// that is not a whole number gives NaN (the library then refuses it), unless
// `lenient`, where it counts as 0.
export function parseTimeText(text, fallback, lenient = false) {
  let t = String(text ?? '').trim();
  if (t === '') t = fallback;
  const [h = '', m = ''] = t.split(':');
  const whole = (s) => (/^\s*\d+\s*$/.test(s) ? Number(s) : lenient ? 0 : NaN);
  return { hour: whole(h), minute: whole(m) };
}

// A decimal number typed into a field, or the fallback when the text is
// empty or not a number.
export function readCoordinate(text, fallback) {
  const t = String(text ?? '').trim().replace(',', '.');
  if (t === '') return fallback;
  const n = Number(t);
  return Number.isFinite(n) ? n : fallback;
}

// The record the library's Origin takes (month 0-based).
export function originRecord(date, time, latitude, longitude) {
  return {
    year: date.year, month: date.month - 1, date: date.day,
    hour: time.hour, minute: time.minute, latitude, longitude,
  };
}

export const LOADING = 'Библиотека ещё загружается, повторите через секунду.';
export const FAILURE_PREFIX = 'Ошибка расчёта: ';

export function failureText(err) {
  const msg = err && typeof err === 'object' && 'message' in err ? err.message : String(err);
  return FAILURE_PREFIX + msg;
}
