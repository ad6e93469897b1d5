import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { page, run, ready, loadedPage } from './support/widget.mjs';
import { guaNumber, guaReading, guaSectors, computeGua, digitReduce } from '../../web/src/gua/gua.js';
import { GUA_DIRS } from '../../web/src/gua/tables.js';
import { computeGua as profileComputeGua } from '../../web/src/app/profile.js';
import { autofill } from '../../web/src/app/host.js';

const GUAS = [1, 2, 3, 4, 6, 7, 8, 9];
const COMPASS = ['С', 'СВ', 'В', 'ЮВ', 'Ю', 'ЮЗ', 'З', 'СЗ'];
// The direction of each Gua's own trigram (Kan, Kun, Zhen, Xun, Qian, Dui, Gen, Li).
const HOME = { 1: 'С', 2: 'ЮЗ', 3: 'В', 4: 'ЮВ', 6: 'СЗ', 7: 'З', 8: 'СВ', 9: 'Ю' };
const WORD = {
  С: 'Север',
  СВ: 'Северо-восток',
  В: 'Восток',
  ЮВ: 'Юго-восток',
  Ю: 'Юг',
  ЮЗ: 'Юго-запад',
  З: 'Запад',
  СЗ: 'Северо-запад',
};

// The Eight Mansions of each Gua as the textbooks give them, written out:
// Шэн Ци, Тянь И, Янь Нянь, Фу Вэй | Хо Хай, У Гуй, Лю Ша, Цзюэ Мин.
const MANSIONS = {
  1: ['ЮВ В Ю С', 'З СВ СЗ ЮЗ'],
  2: ['СВ З СЗ ЮЗ', 'В ЮВ Ю С'],
  3: ['Ю С ЮВ В', 'ЮЗ СЗ СВ З'],
  4: ['С Ю В ЮВ', 'СЗ ЮЗ З СВ'],
  6: ['З СВ ЮЗ СЗ', 'ЮВ В С Ю'],
  7: ['СЗ ЮЗ СВ З', 'С Ю ЮВ В'],
  8: ['ЮЗ СЗ З СВ', 'Ю С В ЮВ'],
  9: ['В ЮВ С Ю', 'СВ З ЮЗ СЗ'],
};
const GOOD_NAMES = ['Шэн Ци', 'Тянь И', 'Янь Нянь', 'Фу Вэй'];
const BAD_KEYS = ['ho', 'wu', 'liu', 'jue'];
const BAD_NAMES = { ho: 'Хо Хай', wu: 'У Гуй', liu: 'Лю Ша', jue: 'Цзюэ Мин' };
const goodDirs = (g) => MANSIONS[g][0].split(' ');
// The bad star of each direction: { dir: key }.
const badStars = (g) => Object.fromEntries(MANSIONS[g][1].split(' ').map((d, i) => [d, BAD_KEYS[i]]));

