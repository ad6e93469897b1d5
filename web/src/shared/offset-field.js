// A birth form's UTC offset field that the app fills with the offset in
// force at the birth: from the profile's place (the host marks the field) or
// from a place chosen in the form's own place field. While the field holds
// the filled value, a change of the birth date or time fills the offset in
// force at the new moment, and the form's clock-change note is shown; a value
// the user types is used as typed, and the note goes (it would describe a
// value the app did not give).
import { lookupCity } from '../city-picker/lookup.js';
import { wallClockOffset, zoneKnown } from './zones.js';

// The host's marks on a field it filled: the filled value and its zone.
export const FILLED_ATTR = 'data-birth-offset';
export const ZONE_ATTR = 'data-zone-id';
const BOUND = 'data-offset-follow';

// The offset (hours) in force in `zone` at the wall-clock date "YYYY-MM-DD"
// and time "HH:MM" (noon when the time is empty or unreadable); null when
// the zone or the date is unknown.
export function offsetAt(zone, date, time) {
  if (!zone || !zoneKnown(zone)) return null;
  const d = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(date ?? '').trim());
  if (!d) return null;
  const t = /^(\d{1,2}):(\d{2})/.exec(String(time ?? '').trim());
  return wallClockOffset(zone, Number(d[1]), Number(d[2]), Number(d[3]), t ? Number(t[1]) : 12, t ? Number(t[2]) : 0)
    .offset;
}

// Whether the field holds the value the app filled.
export function holdsFilled(tz) {
  if (!tz || !tz.hasAttribute(FILLED_ATTR)) return false;
  const v = String(tz.value ?? '').trim();
  return v !== '' && Number(v) === Number(tz.getAttribute(FILLED_ATTR));
}

// Binds the fields named by the ids (each optional but `tzId`) in `doc`.
// `ruleId` is the note shown while the offset is the app's; `placeId` the
// form's place field (the birth-place picker's input).
export function followBirthOffset(doc, { tzId, dateId, timeId, ruleId, placeId }) {
  const $ = (id) => (id ? doc.getElementById(id) : null);
  const tz = $(tzId);
  if (!tz || tz.hasAttribute(BOUND)) return;
  tz.setAttribute(BOUND, '1');
  const date = $(dateId);
  const time = $(timeId);
  const rule = $(ruleId);
  const place = $(placeId);

  const sync = () => {
    if (rule) rule.hidden = !holdsFilled(tz);
  };
  const fill = (zone) => {
    const off = offsetAt(zone, date && date.value, time && time.value);
    if (off === null) {
      tz.removeAttribute(FILLED_ATTR);
      tz.removeAttribute(ZONE_ATTR);
    } else {
      tz.value = String(off);
      tz.setAttribute(FILLED_ATTR, String(off));
      tz.setAttribute(ZONE_ATTR, zone);
    }
    sync();
  };
  // A new birth moment: the offset in force then, while the field is the app's.
  const moved = () => {
    if (holdsFilled(tz) && tz.hasAttribute(ZONE_ATTR)) fill(tz.getAttribute(ZONE_ATTR));
    else sync();
  };
  for (const el of [date, time]) {
    if (!el) continue;
    el.addEventListener('input', moved);
    el.addEventListener('change', moved);
  }
  tz.addEventListener('input', sync);
  tz.addEventListener('change', sync);
  if (place) {
    // A place chosen from the list carries its zone; a built-in city typed
    // in full is known by name.
    place.addEventListener('vemla-place', (e) => {
      const p = e.detail || {};
      const zone = p.zone || (p.listed && p.listed.iana);
      if (zone) fill(zone);
    });
    const typed = () => {
      const city = lookupCity(place.value);
      if (city && city.iana) fill(city.iana);
    };
    place.addEventListener('input', typed);
    place.addEventListener('change', typed);
  }
  sync();
}
