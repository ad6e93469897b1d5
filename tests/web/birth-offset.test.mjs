// The offset in force at the profile's birth moment and place: the zone of
// the listed city at (or near) the birth coordinates, daylight saving and
// historical changes from the zone rules, the skipped and repeated hours,
// the fallback to the stored standard offset, and the zone's label.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CITIES } from '../../web/src/city-picker/cities.js';
import { distanceKm, lookupCity } from '../../web/src/city-picker/lookup.js';
import {
  birthCity,
  birthOffset,
  birthOffsetValue,
  zoneLabel,
  offsetHint,
  NEAR_KM,
} from '../../web/src/app/birth-offset.js';
import {
  wallClockOffset,
  zoneOffsetSec,
  zoneNameRu,
  utcText,
  LATER_CHANGES,
  CLOCK_CHANGE_RULE,
} from '../../web/src/shared/zones.js';

// A profile born in a listed city, with the city's coordinates and standard offset.
const born = (name, date, time = '12:00') => {
  const c = lookupCity(name);
  assert.ok(c, name);
  return { name: 'Тест', date, time, city: c.name, lat: c.lat, lon: c.lon, tz: c.tz, gender: 'f', lny: false };
};

test("the offset in force at the birth moment, from the birth city's zone rules", () => {
  const cases = [
    // city, date, time, offset, zone
    ['Москва', '1985-07-01', '14:30', 4, 'Europe/Moscow'], // Soviet summer time
    ['Москва', '1985-01-15', '14:30', 3, 'Europe/Moscow'],
    ['Москва', '2012-01-15', '14:30', 4, 'Europe/Moscow'], // UTC+4 all year 2011–2014
    ['Москва', '2013-07-01', '14:30', 4, 'Europe/Moscow'],
    ['Москва', '2016-07-01', '14:30', 3, 'Europe/Moscow'], // no summer time since 2014
    ['Екатеринбург', '1982-07-01', '12:00', 6, 'Asia/Yekaterinburg'],
    ['Екатеринбург', '1982-01-15', '12:00', 5, 'Asia/Yekaterinburg'],
    ['Киев', '1990-07-01', '12:00', 3, 'Europe/Kiev'], // on Kyiv summer time from 1 July 1990
    ['Киев', '1995-01-15', '12:00', 2, 'Europe/Kiev'],
    ['Нью-Йорк', '1990-01-15', '12:00', -5, 'America/New_York'],
    ['Нью-Йорк', '1990-07-01', '12:00', -4, 'America/New_York'],
    ['Дели', '1990-01-15', '12:00', 5.5, 'Asia/Kolkata'],
    ['Дели', '1990-07-01', '12:00', 5.5, 'Asia/Kolkata'],
    ['Катманду', '1990-07-01', '12:00', 5.75, 'Asia/Kathmandu'],
    ['Катманду', '1985-07-01', '12:00', 5.5, 'Asia/Kathmandu'], // +5:45 only from 1986
    ['Калининград', '1985-07-01', '12:00', 4, 'Europe/Kaliningrad'], // on Moscow time until 1989
    ['Самара', '2009-07-01', '12:00', 5, 'Europe/Samara'],
    ['Самара', '2010-07-01', '12:00', 4, 'Europe/Samara'], // on Moscow time March 2010 – October 2011
    ['Сидней', '1990-01-15', '12:00', 11, 'Australia/Sydney'], // southern summer
    ['Сидней', '1990-07-01', '12:00', 10, 'Australia/Sydney'],
    ['Лондон', '1985-07-01', '14:30', 1, 'Europe/London'],
    ['Лондон', '1985-01-15', '14:30', 0, 'Europe/London'],
    ['Тегеран', '2005-01-15', '12:00', 3.5, 'Asia/Tehran'],
  ];
  for (const [city, date, time, want, zone] of cases) {
    const r = birthOffset(born(city, date, time));
    assert.deepEqual([r.source, r.zone, r.offset, r.kind], ['zone', zone, want, 'normal'], `${city} ${date} ${time}`);
    assert.equal(birthOffsetValue(born(city, date, time)), want);
  }
});

