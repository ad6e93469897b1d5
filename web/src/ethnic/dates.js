// Calendar dates of the ethnic calculators. A birth date is typed as
// "YYYY-MM-DD" and read by its parts, so no result ever moves by a day with
// the time zone of the machine.

// Non-negative remainder, also for negative dividends.
export function mod(a, n) {
  return ((a % n) + n) % n;
}

export function isLeapYear(year) {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

export function daysInMonth(year, month) {
  if (month === 2) return isLeapYear(year) ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

// { year, month (1-12), day } of a "YYYY-MM-DD" text, or null when the text
// is not a real calendar date of the years 0001-9999.
export function parseDate(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text ?? '').trim());
  if (!m) return null;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return { year, month, day };
}

// Days from 1970-01-01 to the given proleptic Gregorian date (negative before).
// Pure integer arithmetic: no Date object, so two-digit years and time zones
// play no part.
export function dayNumber(year, month, day) {
  const y = month <= 2 ? year - 1 : year;
  const era = Math.floor(y / 400);
  const yoe = y - era * 400;
  const mp = (month + 9) % 12;
  const doy = Math.floor((153 * mp + 2) / 5) + day - 1;
  const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468;
}

// Row index of the first range holding the day, or -1. A range is
// [start month, start day, end month, end day, row], both ends inclusive;
// a range whose start lies after its end wraps over the year end.
export function matchDateRange(day, month, ranges) {
  const key = month * 100 + day;
  for (const [sm, sd, em, ed, row] of ranges) {
    const start = sm * 100 + sd;
    const end = em * 100 + ed;
    const hit = start <= end ? key >= start && key <= end : key >= start || key <= end;
    if (hit) return row;
  }
  return -1;
}
