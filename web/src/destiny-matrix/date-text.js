// Reading a date field's text "YYYY-MM-DD" by its parts. No Date object is
// built, so the result never moves by a day with the time zone.

const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
const isLeap = (y) => (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;

// Splits "YYYY-MM-DD" at the dashes. Gives { empty: true } for an empty text,
// null for a text that is not a real calendar date, else { y, m, d }.
// With `anyYear` only the month and day are checked (29 February is a day of
// every year) and the year may be any digits.
export function parseDateText(text, { anyYear = false } = {}) {
  const s = String(text ?? '').trim();
  if (!s) return { empty: true };
  const m = /^(\d{1,6})-(\d{1,2})-(\d{1,2})$/.exec(s);
  if (!m) return null;
  const y = Number(m[1]), mo = Number(m[2]), d = Number(m[3]);
  if ((y < 1 && !anyYear) || mo < 1 || mo > 12 || d < 1) return null;
  const last = mo === 2 && (anyYear || isLeap(y)) ? 29 : MONTH_DAYS[mo - 1];
  if (d > last) return null;
  return { y, m: mo, d };
}
