// The solar-term table in the engine's shape, and the lookup of the month
// that contains a moment.
//
// `solarTermTable` rows are keyed by year and hold `year` (text) and `data`
// (term key → "YYYY-MM-DD hh:mm:ss.mmm+00:00", UTC). The instants are parsed
// per year, on first lookup of a moment near it; a lookup is then a binary
// search over the three years around the moment.
import { SOLAR_TERM_COLUMNS, SOLAR_TERM_ROWS, SOLAR_TERM_FIRST_YEAR } from './solar-terms.js';
import { solarTermByKey } from './terms.js';

// Each year's row is built on first access; the page start reads none.
export const solarTermTable = (() => {
  const table = {};
  SOLAR_TERM_ROWS.forEach((row, i) => {
    const year = String(SOLAR_TERM_FIRST_YEAR + i);
    let built = null;
    Object.defineProperty(table, year, {
      enumerable: true,
      get() {
        if (!built) {
          const data = {};
          const cells = row.split(',');
          SOLAR_TERM_COLUMNS.forEach((key, j) => {
            data[key] = cells[j];
          });
          built = Object.freeze({ year, data: Object.freeze(data) });
        }
        return built;
      },
    });
  });
  return Object.freeze(table);
})();

const INSTANT = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\.(\d{3})\+00:00$/;

/** UTC milliseconds of an instant text of the table, NaN when malformed. */
export function parseTermInstant(text) {
  const m = INSTANT.exec(text);
  if (!m) return NaN;
  return Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6], +m[7]);
}

// Instants of one year's row in column order (which is chronological), parsed
// on first use: a lookup needs three years, so start-up never parses the
// whole table.
const yearInstants = new Map();

function instantsOf(year) {
  let times = yearInstants.get(year);
  if (times) return times;
  const row = SOLAR_TERM_ROWS[year - SOLAR_TERM_FIRST_YEAR];
  times = Float64Array.from(row.split(','), (text) => {
    const t = parseTermInstant(text);
    if (!Number.isFinite(t)) throw new Error(`Malformed solar term instant ${text}`);
    return t;
  });
  yearInstants.set(year, times);
  return times;
}

const MONTH_START = SOLAR_TERM_COLUMNS.map((key) => !!solarTermByKey(key)?.monthStart);

/**
 * The month-start terms around the instant `ms` (UTC milliseconds) of the
 * calendar year `year`: {prevMajor, nextMajor} as {key, time}, and
 * `passed` / `remaining` in whole minutes. Null when the table lacks the rows
 * of year − 1, year or year + 1, or when no such terms exist.
 */
export function lookupMonthTerms(ms, year) {
  // Checked on the range: reading the table's rows would build them.
  if (
    !Number.isInteger(year) ||
    year - 1 < SOLAR_TERM_FIRST_YEAR ||
    year + 1 > SOLAR_TERM_FIRST_YEAR + SOLAR_TERM_ROWS.length - 1
  ) {
    console.error(`Solar term data missing for year ${year} or adjacent years using the provided data source.`);
    return null;
  }
  if (!Number.isFinite(ms)) return null;
  // The three rows in order: 72 ascending instants.
  const times = [...instantsOf(year - 1), ...instantsOf(year), ...instantsOf(year + 1)];
  const keyAt = (i) => SOLAR_TERM_COLUMNS[i % 24];
  const monthStart = (i) => MONTH_START[i % 24];
  // Last instant at or before ms.
  let lo = 0;
  let hi = times.length - 1;
  if (ms < times[0]) return null;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (times[mid] <= ms) lo = mid;
    else hi = mid - 1;
  }
  let p = lo;
  while (p >= 0 && !monthStart(p)) p--;
  let n = lo + 1;
  while (n < times.length && !monthStart(n)) n++;
  if (p < 0 || n >= times.length) return null;
  const passed = Math.round((ms - times[p]) / 60000);
  const remaining = Math.round((times[n] - ms) / 60000);
  if (passed < 0 || remaining < 0) return null;
  return {
    prevMajor: { key: keyAt(p), time: times[p] },
    nextMajor: { key: keyAt(n), time: times[n] },
    passed,
    remaining,
  };
}
