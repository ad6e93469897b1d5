import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { page, run, ready } from './support/widget.mjs';
import {
  castHexagram,
  cleanQuestion,
  dayHexagram,
  daySeed,
  hexagram,
  hexagramByNumber,
  KING_WEN,
  readLines,
  tossLine,
} from '../../web/src/iching/oracle.js';
import { DAY_ORDER } from '../../web/src/iching/hexagrams.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const fragment = fs
  .readFileSync(path.join(root, 'web/calc-widgets/i-czin.html'), 'utf8')
  .replace(/<script[^>]*><\/script>/g, '');

// A reproducible random source: a fixed list of values, cycled.
const sequence = (values) => {
  let i = 0;
  return () => values[i++ % values.length];
};
// Coin values for a line: 3 when random() < 0.5, else 2.
const coinsFor = (lineValue) => {
  const threes = lineValue - 6; // 6 → 0 threes, 9 → 3 threes
  return [0, 1, 2].map((k) => (k < threes ? 0.1 : 0.9));
};
const randomFor = (lineValues) => sequence(lineValues.flatMap(coinsFor));

test('King Wen table: all 64 patterns, numbers 1–64 once each, known hexagrams', () => {
  assert.equal(KING_WEN.size, 64);
  assert.deepEqual(
    [...KING_WEN.values()].sort((a, b) => a - b),
    Array.from({ length: 64 }, (_, i) => i + 1),
  );
  for (const p of KING_WEN.keys()) assert.match(p, /^[01]{6}$/);
  // Line 1 (bottom) first.
  const known = [
    ['111111', 1, 'Цянь', '䷀'],
    ['000000', 2, 'Кунь', '䷁'],
    ['100010', 3, 'Чжунь', '䷂'], // thunder below water
    ['010001', 4, 'Мэн', '䷃'], // water below mountain
    ['111000', 11, 'Тай', '䷊'], // heaven below earth
    ['000111', 12, 'Пи', '䷋'],
    ['100000', 24, 'Фу', '䷗'],
    ['101010', 63, 'Цзи-цзи', '䷾'],
    ['010101', 64, 'Вэй-цзи', '䷿'],
    ['110111', 10, 'Ли', '䷉'], // lake below heaven
    ['101101', 30, 'Ли', '䷝'],
  ];
  for (const [pattern, number, name, symbol] of known) {
    const h = hexagram(pattern);
    assert.deepEqual([h.number, h.name, h.symbol], [number, name, symbol], pattern);
  }
  assert.equal(
    hexagramByNumber(1).meaning,
    'Творчество — сила, инициатива, небо. Действуйте твёрдо и последовательно.',
  );
  assert.equal(hexagramByNumber(64).meaning, 'Ещё не конец — почти. Порядок близок; последний рывок с осторожностью.');
  for (let n = 1; n <= 64; n += 1) {
    const h = hexagramByNumber(n);
    assert.ok(h.name && h.meaning.includes(' — '), `meaning of ${n}`);
  }
  assert.throws(() => hexagram('1111'));
});

test('day order: yang-bottom hexagrams by binary pattern, then yin-bottom ones by number', () => {
  const all = [...KING_WEN.keys()];
  const yang = all
    .filter((p) => p[0] === '1')
    .sort((a, b) => parseInt(a, 2) - parseInt(b, 2))
    .map((p) => KING_WEN.get(p));
  const yin = all
    .filter((p) => p[0] === '0')
    .map((p) => KING_WEN.get(p))
    .sort((a, b) => a - b);
  assert.deepEqual(DAY_ORDER, [...yang, ...yin]);
});

test('hexagram of the day depends only on the date digits', () => {
  const cases = [
    ['2026-12-14', 59398, 6, 17],
    ['1990-05-15', 814440, 40, 18],
    // Other digit order, other seed; 164678 = 6 (mod 64), so here the same hexagram.
    ['14.12.2026', 164678, 6, 17],
  ];
  for (const [text, seed, index, number] of cases) {
    const r = dayHexagram(text);
    if (seed !== null) assert.equal(r.seed, seed, text);
    if (index !== null) assert.equal(r.index, index, text);
    if (number !== null) assert.equal(r.primary.number, number, text);
    assert.deepEqual(r.changing, []);
  }
  assert.equal(dayHexagram('2026/12/14').primary.number, 17);
  assert.equal(dayHexagram('20261214').primary.number, 17);
  // Nothing but the digits: the same text gives the same hexagram, the seventeenth, Суй.
  assert.deepEqual([dayHexagram('2026-12-14').primary.number, dayHexagram('2026-12-14').primary.name], [17, 'Суй']);
  assert.equal(dayHexagram(''), null);
  assert.equal(dayHexagram('дата'), null);
  assert.equal(daySeed('9'.repeat(40)) < 1000000, true);
});

