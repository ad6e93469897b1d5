import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { page, run, ready, loadedPage } from './support/widget.mjs';
import { centreStar, flyGrid, annualChart, annualStarAt } from '../../web/src/flying-stars/annual.js';
import { natalReading } from '../../web/src/flying-stars/natal.js';
import { guaSectors } from '../../web/src/gua/gua.js';
import { autofill } from '../../web/src/app/host.js';
import { env } from '../../web/src/app/env.js';

const fragment = (id) => fs.readFileSync(new URL(`../../web/calc-widgets/${id}.html`, import.meta.url), 'utf8');
// Grid order: SE, S, SW, E, centre, W, NE, N, NW.
const POS = { SE: 0, S: 1, SW: 2, E: 3, C: 4, W: 5, NE: 6, N: 7, NW: 8 };

describe('annual flying stars', () => {
  test('centre star and grid of the worked years', () => {
    const cases = [
      // year, centre, grid SE S SW E C W NE N NW
      [2024, 3, [2, 7, 9, 1, 3, 5, 6, 8, 4]],
      [2025, 2, [1, 6, 8, 9, 2, 4, 5, 7, 3]],
      [2026, 1, [9, 5, 7, 8, 1, 3, 4, 6, 2]],
      [2027, 9, [8, 4, 6, 7, 9, 2, 3, 5, 1]],
      [2023, 4, [3, 8, 1, 2, 4, 6, 7, 9, 5]],
      [1900, 1, [9, 5, 7, 8, 1, 3, 4, 6, 2]],
      [2100, 8, [7, 3, 5, 6, 8, 1, 2, 4, 9]],
      [2000, 9, [8, 4, 6, 7, 9, 2, 3, 5, 1]],
    ];
    for (const [year, centre, grid] of cases) {
      assert.equal(centreStar(year), centre, `centre ${year}`);
      assert.deepEqual(annualChart(year).grid, grid, `grid ${year}`);
    }
  });

  test('stars fly the Lo Shu path: centre, NW, W, NE, S, N, SW, E, SE, each one higher', () => {
    const path = ['C', 'NW', 'W', 'NE', 'S', 'N', 'SW', 'E', 'SE'].map((k) => POS[k]);
    for (let c = 1; c <= 9; c++) {
      const grid = flyGrid(c);
      path.forEach((pos, k) => assert.equal(grid[pos], ((c - 1 + k) % 9) + 1, `centre ${c} step ${k}`));
      assert.deepEqual([...grid].sort(), [1, 2, 3, 4, 5, 6, 7, 8, 9]);
    }
  });

  test('the centre star steps back by one every calendar year', () => {
    for (let y = 1901; y <= 2100; y++) {
      assert.equal(centreStar(y), centreStar(y - 1) === 1 ? 9 : centreStar(y - 1) - 1, String(y));
    }
  });

  test('Tai Sui and Three Killings of the twelve branches', () => {
    // Tai Sui sits in the branch's own direction; Three Killings opposite the
    // frame's cardinal direction (water → south, wood → west, fire → north, metal → east).
    const cases = [
      [2020, 'Крыса', 'Север', 'Юг'],
      [2021, 'Бык', 'Северо-восток', 'Восток'],
      [2022, 'Тигр', 'Северо-восток', 'Север'],
      [2023, 'Кролик', 'Восток', 'Запад'],
      [2024, 'Дракон', 'Юго-восток', 'Юг'],
      [2025, 'Змея', 'Юго-восток', 'Восток'],
      [2026, 'Лошадь', 'Юг', 'Север'],
      [2027, 'Коза', 'Юго-запад', 'Запад'],
      [2028, 'Обезьяна', 'Юго-запад', 'Юг'],
      [2029, 'Петух', 'Запад', 'Восток'],
      [2030, 'Собака', 'Северо-запад', 'Север'],
      [2031, 'Свинья', 'Северо-запад', 'Запад'],
    ];
    for (const [year, animal, taiSui, threeKillings] of cases) {
      for (const y of [year, year - 120, year + 60]) {
        const ch = annualChart(y);
        assert.deepEqual([ch.animal, ch.taiSui, ch.threeKillings], [animal, taiSui, threeKillings], String(y));
      }
    }
    assert.equal(annualChart(1900).animal, 'Крыса');
  });
});

// ---------------------------------------------------------------- annual widget

