// The birth instant: the zone of the coordinates with its historical and
// daylight-saving offsets, under the current zone rules from 1970 on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { page, run } from './support/widget.mjs';
import { correctedOrigin, offsets } from '../../web/src/natal-chart/origin.js';
import { CITIES } from '../../web/src/city-picker/cities.js';

const require = createRequire(import.meta.url);
const lib = require('circular-natal-horoscope-js');
const tz = require('moment-timezone');

const rec = (y, mo, d, h, mi, latitude, longitude) => ({
  year: y,
  month: mo - 1,
  date: d,
  hour: h,
  minute: mi,
  latitude,
  longitude,
});
const hours = (r) => offsets(lib.Origin, tz, r);

// The offset (minutes east) the system's ICU gives a zone at an instant: a
// third, independent zone database.
function intlOffset(zone, ms) {
  const name = new Intl.DateTimeFormat('en', { timeZone: zone, timeZoneName: 'longOffset' })
    .formatToParts(new Date(ms))
    .find((p) => p.type === 'timeZoneName').value;
  const m = name.match(/GMT([+-])(\d\d):(\d\d)/);
  return m ? (m[1] === '-' ? -1 : 1) * (Number(m[2]) * 60 + Number(m[3])) : 0;
}

test('offsets in force at the date and place, daylight saving and old rules included', () => {
  const cases = [
    // [what, record, library offset (h), offset used (h)]
    ['Екатеринбург 1982, summer', rec(1982, 7, 1, 12, 0, 56.84, 60.61), 6, 6],
    ['Екатеринбург 1982, winter', rec(1982, 1, 15, 12, 0, 56.84, 60.61), 5, 5],
    ['Нью-Йорк, January', rec(1985, 1, 15, 8, 0, 40.71, -74.01), -5, -5],
    ['Нью-Йорк, July', rec(1985, 7, 15, 20, 0, 40.71, -74.01), -4, -4],
    ['Москва 1990, summer time', rec(1990, 5, 15, 14, 30, 55.75, 37.62), 4, 4],
    ['Москва 2012, year-round +4', rec(2012, 1, 15, 12, 0, 55.75, 37.62), 4, 4],
    ['Дели', rec(2000, 3, 10, 6, 15, 28.61, 77.21), 5.5, 5.5],
    ['Сидней, southern summer', rec(1995, 11, 20, 23, 40, -33.87, 151.21), 11, 11],
    ['Катманду 1985 (+5:30 until 1986)', rec(1985, 6, 1, 12, 0, 27.72, 85.32), 5.5, 5.5],
    ['Катманду 1990', rec(1990, 6, 1, 12, 0, 27.72, 85.32), 5.75, 5.75],
    // rules changed after the library's zone data were made
    ['Алматы 2026 (Kazakhstan on +5 since 2024)', rec(2026, 7, 1, 12, 0, 43.24, 76.89), 6, 5],
    ['Астана 2026', rec(2026, 1, 1, 12, 0, 51.13, 71.43), 6, 5],
    ['Волгоград 2026 (back to Moscow time in 2020)', rec(2026, 1, 1, 12, 0, 48.72, 44.5), 4, 3],
    ['Тегеран 2026 (no summer time since 2023)', rec(2026, 7, 1, 12, 0, 35.69, 51.39), 4.5, 3.5],
    ['Амман 2026 (year-round +3 since 2022)', rec(2026, 1, 1, 12, 0, 31.95, 35.93), 2, 3],
    ['Мехико 2026 (no summer time since 2022)', rec(2026, 7, 1, 12, 0, 19.43, -99.13), -5, -6],
    ['Каир 2026 (summer time again since 2023)', rec(2026, 7, 1, 12, 0, 30.04, 31.24), 2, 3],
    ['Алматы 2019-12 (before the change)', rec(2019, 12, 1, 12, 0, 43.24, 76.89), 6, 6],
  ];
  for (const [what, r, library, used] of cases) {
    const o = hours(r);
    assert.equal(o.library / 60, library, `${what}: library`);
    assert.equal(o.current / 60, used, `${what}: used`);
  }
});

test('every picker city at 1975, 2000 and this year: the instant used follows the current rules', () => {
  const thisYear = new Date().getFullYear();
  const libraryMismatches = [];
  for (const c of CITIES) {
    for (const y of [1975, 2000, thisYear]) {
      for (const mo of [1, 7]) {
        const r = rec(y, mo, 1, 12, 0, c.lat, c.lon);
        const o = hours(r);
        const ms = Date.UTC(y, mo - 1, 1, 12) - o.current * 60000;
        assert.equal(o.current, tz.tz(ms, o.zone).utcOffset(), `${c.name} ${y}-${mo}: moment-timezone`);
        assert.equal(o.current, intlOffset(o.zone, ms), `${c.name} ${y}-${mo}: Intl`);
        if (o.library !== o.current) libraryMismatches.push(`${c.name} ${y}`);
      }
    }
  }
  // The library's own data disagree only for dates after its release.
  assert.ok(
    libraryMismatches.every((m) => m.endsWith(String(thisYear))),
    libraryMismatches.join(', '),
  );
});

