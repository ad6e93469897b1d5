import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parsePlaces, withListedCities, nearest } from '../../web/src/places/table.js';
import { buildSearch, searchPlaces, exactPlaces, placeWhere, placeLines } from '../../web/src/places/search.js';
import {
  readCoordinate,
  readZone,
  readManualPlace,
  standardOffset,
  suggestZone,
  MESSAGES,
} from '../../web/src/places/manual.js';
import { birthOffset } from '../../web/src/app/birth-offset.js';
import { CITIES } from '../../web/src/city-picker/cities.js';
import { PLACE_TABLE } from './support/places.mjs';

const raw = parsePlaces(PLACE_TABLE);
const places = withListedCities(raw, CITIES);
const index = buildSearch(places);
const names = (list) => list.map((p) => `${p.name} (${placeWhere(p)})`);

test('the table: every line read, zones known to the runtime, coordinates in range, largest places first', () => {
  assert.ok(raw.length > 24000, `${raw.length} places`);
  const zones = new Set(raw.map((p) => p.zone));
  for (const z of zones) assert.doesNotThrow(() => new Intl.DateTimeFormat('en', { timeZone: z }), z);
  for (const p of raw) {
    assert.ok(p.name && p.latin && Math.abs(p.lat) <= 90 && Math.abs(p.lon) <= 180, JSON.stringify(p));
  }
  // population order: the first places are the world's largest cities
  assert.equal(raw[0].latin, 'Shanghai');
  assert.ok(raw.findIndex((p) => p.latin === 'Moscow') < raw.findIndex((p) => p.latin === 'Podolsk'));
  assert.throws(() => parsePlaces('not a table'), /not a place table/);
  assert.throws(
    () => parsePlaces('Europe/Moscow\n\nРоссия\n\n0\tМосква\n\nМосква\tMoscow\t5\t0\t55.75\t37.62'),
    /bad place line 1/,
  );
});

test('Подольск, Владикавказ and Обнинск are found in Russian and in Latin, with their own zones', () => {
  const cases = [
    // typed, name, region, zone, lat, lon
    ['Подольск', 'Подольск', 'Московская область, Россия', 'Europe/Moscow', 55.42, 37.55],
    ['podolsk', 'Подольск', 'Московская область, Россия', 'Europe/Moscow', 55.42, 37.55],
    ['Владикавказ', 'Владикавказ', 'Республика Северная Осетия, Россия', 'Europe/Moscow', 43.04, 44.67],
    ['VLADIKAVKAZ', 'Владикавказ', 'Республика Северная Осетия, Россия', 'Europe/Moscow', 43.04, 44.67],
    ['обнинск', 'Обнинск', 'Калужская область, Россия', 'Europe/Moscow', 55.1, 36.61],
    ['Obninsk', 'Обнинск', 'Калужская область, Россия', 'Europe/Moscow', 55.1, 36.61],
    ['Калининград', 'Калининград', 'Калининградская область, Россия', 'Europe/Kaliningrad', 54.71, 20.51],
    ['Салехард', 'Салехард', 'Ямало-Ненецкий автономный округ, Россия', 'Asia/Yekaterinburg', 66.53, 66.6],
  ];
  for (const [typed, name, where, zone, lat, lon] of cases) {
    const [first] = searchPlaces(index, typed);
    assert.ok(first, typed);
    assert.deepEqual(
      [first.name, placeWhere(first), first.zone, first.lat, first.lon],
      [name, where, zone, lat, lon],
      typed,
    );
  }
});

test('same-named places are told apart by region and country, and a comma narrows them', () => {
  const kirovsk = exactPlaces(index, 'Кировск');
  assert.deepEqual(names(kirovsk), [
    'Кировск (Мурманская область, Россия)',
    'Кировск (Луганская область, Украина)',
    'Кировск (Ленинградская область, Россия)',
  ]);
  assert.equal(new Set(kirovsk.map(placeWhere)).size, kirovsk.length);
  const sovetsk = exactPlaces(index, 'Советск');
  assert.deepEqual(
    sovetsk.map((p) => [p.region, p.zone]),
    [
      ['Калининградская область', 'Europe/Kaliningrad'],
      ['Кировская область', 'Europe/Kirov'],
    ],
  );
  assert.deepEqual(names(exactPlaces(index, 'Кировск, ленинград')), ['Кировск (Ленинградская область, Россия)']);
  assert.deepEqual(names(searchPlaces(index, 'кировск, украина')), [
    'Кировск (Луганская область, Украина)',
    'Кировское (Донецкая область, Украина)',
  ]);
  assert.deepEqual(exactPlaces(index, 'Кировск, Бразилия'), []);
  // a town listed twice in one region by the gazetteer is kept once
  assert.equal(exactPlaces(index, 'Подольск').length, 1);
  // the few same-named places of one region are told apart by their coordinates
  const lesnoy = exactPlaces(index, 'Лесной, свердловская');
  assert.equal(lesnoy.length, 2);
  const lines = placeLines(lesnoy);
  assert.equal(new Set(lines).size, 2);
  for (const [i, p] of lesnoy.entries()) assert.equal(lines[i], `Свердловская область, Россия · ${p.lat}°, ${p.lon}°`);
  assert.deepEqual(placeLines(kirovsk), kirovsk.map(placeWhere));
});

