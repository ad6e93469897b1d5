// The year a birth counts to for the Gua number: the Chinese solar year,
// which begins at the start of spring (立春, 3–5 February). A birth before
// that moment belongs to the previous year. The moment is the
// start_of_spring instant of the app's solar-term table; the birth is read
// as a wall clock at a UTC offset (the offset in force at the birth), so
// that one instant decides for every zone. No DOM here.
import { SOLAR_TERM_COLUMNS, SOLAR_TERM_FIRST_YEAR, SOLAR_TERM_ROWS } from '../bazi/solar-terms.js';
import { parseTermInstant } from '../bazi/solar-term-table.js';
import { fieldsOf, pad2, parseDate, parseTime } from '../shared/dates.js';
import { utcText } from '../shared/zones.js';
import { MONTHS_GENITIVE_RU } from '../shared/vocabulary.js';

const HOUR_MS = 3600000;
const SPRING = SOLAR_TERM_COLUMNS.indexOf('start_of_spring');

/** UTC milliseconds of the start of spring of a calendar year, NaN outside the table. */
export function springStartMs(year) {
  const row = Number.isInteger(year) ? SOLAR_TERM_ROWS[year - SOLAR_TERM_FIRST_YEAR] : undefined;
  if (row === undefined) return NaN;
  return parseTermInstant(row.split(',')[SPRING]);
}

/**
 * The Gua year of a birth. `date` "YYYY-MM-DD", `time` "HH:MM" (empty: 12:00),
 * `offset` the UTC offset in hours in force at the birth (empty: 0).
 * Answers { year, before, offset, spring: { ms, y, m, d, h, mi } } with the
 * start of spring of the birth's calendar year on the same clock, or null
 * for an unreadable date or time, or a year outside the table.
 */
export function guaYearAt({ date, time, offset } = {}) {
  const p = parseDate(String(date ?? ''), { padded: true });
  if (!p) return null;
  const timeText = String(time ?? '').trim();
  const t = timeText === '' ? { h: 12, mi: 0 } : parseTime(timeText);
  if (!t) return null;
  const offText = String(offset ?? '').trim();
  const off = offText === '' ? 0 : Number(offText);
  if (!Number.isFinite(off)) return null;
  const spring = springStartMs(p.y);
  if (!Number.isFinite(spring)) return null;
  const birth = Date.UTC(p.y, p.m - 1, p.d, t.h, t.mi) - off * HOUR_MS;
  const before = birth < spring;
  return {
    year: before ? p.y - 1 : p.y,
    before,
    offset: off,
    spring: { ms: spring, ...fieldsOf(new Date(spring + off * HOUR_MS)) },
  };
}

/** "4 февраля в 06:14 (UTC+3)": the start of spring of a guaYearAt answer on its clock. */
export function springWhen(r) {
  const s = r.spring;
  return `${s.d} ${MONTHS_GENITIVE_RU[s.m - 1]} в ${pad2(s.h)}:${pad2(s.mi)} (${utcText(r.offset)})`;
}

/** The rule with the moment of the birth's calendar year, in one sentence. */
export function springRuleLine(r) {
  return `Китайский солнечный год начинается в момент начала весны (立春): в ${r.spring.y} году — ${springWhen(r)}.`;
}

/** The rule and where one birth falls by it, in two sentences. */
export function springRuleText(r) {
  const side = r.before ? 'до этого момента' : 'после этого момента';
  return `${springRuleLine(r)} Рождение ${side}, поэтому счёт идёт по ${r.year} году.`;
}