test('a skipped hour reads as after the change, a repeated hour as its first pass (summer time)', () => {
  const cases = [
    // Москва 31 March 1985: 02:00 MSK became 03:00 MSD; 29 September: 03:00 MSD became 02:00 MSK.
    ['Москва', '1985-03-31', '01:59', 3, 'normal'],
    ['Москва', '1985-03-31', '02:00', 4, 'gap'],
    ['Москва', '1985-03-31', '02:30', 4, 'gap'],
    ['Москва', '1985-03-31', '03:00', 4, 'normal'],
    ['Москва', '1985-09-29', '01:59', 4, 'normal'],
    ['Москва', '1985-09-29', '02:00', 4, 'overlap'],
    ['Москва', '1985-09-29', '02:30', 4, 'overlap'],
    ['Москва', '1985-09-29', '03:00', 3, 'normal'],
    // the end of UTC+4 in 2014 repeated 01:00–01:59
    ['Москва', '2014-10-26', '01:30', 4, 'overlap'],
    ['Москва', '2014-10-26', '02:00', 3, 'normal'],
    ['Нью-Йорк', '2021-03-14', '02:30', -4, 'gap'],
    ['Нью-Йорк', '2021-11-07', '01:30', -4, 'overlap'],
    ['Нью-Йорк', '2021-11-07', '02:00', -5, 'normal'],
    ['Сидней', '2021-10-03', '02:30', 11, 'gap'],
    ['Сидней', '2021-04-04', '02:30', 11, 'overlap'],
  ];
  for (const [city, date, time, want, kind] of cases) {
    const r = birthOffset(born(city, date, time));
    assert.deepEqual([r.offset, r.kind], [want, kind], `${city} ${date} ${time}`);
  }
});

test('over whole years, every wall-clock time gets the offset a brute-force search gives', () => {
  // Every half hour of the year: the offsets o for which the instant wall − o
  // really has offset o. One: that offset. Two (repeated): the larger, the
  // earlier instant. None (skipped): the offset of the next day.
  for (const [zone, year] of [
    ['Europe/Moscow', 1985],
    ['Europe/Moscow', 2011],
    ['Europe/Moscow', 2014],
    ['America/New_York', 2021],
    ['Australia/Sydney', 2021],
    ['Asia/Kathmandu', 1986],
  ]) {
    const seen = new Set();
    for (let d = -1; d <= 366; d += 1) seen.add(zoneOffsetSec(zone, Date.UTC(year, 0, 1 + d, 12)));
    let special = 0;
    for (let step = 0; step < 366 * 48; step += 1) {
      const wall = Date.UTC(year, 0, 1) + step * 1800000;
      const t = new Date(wall);
      if (t.getUTCFullYear() !== year) break;
      const fits = [...seen].filter((o) => zoneOffsetSec(zone, wall - o * 1000) === o);
      const want = fits.length ? Math.max(...fits) : zoneOffsetSec(zone, wall + 86400000);
      const got = wallClockOffset(zone, year, t.getUTCMonth() + 1, t.getUTCDate(), t.getUTCHours(), t.getUTCMinutes());
      assert.equal(Math.round(got.offset * 3600), want, `${zone} ${t.toISOString()}`);
      assert.equal(
        got.kind,
        fits.length === 1 ? 'normal' : fits.length ? 'overlap' : 'gap',
        `${zone} ${t.toISOString()}`,
      );
      if (fits.length !== 1) special += 1;
    }
    assert.ok(special > 0 || zone === 'Asia/Kathmandu', `${zone} ${year} has changes of the clocks`);
  }
});

// A point `km` from (lat, lon) towards the given bearing (degrees).
function moved(lat, lon, km, bearing) {
  const R = 6371.0088;
  const r = (x) => (x * Math.PI) / 180;
  const d = km / R;
  const la = Math.asin(Math.sin(r(lat)) * Math.cos(d) + Math.cos(r(lat)) * Math.sin(d) * Math.cos(r(bearing)));
  const lo =
    r(lon) +
    Math.atan2(Math.sin(r(bearing)) * Math.sin(d) * Math.cos(r(lat)), Math.cos(d) - Math.sin(r(lat)) * Math.sin(la));
  return { lat: (la * 180) / Math.PI, lon: (lo * 180) / Math.PI };
}