test('matching ignores case, ё/е, hyphens and diacritics; whole names, then starts, then later words, by population', () => {
  const first = (q) => (searchPlaces(index, q)[0] || {}).name;
  const cases = [
    ['  МОСКВА ', 'Москва'],
    ['Орел', 'Орёл'],
    ['орёл', 'Орёл'],
    ['Ростов на Дону', 'Ростов-на-Дону'],
    ['Мос', 'Москва'],
    ['Санкт', 'Санкт-Петербург'],
    ['Новгород', 'Нижний Новгород'],
    ['Zurich', 'Цюрих'],
    ['Zürich', 'Цюрих'],
    ['Йошкар', 'Йошкар-Ола'],
    ['Кишинев', 'Кишинёв'],
  ];
  for (const [q, want] of cases) assert.equal(first(q), want, q);
  // the whole name comes before longer names that start with it
  assert.deepEqual(
    searchPlaces(index, 'Александров')
      .slice(0, 1)
      .map((p) => p.name),
    ['Александров'],
  );
  assert.deepEqual(
    searchPlaces(index, 'новгород')
      .map((p) => p.name)
      .slice(0, 2),
    ['Нижний Новгород', 'Великий Новгород'],
  );
  assert.equal(searchPlaces(index, 'м', 8).length, 8);
  for (const q of [
    '',
    '   ',
    ',',
    null,
    undefined,
    'Атлантида-под-водой',
    '<img src=x onerror=alert(1)>"\'',
    'ж'.repeat(10240),
  ]) {
    const hits = searchPlaces(index, q);
    assert.ok(Array.isArray(hits) && hits.length === 0, String(q).slice(0, 20));
  }
});

test('the 206 built-in cities keep their spelling, coordinates and zones in the table', () => {
  for (const city of CITIES) {
    const same = exactPlaces(index, city.name).filter((p) => p.listed === city);
    assert.equal(same.length, 1, city.name);
    assert.deepEqual(
      [same[0].name, same[0].lat, same[0].lon, same[0].zone],
      [city.name, city.lat, city.lon, city.iana],
    );
  }
  assert.equal(places.filter((p) => p.listed).length, 206);
  // a city the gazetteer lacks takes no region across a border
  const singapore = places.find((p) => p.name === 'Сингапур');
  assert.equal(singapore.country, '');
  assert.equal(places.find((p) => p.name === 'Москва' && p.listed).country, 'Россия');
});

test('coordinates and zones typed by hand: accepted forms and the messages for the rest', () => {
  const coords = [
    ['55.42', 'lat', 55.42],
    ['55,42', 'lat', 55.42],
    ['−33.9', 'lat', -33.9],
    [' +90 ', 'lat', 90],
    ['-90', 'lat', -90],
    ['-180', 'lon', -180],
    ['37', 'lon', 37],
    ['.5', 'lon', 0.5],
    ['90.01', 'lat', MESSAGES.lat],
    ['-91', 'lat', MESSAGES.lat],
    ['180.5', 'lon', MESSAGES.lon],
    ['55°25′', 'lat', MESSAGES.lat],
    ['abc', 'lon', MESSAGES.lon],
    ['1e2', 'lat', MESSAGES.lat],
    ['', 'lat', MESSAGES.latMissing],
    ['  ', 'lon', MESSAGES.lonMissing],
    ['5'.repeat(10240), 'lat', MESSAGES.lat],
  ];
  for (const [text, kind, want] of coords) {
    const r = readCoordinate(text, kind);
    assert.deepEqual(r, typeof want === 'number' ? { value: want } : { error: want }, `${kind} ${text.slice(0, 12)}`);
  }
  const zones = [
    ['Europe/Moscow', { zone: 'Europe/Moscow' }],
    ['europe/samara', { zone: 'Europe/Samara' }],
    ['Asia/Kolkata', { zone: 'Asia/Kolkata' }],
    ['America/Argentina/Buenos_Aires', { zone: 'America/Argentina/Buenos_Aires' }],
    ['UTC+3', { offset: 3 }],
    ['utc-5', { offset: -5 }],
    ['GMT+5:30', { offset: 5.5 }],
    ['+5:45', { offset: 5.75 }],
    ['3', { offset: 3 }],
    ['−4', { offset: -4 }],
    ['5,5', { offset: 5.5 }],
    ['UTC', { offset: 0 }],
    ['+14', { offset: 14 }],
    ['UTC+15', { error: MESSAGES.offset }],
    ['-13', { error: MESSAGES.offset }],
    ['+3:75', { error: MESSAGES.offset }],
    ['Europe/Atlantis', { error: MESSAGES.zone }],
    ['Москва', { error: MESSAGES.zone }],
    ['<script>', { error: MESSAGES.zone }],
    ['Europe/'.repeat(2000), { error: MESSAGES.zone }],
    ['', { empty: true }],
  ];
  for (const [text, want] of zones) assert.deepEqual(readZone(text), want, text.slice(0, 20));
});

