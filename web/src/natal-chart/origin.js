// The birth instant handed to the astrology library.
//
// circular-natal-horoscope-js finds the IANA zone of the coordinates and turns
// the wall-clock time into UTC with the zone database it carries, which dates
// from 2019 (tzdata 2019b). Zones that changed their rules since then
// (Kazakhstan in 2024, Mexico and Iran in 2022-2023, Egypt, Jordan,
// Volgograd, …) would be converted with the old offset. `correctedOrigin`
// builds the library's own origin and, when a current zone database gives
// another instant for the same wall clock in the same zone, builds it again
// from the wall clock that the old rules map onto the right instant. The
// origin then carries the user's own date and time and the local time under
// the current rules.
//
// Only instants from 1970 on are corrected: the zone database vouches for its
// history from then on, while before 1970 current releases fold some zones
// into their neighbours (Oslo into Berlin, …), where the older data are the
// better record.

export const CORRECTED_FROM_YEAR = 1970;

const WALL_FIELDS = ['year', 'month', 'date', 'hour', 'minute'];

// UTC milliseconds of a wall clock read as if it were UTC.
function wallMs(r) {
  const d = new Date(Date.UTC(2000, r.month, r.date, r.hour, r.minute, r.second || 0));
  d.setUTCFullYear(r.year);
  return d.getTime();
}

// LibOrigin: the library's Origin class. tz: moment-timezone with current
// zone data. record: { year, month (0-11), date, hour, minute, [second],
// latitude, longitude }. Throws the library's own errors for bad fields.
export function correctedOrigin(LibOrigin, tz, record) {
  const first = new LibOrigin(record);
  if (!(record.year >= CORRECTED_FROM_YEAR)) return first;
  const zoneName = first.timezone && first.timezone.name;
  if (!zoneName || !tz.tz.zone(zoneName)) return first;
  const local = tz.tz(
    {
      year: record.year,
      month: record.month,
      date: record.date,
      hour: record.hour,
      minute: record.minute,
      second: record.second || 0,
    },
    zoneName,
  );
  if (!local.isValid()) return first;
  const want = local.valueOf();
  if (first.utcTime.valueOf() === want) return first;

  // The wall clock that the library's rules turn into the wanted instant.
  const oldOffsetMin = -first.timezone.utcOffset(want);
  const w = new Date(want + oldOffsetMin * 60000);
  const shifted = {
    ...record,
    year: w.getUTCFullYear(),
    month: w.getUTCMonth(),
    date: w.getUTCDate(),
    hour: w.getUTCHours(),
    minute: w.getUTCMinutes(),
    second: w.getUTCSeconds(),
  };
  const origin = new LibOrigin(shifted);
  if (origin.utcTime.valueOf() !== want) return first;

  for (const k of WALL_FIELDS) origin[k] = record[k];
  origin.timeObject = { ...origin.timeObject, ...pick(record), second: record.second || 0 };
  origin.localTime = local;
  origin.localTimeFormatted = local.format();
  origin.zoneRulesCorrected = true;
  return origin;
}

function pick(r) {
  const o = {};
  for (const k of WALL_FIELDS) o[k] = r[k];
  return o;
}

// The offset (minutes east of UTC) a wall clock in the zone of a point gets
// under the current rules, next to the library's; for diagnostics and tests.
export function offsets(LibOrigin, tz, record) {
  const lib = new LibOrigin(record);
  const fixed = correctedOrigin(LibOrigin, tz, record);
  const mins = (o) => Math.round((wallMs(record) - o.utcTime.valueOf()) / 60000);
  return { zone: lib.timezone.name, library: mins(lib), current: mins(fixed) };
}
