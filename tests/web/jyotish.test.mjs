// Jyotish: ayanamsa, sidereal signs, nakshatra and pada boundaries, nodes,
// bhavas, the result markup and the widget.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { page, run, ready } from './support/widget.mjs';
import { Natal, doc, cityWiring, drawsOnPress } from './support/natal.mjs';
import {
  lahiriAyanamsa,
  sidereal,
  rashiIndex,
  nakshatraPada,
  bhava,
  meanNode,
  julianDayNoon,
  jyotishChart,
  jyotishHtml,
  jyotishResult,
  RASHIS,
  NAKSHATRAS,
} from '../../web/src/jyotish/jyotish.js';
import { autofill } from '../../web/src/app/host.js';

const fragment = fs.readFileSync(new URL('../../web/calc-widgets/dzhyotish.html', import.meta.url), 'utf8');
const round = (x, n = 4) => Math.round(x * 10 ** n) / 10 ** n;

test('Lahiri ayanamsa at the middle of the birth month', () => {
  const cases = [
    [1990, 5, 23.7185],
    [2026, 12, 24.2297],
    [2000, 1, 23.8536],
    [1900, 1, 22.4564],
    [2035, 12, 24.3554],
  ];
  for (const [y, m, want] of cases) assert.equal(round(lahiriAyanamsa(y, m)), want, `${y}-${m}`);
  // The day and time do not enter: births of one day share it (and Rahu).
  const a = jyotishChart({ ascendant: 100, moon: 50, sun: 10 }, { year: 1990, month: 5, day: 15 });
  const b = jyotishChart({ ascendant: 300, moon: 58, sun: 11 }, { year: 1990, month: 5, day: 15 });
  assert.equal(a.ayanamsa, b.ayanamsa);
  assert.deepEqual(
    a.rows.slice(-2).map((r) => r.longitude),
    b.rows.slice(-2).map((r) => r.longitude),
  );
  const c = jyotishChart({ ascendant: 100 }, { year: 1990, month: 5, day: 31 });
  assert.equal(c.ayanamsa, a.ayanamsa);
});

test('sidereal signs: the wrap below the ayanamsa and the sign boundaries', () => {
  // A tropical Ascendant at 10° with an ayanamsa of 23.72° is 346.28°: Мина.
  assert.equal(round(sidereal(10, 23.72), 2), 346.28);
  assert.equal(RASHIS[rashiIndex(sidereal(10, 23.72))], 'Мина (Рыбы)');
  const cases = [
    [0, 0],
    [29.9999, 0],
    [30, 1],
    [59.99, 1],
    [180, 6],
    [329.999, 10],
    [330, 11],
    [359.9999, 11],
    [360, 0],
    [-0.0001, 11],
  ];
  for (const [lon, idx] of cases) assert.equal(rashiIndex(lon), idx, String(lon));
});

test('nakshatra and pada boundaries in steps of 13°20′ and 3°20′', () => {
  const cases = [
    [0, 0, 1],
    [3.3333, 0, 1],
    [3.3334, 0, 2],
    [13.3333, 0, 4],
    [13.3334, 1, 1],
    [26.6667, 2, 1],
    [120, 9, 1],
    [119.9999, 8, 4],
    [346.6667, 26, 1],
    [359.9999, 26, 4],
    [360, 0, 1],
  ];
  for (const [lon, index, pada] of cases) assert.deepEqual(nakshatraPada(lon), { index, pada }, String(lon));
  assert.equal(NAKSHATRAS[nakshatraPada(13.3334).index], 'Бхарани');
  assert.equal(NAKSHATRAS[nakshatraPada(13.3333).index], 'Ашвини');
});

test('bhavas count whole signs from the Lagna', () => {
  for (let lagna = 0; lagna < 12; lagna++) {
    assert.equal(bhava(lagna, lagna), 1);
    assert.equal(bhava((lagna + 11) % 12, lagna), 12);
    assert.equal(bhava((lagna + 6) % 12, lagna), 7);
  }
});

test('Rahu: the mean node at 12:00 UTC of the date; Ketu opposite, six bhavas away', () => {
  assert.equal(julianDayNoon(2000, 1, 1), 2451545);
  assert.equal(julianDayNoon(1900, 1, 1), 2415021);
  assert.equal(round(meanNode(2451545), 5), 125.04452);
  // A Julian century later the node has gone back 1934.136° (5 turns and 254.136°).
  assert.equal(
    round(meanNode(2451545 + 36525), 3),
    round((((125.04452 - 1934.136261 + 0.0020708) % 360) + 360) % 360, 3),
  );
  for (const [y, m, d] of [
    [1900, 1, 1],
    [1955, 2, 24],
    [1990, 5, 15],
    [2026, 12, 15],
    [2035, 12, 31],
  ]) {
    for (const asc of [0, 95, 250]) {
      const c = jyotishChart({ ascendant: asc }, { year: y, month: m, day: d });
      const [rahu, ketu] = c.rows.slice(-2);
      assert.equal(round((((ketu.longitude - rahu.longitude) % 360) + 360) % 360, 9), 180);
      assert.equal((ketu.rashi - rahu.rashi + 12) % 12, 6);
      assert.equal((ketu.bhava - rahu.bhava + 12) % 12, 6);
    }
  }
});

