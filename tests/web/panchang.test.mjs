// Panchang: the five limbs from the Sun and the Moon, their numbering at
// boundaries and at known new and full moons, the markup and the widget.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { page, run, ready } from './support/widget.mjs';
import { Natal, lib, doc, drawsOnPress } from './support/natal.mjs';
import {
  panchangAyanamsa,
  panchangOf,
  panchangHtml,
  panchangResult,
  karanaName,
  weekday,
  YOGAS,
} from '../../web/src/panchang/panchang.js';
import { autofill } from '../../web/src/app/host.js';
import { todayYmd as localDateText } from '../../web/src/shared/dates.js';

const fragment = fs.readFileSync(new URL('../../web/calc-widgets/panchang.html', import.meta.url), 'utf8');
const D2000 = { year: 2000, month: 1, day: 1 };

// The cards of a result as { label: [name, sub-line, reading] }.
function cards(html) {
  const d = doc(html);
  const out = {};
  for (const c of d.querySelectorAll('.pc-card')) {
    const t = (sel) => (c.querySelector(sel) ? c.querySelector(sel).textContent : null);
    out[t('.pc-label')] = [t('.pc-name'), t('.pc-sub'), t('.pc-desc'), c.className];
  }
  return out;
}

test('the whole-year ayanamsa', () => {
  for (const [y, want] of [
    [2000, 23.853],
    [2026, 24.216272],
    [1900, 22.4558],
    [2035, 24.34202],
  ]) {
    assert.equal(Math.round(panchangAyanamsa(y) * 1e6) / 1e6, want, String(y));
  }
});

test('tithi, paksha and karana at the edges of the lunar month', () => {
  const cases = [
    // [Moon − Sun, tithi, paksha, within paksha, karana index, karana]
    [0, 1, 'bright', 1, 0, 'Кимстугхна'],
    [5.999, 1, 'bright', 1, 0, 'Кимстугхна'],
    [6, 1, 'bright', 1, 1, 'Бава'],
    [12, 2, 'bright', 2, 2, 'Балава'],
    [48, 5, 'bright', 5, 8, 'Бава'], // the movable seven repeat
    [168, 15, 'bright', 15, 28, 'Вишти'],
    [179.999, 15, 'bright', 15, 29, 'Бава'],
    [180, 16, 'dark', 1, 30, 'Балава'],
    [336, 29, 'dark', 14, 56, 'Вишти'],
    [342, 29, 'dark', 14, 57, 'Шакуни'],
    [348, 30, 'dark', 15, 58, 'Чатушпада'],
    [354, 30, 'dark', 15, 59, 'Нага'],
    [359.999, 30, 'dark', 15, 59, 'Нага'],
  ];
  for (const [d, tithi, paksha, inPaksha, k, name] of cases) {
    for (const sun of [0, 100, 300]) {
      const p = panchangOf(sun, sun + d, D2000);
      assert.deepEqual(
        [p.tithi, p.paksha, p.inPaksha, p.karana, p.karanaName],
        [tithi, paksha, inPaksha, k, name],
        `${d}° from ${sun}°`,
      );
    }
  }
  const seen = new Set(Array.from({ length: 60 }, (_, k) => karanaName(k)));
  assert.equal(seen.size, 11);
});

test('the cards at 0°, 168°, 180° and 354° show the names, counts and readings', () => {
  const c0 = cards(panchangHtml(panchangOf(10, 10, D2000), '2000-01-01'));
  assert.deepEqual(c0['Титхи (лунный день)'].slice(0, 3), [
    'Пратипада',
    'Шукла пакша (растущая Луна) · 1/15',
    'Начало, новые начинания.',
  ]);
  assert.deepEqual(c0['Карана'].slice(0, 2), ['Кимстугхна', '1/60']);
  const c168 = cards(panchangHtml(panchangOf(10, 178, D2000), '2000-01-01'));
  assert.deepEqual(c168['Титхи (лунный день)'].slice(0, 3), [
    'Пурнима (полнолуние)',
    'Шукла пакша (растущая Луна) · 15/15',
    'Полнолуние — пик, полнота, благодарность.',
  ]);
  assert.deepEqual(c168['Карана'].slice(0, 3), [
    'Вишти',
    '29/60',
    'Половина титхи. Подвижные караны — для повседневных дел; Вишти (Бхадра) считается неблагоприятной для начинаний.',
  ]);
  const c180 = cards(panchangHtml(panchangOf(10, 190, D2000), '2000-01-01'));
  assert.deepEqual(c180['Титхи (лунный день)'].slice(0, 2), ['Пратипада', 'Кришна пакша (убывающая Луна) · 1/15']);
  const c354 = cards(panchangHtml(panchangOf(10, 4, D2000), '2000-01-01'));
  assert.deepEqual(c354['Титхи (лунный день)'].slice(0, 3), [
    'Амавасья (новолуние)',
    'Кришна пакша (убывающая Луна) · 15/15',
    'Новолуние — покой, память предков, новый старт.',
  ]);
  assert.deepEqual(c354['Карана'].slice(0, 2), ['Нага', '60/60']);
});