async function openAnnual({ now } = {}) {
  const dom = await loadedPage(fragment('letyashchie-zvezdy'), { url: 'velmo://app/letyashchie-zvezdy/' });
  const w = dom.window;
  if (now) fixClock(w, now);
  const counts = { scrolls: 0 };
  w.HTMLElement.prototype.scrollIntoView = () => {
    counts.scrolls++;
  };
  run(dom, 'engines/annual-stars.js');
  ready(dom);
  return { dom, w, $: (id) => w.document.getElementById(id), counts };
}

// Makes `new Date()` in the page read the given local date-time.
function fixClock(w, [y, m, d, hh = 12, mm = 0]) {
  const Real = w.Date;
  const ms = new Real(y, m - 1, d, hh, mm).getTime();
  class Fixed extends Real {
    constructor(...a) {
      if (a.length) super(...a);
      else super(ms);
    }
    static now() {
      return ms;
    }
  }
  w.Date = Fixed;
}

describe('annual flying stars widget', () => {
  test('an empty year field starts with the current year; the host keeps it and presses compute', async () => {
    const { w, $, counts } = await openAnnual({ now: [2026, 12, 15] });
    assert.equal($('as-year').value, '2026');
    assert.equal($('as-res').style.display, 'none');
    const saved = env.now;
    env.now = () => new Date(2026, 11, 15, 12);
    try {
      const pressed = autofill(w.document.body, { date: '1985-03-10', gender: 'f' }, 'letyashchie-zvezdy');
      assert.equal(pressed.id, 'as-go');
    } finally {
      env.now = saved;
    }
    assert.equal($('as-year').value, '2026');
    const res = $('as-res');
    assert.equal(res.style.display, 'block');
    assert.equal(counts.scrolls, 1);
    assert.equal(
      res.querySelector('.as-h').textContent,
      'Летящие звёзды 2026 года (Лошадь). Центральная звезда: 1 Белая',
    );
    const cells = [...res.querySelectorAll('.as-grid > .as-cell')];
    assert.equal(cells.length, 9);
    assert.deepEqual(
      cells.map((c) => c.querySelector('.as-num').textContent),
      ['9', '5', '7', '8', '1', '3', '4', '6', '2'],
    );
    assert.deepEqual(
      cells.map((c) => c.querySelector('.as-dir').textContent),
      ['Юго-восток', 'Юг', 'Юго-запад', 'Восток', 'Центр', 'Запад', 'Северо-восток', 'Север', 'Северо-запад'],
    );
    assert.equal(cells[1].className, 'as-cell as-worst');
    assert.equal(cells[3].className, 'as-cell as-best');
    assert.equal(cells[4].className, 'as-cell as-good as-center');
    assert.equal(cells[1].querySelector('.as-name').textContent, 'Жёлтая');
    const legend = [...res.querySelectorAll('.as-legend .as-li')];
    assert.equal(legend.length, 9);
    assert.equal(legend[7].className, 'as-li as-best');
    assert.equal(
      legend[7].textContent,
      '8 Белая — Богатство и процветание — самая благоприятная. Активируйте достаток.',
    );
    const special = res.querySelector('.as-year').textContent;
    assert.match(special, /^Особые секторы 2026:/);
    assert.match(special, /Тай Суй \(Великий Князь года\) — Юг\. Не сидите спиной к нему/);
    assert.match(special, /Три Убийцы \(Сань Ша\) — Север\. Избегайте крупных работ/);
  });

  test('a year outside 1900–2100, empty or fractional gives the red paragraph and replaces the chart', async () => {
    const { $ } = await openAnnual();
    for (const year of ['1900', '2100']) {
      $('as-year').value = year;
      $('as-go').click();
      assert.ok($('as-res').querySelector('.as-grid'), year);
    }
    for (const year of ['', '0', '1899', '2101', '2024.5']) {
      $('as-year').value = year;
      $('as-go').click();
      const p = $('as-res').querySelector('p.calc-error');
      assert.ok(p, `year "${year}"`);
      assert.equal($('as-res').textContent, 'Укажите год (1900–2100).');
      assert.equal(p.style.color, 'rgb(193, 18, 31)');
      assert.equal($('as-res').style.display, 'block');
    }
  });

  test('a year already in the field is kept when the engine starts', async () => {
    const dom = await loadedPage(fragment('letyashchie-zvezdy').replace('id="as-year"', 'id="as-year" value="2024"'));
    run(dom, 'engines/annual-stars.js');
    ready(dom);
    assert.equal(dom.window.document.getElementById('as-year').value, '2024');
  });
});

// ---------------------------------------------------------------- natal stars

