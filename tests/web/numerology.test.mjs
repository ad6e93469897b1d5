import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { run, ready, loadedPage } from './support/widget.mjs';
import { calc, reduce, letter, title, lp, role, py, ui } from '../../web/src/numerology/numerology.js';
import { autofill } from '../../web/src/app/host.js';

describe('numerology numbers', () => {
  test('reduction keeps 11, 22 and 33 reached at any step, and no other doubles', () => {
    const cases = [
      [0, true, 0],
      [9, true, 9],
      [11, true, 11],
      [22, true, 22],
      [33, true, 33],
      [29, true, 11],
      [38, true, 11],
      [47, true, 11],
      [44, true, 8],
      [55, true, 1],
      [66, true, 3],
      [77, true, 5],
      [99, true, 9],
      [11, false, 2],
      [29, false, 2],
      [33, false, 6],
      [1999, true, 1],
      [9929, true, 11],
      [1993, true, 22],
      [1993, false, 4],
    ];
    for (const [n, keep, want] of cases) assert.equal(reduce(n, keep), want, `${n} ${keep}`);
  });

  test('life path sums every digit of the date at once', () => {
    const cases = [
      ['1950-01-06', 22, 22],
      ['1950-03-29', 29, 11],
      ['1950-07-29', 33, 33],
      ['1959-09-29', 44, 8],
      ['2000-01-08', 11, 11],
      ['1990-05-15', 30, 3],
    ];
    for (const [date, raw, n] of cases) assert.deepEqual(calc(date, '', 2026).lifePath, { n, raw }, date);
  });

  test('birthday number keeps masters; odd text in the date never throws', () => {
    for (const [day, n] of [
      ['29', 11],
      ['19', 1],
      ['22', 22],
      ['10', 1],
      ['11', 11],
      ['01', 1],
    ]) {
      assert.deepEqual(calc(`1990-05-${day}`, '', 2026).birthday, { n, raw: Number(day) }, day);
    }
    const odd = calc('19x0-ab-cd', '', 2026);
    assert.deepEqual(odd.birthday, { n: 0, raw: 0 });
    assert.deepEqual(odd.lifePath, { n: 1, raw: 10 }); // digits 1, 9, 0
    assert.deepEqual(calc(undefined, undefined, 2026).lifePath, { n: 0, raw: 0 });
  });

  test('personal year reduces each part without masters, at no step keeping one', () => {
    const cases = [
      ['1990-05-15', 2026, 12, 3], // 6 + 5 + 1
      ['1990-11-29', 2027, 6, 6], // 2 + 2 + 2
      ['1990-02-09', 2027, 13, 4], // 9 + 2 + 2
      ['1990-09-09', 2020, 22, 4], // 9 + 9 + 4 = 22, not kept
    ];
    for (const [date, year, raw, n] of cases) assert.deepEqual(calc(date, '', year).personalYear, { n, raw }, date);
    const noYear = calc('1990-05-15', 'Анна');
    assert.equal(typeof noYear.personalYear.n === 'number' && Number.isFinite(noYear.personalYear.n), false);
    assert.equal(noYear.expression.n, 5);
  });

  test('name numbers from Cyrillic and Latin letters', () => {
    const cases = [
      // name, expression, soul, personality as [n, raw]
      ['Анна', [5, 14], [2, 2], [3, 12]],
      ['АННА', [5, 14], [2, 2], [3, 12]],
      ['Yuri', [1, 28], [3, 12], [7, 16]], // y is a consonant
      ['Ёлка', [6, 15], [8, 8], [7, 7]], // ё = 7, a vowel
      ['Подъезд', [5, 41], [4, 13], [1, 28]], // ъ = 1, a consonant
      ['Анна-Мария Ли', [5, 41], [11, 11], [3, 30]], // the vowels reach 11 and keep it
      ['Oleg', [3, 21], [11, 11], [1, 10]],
      ['Олег', [3, 21], [4, 13], [8, 8]],
      ['й ь ы', [7, 7], [2, 2], [5, 5]],
      ['Łukasz 42 Ї', [6, 15], [4, 4], [11, 11]], // ł and ї are in neither alphabet
    ];
    for (const [name, e, s, p] of cases) {
      const r = calc('1990-05-15', name, 2026);
      assert.deepEqual(
        [r.expression, r.soul, r.personality].map((x) => [x.n, x.raw]),
        [e, s, p],
        name,
      );
    }
  });

  test('a decomposed й or ё counts as the letter itself', () => {
    assert.deepEqual(calc('1990-05-15', 'й'.normalize('NFD'), 2026).expression, { n: 2, raw: 2 });
    assert.deepEqual(calc('1990-05-15', 'Ё'.normalize('NFD'), 2026).soul, { n: 7, raw: 7 });
  });

  test('no name numbers for an empty or blank name; zeros for a name without letters', () => {
    for (const name of ['', '   ', '\t\n', undefined]) {
      const r = calc('1990-05-15', name, 2026);
      assert.deepEqual(Object.keys(r).sort(), ['birthday', 'lifePath', 'personalYear'], JSON.stringify(name));
    }
    const digits = calc('1990-05-15', '123 - 45', 2026);
    for (const k of ['expression', 'soul', 'personality']) assert.deepEqual(digits[k], { n: 0, raw: 0 });
  });

  test('letters: ё, й, ъ and ь are letters of their own with values', () => {
    const cases = [
      ['е', 6, true],
      ['ё', 7, true],
      ['ж', 8, false],
      ['й', 2, false],
      ['ъ', 1, false],
      ['ь', 3, false],
      ['ы', 2, true],
      ['я', 6, true],
      ['Y', 7, false],
      ['z', 8, false],
      ['r', 9, false],
    ];
    for (const [ch, value, vowel] of cases) assert.deepEqual(letter(ch), { value, vowel }, ch);
    for (const ch of ['é', 'і', 'ї', 'є', '-', '1', ' ', 'İ']) assert.equal(letter(ch), null, ch);
  });
});

