// Whole-range cross-check of the BaZi pillars against lunar-javascript,
// an independent implementation of the Chinese calendar.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import lunar from 'lunar-javascript';
import { BaziCalculator, solarTermTable, parseTermInstant, SOLAR_TERMS } from '../../web/src/bazi/index.js';

const { Solar } = lunar;
const HOUR = 3600e3;

// Month-start instants of the table, to keep the month comparison away from them.
const monthStarts = (() => {
  const keys = SOLAR_TERMS.filter((t) => t.monthStart).map((t) => t.key);
  const out = [];
  for (const row of Object.values(solarTermTable)) for (const k of keys) out.push(parseTermInstant(row.data[k]));
  return out.sort((a, b) => a - b);
})();
const nearMonthStart = (t) => {
  let lo = 0;
  let hi = monthStarts.length - 1;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (monthStarts[mid] < t) lo = mid + 1;
    else hi = mid;
  }
  return [monthStarts[lo], monthStarts[lo - 1]].some((m) => m !== undefined && Math.abs(m - t) < HOUR);
};

test('every day 1900-2099 at 12:00: day pillar, New Year year pillar and month branch agree with lunar-javascript', () => {
  const misses = { day: [], year: [], month: [] };
  let days = 0;
  let monthsCompared = 0;
  for (let t = Date.UTC(1900, 0, 1, 12); t <= Date.UTC(2099, 11, 31, 12); t += 24 * HOUR) {
    const c = new BaziCalculator(new Date(t), 'male');
    const p = c.getInternalPillars();
    // lunar-javascript counts in China time (UTC+8): the same instant is 20:00 there,
    // on the same calendar day, so its day and its New-Year year are those of our noon.
    const china = new Date(t + 8 * HOUR);
    const l = Solar.fromYmdHms(
      china.getUTCFullYear(),
      china.getUTCMonth() + 1,
      china.getUTCDate(),
      china.getUTCHours(),
      0,
      0,
    ).getLunar();
    const label = new Date(t).toISOString().slice(0, 10);
    if (p.day.chinese !== l.getDayInGanZhi()) misses.day.push(`${label} ${p.day.chinese} ${l.getDayInGanZhi()}`);
    if (p.year.chinese !== l.getYearInGanZhi()) misses.year.push(`${label} ${p.year.chinese} ${l.getYearInGanZhi()}`);
    // The month branch changes at the term instant in both; compare away from the terms.
    if (!nearMonthStart(t)) {
      monthsCompared++;
      const mine = p.month.earthlyBranch.character;
      if (mine !== l.getMonthZhiExact()) misses.month.push(`${label} ${mine} ${l.getMonthZhiExact()}`);
    }
    days++;
  }
  assert.equal(days, 73049);
  assert.ok(monthsCompared > 73000 - 2 * 2400, `compared ${monthsCompared}`);
  assert.deepEqual(misses.day.slice(0, 5), []);
  assert.deepEqual(misses.year.slice(0, 5), []);
  assert.deepEqual(misses.month.slice(0, 5), []);
});

test('the hour pillar agrees with lunar-javascript for every two-hour period of a few days', () => {
  // Days spread over the range; each hour at minute 30.
  for (const [y, m, d] of [
    [1900, 1, 1],
    [1949, 10, 1],
    [2000, 2, 29],
    [2024, 2, 9],
    [2099, 12, 30],
  ]) {
    for (let h = 0; h < 24; h++) {
      const c = new BaziCalculator(new Date(Date.UTC(y, m - 1, d, h, 30)), 'male');
      // From 23:00 both take the hour stem from the next day.
      const want = Solar.fromYmdHms(y, m, d, h, 30, 0).getLunar().getTimeInGanZhi();
      assert.equal(c.getInternalPillars().hour.chinese, want, `${y}-${m}-${d} ${h}:30`);
    }
  }
});
