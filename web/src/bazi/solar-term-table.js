// The solar-term table in the engine's shape, and the lookup of the month
// that contains a moment.
//
// `solarTermTable` rows are keyed by year and hold `year` (text) and `data`
// (term key → "YYYY-MM-DD hh:mm:ss.mmm+00:00", UTC). The instants are parsed
// once, on first lookup, into one ascending array; a lookup is then a binary
// search.
import { SOLAR_TERM_COLUMNS, SOLAR_TERM_ROWS, SOLAR_TERM_FIRST_YEAR } from './solar-terms.js';
import { solarTermByKey } from './terms.js';

export const solarTermTable = (() => {
  const table = {};
  SOLAR_TERM_ROWS.forEach((row, i) => {
    const year = String(SOLAR_TERM_FIRST_YEAR + i);
    const data = {};
    SOLAR_TERM_COLUMNS.forEach((key, j) => { data[key] = row[j]; });
    table[year] = Object.freeze({ year, data: Object.freeze(data) });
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

let sorted = null; // { times: Float64Array, keys: string[], monthStart: Uint8Array }

function sortedInstants() {
  if (sorted) return sorted;
  const all = [];
  for (const row of Object.values(solarTermTable)) {
    for (const [key, text] of Object.entries(row.data)) {
      const t = parseTermInstant(text);
      if (!Number.isFinite(t)) throw new Error(`Malformed solar term instant ${text}`);
      all.push({ t, key });
    }
  }
  all.sort((a, b) => a.t - b.t);
  sorted = {
    times: Float64Array.from(all, (e) => e.t),
    keys: all.map((e) => e.key),
    monthStart: Uint8Array.from(all, (e) => (solarTermByKey(e.key)?.monthStart ? 1 : 0)),
  };
  return sorted;
}

/**
 * The month-start terms around the instant `ms` (UTC milliseconds) of the
 * calendar year `year`: {prevMajor, nextMajor} as {key, time}, and
 * `passed` / `remaining` in whole minutes. Null when the table lacks the rows
 * of year − 1, year or year + 1, or when no such terms exist.
 */
export function lookupMonthTerms(ms, year) {
  if (!solarTermTable[year - 1] || !solarTermTable[year] || !solarTermTable[year + 1]) {
    console.error(`Solar term data missing for year ${year} or adjacent years using the provided data source.`);
    return null;
  }
  if (!Number.isFinite(ms)) return null;
  const { times, keys, monthStart } = sortedInstants();
  // Last instant at or before ms.
  let lo = 0;
  let hi = times.length - 1;
  if (ms < times[0]) return null;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (times[mid] <= ms) lo = mid; else hi = mid - 1;
  }
  let p = lo;
  while (p >= 0 && !monthStart[p]) p--;
  let n = lo + 1;
  while (n < times.length && !monthStart[n]) n++;
  if (p < 0 || n >= times.length) return null;
  const passed = Math.round((ms - times[p]) / 60000);
  const remaining = Math.round((times[n] - ms) / 60000);
  if (passed < 0 || remaining < 0) return null;
  return {
    prevMajor: { key: keys[p], time: times[p] },
    nextMajor: { key: keys[n], time: times[n] },
    passed,
    remaining,
  };
}