test('the zone is that of the listed city at the coordinates, else of the nearest within 150 km', () => {
  const kal = lookupCity('Калининград');
  const near = moved(kal.lat, kal.lon, 100, 90);
  const nearest = CITIES.map((c) => [c.name, distanceKm(near.lat, near.lon, c.lat, c.lon)]).sort((a, b) => a[1] - b[1]);
  assert.equal(nearest[0][0], 'Калининград');
  assert.ok(Math.abs(nearest[0][1] - 100) < 0.5 && nearest[1][1] > NEAR_KM, JSON.stringify(nearest.slice(0, 2)));
  // 100 km away: that city's zone (Москва time in 1985), not the stored +2
  const p = { date: '1985-07-01', time: '12:00', ...near, tz: 2 };
  assert.equal(birthCity(p).name, 'Калининград');
  assert.deepEqual([birthOffset(p).offset, birthOffset(p).zone], [4, 'Europe/Kaliningrad']);
  // the fallback list's Екатеринбург (56.83, 60.60) finds the picker's
  assert.equal(birthOffsetValue({ date: '1982-07-01', time: '12:00', lat: 56.83, lon: 60.6, tz: 5 }), 6);

  // 300 km from the nearest listed city: the stored offset, summer or not
  const far = { lat: 65, lon: 100 };
  const dmin = Math.min(...CITIES.map((c) => distanceKm(far.lat, far.lon, c.lat, c.lon)));
  assert.ok(dmin > 300, String(dmin));
  const edge = moved(kal.lat, kal.lon, 160, 0);
  assert.ok(Math.min(...CITIES.map((c) => distanceKm(edge.lat, edge.lon, c.lat, c.lon))) > NEAR_KM);
  const fallbacks = [
    [{ date: '1985-07-01', time: '12:00', ...far, tz: 7 }, 7],
    [{ date: '1985-07-01', time: '12:00', ...edge, tz: 2 }, 2],
    [{ date: '1985-07-01', time: '12:00', lat: 0, lon: 0, tz: 0 }, 0], // UTC+0 is kept, not replaced
    [{ date: '1985-07-01', time: '12:00', tz: 3 }, 3], // no coordinates
    [{ date: '1985-07-01', time: '12:00', lat: '', lon: '', tz: 3 }, 3],
    [{ date: '1985-02-30', time: '12:00', lat: 55.75, lon: 37.62, tz: 3 }, 3], // no such date
    [{ date: '', time: '12:00', lat: 55.75, lon: 37.62, tz: 3 }, 3],
    [{ date: '1985-07-01', time: '12:00', ...far }, null], // nothing to write
    [{ date: '1985-07-01', time: '12:00', ...far, tz: 'x' }, null],
  ];
  for (const [prof, want] of fallbacks) {
    const r = birthOffset(prof);
    assert.deepEqual([r.source, r.offset], ['stored', want], JSON.stringify(prof));
  }
  // an unknown time reads as noon (the profile's "12:00")
  assert.equal(birthOffsetValue({ ...born('Москва', '1985-07-01'), time: '' }), 4);
  // a zone the runtime does not know gives the stored offset
  const odd = [{ name: 'Икс', lat: 10, lon: 10, tz: 1, iana: 'Nowhere/Never' }];
  assert.deepEqual(
    [
      birthOffset({ date: '1985-07-01', time: '12:00', lat: 10, lon: 10, tz: 1 }, odd).source,
      birthOffset({ date: '1985-07-01', time: '12:00', lat: 10, lon: 10, tz: 1 }, odd).offset,
    ],
    ['stored', 1],
  );
  assert.equal(birthOffset(null).offset, null);
});

test('every listed city carries a zone the runtime knows, with a Russian name, whose standard time is the listed offset today', () => {
  for (const c of CITIES) {
    assert.match(c.iana, /^[A-Z][a-z]+\/[A-Za-z_/]+$/, c.name);
    assert.doesNotThrow(() => zoneOffsetSec(c.iana, Date.UTC(2026, 0, 15)), c.name);
    assert.match(zoneNameRu(c.iana), /^[А-Яа-яЁё -]+\/[А-Яа-яЁё -]+$/, c.iana);
    // the smaller of the January and July offsets of 2026 is the city's standard offset
    const jan = zoneOffsetSec(c.iana, Date.UTC(2026, 0, 15));
    const jul = zoneOffsetSec(c.iana, Date.UTC(2026, 6, 15));
    // (Касабланка is listed with its pre-2018 offset; Morocco has kept +1 since)
    assert.equal(Math.min(jan, jul) / 3600, c.name === 'Касабланка' ? 1 : c.tz, `${c.name} ${c.iana}`);
  }
});