describe('numerology accessors', () => {
  test('title, lp, role, py and ui with their fallbacks', () => {
    assert.equal(title(5), 'Искатель');
    assert.equal(title(33), 'Мастер-учитель');
    assert.equal(title(44), '44');
    assert.equal(lp(29), lp(2));
    assert.equal(lp(11).e.startsWith('Мастер-число интуиции'), true);
    assert.notEqual(lp(11), lp(2));
    assert.equal(lp(0), undefined);
    assert.equal(lp('x'), undefined);
    assert.equal(py(22), py(4));
    assert.equal(py(11), py(2));
    assert.match(py(1), /^Год начала и посева/);
    assert.equal(role('soul', 29), 'ваша душа жаждет любви, гармонии и союза');
    assert.equal(role('expression', 22), 'ваш талант — строить большое и практичное');
    assert.equal(role('nothing', 3), '');
    assert.equal(ui('errDate'), 'Укажите дату рождения.');
    assert.equal(ui('noSuchKey'), 'noSuchKey');
  });

  test('every life path number has all eight texts', () => {
    for (const n of [1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 22, 33]) {
      const r = lp(n);
      assert.deepEqual(Object.keys(r), ['e', 's', 'w', 'c', 'l', 'h', 'ch', 'a'], String(n));
      for (const k of Object.keys(r)) assert.ok(r[k].length > 20, `${n}.${k}`);
    }
  });
});

// ---------------------------------------------------------------- widget

const FRAGMENT = fs.readFileSync(
  new URL('../../web/calc-widgets/kalkulyator-numerologiya.html', import.meta.url),
  'utf8',
);

async function openNumerology() {
  const dom = await loadedPage(FRAGMENT, { url: 'velmo://app/kalkulyator-numerologiya/' });
  const w = dom.window;
  const counts = { scrolls: 0 };
  w.HTMLElement.prototype.scrollIntoView = () => {
    counts.scrolls++;
  };
  run(dom, 'engines/numerology.js', 'engines/numerology-wire.js');
  ready(dom);
  return { dom, w, $: (id) => w.document.getElementById(id), counts };
}

