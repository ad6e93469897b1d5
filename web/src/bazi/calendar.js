// Pillars of a moment: year (boundary at the Chinese New Year, read one hour
// ahead), month (by the solar terms, compared as absolute instants), day
// (changes at 23:00) and hour (two-hour periods).
//
// Calendar fields are read in a named time zone; "UTC" reads the UTC fields,
// which is what every caller passes (it builds the moment so that its UTC
// fields are the wall-clock birth fields).
import { TZDate } from '@date-fns/tz';
import { addHours } from 'date-fns';
import { stemByValue, stemByChar } from './stems.js';
import { branchByMonthNumber, branchByChar, branchByValue } from './branches.js';
import { naYinOf } from './nayin.js';
import { lunarNewYearDates } from './lunar-new-year.js';
import { lookupMonthTerms } from './solar-term-table.js';
import { solarTermByKey } from './terms.js';
import { UTCDate } from './utc-date.js';

const UTC_NAMES = new Set(['UTC', 'Etc/UTC', 'GMT', 'Etc/GMT', 'Z']);
const DAY_MS = 86400000;
const EPOCH_1900 = Date.UTC(1900, 0, 1);

const mod = (a, n) => ((a % n) + n) % n;

/** Names that read the UTC fields. */
export const isUtcZone = (zone) => UTC_NAMES.has(zone);

/**
 * A date at the instant `ms` whose calendar accessors work in `zone`, for
 * date-fns arithmetic in that zone.
 */
export const zonedDate = (ms, zone) => (UTC_NAMES.has(zone) ? new UTCDate(ms) : new TZDate(ms, zone));

/** The instant of 00:00 on 1 January of `year` in `zone`. */
export const startOfYearIn = (year, zone) =>
  UTC_NAMES.has(zone) ? Date.UTC(year, 0, 1) : new TZDate(year, 0, 1, zone).getTime();

/**
 * Calendar fields {year, month (1–12), day, hour, minute} of the instant
 * `ms` read in `zone`, or null when they cannot be read.
 */
export function readFields(ms, zone) {
  if (!Number.isFinite(ms) || typeof zone !== 'string' || zone === '') return null;
  let y, mo, d, h, mi;
  if (UTC_NAMES.has(zone)) {
    const t = new Date(ms);
    y = t.getUTCFullYear();
    mo = t.getUTCMonth() + 1;
    d = t.getUTCDate();
    h = t.getUTCHours();
    mi = t.getUTCMinutes();
  } else {
    let t;
    try {
      t = new TZDate(ms, zone);
    } catch {
      return null;
    }
    y = t.getFullYear();
    mo = t.getMonth() + 1;
    d = t.getDate();
    h = t.getHours();
    mi = t.getMinutes();
  }
  if (![y, mo, d, h, mi].every(Number.isFinite)) return null;
  return { year: y, month: mo, day: d, hour: h, minute: mi };
}

/** A pillar record from a stem and a branch record and one calendar field. */
export function makePillar(stem, branch, field) {
  return {
    chinese: stem.character + branch.character,
    heavenlyStem: stem,
    earthlyBranch: branch,
    ganZhi: naYinOf(stem, branch),
    heavenlyStemTenGod: null,
    lifeCycle: null,
    ...field,
  };
}

/** Year pillar of a year number: stem (year mod 10) − 3, branch by (year − 5) mod 12. */
export function yearPillarOf(year) {
  if (!Number.isInteger(year)) return null;
  let s = mod(year, 10) - 3;
  if (s < 1) s += 10;
  let b = mod(year - 5, 12);
  if (b === 0) b = 12;
  const stem = stemByValue(s);
  const branch = branchByMonthNumber(b);
  return stem && branch ? { stem, branch } : null;
}

const NEW_YEAR = /^(\d+)-(\d+)$/;

/** The pillar year of calendar fields read one hour ahead: Y − 1 before the Chinese New Year of Y. */
export function newYearPillarYear(fields) {
  const y = fields.year;
  const row = lunarNewYearDates[y];
  if (row === undefined) {
    console.warn(
      `[BaziCalculator] Lunar New Year date not found for year ${y}. Using solar year as fallback. This might be incorrect if the date is before the actual LNY.`,
    );
    return y;
  }
  const m = typeof row === 'string' ? NEW_YEAR.exec(row) : null;
  if (!m) {
    console.warn(`[BaziCalculator] Malformed Lunar New Year date "${row}" for year ${y}; using the solar year.`);
    return y;
  }
  const nm = Number(m[1]);
  const nd = Number(m[2]);
  return fields.month < nm || (fields.month === nm && fields.day < nd) ? y - 1 : y;
}