test('the chart from tropical positions: Lagna, Moon, grahas in order, missing bodies skipped', () => {
  const ay = lahiriAyanamsa(1990, 5);
  const c = jyotishChart(
    { ascendant: 10, sun: ay + 45, moon: ay + 13.3334, mars: ay + 359 },
    { year: 1990, month: 5, day: 15 },
  );
  assert.equal(c.lagna, 11);
  assert.deepEqual([c.moon.index, c.moon.pada, c.moon.rashi], [1, 1, 0]);
  assert.deepEqual(c.rows.map((r) => [r.key, r.rashi, r.bhava]).slice(0, 3), [
    ['sun', 1, 3],
    ['moon', 0, 2],
    ['mars', 11, 1],
  ]);
  assert.deepEqual(
    c.rows.map((r) => r.key),
    ['sun', 'moon', 'mars', 'rahu', 'ketu'],
  );
  const html = jyotishHtml(c);
  const d = doc(html);
  assert.equal(d.querySelector('.jy-t').textContent, 'Лагна (асцендент): Мина (Рыбы)');
  assert.equal(
    d.querySelector('.jy-s').textContent,
    'Раши Луны (главный знак): Меша (Овен) · Накшатра: Бхарани (пада 1)',
  );
});

test('the Moscow birth of 15 May 1990, 14:30: a full chart', () => {
  const html = jyotishResult(Natal, { date: '1990-05-15', time: '14:30', lat: '55.75', lon: '37.62' });
  const d = doc(html);
  // Swiss Ephemeris: Ascendant 165.38°, Moon 296.39° tropical; ayanamsa 23.7185° →
  // Lagna 141.66° Симха, Moon 272.67° Макара, Уттара Ашадха pada 2 (270°–273°20′).
  assert.equal(d.querySelector('.jy-t').textContent, 'Лагна (асцендент): Симха (Лев)');
  assert.equal(
    d.querySelector('.jy-s').textContent,
    'Раши Луны (главный знак): Макара (Козерог) · Накшатра: Уттара Ашадха (пада 2)',
  );
  assert.equal(d.querySelectorAll('.jy-s b').length, 2);
  const rows = [...d.querySelector('.jy-tab').querySelectorAll('tbody tr')].map((tr) =>
    [...tr.children].map((td) => td.textContent),
  );
  assert.deepEqual(
    rows.map((r) => r[0]),
    [
      'Сурья (Солнце)',
      'Чандра (Луна)',
      'Будха (Меркурий)',
      'Шукра (Венера)',
      'Мангала (Марс)',
      'Гуру (Юпитер)',
      'Шани (Сатурн)',
      'Раху (Сев. узел)',
      'Кету (Юж. узел)',
    ],
  );
  // Sun 54.34° − 23.72° = 30.62° Вришабха, bhava 10 from Симха.
  assert.deepEqual(rows[0], ['Сурья (Солнце)', 'Вришабха (Телец)', '10']);
  assert.deepEqual(rows[1], ['Чандра (Луна)', 'Макара (Козерог)', '6']);
  // Mean node 311.34° − 23.72° = 287.62° Макара; Ketu in Карка.
  assert.deepEqual(rows[7], ['Раху (Сев. узел)', 'Макара (Козерог)', '6']);
  assert.deepEqual(rows[8], ['Кету (Юж. узел)', 'Карка (Рак)', '12']);
  assert.deepEqual(
    [...d.querySelector('.jy-tab').querySelectorAll('th')].map((th) => th.textContent),
    ['Граха', 'Раши', 'Бхава'],
  );
  assert.equal(d.querySelector('.jy-sub').textContent, 'Грахи в раши и бхавах (домах от Лагны)');
  const link = d.querySelector('.jy-note a');
  assert.deepEqual([link.textContent, link.getAttribute('href')], ['натальная карта', '/natalnaya-karta/']);
  assert.ok(d.querySelector('.jy-note').textContent.endsWith('натальная карта.'));
  // Moon 272.67° sidereal, 6.0° into Уттара Ашадха: the Sun's period, 3.3 of its 6 years left.
  const dasha = doc(
    jyotishResult(Natal, { date: '1990-05-15', time: '14:30', lat: '55.75', lon: '37.62' }, { y: 2026, m: 12, d: 15 }),
  );
  const periods = [...dasha.querySelectorAll('.jy-dasha tbody tr')].map((tr) => tr.cells[0].textContent);
  assert.deepEqual(periods, [
    'Солнце',
    'Луна',
    'Марс',
    'Раху ← сейчас',
    'Юпитер',
    'Сатурн',
    'Меркурий',
    'Кету',
    'Венера',
  ]);
  assert.match(dasha.querySelector('.jy-dasha tbody tr').cells[1].textContent, /^15\.05\.1990 — \d\d\.(08|09)\.1993$/);
});