test('a corrected origin keeps the given wall clock and names the local time under current rules', () => {
  const r = rec(2026, 7, 1, 12, 0, 43.24, 76.89);
  const o = correctedOrigin(lib.Origin, tz, r);
  assert.equal(o.utcTimeFormatted, '2026-07-01T07:00:00Z');
  assert.equal(o.localTimeFormatted, '2026-07-01T12:00:00+05:00');
  assert.deepEqual([o.year, o.month, o.date, o.hour, o.minute], [2026, 6, 1, 12, 0]);
  assert.ok(o instanceof lib.Origin);
  // The chart is the library's chart of that instant: under the old rules the
  // same instant is 13:00 local.
  const opts = { houseSystem: 'whole-sign', zodiac: 'tropical' };
  const fixed = new lib.Horoscope({ origin: o, ...opts });
  const same = new lib.Horoscope({ origin: new lib.Origin({ ...r, hour: 13 }), ...opts });
  const raw = new lib.Horoscope({ origin: new lib.Origin(r), ...opts });
  const asc = (h) => h.Ascendant.ChartPosition.Ecliptic.DecimalDegrees;
  assert.equal(asc(fixed), asc(same));
  assert.notEqual(asc(fixed), asc(raw));
  assert.equal(
    fixed.CelestialBodies.moon.ChartPosition.Ecliptic.DecimalDegrees,
    same.CelestialBodies.moon.ChartPosition.Ecliptic.DecimalDegrees,
  );
});

test('before 1970 and where the rules agree, the library origin is used as it is', () => {
  for (const r of [
    rec(1950, 7, 1, 12, 0, 59.91, 10.75),
    rec(1960, 1, 1, 0, 0, 43.24, 76.89),
    rec(1990, 5, 15, 14, 30, 55.75, 37.62),
  ]) {
    const o = correctedOrigin(lib.Origin, tz, r);
    assert.equal(o.zoneRulesCorrected, undefined);
    assert.equal(o.utcTimeFormatted, new lib.Origin(r).utcTimeFormatted);
  }
});

test('a wall clock skipped by a clock change under the current rules still gives an instant', () => {
  // Cairo moved its clocks from 00:00 to 01:00 on 24 April 2026.
  const o = correctedOrigin(lib.Origin, tz, rec(2026, 4, 24, 0, 30, 30.04, 31.24));
  assert.match(o.utcTimeFormatted, /^2026-04-23T2[12]:30:00Z$/);
  assert.ok(Number.isFinite(o.julianDate));
});

test('the library errors pass through the corrected origin unchanged', () => {
  const cases = [
    [{ latitude: 95 }, /latitude: "95"/],
    [{ longitude: -181 }, /longitude: "-181"/],
    [{ hour: 24 }, /hour: "24"/],
    [{ minute: 60 }, /minute: "60"/],
    [{ month: 12 }, /month: "12"/],
    [{ year: 0 }, /year: "0"/],
    [{ hour: NaN }, /hour: "NaN"/],
  ];
  for (const [bad, msg] of cases) {
    assert.throws(() => correctedOrigin(lib.Origin, tz, { ...rec(2026, 7, 1, 12, 0, 43.24, 76.89), ...bad }), msg);
  }
});

test('the served bundle sets window.Natal with offline zone data and no global module or exports', () => {
  const dom = page();
  run(dom, 'engines/natal.js');
  const w = dom.window;
  assert.equal(typeof w.Natal.Origin, 'function');
  assert.equal(typeof w.Natal.Horoscope, 'function');
  assert.equal(typeof w.module, 'undefined');
  assert.equal(typeof w.exports, 'undefined');
  const utc = (r) => new w.Natal.Origin(r).utcTimeFormatted;
  assert.equal(utc(rec(1982, 7, 1, 12, 0, 56.84, 60.61)), '1982-07-01T06:00:00Z');
  assert.equal(utc(rec(2026, 7, 1, 12, 0, 43.24, 76.89)), '2026-07-01T07:00:00Z');
  assert.ok(new w.Natal.Origin(rec(1990, 5, 15, 14, 30, 55.75, 37.62)) instanceof w.Natal.Origin);
});