const items = (res) =>
  [...res.querySelectorAll('.num-item')].map((it) => [
    it.querySelector('.num-h .num-big').textContent,
    it.querySelector('.num-h b').textContent,
    it.querySelector('p') ? it.querySelector('p').textContent : null,
  ]);

describe('numerology widget', () => {
  test('the engine registers the global and the page loads engine then binding', async () => {
    const { w } = await openNumerology();
    assert.deepEqual(Object.keys(w.Numerology).sort(), ['calc', 'lp', 'py', 'role', 'title', 'ui']);
    const srcs = [...FRAGMENT.matchAll(/<script src="([^"]+)"/g)].map((m) => m[1]);
    assert.deepEqual(srcs, ['/engines/numerology.js', '/engines/numerology-wire.js']);
  });

  test('the host fills date and name from the profile and presses compute', async () => {
    const { w, $, counts } = await openNumerology();
    const year = new w.Date().getFullYear();
    const pressed = autofill(
      w.document.body,
      { name: 'Анна', date: '1950-07-29', gender: 'f' },
      'kalkulyator-numerologiya',
    );
    assert.equal(pressed.id, 'num-go');
    assert.equal($('num-res').style.display, 'block');
    assert.equal(counts.scrolls, 1);
    const got = items($('num-res'));
    const pyN = calc('1950-07-29', '', year).personalYear.n;
    assert.deepEqual(
      got.map((x) => x.slice(0, 2)),
      [
        ['33', 'Число жизненного пути'],
        ['11', 'Число дня рождения'],
        ['5', 'Число выражения (судьбы)'],
        ['2', 'Число души'],
        ['3', 'Число личности'],
        [String(pyN), 'Персональный год'],
      ],
    );
    assert.match(got[0][2], /^Мастер-число учителя \(фундамент 6\)/);
    assert.match(got[1][2], /^Врождённый талант — дополнительная краска к числу пути\. Мастер-число интуиции/);
    // each cell shows its own table's text, and no two cells share one
    const cap = (s) => s.charAt(0).toUpperCase() + s.slice(1) + '.';
    assert.deepEqual(
      got.map((x) => x[2]),
      [
        lp(33).e,
        `${ui('dayText')} ${lp(11).e}`,
        cap(role('expression', 5)),
        cap(role('soul', 2)),
        cap(role('personality', 3)),
        py(pyN),
      ],
    );
    assert.match(got[5][2], /^Год /, 'the personal year speaks of the year');
    assert.equal(new Set(got.map((x) => x[2])).size, 6);
  });

  test('without a name only life path, birthday and personal year are shown', async () => {
    const { $ } = await openNumerology();
    $('num-date').value = '1990-05-15';
    for (const name of ['', '   ']) {
      $('num-name').value = name;
      $('num-go').click();
      assert.deepEqual(
        items($('num-res')).map((x) => x[1]),
        ['Число жизненного пути', 'Число дня рождения', 'Персональный год'],
        JSON.stringify(name),
      );
    }
  });

  test('a name of digits shows zeros without a text', async () => {
    const { $ } = await openNumerology();
    $('num-date').value = '1990-05-15';
    $('num-name').value = '123';
    $('num-go').click();
    const got = items($('num-res'));
    assert.deepEqual(got.slice(2, 5), [
      ['0', 'Число выражения (судьбы)', null],
      ['0', 'Число души', null],
      ['0', 'Число личности', null],
    ]);
  });

  test('an empty date gives the red paragraph; an engine failure shows its message in red', async () => {
    const { w, $ } = await openNumerology();
    $('num-go').click();
    const res = $('num-res');
    assert.equal(res.style.display, 'block');
    assert.equal(res.innerHTML.includes('calc-error'), true);
    assert.equal(res.textContent, 'Укажите дату рождения.');
    $('num-date').value = '1990-05-15';
    w.Numerology.calc = () => {
      throw new Error('сбой <расчёта>');
    };
    $('num-go').click();
    assert.ok(res.querySelector('p.calc-error'));
    assert.equal(res.textContent, 'сбой <расчёта>');
    assert.equal(res.querySelector('p.calc-error').children.length, 0);
  });
});