test("changes newer than an old web view's zone data agree with current data", () => {
  // The rules written out for runtimes whose data predates them must give
  // what this runtime's (current) data gives, every day up to 2035 and
  // around each change.
  for (const [zone, list] of Object.entries(LATER_CHANGES)) {
    for (const ch of list) {
      for (let ms = ch.from; ms < Date.UTC(2036, 0, 1); ms += 6 * 3600000) {
        const fmt = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'longOffset' });
        const txt = fmt.formatToParts(new Date(ms)).find((x) => x.type === 'timeZoneName').value;
        const m = /GMT([+-])(\d{2}):(\d{2})/.exec(txt);
        const fresh = m ? (m[1] === '-' ? -1 : 1) * (Number(m[2]) * 3600 + Number(m[3]) * 60) : 0;
        assert.equal(ch.offsetSec(ms), fresh, `${zone} ${new Date(ms).toISOString()}`);
      }
    }
  }
  assert.equal(birthOffsetValue(born('Алматы', '2025-07-01')), 5);
  assert.equal(birthOffsetValue(born('Алматы', '1990-07-01')), 7); // Soviet summer time on +6
  assert.equal(birthOffsetValue(born('Мехико', '2023-07-01')), -6);
  assert.equal(birthOffsetValue(born('Каир', '2023-07-01')), 3);
  assert.equal(birthOffsetValue(born('Каир', '2023-01-15')), 2);
});

test('labels and hints name the zone, the season and the offset; how a clock change was read', () => {
  const cases = [
    [born('Москва', '1985-07-01', '14:30'), 'Европа/Москва, летнее время UTC+4', 'Европа/Москва, летнее время UTC+4.'],
    [
      born('Москва', '1985-01-15', '14:30'),
      'Европа/Москва, стандартное время UTC+3',
      'Европа/Москва, стандартное время UTC+3.',
    ],
    [born('Москва', '2012-01-15', '14:30'), 'Европа/Москва, UTC+4', 'Европа/Москва, UTC+4.'],
    [born('Киев', '1990-07-01'), 'Европа/Киев, летнее время UTC+3', 'Европа/Киев, летнее время UTC+3.'],
    [born('Дели', '1990-07-01'), 'Азия/Калькутта, UTC+5.5', 'Азия/Калькутта, UTC+5.5.'],
    [
      born('Нью-Йорк', '1990-01-15'),
      'Америка/Нью-Йорк, стандартное время UTC-5',
      'Америка/Нью-Йорк, стандартное время UTC-5.',
    ],
    [
      born('Москва', '1985-03-31', '02:30'),
      'Европа/Москва, летнее время UTC+4',
      'Европа/Москва, летнее время UTC+4: время 02:30 31.03.1985 пропущено при переводе часов вперёд — считается по новому времени.',
    ],
    [
      born('Москва', '1985-09-29', '02:30'),
      'Европа/Москва, летнее время UTC+4',
      'Европа/Москва, летнее время UTC+4: время 02:30 29.09.1985 повторялось при переводе часов назад — взято первое, до перевода.',
    ],
    [
      { date: '1985-07-01', time: '12:00', lat: 65, lon: 100, tz: 7 },
      'UTC+7',
      'UTC+7 — стандартное смещение из профиля.',
    ],
    [
      { date: '1985-07-01', time: '12:00', lat: 65, lon: 100, tz: 0 },
      'UTC+0',
      'UTC+0 — стандартное смещение из профиля.',
    ],
    [{ date: '1985-07-01', time: '12:00', lat: 65, lon: 100 }, '', ''],
  ];
  for (const [prof, label, hint] of cases) {
    const r = birthOffset(prof);
    assert.equal(zoneLabel(r), label, JSON.stringify(prof));
    assert.equal(offsetHint(r), hint, JSON.stringify(prof));
  }
  assert.deepEqual([utcText(5.75), utcText(-3.5), utcText(0), utcText(null)], ['UTC+5.75', 'UTC-3.5', 'UTC+0', '']);
  assert.equal(zoneNameRu('America/Argentina/Buenos_Aires'), 'Америка/Буэнос-Айрес');
  assert.equal(zoneNameRu('Antarctica/Troll'), 'Antarctica/Troll');
  assert.match(CLOCK_CHANGE_RULE, /пропущенного при переводе часов вперёд/);
});
