// The UTC offset in force at the profile's birth moment and place.
//
// The profile keeps the birth city's standard offset; a summer birth in a
// country that kept daylight saving (or a birth in a year when the country's
// standard offset differed, as in Москва 2011–2014) needs the offset of that
// date. The zone is that of the listed city at the profile's coordinates, or
// of the nearest listed city within NEAR_KM (a profile that stores its own
// `zone` uses that one); the offset comes from the zone rules of
// shared/zones.js. Without a zone, the stored offset is used. No DOM here.
import { CITIES } from '../city-picker/cities.js';
import { nearestCity } from '../city-picker/lookup.js';
import { dottedDate, pad2, parseTime, storedDate } from '../shared/dates.js';
import { laterChange, utcText, wallClockOffset, zoneKnown, zoneNameRu, zoneOffsetSec } from '../shared/zones.js';

export const NEAR_KM = 150;
const SAME_POINT_DEG = 0.005; // the picker stores two decimals
const finite = (v) => (v === null || v === undefined || v === '' ? NaN : Number(v));

// ---------------------------------------------------------------- zone

// The listed city whose coordinates are the profile's, else the nearest one
// within NEAR_KM; null when none is that close or the coordinates are not
// numbers. Only cities that carry a zone count.
export function birthCity(profile, cities = CITIES) {
  const lat = finite(profile && profile.lat);
  const lon = finite(profile && profile.lon);
  if (!Number.isFinite(lat) || !Number.isFinite(lon)) return null;
  // A place from the gazetteer or typed by hand keeps its own zone.
  const own = profile.zone;
  if (typeof own === 'string' && own && zoneKnown(own)) {
    return { name: String(profile.city ?? ''), lat, lon, tz: finite(profile.tz), iana: own };
  }
  const zoned = (cities || []).filter((c) => c && typeof c.iana === 'string' && c.iana);
  const exact = zoned.find((c) => Math.abs(c.lat - lat) <= SAME_POINT_DEG && Math.abs(c.lon - lon) <= SAME_POINT_DEG);
  if (exact) return exact;
  return nearestCity(lat, lon, NEAR_KM, zoned);
}

// ---------------------------------------------------------------- profile

function birthParts(profile) {
  const d = storedDate(profile.date);
  if (!d) return null;
  // The profile writes "12:00" for an unknown time; a broken time reads the same.
  const t = parseTime(profile.time) || { h: 12, mi: 0 };
  return { year: d.y, month: d.m, day: d.d, hour: t.h, minute: t.mi };
}

// The offsets of the zone over the birth year: whether the clocks moved that
// year, and its smallest offset (the standard time of a year with summer time).
function yearOffsets(zone, year) {
  const seen = [];
  for (let m = 0; m < 12; m += 1) {
    seen.push(zoneOffsetSec(zone, Date.UTC(year, m, 1, 12)));
    seen.push(zoneOffsetSec(zone, Date.UTC(year, m, 16, 12)));
  }
  return { min: Math.min(...seen), varies: new Set(seen).size > 1 };
}

// The zone data's own name of the time at an instant ("Moscow Summer Time",
// "Moscow Standard Time"), or "" when it only knows a "GMT+06:00".
function dataName(zone, utcMs) {
  try {
    const part = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'long' })
      .formatToParts(new Date(utcMs))
      .find((p) => p.type === 'timeZoneName');
    const name = part ? part.value : '';
    return /^(GMT|UTC)([+-−]|$)/i.test(name) ? '' : name;
  } catch {
    return '';
  }
}

// "summer", "standard" (a year in which the clocks moved, outside summer
// time) or "" (the clocks did not move that year). The zone data's daylight
// flag, as its names show it, decides; where it names no time (or a later
// change overrides it), the offset above the year's smallest one is summer.
function seasonOf(zone, utcMs, offsetSec, year) {
  const y = yearOffsets(zone, year);
  const name = laterChange(zone, utcMs) ? '' : dataName(zone, utcMs);
  if (/summer|daylight/i.test(name)) return 'summer';
  if (!y.varies) return '';
  if (name) return 'standard';
  return offsetSec > y.min ? 'summer' : 'standard';
}