test('yoga and nakshatra numbering from the sidereal positions', () => {
  const ay = panchangAyanamsa(2000);
  const yoga = (sum) => panchangOf(ay, sum + ay, D2000).yoga; // Sun at 0° sidereal, Moon at `sum`
  const cases = [
    [0, 1],
    [13.3333, 1],
    [13.3334, 2],
    [180, 14],
    [346.6667, 27],
    [359.9999, 27],
  ];
  for (const [sum, want] of cases) assert.equal(yoga(sum), want, String(sum));
  const nak = (m) => {
    const p = panchangOf(ay + 200, ay + m, D2000);
    return [p.nakshatra, p.pada];
  };
  for (const [m, want] of [
    [0, [1, 1]],
    [3.3334, [1, 2]],
    [13.3333, [1, 4]],
    [13.3334, [2, 1]],
    [359.9999, [27, 4]],
  ]) {
    assert.deepEqual(nak(m), want, String(m));
  }
  // The yoga card takes the tone of its quality.
  const tone = (n) => {
    const c = cards(panchangHtml(panchangOf(ay, ay + ((n - 1) * 360) / 27 + 1, D2000), '2000-01-01'))['Нитья-йога'];
    return [c[0], c[1], c[3]];
  };
  assert.deepEqual(tone(1), ['Вишкамбха', 'сложная · 1/27', 'pc-card pc-bad']);
  assert.deepEqual(tone(2), ['Прити', 'благоприятная · 2/27', 'pc-card pc-good']);
  assert.deepEqual(tone(15), ['Ваджра', 'смешанная · 15/27', 'pc-card pc-neu']);
  assert.deepEqual(tone(27), ['Вайдхрити', 'сложная · 27/27', 'pc-card pc-bad']);
  assert.equal(YOGAS.length, 27);
  const badge = doc(panchangHtml(panchangOf(ay, ay + 1, D2000), '2000-01-01')).querySelector('.pc-badge');
  assert.equal(badge.className, 'pc-badge pc-b-bad');
});

test('known new and full moons of April 2024 (UTC, at Reykjavik where the clock is UTC)', () => {
  const at = (date, time) => cards(panchangResult(Natal, { date, time, lat: '64.15', lon: '-21.94' }));
  const cases = [
    // new moon 8 April 18:21 UTC, full moon 23 April 23:49 UTC
    ['2024-04-08', '18:00', 'Амавасья (новолуние)', 'Кришна пакша (убывающая Луна) · 15/15', 'Нага', '60/60'],
    ['2024-04-08', '18:45', 'Пратипада', 'Шукла пакша (растущая Луна) · 1/15', 'Кимстугхна', '1/60'],
    ['2024-04-23', '23:15', 'Пурнима (полнолуние)', 'Шукла пакша (растущая Луна) · 15/15', 'Бава', '30/60'],
    ['2024-04-24', '00:30', 'Пратипада', 'Кришна пакша (убывающая Луна) · 1/15', 'Балава', '31/60'],
  ];
  for (const [date, time, tithi, sub, karana, count] of cases) {
    const c = at(date, time);
    assert.deepEqual(
      [c['Титхи (лунный день)'][0], c['Титхи (лунный день)'][1], c['Карана'][0], c['Карана'][1]],
      [tithi, sub, karana, count],
      `${date} ${time}`,
    );
  }
});

