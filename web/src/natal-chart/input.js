// Reading the birth (or day) fields shared by the natal chart, Jyotish and
// Panchang forms. No DOM: the widgets pass the field texts in.

// "YYYY-MM-DD" split by its parts (never through Date parsing, which would
// read it as UTC midnight). A text that names no calendar day gives null, as
// a date input reports an impossible date as empty.
export function parseDateText(text) {
  const m = String(text ?? '').trim().match(/^(\d{4,})-(\d{1,2})-(\d{1,2})$/);
  if (!m) return null;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  if (month < 1 || month > 12 || day < 1) return null;
  const probe = new Date(Date.UTC(2000, month - 1, 1));
  probe.setUTCFullYear(year);
  probe.setUTCMonth(month - 1, day);
  if (probe.getUTCDate() !== day) return null;
  return { year, month, day };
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
