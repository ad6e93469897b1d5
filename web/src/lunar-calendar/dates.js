// Calendar-date helpers shared by the day calendars (lunar calendar, date
// selection, yoga calendar, I Ching). A date-only field "YYYY-MM-DD" is read
// by its parts, never through `new Date("YYYY-MM-DD")` (that is UTC midnight,
// the previous day west of Greenwich), and "today" is the local calendar date
// of the machine's clock, not the UTC one.

const pad2 = (n) => String(n).padStart(2, '0');

// "YYYY-MM-DD" of a year, month (1–12) and day.
export function formatYmd(y, m, d) {
  return `${String(y).padStart(4, '0')}-${pad2(m)}-${pad2(d)}`;
}

// Today's local calendar date as "YYYY-MM-DD". `now` may be injected (a Date
// or milliseconds) for tests.
export function todayYmd(now = new Date()) {
  const t = now instanceof Date ? now : new Date(now);
  return formatYmd(t.getFullYear(), t.getMonth() + 1, t.getDate());
}

// Days in month m (1–12) of year y, proleptic Gregorian.
function monthLength(y, m) {
  if (m === 2) return (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0 ? 29 : 28;
  return [4, 6, 9, 11].includes(m) ? 30 : 31;
}

// Whether a year/month/day names a real calendar day.
function realDay(y, m, d) {
  return m >= 1 && m <= 12 && d >= 1 && d <= monthLength(y, m);
}

// Splits "YYYY-MM-DD" (surrounding blanks ignored) into { y, m, d }; null when
// the text is not such a date or names no real day (2023-02-30).
export function parseYmd(text) {
  const m = /^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*$/.exec(String(text ?? ''));
  if (!m) return null;
  const y = Number(m[1]);
  const mo = Number(m[2]);
  const d = Number(m[3]);
  return realDay(y, mo, d) ? { y, m: mo, d } : null;
}

// The calendar day `n` days after { y, m, d } (n may be negative). Calendar
// arithmetic on a UTC day count, so summer-time changes never skip or repeat
// a day.
export function addDays({ y, m, d }, n) {
  const t = new Date(Date.UTC(2000, 0, 1));
  t.setUTCFullYear(y, m - 1, d + n);
  return { y: t.getUTCFullYear(), m: t.getUTCMonth() + 1, d: t.getUTCDate() };
}

// Whole days from a to b (b − a), both { y, m, d }.
export function daysBetween(a, b) {
  const ms = (p) => {
    const t = new Date(Date.UTC(2000, 0, 1));
    t.setUTCFullYear(p.y, p.m - 1, p.d);
    return t.getTime();
  };
  return Math.round((ms(b) - ms(a)) / 86400000);
}