test('bad input and library errors give the one red paragraph', () => {
  const cases = [
    [undefined, { date: '1990-05-15' }, 'Библиотека ещё загружается, повторите через секунду.'],
    [Natal, { date: '' }, 'Укажите дату рождения.'],
    [Natal, { date: '1990-02-31', time: '12:00' }, 'Укажите дату рождения.'],
    [
      Natal,
      { date: '1990-05-15', time: '12:00', lat: '-91', lon: '37' },
      'Ошибка расчёта: широта «-91» — должна быть от −90 до 90°.',
    ],
    [
      Natal,
      { date: '1990-05-15', time: '12:99', lat: '55', lon: '37' },
      'Ошибка расчёта: минуты «99» — должны быть от 0 до 59.',
    ],
  ];
  for (const [N, fields, want] of cases) {
    const p = doc(jyotishResult(N, fields)).querySelector('p.calc-error');
    assert.ok(p && p.getAttribute('style').includes('#c1121f'), JSON.stringify(fields));
    if (typeof want === 'string') assert.equal(p.textContent, want);
    else assert.match(p.textContent, want);
  }
  // Empty time is noon; unreadable coordinates are Moscow.
  assert.equal(
    jyotishResult(Natal, { date: '1990-05-15', time: '', lat: 'x', lon: '' }),
    jyotishResult(Natal, { date: '1990-05-15', time: '12:00', lat: '55.75', lon: '37.62' }),
  );
});

function widget() {
  const dom = page(`<main id="mount">${fragment.replace(/<script[^>]*><\/script>/g, '')}</main>`, {
    url: 'velmo://app/dzhyotish/',
  });
  run(dom, 'engines/city-picker.js', 'engines/natal.js', 'engines/jyotish.js');
  ready(dom);
  return { dom, $: (id) => dom.window.document.getElementById(id) };
}

test('fragment: ids, defaults, labels and scripts', () => {
  const f = doc(fragment);
  const $ = (id) => f.getElementById(id);
  assert.deepEqual(
    [$('jy-date').type, $('jy-date').min, $('jy-date').max, $('jy-time').value],
    ['date', '1900-01-01', '2035-12-31', '12:00'],
  );
  const city = $('jy-city');
  assert.deepEqual(cityWiring(city), [
    'vemla-cities',
    true,
    'jy-lat',
    'jy-lon',
    undefined,
    'Начните вводить: Москва',
    'off',
  ]);
  assert.deepEqual([$('jy-lat').value, $('jy-lon').value, $('jy-lat').step], ['55.75', '37.62', '0.01']);
  assert.deepEqual(
    [$('jy-go').textContent, $('jy-go').className, $('jy-res').className, $('jy-res').style.display],
    ['Рассчитать', 'btn', 'jy-res', 'none'],
  );
  const labels = [...f.querySelectorAll('label')].map((l) => l.firstChild.textContent);
  assert.deepEqual(labels, ['Дата рождения', 'Время', 'Город рождения', 'Широта', 'Долгота']);
  assert.deepEqual(
    [...fragment.matchAll(/<script src="([^"]+)"><\/script>/g)].map((m) => m[1]),
    ['/engines/city-picker.js', '/engines/natal.js', '/engines/jyotish.js'],
  );
});

test('widget: filled from the profile and pressed by the host; reopening gives one result', async () => {
  const w = widget();
  const profile = {
    name: 'Анна',
    date: '1990-05-15',
    time: '14:30',
    city: 'Москва',
    lat: 55.75,
    lon: 37.62,
    tz: 3,
    gender: 'f',
  };
  assert.equal(autofill(w.$('mount'), profile, 'dzhyotish'), w.$('jy-go'));
  assert.equal(w.$('jy-res').style.display, 'block');
  assert.equal(w.$('jy-res').querySelector('.jy-t').textContent, 'Лагна (асцендент): Симха (Лев)');
  run(w.dom, 'engines/city-picker.js', 'engines/natal.js', 'engines/jyotish.js');
  ready(w.dom);
  assert.equal(await drawsOnPress(w.dom, w.$('jy-res'), w.$('jy-go')), 1);
});