test('vara is the weekday of the civil date', () => {
  const cases = [
    ['2026-12-15', 2, 'Мангалвар', 'планета: Марс · вторник'],
    ['1900-01-01', 1, 'Сомвар', 'планета: Луна · понедельник'],
    ['2024-04-07', 0, 'Равивар', 'планета: Солнце · воскресенье'],
    ['2000-02-29', 2, 'Мангалвар', 'планета: Марс · вторник'],
    ['2035-12-31', 1, 'Сомвар', 'планета: Луна · понедельник'],
    ['1999-12-31', 5, 'Шукравар', 'планета: Венера · пятница'],
  ];
  for (const [date, wd, vara, sub] of cases) {
    const [y, m, d] = date.split('-').map(Number);
    assert.equal(weekday(y, m, d), wd, date);
    const c = cards(panchangHtml(panchangOf(0, 0, { year: y, month: m, day: d }), date))['Вара (день недели)'];
    assert.deepEqual([c[0], c[1], c[2]], [vara, sub, null], date);
  }
});

test('a full day: hero, five cards in order, nakshatra ruler and deity, the note', () => {
  const html = panchangResult(Natal, { date: '2026-12-15', time: '06:00', lat: '28.61', lon: '77.21' });
  const d = doc(html);
  assert.equal(d.querySelector('.pc-hero-t').textContent, 'Панчанг на 2026-12-15');
  assert.equal(d.querySelector('.pc-hero-t b').textContent, '2026-12-15');
  assert.deepEqual(
    [...d.querySelectorAll('.pc-label')].map((e) => e.textContent),
    ['Титхи (лунный день)', 'Нитья-йога', 'Накшатра', 'Карана', 'Вара (день недели)'],
  );
  const c = cards(html);
  // New moon on 9 December 2026: the 15th at sunrise in Delhi is the sixth bright tithi.
  assert.deepEqual(c['Титхи (лунный день)'][0], 'Шаштхи');
  assert.equal(d.querySelector('.pc-hero-s').textContent, 'Шукла пакша (растущая Луна)');
  assert.match(
    c['Накшатра'][1],
    /^пада [1-4]\/4 · управитель: (Кету|Венера|Солнце|Луна|Марс|Раху|Юпитер|Сатурн|Меркурий)$/,
  );
  assert.match(c['Накшатра'][2], /^божество: /);
  assert.equal(c['Вара (день недели)'][0], 'Мангалвар');
  const link = d.querySelector('.pc-note a');
  assert.deepEqual([link.textContent, link.getAttribute('href')], ['калькулятор Джйотиш', '/dzhyotish/']);
  assert.ok(d.querySelector('.pc-note').textContent.startsWith('Элементы Панчанга непрерывно меняются'));
});

test('the place moves the moment: the hint and the note say so, and the cards show it', () => {
  // 06:00 local on 2026-12-06 in Delhi (UTC+5:30) and in Moscow (UTC+3) are
  // two and a half hours apart: the Moon crosses from Шобхана into Атиганда.
  for (const [place, lat, lon, yoga, pada] of [
    ['Дели', '28.61', '77.21', 'Шобхана', 3],
    ['Москва', '55.75', '37.62', 'Атиганда', 4],
  ]) {
    const c = cards(panchangResult(Natal, { date: '2026-12-06', time: '06:00', lat, lon }));
    assert.equal(c['Нитья-йога'][0], yoga, place);
    assert.match(c['Накшатра'][1], new RegExp(`^пада ${pada}/4`), place);
  }
  const note = doc(
    panchangResult(Natal, { date: '2026-12-06', time: '06:00', lat: '55.75', lon: '37.62' }),
  ).querySelector('.pc-note').textContent;
  const hint = doc(fragment).querySelector('.pc-hint').textContent;
  for (const [what, text] of [
    ['note', note],
    ['hint', hint],
  ]) {
    assert.doesNotMatch(text, /зафиксирован|почти не влияет|не нужно/, what);
    assert.match(text, /местн[а-я]+ врем|Время — местное/, what);
    assert.match(text, /йога, пада накшатры/, what);
  }
  assert.match(hint, /место рождения из профиля; без профиля — Дели/);
});

test('time and place: empty time is 06:00, an unreadable part is 0, only the zone of the place matters', () => {
  const r = (fields) => panchangResult(Natal, { date: '2026-12-15', ...fields });
  assert.equal(r({ time: '', lat: '28.61', lon: '77.21' }), r({ time: '06:00', lat: '28.61', lon: '77.21' }));
  assert.equal(r({ time: 'xx:30', lat: '28.61', lon: '77.21' }), r({ time: '00:30', lat: '28.61', lon: '77.21' }));
  assert.equal(r({ time: '06:00', lat: '', lon: 'abc' }), r({ time: '06:00', lat: '28.61', lon: '77.21' }));
  // Mumbai shares Delhi's zone: the same instant, the same day.
  assert.equal(r({ time: '06:00', lat: '19.08', lon: '72.88' }), r({ time: '06:00', lat: '28.61', lon: '77.21' }));
  // 06:00 in New York is another instant, 10.5 hours later: the Moon has moved on.
  const ny = cards(r({ time: '06:00', lat: '40.71', lon: '-74.01' }));
  const delhi = cards(r({ time: '06:00', lat: '28.61', lon: '77.21' }));
  assert.notDeepEqual(ny, delhi);
});