// First-month (寅) stem by the year stem (Five Tigers).
const FIVE_TIGERS = {
  甲: '丙',
  己: '丙',
  乙: '戊',
  庚: '戊',
  丙: '庚',
  辛: '庚',
  丁: '壬',
  壬: '壬',
  戊: '甲',
  癸: '甲',
};
// 子-hour stem by the day stem (Five Rats).
const FIVE_RATS = {
  甲: '甲',
  己: '甲',
  乙: '丙',
  庚: '丙',
  丙: '戊',
  辛: '戊',
  丁: '庚',
  壬: '庚',
  戊: '壬',
  癸: '壬',
};

/** Month stem and branch from the month-start term key and the year stem. */
export function monthPillarOf(termKey, yearStem) {
  const term = solarTermByKey(termKey);
  const branch = term && term.monthStart ? branchByChar(term.branch) : undefined;
  if (!branch) throw new Error(`Could not find month branch for major solar term ${termKey}`);
  const first = stemByChar(FIVE_TIGERS[yearStem.character]);
  const stem = first ? stemByValue(mod(first.value - 1 + branch.monthNumber - 1, 10) + 1) : undefined;
  if (!stem) throw new Error('Failed to translate Month Pillar');
  return { stem, branch };
}

/** Day stem and branch of a calendar date: 1900-01-01 is 甲戌. */
export function dayPillarOf(year, month, day) {
  const n = Math.round((Date.UTC(year, month - 1, day) - EPOCH_1900) / DAY_MS);
  let s = mod(n + 1, 10);
  if (s === 0) s = 10;
  let b = mod(n - 3, 12);
  if (b === 0) b = 12;
  const stem = stemByValue(s);
  const branch = branchByMonthNumber(b);
  return stem && branch ? { stem, branch } : null;
}

/** Hour stem and branch from the hour (0–23) and the day stem (Five Rats). */
export function hourPillarOf(hour, dayStem) {
  const branch = branchByValue(Math.floor(((hour + 1) % 24) / 2) + 1);
  const rat = stemByChar(FIVE_RATS[dayStem.character]);
  const stem = rat && branch ? stemByValue(mod(rat.value - 1 + branch.value - 1, 10) + 1) : undefined;
  return stem ? { stem, branch } : null;
}

/**
 * The pillars of the instant `ms` read in `zone`:
 * {year, month, day, hour (null unless withHour), terms (the month lookup)}.
 * Throws with the engine's messages when a pillar cannot be built.
 */
export function computePillars(ms, zone, withHour) {
  const wall = readFields(ms, zone);
  const ahead = Number.isFinite(ms) ? readFields(addHours(ms, 1).getTime(), zone) : null;
  if (!wall || !ahead) throw new Error(`Failed to parse year, month, or day components in timezone ${zone}`);

  const yp = yearPillarOf(newYearPillarYear(ahead));
  if (!yp) throw new Error('Failed to translate Year Pillar');
  const year = makePillar(yp.stem, yp.branch, { year: wall.year });

  const terms = lookupMonthTerms(ms, wall.year);
  if (!terms) throw new Error('Could not determine solar term for month pillar calculation.');
  const mp = monthPillarOf(terms.prevMajor.key, yp.stem);
  const month = makePillar(mp.stem, mp.branch, { month: wall.month });

  const dp = dayPillarOf(ahead.year, ahead.month, ahead.day);
  if (!dp) throw new Error('Failed to translate Day Pillar');
  const day = makePillar(dp.stem, dp.branch, { day: wall.day });

  let hour = null;
  if (withHour) {
    const hp = hourPillarOf(wall.hour, dp.stem);
    if (hp) hour = makePillar(hp.stem, hp.branch, { hour: { hour: wall.hour, minute: wall.minute } });
  }
  return { year, month, day, hour, terms };
}
