// The generated constant tables of the BaZi engine: the solar terms
// (Swiss Ephemeris, checked against lunar-javascript) and the Chinese New
// Year dates (lunar-javascript; the committed module is what the tool writes).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import lunar from 'lunar-javascript';
import { solarTermTable, parseTermInstant, SOLAR_TERMS, lunarNewYearDates } from '../../web/src/bazi/index.js';
import { renderModule, DEFAULT_OUTPUT } from '../../tools/chinese-new-year.mjs';

const KEYS = SOLAR_TERMS.map((t) => t.key);
const years = Object.keys(solarTermTable).map(Number);

test('the solar-term table has 202 rows of 24 millisecond instants in calendar order', () => {
  assert.deepEqual(
    years,
    Array.from({ length: 202 }, (_, i) => 1899 + i),
  );
  let last = -Infinity;
  for (const y of years) {
    const row = solarTermTable[y];
    assert.equal(row.year, String(y));
    assert.deepEqual(Object.keys(row.data), KEYS);
    for (const key of KEYS) {
      const text = row.data[key];
      assert.match(text, /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\+00:00$/);
      assert.ok(text.startsWith(`${y}-`), `${key} ${text}`);
      const t = parseTermInstant(text);
      // Consecutive terms are 14.7 to 15.8 days apart.
      if (last > -Infinity) {
        const gap = (t - last) / 86400e3;
        assert.ok(gap > 14.6 && gap < 15.8, `${key} ${y}: ${gap} days after the previous term`);
      }
      last = t;
    }
  }
  // The instant quoted for start_of_spring 2024 (08:27:08.633 UTC) is within a second.
  const lichun = parseTermInstant(solarTermTable[2024].data.start_of_spring);
  assert.ok(Math.abs(lichun - Date.UTC(2024, 1, 4, 8, 27, 8, 633)) < 1000);
  assert.ok(Number.isNaN(parseTermInstant('2024-02-04 08:27:08+00:00')));
});

test('all 4,848 solar terms agree with lunar-javascript (China time, UTC+8)', (t) => {
  // lunar-javascript gives, for lunar year y, 31 term instants as Julian days in
  // China time starting from 大雪 of y − 1; entries 2..25 are 小寒 … 冬至 of y.
  const byDecade = new Map();
  let count = 0;
  let worst = { dev: 0 };
  let worstMeasured = { dev: 0 };
  for (const y of years) {
    const jd = lunar.LunarYear.fromYear(y).getJieQiJulianDays();
    KEYS.forEach((key, i) => {
      const theirs = (jd[i + 2] - 2440587.5) * 86400e3 - 8 * 3600e3;
      const dev = (theirs - parseTermInstant(solarTermTable[y].data[key])) / 1000;
      const decade = Math.floor(y / 10) * 10;
      const prev = byDecade.get(decade);
      if (!prev || Math.abs(dev) > Math.abs(prev.dev)) byDecade.set(decade, { dev, key, y });
      if (Math.abs(dev) > Math.abs(worst.dev)) worst = { dev, key, y };
      if (y <= 2030 && Math.abs(dev) > Math.abs(worstMeasured.dev)) worstMeasured = { dev, key, y };
      count++;
    });
  }
  for (const [decade, { dev, key, y }] of byDecade) {
    t.diagnostic(
      `${decade}s: largest deviation ${dev >= 0 ? '+' : ''}${dev.toFixed(1)} s (${key} ${y}; lunar-javascript minus table)`,
    );
  }
  assert.equal(count, 4848);
  // Until 2030 Delta T is observed or closely extrapolated, and both solar theories are
  // good to seconds: any deviation above 10 s would be a fault of the table.
  assert.ok(Math.abs(worstMeasured.dev) <= 10, `worst until 2030: ${JSON.stringify(worstMeasured)}`);
  // Later the two Delta T extrapolations part (lunar-javascript's grows about 95 s
  // faster by 2100); two minutes bounds that and nothing else.
  assert.ok(Math.abs(worst.dev) <= 120, `worst: ${JSON.stringify(worst)}`);
});

test('Chinese New Year dates are those of lunar-javascript, and the module is what the tool writes', () => {
  const pad = (n) => String(n).padStart(2, '0');
  const want = {};
  for (let y = 1900; y <= 2100; y++) {
    const s = lunar.Lunar.fromYmd(y, 1, 1).getSolar();
    want[y] = `${pad(s.getMonth())}-${pad(s.getDay())}`;
  }
  assert.deepEqual({ ...lunarNewYearDates }, want);
  for (const [y, md] of [
    [1990, '01-27'],
    [2023, '01-22'],
    [2024, '02-10'],
    [2025, '01-29'],
  ]) {
    assert.equal(lunarNewYearDates[y], md);
  }
  for (const md of Object.values(lunarNewYearDates)) assert.ok(md >= '01-21' && md <= '02-20', md);
  assert.equal(fs.readFileSync(DEFAULT_OUTPUT, 'utf8'), renderModule());
});