// Everything the host and the hints need about the birth offset:
//   offset   the offset to write (hours), or null when neither the zone nor
//            the stored offset gives one
//   source   "zone" (from the zone's rules) or "stored" (the profile's `tz`)
//   zone, city  the IANA zone and the listed city it came from (source "zone")
//   kind     "normal", "gap" or "overlap"
//   season   "summer" (offset above the year's standard), "standard" (a year
//            with a change, outside summer time) or "" (no change that year)
//   stored   the profile's standard offset (or null)
export function birthOffset(profile, cities = CITIES) {
  const p = profile || {};
  const storedNum = finite(p.tz);
  const stored = Number.isFinite(storedNum) ? storedNum : null;
  const fallback = { offset: stored, source: 'stored', zone: '', city: null, kind: 'normal', season: '', stored };
  const parts = birthParts(p);
  const city = birthCity(p, cities);
  if (!parts || !city || !zoneKnown(city.iana)) return fallback;
  try {
    const r = wallClockOffset(city.iana, parts.year, parts.month, parts.day, parts.hour, parts.minute);
    const sec = Math.round(r.offset * 3600);
    // A skipped time is named after the clock it is read on: the one just after the change.
    const shift = r.kind === 'gap' ? Math.round(r.before * 3600) : sec;
    const instant = Date.UTC(parts.year, parts.month - 1, parts.day, parts.hour, parts.minute) - shift * 1000;
    const season = seasonOf(city.iana, instant, sec, parts.year);
    return {
      offset: r.offset,
      source: 'zone',
      zone: city.iana,
      city,
      kind: r.kind,
      season,
      stored,
      before: r.before,
      after: r.after,
      date: p.date,
      time: `${pad2(parts.hour)}:${pad2(parts.minute)}`,
    };
  } catch {
    return fallback;
  }
}

// Only the number the host writes into an offset field (or null).
export function birthOffsetValue(profile, cities = CITIES) {
  return birthOffset(profile, cities).offset;
}

// ---------------------------------------------------------------- texts

// The zone of a birthOffset result and its season, without the offset:
// "Европа/Москва, летнее время", "Азия/Калькутта"; "" for the stored offset.
export function zoneName(r) {
  if (!r || r.source !== 'zone' || r.offset === null || r.offset === undefined) return '';
  const season = r.season === 'summer' ? 'летнее время' : r.season === 'standard' ? 'стандартное время' : '';
  return season ? `${zoneNameRu(r.zone)}, ${season}` : zoneNameRu(r.zone);
}

// The zone and offset of a birthOffset result in words, e.g.
// "Европа/Москва, летнее время UTC+4"; for the stored offset "UTC+3".
export function zoneLabel(r) {
  if (!r || r.offset === null || r.offset === undefined) return '';
  if (r.source !== 'zone') return utcText(r.offset);
  const name = zoneName(r);
  return r.season ? `${name} ${utcText(r.offset)}` : `${name}, ${utcText(r.offset)}`;
}

// The line for this birth: the zone label, and what was done when the birth
// time fell into a skipped or repeated hour.
export function offsetHint(r) {
  const label = zoneLabel(r);
  if (!label) return '';
  if (r.source !== 'zone') return `${label} — стандартное смещение из профиля.`;
  const when = `${r.time} ${dottedDate(r.date)}`;
  if (r.kind === 'gap')
    return `${label}: время ${when} пропущено при переводе часов вперёд — считается по новому времени.`;
  if (r.kind === 'overlap')
    return `${label}: время ${when} повторялось при переводе часов назад — взято первое, до перевода.`;
  return `${label}.`;
}
