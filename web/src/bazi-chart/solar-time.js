// True solar time of a birth: the wall clock moved by the longitude's
// distance from the zone's meridian (4 minutes a degree) and by the equation
// of time (the sundial's lead on the mean sun, −14…+16 minutes over a year).
// Wall-clock fields are carried as UTC fields of a Date (Date.UTC/getUTC*),
// so no process or page time zone ever enters.

import { parseDate, readFormTime } from '../shared/dates.js';

const DEG = Math.PI / 180;

/** A number from a form value, or null when it is empty or not numeric. */
export function readNumber(value) {
  if (value === null || value === undefined) return null;
  const text = String(value).trim().replace(',', '.');
  if (text === '') return null;
  const n = Number(text);
  return Number.isFinite(n) ? n : null;
}

/**
 * Wall-clock fields of the form: "YYYY-MM-DD" and "HH:MM" (read as every
 * form reads it, readFormTime). Returns null when the date or the time
 * cannot be read.
 */
export function readWallClock(dateText, timeText) {
  const date = parseDate(dateText);
  if (!date) return null;
  const { y, m: mo, d } = date;
  const t = readFormTime(timeText);
  if (!t) return null;
  return { y, m: mo, d, h: t.h, mi: t.mi };
}

/** The Date whose UTC fields are the wall-clock fields plus `minutes`. */
export function wallDate(w, minutes = 0) {
  const t = new Date(Date.UTC(2000, w.m - 1, w.d, w.h, w.mi + minutes, 0));
  t.setUTCFullYear(w.y + (t.getUTCFullYear() - 2000));
  return t;
}

/** Minutes of the longitude's distance from the zone meridian: round((L − 15Z) × 4). */
export function longitudeMinutes(lon, zone) {
  return Math.round((lon - zone * 15) * 4);
}

/**
 * Equation of time in minutes (apparent minus mean solar time) at a UTC
 * instant in milliseconds; the low-precision solar theory of the
 * astronomical almanac, good to a few seconds for 1900–2100.
 */
export function equationOfTime(utcMs) {
  const jd = utcMs / 86400000 + 2440587.5;
  const t = (jd - 2451545) / 36525;
  const l0 = (((280.46646 + t * (36000.76983 + t * 0.0003032)) % 360) + 360) % 360;
  const m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
  const e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  const eps0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
  const eps = eps0 + 0.00256 * Math.cos((125.04 - 1934.136 * t) * DEG);
  const y = Math.tan((eps * DEG) / 2) ** 2;
  const L = l0 * DEG;
  const M = m * DEG;
  const v =
    y * Math.sin(2 * L) -
    2 * e * Math.sin(M) +
    4 * e * y * Math.sin(M) * Math.cos(2 * L) -
    0.5 * y * y * Math.sin(4 * L) -
    1.25 * e * e * Math.sin(2 * M);
  return (4 * v) / DEG;
}

/**
 * The true-solar-time correction of a birth. `lon` and `zone` as read from
 * the form (null when absent). Without a longitude nothing is corrected; a
 * missing zone counts as UTC+0. Returns {minutes, lonMinutes, eotMinutes,
 * lon, zone} with whole minutes; minutes = lonMinutes + eotMinutes.
 */
export function solarCorrection(wall, lon, zone) {
  const z = zone === null || zone === undefined ? 0 : zone;
  if (lon === null || lon === undefined) return { minutes: 0, lonMinutes: 0, eotMinutes: 0, lon: null, zone: z };
  const lonMinutes = longitudeMinutes(lon, z);
  const utcMs = wallDate(wall).getTime() - z * 3600000;
  const eotMinutes = Math.round(equationOfTime(utcMs)) || 0; // no "-0"
  return { minutes: lonMinutes + eotMinutes, lonMinutes, eotMinutes, lon, zone: z };
}

const signed = (n) => (n >= 0 ? `+${n}` : String(n));

/** "UTC+3", "UTC-5", "UTC+5.5", with the zone name after it when known. */
export function zoneText(zone, zoneName) {
  return `UTC${signed(zone)}${zoneName ? ` (${zoneName})` : ''}`;
}

export const NO_LONGITUDE_HINT = 'Укажите долготу для точного часа (истинное солнечное время).';

/**
 * The hint under the form. It names the offset in force (and the zone when
 * the form knows it), the longitude part and the equation-of-time part.
 */
export function correctionHint(corr, zoneName = '') {
  if (!corr || corr.lon === null || corr.lon === undefined) return NO_LONGITUDE_HINT;
  return (
    `Поправка на истинное солнечное время: ${signed(corr.minutes)} мин ` +
    `(долгота ${corr.lon}°, пояс ${zoneText(corr.zone, zoneName)}: ${signed(corr.lonMinutes)} мин; ` +
    `уравнение времени: ${signed(corr.eotMinutes)} мин)`
  );
}