test('a place whose zone rules changed lately: 06:00 is taken under the current rules', () => {
  // Almaty keeps +5 since March 2024; the library's own zone data still say +6.
  // 06:00 local is 01:00 UTC, which the old rules would call 07:00; on 11 July
  // 2026 a limb changes within that hour.
  const fixed = panchangResult(Natal, { date: '2026-07-11', time: '06:00', lat: '43.24', lon: '76.89' });
  const rawNatal = { Origin: lib.Origin, Horoscope: lib.Horoscope };
  assert.equal(fixed, panchangResult(rawNatal, { date: '2026-07-11', time: '07:00', lat: '43.24', lon: '76.89' }));
  assert.notEqual(fixed, panchangResult(rawNatal, { date: '2026-07-11', time: '06:00', lat: '43.24', lon: '76.89' }));
});

test('bad input and library errors give the one red paragraph', () => {
  const cases = [
    [null, { date: '2026-12-15' }, 'Библиотека ещё загружается, повторите через секунду.'],
    [Natal, { date: '' }, 'Укажите дату.'],
    [Natal, { date: '2026-02-29' }, 'Укажите дату.'],
    [
      Natal,
      { date: '2026-12-15', time: '06:00', lat: '91', lon: '0' },
      'Ошибка расчёта: широта «91» — должна быть от −90 до 90°.',
    ],
    [
      Natal,
      { date: '2026-12-15', time: '25:00', lat: '28', lon: '77' },
      'Ошибка расчёта: час «25» — должен быть от 0 до 23.',
    ],
  ];
  for (const [N, fields, want] of cases) {
    const p = doc(panchangResult(N, fields)).querySelector('p.calc-error');
    assert.ok(p && p.getAttribute('style').includes('#c1121f'), JSON.stringify(fields));
    if (typeof want === 'string') assert.equal(p.textContent, want);
    else assert.match(p.textContent, want);
  }
});

function widget(dateValue) {
  const html = fragment
    .replace(/<script[^>]*><\/script>/g, '')
    .replace('id="pc-date"', `id="pc-date"${dateValue ? ` value="${dateValue}"` : ''}`);
  const dom = page(`<main id="mount">${html}</main>`, { url: 'velmo://app/panchang/' });
  run(dom, 'engines/natal.js', 'engines/panchang.js');
  ready(dom);
  return { dom, $: (id) => dom.window.document.getElementById(id) };
}

test('fragment: ids, defaults, hint and scripts', () => {
  const f = doc(fragment);
  const $ = (id) => f.getElementById(id);
  assert.deepEqual(
    [$('pc-date').type, $('pc-date').min, $('pc-date').max, $('pc-date').value],
    ['date', '1900-01-01', '2035-12-31', ''],
  );
  assert.deepEqual(
    [$('pc-time').value, $('pc-lat').value, $('pc-lon').value, $('pc-lat').step],
    ['06:00', '28.61', '77.21', '0.01'],
  );
  assert.deepEqual(
    [$('pc-go').textContent, $('pc-go').className, $('pc-res').className, $('pc-res').style.display],
    ['Рассчитать Панчанг', 'btn', 'pc-res', 'none'],
  );
  assert.deepEqual(
    [...f.querySelectorAll('label')].map((l) => l.firstChild.textContent),
    ['Дата', 'Время', 'Место', 'Широта', 'Долгота'],
  );
  // the place field is the birth-place picker's, writing the two coordinates
  assert.deepEqual(
    [$('pc-city').hasAttribute('data-vemla-city'), $('pc-city').dataset.lat, $('pc-city').dataset.lon],
    [true, 'pc-lat', 'pc-lon'],
  );
  assert.deepEqual(
    [...fragment.matchAll(/<script src="([^"]+)"><\/script>/g)].map((m) => m[1]),
    ['/engines/city-picker.js', '/engines/natal.js', '/engines/panchang.js'],
  );
});