// Birth years giving each Gua number, worked by hand from the digit rule.
const YEAR_OF = {
  m: { 1: 1990, 2: 1998, 3: 1997, 4: 1996, 6: 1994, 7: 1993, 8: 1992, 9: 1991 },
  f: { 1: 1995, 2: 1996, 3: 1997, 4: 1998, 6: 1991, 7: 1992, 8: 1993, 9: 1994 },
};
const NATAL_NAMES = {
  1: '1 Белая Капля',
  2: '2 Чёрная',
  3: '3 Нефритовая',
  4: '4 Зелёная',
  6: '6 Белая',
  7: '7 Красная',
  8: '8 Белая',
  9: '9 Пурпурная',
};
const ELEMENTS = { 1: 'Вода', 2: 'Земля', 3: 'Дерево', 4: 'Дерево', 6: 'Металл', 7: 'Металл', 8: 'Земля', 9: 'Огонь' };

async function openNatal({ now, body } = {}) {
  const dom = await loadedPage(body ?? fragment('natalnye-zvezdy'), { url: 'velmo://app/natalnye-zvezdy/' });
  const w = dom.window;
  if (now) fixClock(w, now);
  const counts = { scrolls: 0 };
  w.HTMLElement.prototype.scrollIntoView = () => {
    counts.scrolls++;
  };
  run(dom, 'engines/natal-stars.js');
  ready(dom);
  return { dom, w, $: (id) => w.document.getElementById(id), counts };
}

// Types the date as the user does (the field fires "change"), picks the
// gender and presses compute.
function natalPress($, date, gender) {
  $('fs-date').value = date;
  const { Event } = $('fs-date').ownerDocument.defaultView;
  $('fs-date').dispatchEvent(new Event('change', { bubbles: true }));
  $('fs-gender').value = gender;
  $('fs-go').click();
  return $('fs-res');
}

