// A birth place given by hand: reading latitude, longitude and a time zone
// (an IANA name or a UTC offset) typed by the user, with the messages shown
// for bad input, and the zone suggested by the nearest known place. No DOM.
import { zoneKnown, zoneOffsetSec } from '../shared/zones.js';
import { nearest } from './table.js';

export const MESSAGES = Object.freeze({
  latMissing: 'Укажите широту места рождения.',
  lonMissing: 'Укажите долготу места рождения.',
  lat: 'Широта — число от −90 до 90 (север — со знаком плюс, юг — с минусом), например 55.42.',
  lon: 'Долгота — число от −180 до 180 (восток — со знаком плюс, запад — с минусом), например 37.55.',
  zone: 'Такого часового пояса нет. Укажите пояс вида Europe/Moscow или смещение вида UTC+3.',
  offset: 'Смещение от UTC — от −12 до +14 часов, например UTC+3 или UTC+5:30.',
  zoneMissing: 'Укажите часовой пояс места рождения (например, Europe/Moscow или UTC+3).',
});

const MAX_TEXT = 64;

// A number typed the Russian way or the other: "55,42", "−37.5", " +12 ".
function number(text) {
  const t = String(text ?? '')
    .trim()
    .replace(/[−–]/g, '-')
    .replace(',', '.');
  if (!/^[+-]?(\d+(\.\d*)?|\.\d+)$/.test(t)) return NaN;
  return Number(t);
}

// { value } or { error } for a latitude (kind "lat") or longitude ("lon").
export function readCoordinate(text, kind) {
  const t = String(text ?? '');
  if (!t.trim()) return { error: kind === 'lat' ? MESSAGES.latMissing : MESSAGES.lonMissing };
  const limit = kind === 'lat' ? 90 : 180;
  const v = t.length > MAX_TEXT ? NaN : number(t);
  if (!Number.isFinite(v) || Math.abs(v) > limit) return { error: MESSAGES[kind] };
  return { value: v };
}

// A zone name typed in any case, spelled as the zone data spells it (the
// runtime's list, else capitals after each "/" and "_"), or "" when the
// runtime does not know it.
function canonicalZone(name) {
  if (!/^[A-Za-z][A-Za-z0-9_+-]*(\/[A-Za-z0-9_+-]+){1,2}$/.test(name) || !zoneKnown(name)) return '';
  let listed;
  try {
    listed = typeof Intl.supportedValuesOf === 'function' ? Intl.supportedValuesOf('timeZone') : [];
  } catch {
    listed = [];
  }
  const lower = name.toLowerCase();
  const hit = listed.find((z) => z.toLowerCase() === lower);
  if (hit) return hit;
  if (name !== lower && name !== name.toUpperCase()) return name; // typed with care
  return lower.replace(/(^|[/_])([a-z])/g, (all, sep, ch) => sep + ch.toUpperCase());
}

// { zone } for an IANA zone the runtime knows, { offset } (hours) for
// "UTC+3", "GMT-5", "+5:30", "5.75", "3"; { error } otherwise; { empty: true }
// for an empty text.
export function readZone(text) {
  const t = String(text ?? '').trim();
  if (!t) return { empty: true };
  if (t.length > MAX_TEXT) return { error: MESSAGES.zone };
  const m = /^(?:(?:utc|gmt)\s*)?([+\-−–]?)\s*(\d{1,2})(?:[:.,](\d{1,2}))?$/i.exec(t);
  if (m) {
    const sign = m[1] && m[1] !== '+' ? -1 : 1;
    let hours = Number(m[2]);
    if (m[3] !== undefined) {
      // "5:30" is minutes; "5.5" and "5,75" are hours.
      hours += /:/.test(t) ? Number(m[3]) / 60 : Number(`0.${m[3]}`);
    }
    const offset = sign * hours;
    if (offset < -12 || offset > 14 || (/:/.test(t) && Number(m[3]) >= 60)) return { error: MESSAGES.offset };
    return { offset: Math.round(offset * 100) / 100 };
  }
  if (/^(utc|gmt)$/i.test(t)) return { offset: 0 };
  const zone = canonicalZone(t);
  return zone ? { zone } : { error: MESSAGES.zone };
}

// The standard offset of a zone (hours): its smallest offset over `year`,
// so never a summer one.
export function standardOffset(zone, year = new Date().getUTCFullYear()) {
  let min = Infinity;
  for (let m = 0; m < 12; m += 1) min = Math.min(min, zoneOffsetSec(zone, Date.UTC(year, m, 15, 12)));
  return Math.round((min / 3600) * 1e4) / 1e4;
}

// How far the nearest place may be for its zone to be suggested.
export const SUGGEST_KM = 300;

// The zone of the nearest place to a point: { zone, place, km }, or null
// when no place lies within SUGGEST_KM or the point is not a number.
export function suggestZone(places, lat, lon) {
  const hit = nearest(places || [], lat, lon);
  if (!hit || hit.km > SUGGEST_KM || !zoneKnown(hit.place.zone)) return null;
  return { zone: hit.place.zone, place: hit.place, km: Math.round(hit.km) };
}

// Everything typed by hand, checked: { lat, lon, zone, tz } with zone "" when
// an offset was typed, or { errors: { lat?, lon?, zone? } }. An empty zone
// takes the suggestion of the nearest place when there is one.
export function readManualPlace({ lat, lon, zone }, places) {
  const errors = {};
  const la = readCoordinate(lat, 'lat');
  const lo = readCoordinate(lon, 'lon');
  if (la.error) errors.lat = la.error;
  if (lo.error) errors.lon = lo.error;
  let z = readZone(zone);
  if (z.empty && !la.error && !lo.error) {
    const s = suggestZone(places, la.value, lo.value);
    z = s ? { zone: s.zone } : { error: MESSAGES.zoneMissing };
  }
  if (z.error) errors.zone = z.error;
  if (Object.keys(errors).length) return { errors };
  return z.zone
    ? { lat: la.value, lon: lo.value, zone: z.zone, tz: standardOffset(z.zone) }
    : { lat: la.value, lon: lo.value, zone: '', tz: z.offset };
}
