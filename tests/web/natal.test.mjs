// Western natal chart: input reading, the library call, the result markup and
// the widget as the calculator host runs it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { page, run, ready } from './support/widget.mjs';
import { Natal, doc, cityWiring, drawsOnPress } from './support/natal.mjs';
import {
  natalInput,
  natalHoroscope,
  natalHtml,
  natalResult,
  aspectChips,
  aspectsHeading,
  MAX_CHIPS,
} from '../../web/src/natal-chart/chart.js';
import { autofill } from '../../web/src/app/host.js';

const HOSTILE = '<img src=x onerror=alert(1)>"\'';
const fragment = fs.readFileSync(new URL('../../web/calc-widgets/natalnaya-karta.html', import.meta.url), 'utf8');
const errorText = (html) => {
  const p = doc(html).querySelector('p.calc-error');
  return p && p.getAttribute('style').includes('#c1121f') ? p.textContent : null;
};

test('form fields: empty time is noon, cleared or unreadable coordinates are Moscow, the month is 0-based', () => {
  const cases = [
    [{ date: '1990-05-15', time: '14:30', lat: '59.94', lon: '30.31' }, [1990, 4, 15, 14, 30, 59.94, 30.31]],
    [{ date: '1990-05-15', time: '', lat: '59.94', lon: '30.31' }, [1990, 4, 15, 12, 0, 59.94, 30.31]],
    [{ date: '1990-05-15', time: '07:05', lat: '', lon: '' }, [1990, 4, 15, 7, 5, 55.75, 37.62]],
    [{ date: '1990-05-15', time: '07:05', lat: 'abc', lon: '-0' }, [1990, 4, 15, 7, 5, 55.75, -0]],
    [{ date: '2000-12-31', time: '23:59', lat: '0', lon: '0' }, [2000, 11, 31, 23, 59, 0, 0]],
  ];
  for (const [fields, want] of cases) {
    const r = natalInput(fields).record;
    assert.deepEqual(
      [r.year, r.month, r.date, r.hour, r.minute, r.latitude, r.longitude],
      want,
      JSON.stringify(fields),
    );
  }
  for (const date of ['', '   ', '1990-02-30', '15.05.1990', '1990-13-01']) {
    assert.equal(natalInput({ date, time: '12:00' }).error, 'Укажите дату рождения.', date);
  }
});

test('empty time and cleared coordinates draw the chart of noon in Moscow', () => {
  const a = natalResult(Natal, { date: '1990-05-15', time: '', lat: '', lon: '' });
  const b = natalResult(Natal, { date: '1990-05-15', time: '12:00', lat: '55.75', lon: '37.62' });
  const c = natalResult(Natal, { date: '1990-05-15', time: '13:00', lat: '55.75', lon: '37.62' });
  assert.equal(a, b);
  assert.notEqual(a, c);
});

test('the wall clock is local time of the zone at the coordinates, with its summer and historical offsets', () => {
  const cases = [
    // [date, time, lat, lon, UTC instant]: the profile's standard offset never enters
    ['1990-05-15', '14:30', '55.75', '37.62', '1990-05-15T10:30:00Z'], // Moscow summer time, +4
    ['1982-07-01', '12:00', '56.84', '60.61', '1982-07-01T06:00:00Z'], // Yekaterinburg 1982, +6
    ['1985-01-15', '08:00', '40.71', '-74.01', '1985-01-15T13:00:00Z'], // New York in January, -5
    ['1985-07-15', '20:00', '40.71', '-74.01', '1985-07-16T00:00:00Z'], // New York in July, -4
    ['1995-11-20', '23:40', '-33.87', '151.21', '1995-11-20T12:40:00Z'], // Sydney summer time, +11
  ];
  for (const [date, time, lat, lon, utc] of cases) {
    const h = natalHoroscope(Natal, natalInput({ date, time, lat, lon }).record);
    assert.equal(h.origin.utcTimeFormatted, utc, `${date} ${time} at ${lat}, ${lon}`);
  }
});