// "Юго-восток — Шэн Ци (богатство, карьера)" → { dir: 'Юго-восток', star: 'Шэн Ци' }
const sectorItems = (res) =>
  [...res.querySelectorAll('li')].map((li) => {
    const [dir, label] = li.textContent.split(' — ');
    return { dir, star: label.replace(/ \(.*$/, '') };
  });

describe('natal stars', () => {
  test('the natal star is the Gua number for all eight values and both genders', async () => {
    const { $ } = await openNatal({ now: [2026, 6, 1] });
    for (const [g, male] of [
      ['m', 'male'],
      ['f', 'female'],
    ]) {
      for (const n of [1, 2, 3, 4, 6, 7, 8, 9]) {
        const res = natalPress($, `${YEAR_OF[g][n]}-06-01`, male);
        assert.equal(
          res.querySelector('h3').textContent,
          `Натальная Звезда Личности: ${NATAL_NAMES[n]} (${ELEMENTS[n]})`,
          `${g} ${n}`,
        );
        assert.match(
          res.textContent,
          new RegExp(`Число Гуа \\(Мин Гуа\\): ${n} · ${[1, 3, 4, 9].includes(n) ? 'Восточная' : 'Западная'} группа`),
        );
      }
    }
  });

  test('every sector carries the star of the Gua calculator, for every number', async () => {
    const gua = page(fragment('kalkulyator-gua'));
    gua.window.alert = () => {};
    run(gua, 'engines/gua.js');
    ready(gua);
    const g$ = (id) => gua.window.document.getElementById(id);
    const { $ } = await openNatal();
    for (const [g, male] of [
      ['m', 'male'],
      ['f', 'female'],
    ]) {
      for (const n of [1, 2, 3, 4, 6, 7, 8, 9]) {
        const year = YEAR_OF[g][n];
        const natal = sectorItems(natalPress($, `${year}-06-01`, male));
        g$('gy').value = String(year);
        g$('gs').value = g;
        g$('gcalc').click();
        const fromGua = [...g$('gr').querySelectorAll('.g-card')].map((c) => ({
          dir: c.querySelector('.dir').textContent,
          star: c.querySelector('.h').textContent.split(' · ')[1].replace(/ \S+$/, ''),
        }));
        assert.equal(natal.length, 8);
        assert.deepEqual(natal, fromGua, `${g} Gua ${n}`);
      }
    }
  });

  test("unfavourable labels follow each Gua's own stars (6, 7 and 8 differ from the usual order)", () => {
    const cases = [
      ['1994-06-01', true, ['Хо Хай', 'У Гуй', 'Цзюэ Мин', 'Лю Ша']], // Gua 6
      ['1993-06-01', true, ['Цзюэ Мин', 'Лю Ша', 'Хо Хай', 'У Гуй']], // Gua 7
      ['1992-06-01', true, ['У Гуй', 'Хо Хай', 'Цзюэ Мин', 'Лю Ша']], // Gua 8
      ['1990-06-01', true, ['Хо Хай', 'Лю Ша', 'У Гуй', 'Цзюэ Мин']], // Gua 1
    ];
    for (const [date, male, stars] of cases) {
      const r = natalReading(date, male, 2026);
      assert.deepEqual(
        r.sectors.slice(4).map((s) => s.label.replace(/ \(.*$/, '')),
        stars,
        date,
      );
      assert.deepEqual(
        r.sectors.map((s) => s.dir),
        guaSectors(r.gua).map((s) => s.dir),
      );
    }
  });

  test('a birth before the start of spring counts to the previous year, with the footnote naming that moment', async () => {
    // 1990's start of spring: 4 February 02:14:00.5 UTC, 05:14 in Москва (UTC+3).
    const cases = [
      ['1990-02-03', 1989, true],
      ['1990-02-04', 1990, false],
      ['1990-01-31', 1989, true],
      ['1920-01-15', 1919, true],
      ['2000-02-03', 1999, true],
    ];
    for (const [date, used, moved] of cases) {
      const r = natalReading(date, true, 2026, { time: '12:00', offset: 3 });
      assert.equal(r.yearUsed, used, date);
      assert.equal(r.moved, moved, date);
    }
    const { $ } = await openNatal();
    const res = natalPress($, '1990-02-03', 'male');
    // 1989, male: 10 − 8 = 2
    assert.match(res.querySelector('h3').textContent, /2 Чёрная \(Земля\)$/);
    assert.equal(
      res.querySelector('.fs-note').textContent,
      '* Китайский солнечный год начинается в момент начала весны (立春): в 1990 году — 4 февраля в 05:14 (UTC+3). ' +
        'Рождение до этого момента, поэтому счёт идёт по 1989 году.',
    );
    assert.equal($('fs-before').checked, true, 'the box follows the date');
    const after = natalPress($, '1990-02-04', 'male');
    assert.match(after.querySelector('h3').textContent, /1 Белая Капля/);
    assert.match(after.querySelector('.fs-note').textContent, /после этого момента, поэтому счёт идёт по 1990 году\.$/);
    assert.equal(natalPress($, '1990-05-15', 'male').querySelector('.fs-note'), null, 'no footnote after February');
    // The box ticked by hand moves a May birth, and the footnote says so.
    $('fs-before').checked = true;
    $('fs-go').click();
    assert.match($('fs-res').querySelector('h3').textContent, /2 Чёрная/);
    assert.match(
      $('fs-res').querySelector('.fs-note').textContent,
      /Отметка «до начала весны» поставлена вручную, поэтому счёт идёт по 1989 году\.$/,
    );
  });

  test('worked dates: 1987-05-15 gives 4 for a man and 2 for a woman', () => {
    assert.equal(natalReading('1987-05-15', true, 2026).gua, 4);
    assert.equal(natalReading('1987-05-15', true, 2026).name, '4 Зелёная');
    assert.equal(natalReading('1987-05-15', false, 2026).gua, 2);
  });

  test("the wealth sector shows this calendar year's star, from 1 January on", async () => {
    // Gua 1 (1990, male): wealth sector south-east.
    const cases = [
      [[2026, 1, 1, 0, 5], 2026, '9 Пурпурная', 'слава, деньги, завершение дел, радость'],
      [[2026, 12, 31, 23, 55], 2026, '9 Пурпурная', 'слава, деньги, завершение дел, радость'],
      [[2025, 12, 31, 23, 55], 2025, '1 Белая', 'карьера, новые начинания, признание'],
      [[2024, 6, 1], 2024, '2 Чёрная', 'болезни — берегите здоровье в этом секторе'],
    ];
    for (const [now, year, star, meaning] of cases) {
      const { $ } = await openNatal({ now });
      const res = natalPress($, '1990-05-15', 'male');
      const line = [...res.querySelectorAll('p')].find((p) => p.textContent.startsWith('Ваш сектор богатства'));
      assert.equal(
        line.textContent,
        `Ваш сектор богатства (Шэн Ци) — Юго-восток в ${year} году занимает годовая звезда ${star}: ${meaning}.`,
        String(now),
      );
    }
    // Every Gua reads its wealth star from the year's grid at its Шэн Ци direction.
    for (const n of [1, 2, 3, 4, 6, 7, 8, 9]) {
      const r = natalReading(`${YEAR_OF.m[n]}-06-01`, true, 2027);
      assert.equal(r.wealth.star, annualStarAt(2027, guaSectors(n)[0].dir), `Gua ${n}`);
    }
  });

  test('empty and out-of-range dates give the red paragraph', async () => {
    const { $ } = await openNatal();
    const cases = [
      ['', 'Укажите дату рождения.'],
      ['1919-12-31', 'Год рождения должен быть в диапазоне 1920–2035.'],
      ['2036-01-01', 'Год рождения должен быть в диапазоне 1920–2035.'],
    ];
    for (const [date, msg] of cases) {
      const res = natalPress($, date, 'male');
      assert.equal(res.style.display, 'block');
      assert.equal(res.children.length, 1);
      assert.ok(res.querySelector('p.calc-error'), date);
      assert.equal(res.textContent, msg, date);
    }
    assert.equal(natalReading('garbage', true, 2026).error, 'Год рождения должен быть в диапазоне 1920–2035.');
  });

  test('the host fills date and gender from the profile and presses compute', async () => {
    const { w, $, counts } = await openNatal({ now: [2026, 12, 15] });
    assert.equal($('fs-date').value, '1990-05-15');
    const pressed = autofill(w.document.body, { date: '1987-05-15', gender: 'f', lny: false }, 'natalnye-zvezdy');
    assert.equal(pressed.id, 'fs-go');
    assert.equal($('fs-gender').value, 'female');
    assert.equal(counts.scrolls, 1);
    assert.equal($('fs-res').querySelector('h3').textContent, 'Натальная Звезда Личности: 2 Чёрная (Земля)');
  });

  test("the form is drawn into its own fragment's velmo-app-root, else velmo-calc", async () => {
    const a = await openNatal();
    assert.equal(a.$('velmo-app-root').querySelectorAll('#fs-go').length, 1);
    assert.equal(a.$('velmo-app-root').querySelector('h2').textContent, '💫 Калькулятор Натальных Звёзд Личности');
    const b = await openNatal({ body: '<div id="velmo-calc" data-engine="natal-stars"></div>' });
    assert.ok(b.$('velmo-calc').querySelector('#fs-go'));
    const c = await openNatal({ body: '<div id="elsewhere"></div>' });
    assert.equal(c.$('fs-go'), null);
  });

  test('never draws into another calculator opened later, nor from a late copy of the script', async () => {
    // Other fragments carry the same generic mount.
    const foreign = fragment('letyashchie-zvezdy').replace(/<script[^>]*><\/script>/g, '');
    const { dom, w } = await openNatal();
    w.document.body.innerHTML = foreign;
    ready(dom);
    assert.equal(w.document.getElementById('velmo-app-root').innerHTML, '');
    assert.equal(w.document.getElementById('fs-go'), null);
    const late = await openNatal({ body: foreign });
    assert.equal(late.$('velmo-app-root').innerHTML, '');
  });
});

test('the annual legend gives every star its classical reading and verdict', async () => {
  const { annualChartHtml } = await import('../../web/src/flying-stars/render.js');
  const doc = new (page().window.DOMParser)().parseFromString(annualChartHtml(2026), 'text/html');
  const rows = Object.fromEntries(
    [...doc.querySelectorAll('.as-li')].map((li) => [
      li.querySelector('b').textContent,
      [li.className, li.textContent],
    ]),
  );
  // 1 career, 2 illness, 3 quarrels, 4 study and romance, 5 misfortune,
  // 6 helpful people and authority, 7 robbery, 8 wealth, 9 celebration.
  const readings = [
    ['1 Белая', 'good', /Карьера/],
    ['2 Чёрная', 'bad', /болезней/],
    ['3 Нефритовая', 'bad', /Конфликты, ссоры/],
    ['4 Зелёная', 'good', /Учёба/],
    ['5 Жёлтая', 'worst', /несчастья/],
    ['6 Белая', 'good', /Покровители/],
    ['7 Красная', 'bad', /Ограбления/],
    ['8 Белая', 'best', /Богатство/],
    ['9 Пурпурная', 'good', /Слава/],
  ];
  assert.deepEqual(
    Object.keys(rows),
    readings.map(([name]) => name),
  );
  for (const [name, verdict, reading] of readings) {
    assert.equal(rows[name][0], `as-li as-${verdict}`, name);
    assert.match(rows[name][1], reading, name);
  }
});