test('coin cast: line values, changing lines and the derived hexagram', () => {
  // Coins: 3 when random() < 0.5.
  assert.equal(tossLine(sequence([0.1, 0.2, 0.3])), 9);
  assert.equal(tossLine(sequence([0.9, 0.9, 0.9])), 6);
  assert.equal(tossLine(sequence([0.1, 0.9, 0.9])), 7);
  assert.equal(tossLine(sequence([0.1, 0.1, 0.9])), 8);

  const six9 = castHexagram(randomFor([9, 9, 9, 9, 9, 9]));
  assert.deepEqual([six9.primary.number, six9.derived.number, six9.changing.length], [1, 2, 6]);
  assert.ok(six9.changing.every((c) => c.yang));

  const stable = castHexagram(randomFor([7, 8, 7, 8, 7, 8]));
  assert.deepEqual([stable.primary.pattern, stable.derived, stable.changing], ['101010', null, []]);
  assert.equal(stable.primary.number, 63);

  // 11 (heaven below earth) with lines 2 (9) and 5 (6) changing → 63.
  const r = readLines([7, 9, 7, 8, 6, 8]);
  assert.equal(r.primary.number, 11);
  assert.deepEqual(
    r.changing.map((c) => [c.line, c.yang]),
    [
      [2, true],
      [5, false],
    ],
  );
  assert.equal(r.derived.pattern, '101010');
  assert.equal(r.derived.number, 63);
  assert.equal(
    r.changing[0].reading,
    'внутреннее развитие: укрепление и поддержка изнутри, время расти спокойно и верно',
  );

  // Line chances 1/8, 3/8, 3/8, 1/8 over all eight coin outcomes.
  const counts = { 6: 0, 7: 0, 8: 0, 9: 0 };
  for (let mask = 0; mask < 8; mask += 1) {
    counts[tossLine(sequence([0, 1, 2].map((k) => ((mask >> k) & 1 ? 0.1 : 0.9))))] += 1;
  }
  assert.deepEqual(counts, { 6: 1, 7: 3, 8: 3, 9: 1 });
});

test('question cleaning removes angle brackets', () => {
  assert.equal(cleanQuestion('<img src=x onerror=alert(1)>"\'?'), 'img src=x onerror=alert(1)"\'?');
  assert.equal(cleanQuestion('  <>  '), '');
});

function openWidget() {
  const dom = page(fragment);
  run(dom, 'engines/iching.js');
  ready(dom);
  return dom;
}

test('widget: day hexagram, a seeded cast, escaped question, red error', () => {
  const dom = openWidget();
  const doc = dom.window.document;
  const res = doc.getElementById('ic-res');
  doc.getElementById('ic-date').value = '2026-12-14';
  doc.getElementById('ic-day').click();
  assert.equal(res.style.display, 'block');
  assert.equal(res.querySelector('.ic-name').textContent, '№17 · Суй');
  assert.equal(res.querySelector('.ic-lbl').textContent, 'Ваша гексаграмма');
  assert.match(res.textContent, /Меняющихся линий нет — ситуация устойчива, читайте только основную гексаграмму\./);

  let calls = 0;
  const rnd = randomFor([9, 9, 9, 9, 9, 9]);
  dom.window.Math.random = () => {
    calls += 1;
    return rnd();
  };
  doc.getElementById('ic-question').value = '<img src=x onerror=alert(1)>"\'';
  doc.getElementById('ic-cast').click();
  assert.equal(calls, 18);
  assert.equal(res.querySelector('img'), null);
  assert.equal(res.querySelector('.ic-q').textContent, 'Вопрос: img src=x onerror=alert(1)"\'');
  const hexes = res.querySelectorAll('.ic-hex');
  assert.equal(hexes.length, 2);
  assert.equal(hexes[0].querySelector('.ic-name').textContent, '№1 · Цянь');
  assert.equal(hexes[1].querySelector('.ic-lbl').textContent, 'Итог перемены');
  assert.equal(hexes[1].querySelector('.ic-name').textContent, '№2 · Кунь');
  const items = [...res.querySelectorAll('.ic-lines li')];
  assert.equal(items.length, 6);
  assert.equal(
    items[0].textContent,
    'Линия 1 (снизу вверх) · девятка (сильная черта, ян). начало ситуации: скрытый потенциал, осторожное первое движение, ещё рано форсировать.',
  );
  assert.equal(res.querySelector('.ic-arrow').textContent, 'Меняющиеся линии ведут к ↓');

  // A cleared date field: the red paragraph.
  doc.getElementById('ic-date').value = '';
  doc.getElementById('ic-day').click();
  const err = res.querySelector('.calc-error');
  assert.equal(err.textContent, 'Укажите дату.');
  assert.equal(err.style.color, 'rgb(193, 18, 31)');
});
