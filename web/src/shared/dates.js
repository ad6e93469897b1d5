// Calendar dates and times of day, as the forms and the stored profile write
// them. A date "YYYY-MM-DD" is read by its parts, never through
// `new Date("YYYY-MM-DD")` (that is UTC midnight, the previous day west of
// Greenwich), and "today" is the local calendar date of the machine's clock.
// Day arithmetic is integer arithmetic on a day count, so neither time zones,
// summer time nor the two-digit years of Date.UTC play a part. No DOM here.

export const pad2 = (n) => String(n).padStart(2, '0');

// Proleptic Gregorian leap years: every fourth, but not the centuries other
// than every fourth one (1900 is common, 2000 leap).
export function isLeapYear(year) {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

// Days in month (1–12) of a year.
export function daysInMonth(year, month) {
  if (month === 2) return isLeapYear(year) ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

// Whether year/month/day names a real day of the years from `minYear` (1)
// on. With `anyYear` the year is not looked at: 29 February counts as a day
// (of some year), as for a day-and-month reading.
export function isRealDate(y, m, d, { anyYear = false, minYear = 1 } = {}) {
  if (![y, m, d].every(Number.isInteger) || m < 1 || m > 12 || d < 1) return false;
  if (anyYear) return d <= (m === 2 ? 29 : daysInMonth(2001, m));
  return y >= minYear && d <= daysInMonth(y, m);
}

// The reading rules of date texts, compiled once a rule.
const patterns = new Map();
function pattern(padded, yearDigits) {
  const [lo, hi] = Array.isArray(yearDigits) ? yearDigits : [yearDigits, yearDigits];
  const key = `${padded}|${lo}|${hi}`;
  if (!patterns.has(key)) {
    const part = padded ? '(\\d{2})' : '(\\d{1,2})';
    const year = `(\\d{${lo},${Number.isFinite(hi) ? hi : ''}})`;
    patterns.set(key, new RegExp(`^${year}-${part}-${part}$`));
  }
  return patterns.get(key);
}

// { y, m (1–12), d } of a date text "YYYY-MM-DD", or null when the text has
// another form or names no real day (2023-02-29, 1990-13-45, year 0000).
// The month and day may have one digit ("1991-7-2"), blanks around the text
// are ignored. Options, for readers that differ on purpose:
//   padded      the month and day must have two digits, as a date input and
//               the profile write them
//   trim        false: blanks around the text make it unreadable (stored
//               records, which are taken exactly as written)
//   yearDigits  how many digits the year has: a count (default 4) or
//               [fewest, most] (Infinity for no limit)
//   minYear     the first year read (default 1; 0 where a library is to
//               judge the year itself)
//   anyYear     only the month and day are checked (see isRealDate)
export function parseDate(text, { padded = false, trim = true, yearDigits = 4, minYear = 1, anyYear = false } = {}) {
  let s = String(text ?? '');
  if (trim) s = s.trim();
  const m = pattern(padded, yearDigits).exec(s);
  if (!m) return null;
  const y = Number(m[1]);
  const mo = Number(m[2]);
  const d = Number(m[3]);
  return isRealDate(y, mo, d, { anyYear, minYear }) ? { y, m: mo, d } : null;
}

// The date of a stored record: exactly "YYYY-MM-DD", no blanks, a day that
// exists; null otherwise.
export function storedDate(text) {
  return typeof text === 'string' ? parseDate(text, { padded: true, trim: false }) : null;
}

// "YYYY-MM-DD" of a year, month (1–12) and day.
export function formatYmd(y, m, d) {
  return `${String(y).padStart(4, '0')}-${pad2(m)}-${pad2(d)}`;
}

// "DD.MM.YYYY" of a "YYYY-MM-DD" text; any other text is given back as it is.
export function dottedDate(text) {
  const p = storedDate(text);
  return p ? `${pad2(p.d)}.${pad2(p.m)}.${String(p.y).padStart(4, '0')}` : String(text || '');
}

// Today's local calendar date as { y, m, d }. `now` may be injected (a Date
// or milliseconds) for tests.
export function localToday(now = new Date()) {
  const t = now instanceof Date ? now : new Date(now);
  return { y: t.getFullYear(), m: t.getMonth() + 1, d: t.getDate() };
}

// Today's local calendar date as "YYYY-MM-DD".
export function todayYmd(now = new Date()) {
  const t = localToday(now);
  return formatYmd(t.y, t.m, t.d);
}

// Days from 1970-01-01 to the given proleptic Gregorian date (negative
// before).
export function dayNumber(year, month, day) {
  const y = month <= 2 ? year - 1 : year;
  const era = Math.floor(y / 400);
  const yoe = y - era * 400;
  const mp = (month + 9) % 12;
  const doy = Math.floor((153 * mp + 2) / 5) + day - 1;
  const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468;
}

// The { y, m, d } of a day number (the inverse of dayNumber).
export function fromDayNumber(n) {
  const z = n + 719468;
  const era = Math.floor(z / 146097);
  const doe = z - era * 146097;
  const yoe = Math.floor((doe - Math.floor(doe / 1460) + Math.floor(doe / 36524) - Math.floor(doe / 146096)) / 365);
  const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
  const mp = Math.floor((5 * doy + 2) / 153);
  const d = doy - Math.floor((153 * mp + 2) / 5) + 1;
  const m = mp < 10 ? mp + 3 : mp - 9;
  return { y: yoe + era * 400 + (m <= 2 ? 1 : 0), m, d };
}

// The calendar day `n` days after { y, m, d } (n may be negative).
export function addDays({ y, m, d }, n) {
  return fromDayNumber(dayNumber(y, m, d) + n);
}

// Whole days from a to b (b − a), both { y, m, d }.
export function daysBetween(a, b) {
  return dayNumber(b.y, b.m, b.d) - dayNumber(a.y, a.m, a.d);
}

// { h, mi } of a stored time "H:MM" or "HH:MM" (hours 0–23, minutes 0–59),
// or null for any other text.
export function parseTime(text) {
  const m = typeof text === 'string' ? /^(\d{1,2}):(\d{2})$/.exec(text) : null;
  if (!m || Number(m[1]) > 23 || Number(m[2]) > 59) return null;
  return { h: Number(m[1]), mi: Number(m[2]) };
}

// A whole number written in digits, blanks around it allowed; null for any
// other text.
function wholeNumber(text) {
  return /^\s*\d+\s*$/.test(text) ? Number(text) : null;
}

// { h, mi } of a time text typed into a form, "HH:MM" (one-digit parts and
// blanks allowed). The forms share one reading: an empty text is noon, an
// hour that is not a whole number reads as 12 and minutes that are not as 0,
// and an hour past 23 or minutes past 59 make the time unreadable (null).
// Options, for readers that differ on purpose:
//   empty   the time an empty text stands for (default '12:00')
//   hour, minute  what a part that is not a whole number reads as (NaN
//           leaves the refusal to a library that checks its input)
//   range   false: no range check (the library checks it and says why)
export function readFormTime(text, { empty = '12:00', hour = 12, minute = 0, range = true } = {}) {
  const t = String(text ?? '').trim() || empty;
  const [hs = '', ms = ''] = t.split(':');
  const h = wholeNumber(hs) ?? hour;
  const mi = wholeNumber(ms) ?? minute;
  if (range && (h > 23 || mi > 59)) return null;
  return { h, mi };
}

/** Fields {y, m, d, h, mi} of a Date read in UTC. */
export function fieldsOf(date) {
  return {
    y: date.getUTCFullYear(),
    m: date.getUTCMonth() + 1,
    d: date.getUTCDate(),
    h: date.getUTCHours(),
    mi: date.getUTCMinutes(),
  };
}