describe('Gua number', () => {
  test('worked examples: year and gender give the number, with the 5 and 0 rules, the 2000 switch and the New Year box', () => {
    // [year as entered, gender, before Chinese New Year, Gua]
    const cases = [
      [1982, 'm', false, 9],
      [1982, 'f', false, 6],
      [1990, 'm', false, 1],
      [1990, 'f', false, 8],
      [1990, 'm', true, 2], // counts as 1989
      [1986, 'm', false, 2],
      [1986, 'f', false, 1], // 10 − 5 = 5 → 2 for a man; 5 + 5 = 10 → 1
      [1999, 'f', false, 8], // 5 + 9 = 14 → 5 → 8 for a woman
      [2000, 'm', false, 9],
      [2000, 'f', false, 6],
      [2009, 'm', false, 9], // 9 − 9 = 0 → 9
      [2004, 'm', false, 2], // 9 − 4 = 5 → 2
      [2008, 'f', false, 8], // 6 + 8 = 14 → 5 → 8
      [2000, 'm', true, 1], // counts as 1999, the rule before 2000
      [2000, 'f', true, 8], // counts as 1999: 5 + 9 = 14 → 5 → 8
      [2001, 'm', true, 9], // counts as 2000: 9 − 0
      [1920, 'm', false, 8],
      [2035, 'f', false, 8], // 6 + 8 = 14 → 5 → 8
    ];
    for (const [year, gender, before, want] of cases) {
      const male = gender === 'm';
      assert.equal(guaNumber(before ? year - 1 : year, male), want, `${year} ${gender} ${before}`);
      assert.equal(computeGua(year, gender, before).gua, want, `computeGua ${year} ${gender} ${before}`);
      assert.equal(profileComputeGua(year, gender, before).gua, want, `profile ${year} ${gender} ${before}`);
    }
    // The profile record of two of them, in full.
    assert.deepEqual(profileComputeGua(1990, 'm', false), {
      gua: 1,
      element: 'Вода',
      good: [
        { dir: 'ЮВ', star: 'Шэн Ци (богатство)' },
        { dir: 'В', star: 'Тянь И (здоровье)' },
        { dir: 'Ю', star: 'Янь Нянь (любовь)' },
        { dir: 'С', star: 'Фу Вэй (стабильность)' },
      ],
    });
    assert.deepEqual(
      profileComputeGua(1990, 'f', false).good.map((g) => g.dir),
      ['ЮЗ', 'СЗ', 'З', 'СВ'],
    );
  });

  test('every number of both genders is reached by some year, and 5 never is', () => {
    for (const male of [true, false]) {
      const seen = new Set();
      for (let y = 1919; y <= 2035; y++) seen.add(guaNumber(y, male));
      assert.deepEqual([...seen].sort(), GUAS, male ? 'male' : 'female');
    }
  });

  test('digit reduction', () => {
    for (const [n, want] of [
      [0, 0],
      [9, 9],
      [10, 1],
      [82, 1],
      [89, 8],
      [99, 9],
      [14, 5],
    ]) {
      assert.equal(digitReduce(n), want, String(n));
    }
  });

  test('the profile record names the same favourable directions and element as the calculator shows', () => {
    for (let y = 1920; y <= 2035; y++) {
      for (const g of ['m', 'f']) {
        for (const lny of [false, true]) {
          const rec = profileComputeGua(y, g, lny);
          const shown = guaReading(rec.gua);
          assert.equal(rec.element, shown.element, `${y} ${g} ${lny}`);
          assert.deepEqual(
            rec.good.map((x) => x.dir),
            shown.sectors.filter((s) => s.good).map((s) => s.dir),
          );
        }
      }
    }
  });
});

describe('Eight Mansions table', () => {
  test('each Gua has the eight compass directions once, four good stars and each bad star once', () => {
    for (const g of GUAS) {
      assert.deepEqual([...GUA_DIRS[g]].sort(), [...COMPASS].sort(), `Gua ${g}`);
      const s = guaSectors(g);
      assert.deepEqual(s.map((x) => x.star.name).slice(0, 4), ['Шэн Ци', 'Тянь И', 'Янь Нянь', 'Фу Вэй']);
      assert.deepEqual(
        s
          .slice(4)
          .map((x) => x.star.key)
          .sort(),
        ['ho', 'jue', 'liu', 'wu'],
        `Gua ${g}`,
      );
      assert.ok(s.every((x) => x.word === WORD[x.dir]));
    }
  });

  test("each Gua's good and bad directions and their stars are the textbook ones", () => {
    for (const g of GUAS) {
      const s = guaSectors(g);
      assert.deepEqual(
        s.filter((x) => x.good).map((x) => [x.dir, x.star.name]),
        goodDirs(g).map((d, i) => [d, GOOD_NAMES[i]]),
        `Gua ${g}`,
      );
      const bad = s.filter((x) => !x.good);
      assert.deepEqual(Object.fromEntries(bad.map((x) => [x.dir, x.star.key])), badStars(g), `Gua ${g}`);
      for (const x of bad) assert.equal(x.star.name, BAD_NAMES[x.star.key], `Gua ${g} ${x.dir}`);
    }
  });

  test("Фу Вэй lies in the Gua's own direction and the good directions stay in its group", () => {
    const EAST_DIRS = ['С', 'Ю', 'В', 'ЮВ'];
    for (const g of GUAS) {
      const s = guaSectors(g);
      assert.equal(s[3].dir, HOME[g], `Gua ${g}`);
      const east = [1, 3, 4, 9].includes(g);
      assert.equal(guaReading(g).group, east ? 'Восточная группа' : 'Западная группа');
      for (const x of s) assert.equal(EAST_DIRS.includes(x.dir), east === x.good, `Gua ${g} ${x.dir}`);
    }
  });

  test('the star between two Gua numbers is the same seen from either side', () => {
    // Gua a's star in the direction of b's trigram equals b's star in the direction of a's.
    const guaAt = Object.fromEntries(Object.entries(HOME).map(([g, d]) => [d, Number(g)]));
    for (const a of GUAS) {
      for (const s of guaSectors(a)) {
        const b = guaAt[s.dir];
        const back = guaSectors(b).find((x) => x.dir === HOME[a]);
        assert.equal(back.star.key, s.star.key, `${a} → ${b}`);
      }
    }
  });

  test("the profile's favourable directions are the calculator's first four", () => {
    for (const g of GUAS) {
      const rec = computeGua(
        g === 1 ? 1990 : { 2: 1998, 3: 1997, 4: 1996, 6: 1994, 7: 1993, 8: 1992, 9: 1991 }[g],
        'm',
        false,
      );
      assert.equal(rec.gua, g);
      assert.deepEqual(
        rec.good.map((x) => x.dir),
        goodDirs(g),
      );
      assert.deepEqual(
        rec.good.map((x) => x.star),
        ['Шэн Ци (богатство)', 'Тянь И (здоровье)', 'Янь Нянь (любовь)', 'Фу Вэй (стабильность)'],
      );
    }
  });
});