test('the Moscow chart: hero, twelve rows ending with Sirius, houses by whole sign, aspects', () => {
  const html = natalResult(Natal, { date: '1990-05-15', time: '14:30', lat: '55.75', lon: '37.62' });
  const d = doc(html);
  // Checked against Swiss Ephemeris: Ascendant 165.38° (Virgo 15°23′), Sun 54.34° (Taurus), Moon 296.39° (Capricorn), MC 69.68° (Gemini).
  assert.equal(d.querySelector('.nt-big').textContent, '♍');
  assert.equal(d.querySelector('.nt-t').textContent, "Асцендент: Дева 15° 22' 32''");
  assert.equal(d.querySelector('.nt-s').textContent, 'Солнце в Тельце, Луна в Козероге · МС: Близнецы');
  const rows = [...d.querySelectorAll('.nt-tab tbody tr')].map((tr) => [...tr.children].map((td) => td.textContent));
  assert.equal(rows.length, 12);
  assert.deepEqual(
    rows.map((r) => r[0]),
    ['Солнце', 'Луна', 'Меркурий', 'Венера', 'Марс', 'Юпитер', 'Сатурн', 'Уран', 'Нептун', 'Плутон', 'Хирон', 'Сириус'],
  );
  // Whole signs from Virgo: Taurus is the 9th house, Capricorn the 5th, Pisces the 7th.
  assert.deepEqual(rows[0], ['Солнце', '♉ Телец', "24° 20' 7''", '9']);
  assert.deepEqual(rows[1].slice(1, 2).concat(rows[1][3]), ['♑ Козерог', '5']);
  assert.deepEqual([rows[4][1], rows[4][3]], ['♓ Рыбы', '7']);
  for (const r of rows) assert.match(r[3], /^(\d|1[0-2]|—)$/);
  for (const r of rows) assert.match(r[2], /^\d{1,2}° \d{1,2}' \d{1,2}''$/);
  // The note and its links.
  const links = [...d.querySelectorAll('.nt-note a')].map((a) => [a.textContent, a.getAttribute('href')]);
  assert.deepEqual(links, [
    ['БаЦзы', '/kalkulyator-bazi/'],
    ['джйотиш', '/dzhyotish/'],
  ]);
  assert.ok(d.querySelector('.nt-note').textContent.endsWith('джйотиш.'));
});

test('aspects: N counts all, chips come from the first 24 only, named points only, nodes by their names', () => {
  const h = natalHoroscope(Natal, natalInput({ date: '1990-05-15', time: '14:30', lat: '55.75', lon: '37.62' }).record);
  const all = h.Aspects.all;
  assert.ok(all.length > MAX_CHIPS, `${all.length} aspects`);
  const d = doc(natalHtml(h));
  const heads = [...d.querySelectorAll('.nt-sub')].map((e) => e.textContent);
  const chips = [...d.querySelectorAll('.nt-a')].map((e) => e.textContent);
  assert.equal(chips.length, 24, 'every point of the first 24 has a name');
  assert.deepEqual(heads, ['Планеты в знаках и домах', `Главные аспекты: показаны 24 из ${all.length}`]);
  assert.ok(
    all.slice(0, 24).some((a) => a.point2Label === 'Lilith'),
    'the Moscow chart has Lilith among the first 24',
  );
  assert.ok(chips.some((c) => c.endsWith(' Лилит')));
  assert.deepEqual(
    [aspectsHeading(3, 3), aspectsHeading(0, 0), aspectsHeading(2, 5)],
    ['Главные аспекты (3)', 'Главные аспекты (0)', 'Главные аспекты: показаны 2 из 5'],
  );

  // A fixture: 30 aspects where the 25th and later are nameable.
  const asp = (p1, key, p2) => ({ point1Label: p1, point2Label: p2, aspectKey: key });
  const list = [
    asp('Sun', 'trine', 'North Node'),
    asp('Moon', 'opposition', 'South Node'),
    asp('Mars', 'square', 'Vesta'),
    asp('Pallas', 'sextile', 'Venus'),
    asp('Ascendant', 'conjunction', 'Midheaven'),
  ];
  while (list.length < 30) list.push(asp('Venus', 'sextile', 'Saturn'));
  list[24] = asp('Jupiter', 'conjunction', 'Pluto');
  const got = aspectChips(list);
  assert.equal(got.length, 24 - 2);
  assert.deepEqual(got.slice(0, 3), [
    'Солнце тригон △ Сев. Узел',
    'Луна оппозиция ☍ Юж. Узел',
    'Асцендент соединение ☌ МС (Зенит)',
  ]);
  assert.ok(!got.some((c) => c.startsWith('Юпитер')));

  // In real charts the two nodes never form a pair and no pair repeats.
  for (const [date, time] of [
    ['1990-05-15', '14:30'],
    ['1955-02-24', '19:15'],
    ['2026-12-15', '06:00'],
  ]) {
    const hh = natalHoroscope(Natal, natalInput({ date, time, lat: '55.75', lon: '37.62' }).record);
    const pairs = hh.Aspects.all.map((a) => [a.point1Label, a.point2Label].sort().join('|'));
    assert.ok(!pairs.includes('North Node|South Node'), date);
    assert.equal(new Set(pairs).size, pairs.length, date);
    assert.ok(
      hh.Aspects.all.some((a) => /Node/.test(a.point1Label + a.point2Label)),
      date,
    );
  }
  const nodeChips = aspectChips(h.Aspects.all).filter((c) => /Узел/.test(c));
  assert.ok(nodeChips.length > 0 && nodeChips.every((c) => !/North|South/.test(c)));
});

test('labels missing from the tables fall back to the library label, escaped; a body without a house shows a dash', () => {
  const body = (label, sign, pos, house) => ({
    label,
    Sign: { label: sign },
    ChartPosition: { Ecliptic: { ArcDegreesFormatted30: pos } },
    ...(house ? { House: { id: house } } : {}),
  });
  const fake = {
    Ascendant: { Sign: { label: HOSTILE }, ChartPosition: { Ecliptic: { ArcDegreesFormatted30: "1° 2' 3''" } } },
    Midheaven: { Sign: { label: 'Ophiuchus' } },
    CelestialBodies: {
      sun: body('Sun', 'Aries'),
      moon: body('Moon', 'Pisces'),
      all: [body('Sun', 'Aries', "0° 0' 0''", 1), body(HOSTILE, 'Taurus', "29° 59' 59''")],
    },
    Aspects: { all: [] },
  };
  const html = natalHtml(fake);
  const d = doc(html);
  assert.equal(d.querySelector('img'), null);
  assert.equal(d.querySelector('.nt-t').textContent, `Асцендент: ${HOSTILE} 1° 2' 3''`);
  assert.match(d.querySelector('.nt-s').textContent, /МС: Ophiuchus$/);
  const last = [...d.querySelectorAll('tbody tr')][1].children;
  assert.equal(last[0].textContent, HOSTILE);
  assert.equal(last[3].textContent, '—');
  assert.equal(d.querySelectorAll('.nt-sub')[1].textContent, 'Главные аспекты (0)');
});

test('the Sun and the Moon stand "в" every sign in the prepositional case', () => {
  const want = {
    Aries: 'Овне',
    Taurus: 'Тельце',
    Gemini: 'Близнецах',
    Cancer: 'Раке',
    Leo: 'Льве',
    Virgo: 'Деве',
    Libra: 'Весах',
    Scorpio: 'Скорпионе',
    Sagittarius: 'Стрельце',
    Capricorn: 'Козероге',
    Aquarius: 'Водолее',
    Pisces: 'Рыбах',
  };
  const pos = { ChartPosition: { Ecliptic: { ArcDegreesFormatted30: "1° 2' 3''" } } };
  const labels = Object.keys(want);
  for (const [i, sun] of labels.entries()) {
    const moon = labels[(i + 5) % 12];
    const h = {
      Ascendant: { Sign: { label: 'Leo' }, ...pos },
      Midheaven: { Sign: { label: 'Aries' } },
      CelestialBodies: { sun: { Sign: { label: sun } }, moon: { Sign: { label: moon } }, all: [] },
      Aspects: { all: [] },
    };
    assert.equal(
      doc(natalHtml(h)).querySelector('.nt-s').textContent,
      `Солнце в ${want[sun]}, Луна в ${want[moon]} · МС: Овен`,
    );
  }
});

test('bad input and library errors give the one red paragraph', () => {
  const cases = [
    [null, { date: '1990-05-15' }, 'Библиотека ещё загружается, повторите через секунду.'],
    [Natal, { date: '', time: '12:00' }, 'Укажите дату рождения.'],
    [
      Natal,
      { date: '1990-05-15', time: '12:00', lat: '95', lon: '37' },
      'Ошибка расчёта: широта «95» — должна быть от −90 до 90°.',
    ],
    [
      Natal,
      { date: '1990-05-15', time: '12:00', lat: '55', lon: '200' },
      'Ошибка расчёта: долгота «200» — должна быть от −180 до 180°.',
    ],
    [
      Natal,
      { date: '1990-05-15', time: 'ab:cd', lat: '55', lon: '37' },
      'Ошибка расчёта: час не распознан — должен быть от 0 до 23.',
    ],
    [
      Natal,
      { date: '1990-05-15', time: '24:00', lat: '55', lon: '37' },
      'Ошибка расчёта: час «24» — должен быть от 0 до 23.',
    ],
    [
      Natal,
      { date: '0000-01-01', time: '12:00', lat: '55', lon: '37' },
      'Ошибка расчёта: год «0» — должен быть годом нашей эры (больше нуля).',
    ],
    [
      {
        Origin: function Origin() {
          throw new Error('<b>boom</b>');
        },
        Horoscope: function Horoscope() {},
      },
      { date: '1990-05-15' },
      'Ошибка расчёта: не удалось построить карту по этим данным.',
    ],
    [
      {
        Origin: function Origin() {
          throw new Error('<b>сбой</b>');
        },
        Horoscope: function Horoscope() {},
      },
      { date: '1990-05-15' },
      'Ошибка расчёта: не удалось построить карту по этим данным.',
    ],
    [
      {
        Origin: function Origin() {
          throw new Error('сбой <расчёта>');
        },
        Horoscope: function Horoscope() {},
      },
      { date: '1990-05-15' },
      'Ошибка расчёта: сбой <расчёта>',
    ],
  ];
  for (const [N, fields, want] of cases) {
    const html = natalResult(N, fields);
    const text = errorText(html);
    assert.ok(text !== null, `${JSON.stringify(fields)} → ${html.slice(0, 80)}`);
    if (typeof want === 'string') assert.equal(text, want);
    else assert.match(text, want);
    assert.equal(doc(html).querySelector('b'), null, 'message escaped');
  }
});

// ------------------------------------------------------------ the widget

function widget() {
  const dom = page(`<main id="mount">${fragment.replace(/<script[^>]*><\/script>/g, '')}</main>`, {
    url: 'velmo://app/natalnaya-karta/',
  });
  run(dom, 'engines/city-picker.js', 'engines/natal.js', 'engines/natal-chart.js');
  ready(dom);
  return { dom, d: dom.window.document, $: (id) => dom.window.document.getElementById(id) };
}

test('fragment: the ids, defaults and scripts the host and the picker rely on', () => {
  const f = doc(fragment);
  const $ = (id) => f.getElementById(id);
  assert.deepEqual(
    [$('nt-date').type, $('nt-date').min, $('nt-date').max, $('nt-date').value],
    ['date', '1900-01-01', '2035-12-31', ''],
  );
  assert.deepEqual([$('nt-time').type, $('nt-time').value], ['time', '12:00']);
  const city = $('nt-city');
  assert.deepEqual(cityWiring(city), [
    'vemla-cities',
    true,
    'nt-lat',
    'nt-lon',
    undefined,
    'Начните вводить: Москва',
    'off',
  ]);
  assert.deepEqual(
    [$('nt-lat').step, $('nt-lat').value, $('nt-lat').placeholder, $('nt-lon').value, $('nt-lon').placeholder],
    ['0.01', '55.75', '55.75', '37.62', '37.62'],
  );
  assert.equal($('nt-go').textContent, 'Построить карту');
  assert.equal($('nt-res').style.display, 'none');
  assert.equal(f.querySelector('details summary').textContent, 'Уточнить координаты вручную');
  assert.ok(f.querySelector('details').contains($('nt-lat')) && !f.querySelector('details').open);
  assert.equal(f.querySelector('[id*="tz"], [id*="zone"], [id*="utc"]'), null, 'no time-zone field');
  const scripts = [...fragment.matchAll(/<script src="([^"]+)"><\/script>/g)].map((m) => m[1]);
  assert.deepEqual(scripts, ['/engines/city-picker.js', '/engines/natal.js', '/engines/natal-chart.js']);
});

test('widget: the host fills it from the profile and presses compute; a second opening draws one result', async () => {
  const w = widget();
  const profile = {
    name: HOSTILE,
    date: '1982-07-01',
    time: '12:00',
    city: 'Екатеринбург',
    lat: 56.84,
    lon: 60.61,
    tz: 5,
    gender: 'f',
  };
  const pressed = autofill(w.$('mount'), profile, 'natalnaya-karta');
  assert.equal(pressed, w.$('nt-go'));
  assert.equal(w.$('nt-res').style.display, 'block');
  const hero = w.$('nt-res').querySelector('.nt-t').textContent;
  // The same chart as the library's for 06:00 UTC (Yekaterinburg was on +6 in summer 1982).
  const control = natalResult(Natal, { date: '1982-07-01', time: '12:00', lat: '56.84', lon: '60.61' });
  assert.equal(w.$('nt-res').innerHTML, doc(control).body.firstChild.innerHTML);
  assert.match(hero, /^Асцендент: /);

  // The calculator opened again: the engines run again in the same page and the
  // page-ready event comes once more; one press still gives one result.
  run(w.dom, 'engines/city-picker.js', 'engines/natal.js', 'engines/natal-chart.js');
  ready(w.dom);
  w.$('nt-time').value = '18:00';
  assert.equal(await drawsOnPress(w.dom, w.$('nt-res'), w.$('nt-go')), 1);
  assert.equal(w.$('nt-res').querySelectorAll('.nt-hero').length, 1);
});

test('widget: a listed city writes its coordinates; a hostile city text changes nothing and stays text', () => {
  const w = widget();
  w.$('nt-date').value = '1985-01-15';
  w.$('nt-time').value = '08:00';
  const type = (text) => {
    w.$('nt-city').value = text;
    w.$('nt-city').dispatchEvent(new w.dom.window.Event('input', { bubbles: true }));
  };
  type('Нью-Йорк');
  assert.deepEqual([w.$('nt-lat').value, w.$('nt-lon').value], ['40.71', '-74.01']);
  type(HOSTILE);
  assert.deepEqual([w.$('nt-lat').value, w.$('nt-lon').value], ['40.71', '-74.01']);
  w.$('nt-go').click();
  assert.equal(w.d.querySelector('img'), null);
  assert.equal(
    w.$('nt-res').innerHTML,
    doc(natalResult(Natal, { date: '1985-01-15', time: '08:00', lat: '40.71', lon: '-74.01' })).body.firstChild
      .innerHTML,
  );

  w.$('nt-date').value = '';
  w.$('nt-go').click();
  assert.equal(w.$('nt-res').textContent, 'Укажите дату рождения.');
  assert.ok(w.$('nt-res').querySelector('p.calc-error'));
});

test('one horoscope a birth: the natal and the Jyotish chart of a birth share it, another birth computes its own', async () => {
  const { jyotishResult } = await import('../../web/src/jyotish/jyotish.js');
  // The page's library, counting the horoscopes it makes, and a copy that
  // has kept none.
  const fresh = () => ({ Origin: Natal.Origin, Horoscope: Natal.Horoscope });
  let made = 0;
  const counted = {
    Origin: Natal.Origin,
    Horoscope: function Horoscope(options) {
      made += 1;
      return new Natal.Horoscope(options);
    },
  };
  const today = { y: 2026, m: 12, d: 15 };
  const anna = { date: '1990-05-15', time: '14:30', lat: '55.75', lon: '37.62' };
  const other = { date: '1990-05-15', time: '14:31', lat: '55.75', lon: '37.62' };
  assert.equal(natalResult(counted, anna), natalResult(fresh(), anna));
  assert.equal(jyotishResult(counted, anna, today), jyotishResult(fresh(), anna, today));
  assert.equal(made, 1, 'the Jyotish chart took the natal chart’s horoscope');
  // A minute later is another chart, not the kept one.
  assert.equal(natalResult(counted, other), natalResult(fresh(), other));
  assert.notEqual(natalResult(fresh(), other), natalResult(fresh(), anna));
  assert.equal(jyotishResult(counted, other, today), jyotishResult(fresh(), other, today));
  assert.equal(made, 2);
  // A birth the library refuses keeps nothing: the next one is computed.
  assert.match(natalResult(counted, { ...anna, lat: '95' }), /calc-error/);
  assert.equal(natalResult(counted, anna), natalResult(fresh(), anna));
  assert.equal(made, 3);
});
