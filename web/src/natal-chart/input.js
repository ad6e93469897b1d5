// Reading the birth (or day) fields shared by the natal chart, Jyotish and
// Panchang forms. No DOM: the widgets pass the field texts in.
import { parseDate, readFormTime } from '../shared/dates.js';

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
  const unread = lenient ? 0 : NaN;
  const t = readFormTime(text, { empty: fallback, hour: unread, minute: unread, range: false });
  return { hour: t.h, minute: t.mi };
}

// A decimal number typed into a field, or the fallback when the text is
// empty or not a number.
export function readCoordinate(text, fallback) {
  const t = String(text ?? '')
    .trim()
    .replace(',', '.');
  if (t === '') return fallback;
  const n = Number(t);
  return Number.isFinite(n) ? n : fallback;
}

// The record the library's Origin takes (month 0-based).
export function originRecord(date, time, latitude, longitude) {
  return {
    year: date.year,
    month: date.month - 1,
    date: date.day,
    hour: time.hour,
    minute: time.minute,
    latitude,
    longitude,
  };
}

export const LOADING = 'Библиотека ещё загружается, повторите через секунду.';
export const FAILURE_PREFIX = 'Ошибка расчёта: ';

// The astrology library's checks of its input, in Russian: what was wrong
// and the range it takes. The value is shown when it is a number.
const LIBRARY_CHECKS = [
  ['year', 'год', 'не распознан', 'должен быть годом нашей эры (больше нуля)'],
  ['month', 'месяц', 'не распознан', 'должен быть от 1 до 12'],
  ['date', 'день', 'не распознан', 'должен быть от 1 до 31'],
  ['hour', 'час', 'не распознан', 'должен быть от 0 до 23'],
  ['minute', 'минуты', 'не распознаны', 'должны быть от 0 до 59'],
  ['latitude', 'широта', 'не распознана', 'должна быть от −90 до 90°'],
  ['longitude', 'долгота', 'не распознана', 'должна быть от −180 до 180°'],
];
export const FAILURE_UNKNOWN = 'не удалось построить карту по этим данным.';

function libraryMessage(msg) {
  const m = /^The (\w+): "([^"\s]*)/.exec(msg);
  const check = m && LIBRARY_CHECKS.find(([key]) => key === m[1]);
  if (check) {
    let v = m[2];
    // The library counts months from 0.
    if (check[0] === 'month' && v !== '' && Number.isFinite(Number(v))) v = String(Number(v) + 1);
    const value = v !== '' && Number.isFinite(Number(v)) ? `«${v}»` : check[2];
    return `${check[1]} ${value} — ${check[3]}.`;
  }
  // Whatever else the library says is in English: the user gets the plain fact.
  return /[A-Za-z]/.test(msg) ? FAILURE_UNKNOWN : msg;
}

export function failureText(err) {
  const msg = err && typeof err === 'object' && 'message' in err ? err.message : String(err);
  return FAILURE_PREFIX + libraryMessage(String(msg));
}