// ---------------------------------------------------------------- widget

const FRAGMENT = fs.readFileSync(new URL('../../web/calc-widgets/kalkulyator-gua.html', import.meta.url), 'utf8');

async function openGua() {
  const dom = await loadedPage(FRAGMENT, { url: 'velmo://app/kalkulyator-gua/' });
  const w = dom.window;
  const counts = { alerts: [], scrolls: 0 };
  w.alert = (m) => counts.alerts.push(m);
  w.HTMLElement.prototype.scrollIntoView = () => {
    counts.scrolls++;
  };
  run(dom, 'engines/gua.js');
  ready(dom);
  const $ = (id) => w.document.getElementById(id);
  return { dom, w, $, counts };
}

function cards(res) {
  return [...res.querySelectorAll('.g-card')].map((c) => ({
    good: c.classList.contains('g-good'),
    dir: c.querySelector('.h .dir').textContent,
    star: c.querySelector('.h').textContent.split(' · ')[1].replace(/ \S+$/, ''),
  }));
}

describe('Gua widget', () => {
  test('the host fills it from the profile and presses compute: 1982, male', async () => {
    const { $, counts } = await openGua();
    assert.equal($('gr').style.display, 'none');
    const pressed = autofill(
      $('gr').ownerDocument.body,
      { date: '1982-07-01', gender: 'm', lny: false },
      'kalkulyator-gua',
    );
    assert.equal(pressed.id, 'gcalc');
    const res = $('gr');
    assert.equal(res.style.display, 'block');
    assert.ok(res.classList.contains('show'));
    assert.equal(res.querySelector('.g-big').textContent, '9');
    assert.equal(res.querySelector('.t').textContent, 'Число Гуа 9 · Восточная группа');
    assert.match(res.querySelector('.s').innerHTML, /^Стихия: <b>Огонь<\/b>\. Яркий, страстный/);
    assert.match(res.querySelector('.col').textContent, /^Благоприятные цвета: красный/);
    assert.deepEqual(
      [...res.querySelectorAll('.g-sub')].map((e) => e.textContent),
      ['Благоприятные направления (4)', 'Неблагоприятные направления (4)'],
    );
    const c = cards(res);
    assert.deepEqual(c[0], { good: true, dir: 'Восток', star: 'Шэн Ци' });
    assert.equal(res.querySelector('.g-card .h .cn').textContent, '生氣');
    assert.equal(res.querySelector('.g-card .u b').textContent, 'Рабочий стол');
    assert.deepEqual(counts.alerts, []);
    assert.equal(counts.scrolls, 1);
  });

  test('the host ticks the box for a birth before the Chinese New Year and the gender for a woman', async () => {
    const { $ } = await openGua();
    autofill($('gr').ownerDocument.body, { date: '1990-01-20', gender: 'f', lny: true }, 'kalkulyator-gua');
    assert.equal($('gb').checked, true);
    assert.equal($('gs').value, 'f');
    // 1989, female: 5 + 8 = 13 → 4
    assert.equal($('gr').querySelector('.t').textContent, 'Число Гуа 4 · Восточная группа');
  });

  test('each number shows its eight directions with the stars of the table', async () => {
    const years = {
      m: { 1: 1990, 2: 1998, 3: 1997, 4: 1996, 6: 1994, 7: 1993, 8: 1992, 9: 1991 },
      f: { 1: 1995, 2: 1996, 3: 1997, 4: 1998, 6: 1991, 7: 1992, 8: 1993, 9: 1994 },
    };
    const { $ } = await openGua();
    for (const gender of ['m', 'f']) {
      for (const g of GUAS) {
        $('gy').value = String(years[gender][g]);
        $('gs').value = gender;
        $('gcalc').click();
        assert.equal($('gr').querySelector('.g-big').textContent, String(g));
        const bad = Object.entries(badStars(g));
        const want = [
          ...goodDirs(g).map((d, i) => ({ good: true, dir: WORD[d], star: GOOD_NAMES[i] })),
          ...guaSectors(g)
            .slice(4)
            .map((x) => ({ good: false, dir: WORD[x.dir], star: BAD_NAMES[bad.find(([d]) => d === x.dir)[1]] })),
        ];
        assert.deepEqual(cards($('gr')), want, `${gender} ${g}`);
      }
    }
  });

  test('a missing, out-of-range or fractional year raises the alert and keeps the last result', async () => {
    const { $, counts } = await openGua();
    $('gy').value = '1982';
    $('gcalc').click();
    const before = $('gr').innerHTML;
    for (const [year, box] of [
      ['', false],
      ['0', false],
      ['1919', false],
      ['2036', false],
      ['1982.5', false],
    ]) {
      counts.alerts.length = 0;
      $('gy').value = year;
      $('gb').checked = box;
      $('gcalc').click();
      assert.deepEqual(counts.alerts, ['Введите год рождения от 1920 до 2035'], `year "${year}" box ${box}`);
      assert.equal($('gr').innerHTML, before);
    }
    // The box does not move the range: 2035 counts as 2034 (9 − 7), 1920 as 1919 (10 − 1), both computed.
    for (const [year, want] of [
      ['2035', '2'],
      ['1920', '9'],
    ]) {
      counts.alerts.length = 0;
      $('gy').value = year;
      $('gb').checked = true;
      $('gcalc').click();
      assert.deepEqual(counts.alerts, [], year);
      assert.equal($('gr').querySelector('.g-big').textContent, want, year);
    }
  });

  test('a fresh page starts hidden with no result', async () => {
    const { $ } = await openGua();
    assert.equal($('gr').innerHTML, '');
    assert.equal($('gy').value, '');
    assert.equal($('gs').value, 'm');
    assert.equal($('gb').checked, false);
  });

  test("in the combined report's hidden copy of the form it computes without scrolling the page", async () => {
    const bays =
      '<div id="mega-bays" aria-hidden="true" style="position:absolute;left:-9999px;width:1px;height:1px;overflow:hidden">' +
      '<input id="gy" type="number"><select id="gs"><option value="m">m</option><option value="f">f</option></select>' +
      '<input id="gb" type="checkbox"><button id="gcalc">go</button><div id="gr"></div></div>';
    const dom = await loadedPage(bays);
    let scrolls = 0;
    dom.window.HTMLElement.prototype.scrollIntoView = () => {
      scrolls++;
    };
    run(dom, 'engines/gua.js');
    const $ = (id) => dom.window.document.getElementById(id);
    $('gy').value = '1982';
    $('gs').value = 'f';
    $('gcalc').click();
    assert.equal($('gr').querySelector('.t').textContent, 'Число Гуа 6 · Западная группа');
    assert.equal(scrolls, 0);
  });

  test('run while the page is still loading, the engine binds on the page-ready event', () => {
    const dom = page(FRAGMENT);
    const alerts = [];
    dom.window.alert = (m) => alerts.push(m);
    run(dom, 'engines/gua.js');
    const go = dom.window.document.getElementById('gcalc');
    go.click();
    assert.equal(alerts.length, 0);
    ready(dom);
    go.click();
    assert.deepEqual(alerts, ['Введите год рождения от 1920 до 2035']);
  });
});
