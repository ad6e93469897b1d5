// Day-and-month arithmetic of the ethnic calculators. The birth date itself
// is read by the shared date module.

// Non-negative remainder, also for negative dividends.
export function mod(a, n) {
  return ((a % n) + n) % n;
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