test('the zone of typed coordinates comes from the nearest place; none far from every place', () => {
  const s = suggestZone(places, 55.43, 37.56);
  assert.deepEqual([s.zone, s.place.name, s.km <= 2], ['Europe/Moscow', 'Подольск', true]);
  assert.equal(suggestZone(places, 54.7, 20.5).zone, 'Europe/Kaliningrad');
  assert.equal(suggestZone(places, 43.1, 131.9).zone, 'Asia/Vladivostok');
  assert.equal(suggestZone(places, 0, -140), null); // the Pacific
  assert.equal(suggestZone(places, 'x', 1), null);
  assert.equal(nearest([], 1, 1), null);

  assert.deepEqual(readManualPlace({ lat: '55,43', lon: '37.56', zone: '' }, places), {
    lat: 55.43,
    lon: 37.56,
    zone: 'Europe/Moscow',
    tz: 3,
  });
  assert.deepEqual(readManualPlace({ lat: '43.1', lon: '131.9', zone: 'UTC+10' }, places), {
    lat: 43.1,
    lon: 131.9,
    zone: '',
    tz: 10,
  });
  assert.deepEqual(readManualPlace({ lat: '0', lon: '-140', zone: '' }, places), {
    errors: { zone: MESSAGES.zoneMissing },
  });
  assert.deepEqual(readManualPlace({ lat: '95', lon: '', zone: 'Nowhere/Else' }, places), {
    errors: { lat: MESSAGES.lat, lon: MESSAGES.lonMissing, zone: MESSAGES.zone },
  });
  assert.deepEqual(
    [
      standardOffset('Europe/Moscow', 2026),
      standardOffset('Asia/Kolkata', 2026),
      standardOffset('America/New_York', 2026),
      standardOffset('Asia/Kathmandu', 2026),
    ],
    [3, 5.5, -5, 5.75],
  );
});

test("the offset in force at a summer birth before 2011 follows the place's own zone, far from the built-in cities too", () => {
  const profileOf = (name, date = '1985-07-01', time = '12:00') => {
    const p = searchPlaces(index, name)[0];
    return {
      city: p.name,
      lat: p.lat,
      lon: p.lon,
      tz: standardOffset(p.zone, 2026),
      zone: p.listed ? undefined : p.zone,
      date,
      time,
    };
  };
  const cases = [
    // place, date, stored standard offset, offset in force
    // Калининград kept Moscow time until 1991
    ['Калининград', '1985-07-01', 2, 4],
    ['Калининград', '1995-07-01', 2, 3],
    ['Калининград', '1995-01-15', 2, 2],
    ['Самара', '1985-07-01', 4, 5],
    ['Владивосток', '1985-07-01', 10, 11],
    ['Владивосток', '2026-01-15', 10, 10],
    ['Подольск', '1985-07-01', 3, 4],
    ['Салехард', '1985-07-01', 5, 6],
    ['Уральск', '1985-07-01', 5, 6],
    ['Анкоридж', '1990-07-01', -9, -8],
  ];
  for (const [name, date, tz, want] of cases) {
    const p = profileOf(name, date);
    assert.equal(p.tz, tz, name);
    const r = birthOffset(p);
    assert.deepEqual([r.source, r.offset], ['zone', want], `${name} ${date}`);
  }
  // without its zone, a place far from every built-in city keeps only the stored offset
  const far = profileOf('Салехард');
  assert.deepEqual(
    [birthOffset({ ...far, zone: undefined }).source, birthOffset({ ...far, zone: undefined }).offset],
    ['stored', 5],
  );
  // a zone the runtime does not know is not trusted
  assert.equal(birthOffset({ ...far, zone: 'Nowhere/Else' }).source, 'stored');
});