test('widget: today in an empty date field; the host fills only the place and presses nothing', async () => {
  const w = widget();
  assert.equal(w.$('pc-date').value, localDateText(new Date()));
  const profile = {
    name: 'Анна',
    date: '1985-03-07',
    time: '09:05',
    city: 'Сидней',
    lat: -33.87,
    lon: 151.21,
    tz: 10,
    gender: 'f',
  };
  assert.equal(autofill(w.$('mount'), profile, 'panchang'), null);
  assert.deepEqual(
    [w.$('pc-date').value, w.$('pc-time').value, w.$('pc-city').value, w.$('pc-lat').value, w.$('pc-lon').value],
    [localDateText(new Date()), '06:00', 'Сидней', '-33.87', '151.21'],
  );
  assert.equal(w.$('pc-res').style.display, 'none');
  w.$('pc-go').click();
  assert.equal(w.$('pc-res').style.display, 'block');
  assert.equal(
    w.$('pc-res').innerHTML,
    doc(panchangResult(Natal, { date: localDateText(new Date()), time: '06:00', lat: '-33.87', lon: '151.21' })).body
      .firstChild.innerHTML,
  );

  // Opened again in the same page: one press, one result.
  run(w.dom, 'engines/natal.js', 'engines/panchang.js');
  ready(w.dom);
  assert.equal(await drawsOnPress(w.dom, w.$('pc-res'), w.$('pc-go')), 1);
});

test('widget: a date already in the field is kept', () => {
  const w = widget('2024-04-08');
  assert.equal(w.$('pc-date').value, '2024-04-08');
});

test('every nakshatra shows its own ruler and deity', () => {
  // Rulers follow the Vimshottari order from Ашвини, nine to a round; the
  // deities are the classical ones, one per nakshatra.
  const order = ['Кету', 'Венера', 'Солнце', 'Луна', 'Марс', 'Раху', 'Юпитер', 'Сатурн', 'Меркурий'];
  const named = [
    ['Ашвини', 'Ашвини Кумары'],
    ['Бхарани', 'Яма'],
    ['Криттика', 'Агни'],
    ['Рохини', 'Брахма'],
    ['Мригашира', 'Сома'],
    ['Ардра', 'Рудра'],
    ['Пунарвасу', 'Адити'],
    ['Пушья', 'Брихаспати'],
    ['Ашлеша', 'Наги'],
    ['Магха', 'Питри'],
    ['Пурва Пхалгуни', 'Бхага'],
    ['Уттара Пхалгуни', 'Арьяман'],
    ['Хаста', 'Савитар'],
    ['Читра', 'Тваштар'],
    ['Свати', 'Ваю'],
    ['Вишакха', 'Индра-Агни'],
    ['Анурадха', 'Митра'],
    ['Джьештха', 'Индра'],
    ['Мула', 'Ниррити'],
    ['Пурва Ашадха', 'Апас'],
    ['Уттара Ашадха', 'Вишведевы'],
    ['Шравана', 'Вишну'],
    ['Дхаништха', 'Восемь Васу'],
    ['Шатабхиша', 'Варуна'],
    ['Пурва Бхадрапада', 'Аджа Экапада'],
    ['Уттара Бхадрапада', 'Ахирбудхнья'],
    ['Ревати', 'Пушан'],
  ];
  named.forEach(([name, deity], i) => {
    // The Moon in the middle of the i-th span of 13°20′ past the year-2000 ayanamsa, first pada.
    const moon = 23.853 + i * (40 / 3) + 1;
    const c = cards(panchangHtml(panchangOf(0, moon, D2000), '2000-01-01'))['Накшатра'];
    assert.equal(c[0], name, `nakshatra ${i + 1}`);
    assert.equal(c[1], `пада 1/4 · управитель: ${order[i % 9]}`, name);
    assert.ok(c[2].startsWith(`божество: ${deity} `), `${name}: ${c[2]}`);
  });
  // The full day of 15 December 2026 in Delhi: the sidereal Moon near 305°, the last pada of Дхаништха.
  const day = cards(panchangResult(Natal, { date: '2026-12-15', time: '06:00', lat: '28.61', lon: '77.21' }))[
    'Накшатра'
  ];
  assert.deepEqual(day.slice(0, 3), ['Дхаништха', 'пада 4/4 · управитель: Марс', 'божество: Восемь Васу — стихии']);
});
