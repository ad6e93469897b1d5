// Human Design compatibility: the three channel relations, the type
// dynamics, the short authority and the result markup.
import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import ephemeris from 'ephemeris';
import {
  DYNAMICS,
  TYPE_HINTS,
  authorityShort,
  classifyChannels,
  compatHtml,
  pairDynamic,
} from '../../web/src/hd-compat/compat.js';
import { computeBodygraph } from '../../web/src/human-design/bodygraph.js';
import { AUTHORITIES, CH } from '../../web/src/human-design/tables.js';

const fmt = (list) => list.map(([a, b]) => `${a}-${b}`);

test('channel relations: electromagnetic, companionship, dominance or none', () => {
  const cases = [
    // [gates A, gates B, electromagnetic, companionship, dominance]
    [[1], [8], ['1-8'], [], []],
    [[8], [1], ['1-8'], [], []],
    [[1, 8], [8], [], [], ['1-8']],
    [[1], [1, 8], [], [], ['1-8']],
    [[1, 8], [], [], [], ['1-8']],
    [[1, 8], [1, 8], [], ['1-8'], []],
    [[1], [1], [], [], []], // the same single gate: nobody closes it
    [[1, 14], [8, 2], ['1-8', '2-14'], [], []],
    // Gate 10 ends three channels: one partner's 10 closes each with the other's end.
    [[10], [20, 34, 57], ['10-20', '10-34', '10-57'], [], ['20-34', '20-57', '34-57']],
    [[10, 20], [20, 34], ['10-34'], [], ['10-20', '20-34']],
    [[], [], [], [], []],
  ];
  for (const [a, b, em, comp, dom] of cases) {
    const r = classifyChannels(new Set(a), new Set(b), CH);
    assert.deepEqual([fmt(r.em), fmt(r.comp), fmt(r.dom)], [em, comp, dom], `A ${a} / B ${b}`);
  }
});

test('identical births share every channel and nothing else; lists keep the table order', () => {
  const a = computeBodygraph(ephemeris, '1984-03-09', '07:45', 2);
  const r = classifyChannels(a.gates, a.gates, CH);
  assert.deepEqual(r.comp, a.chans);
  assert.deepEqual([r.em, r.dom], [[], []]);
  // Two real people: the relations are disjoint, and each list follows the table.
  const b = computeBodygraph(ephemeris, '1992-08-20', '18:30', 3);
  const x = classifyChannels(a.gates, b.gates, CH);
  const order = (list) => list.map((c) => CH.findIndex((d) => d[0] === c[0] && d[1] === c[1]));
  for (const list of [x.em, x.comp, x.dom]) {
    const idx = order(list);
    assert.deepEqual(
      idx,
      [...idx].sort((p, q) => p - q),
    );
  }
  const all = [...x.em, ...x.comp, ...x.dom].map(String);
  assert.equal(new Set(all).size, all.length);
});

test('pair dynamics: first rule that holds', () => {
  const cases = [
    ['proj', 'mg', 'projGen'],
    ['gen', 'proj', 'projGen'],
    ['proj', 'gen', 'projGen'],
    ['gen', 'mg', 'twoGen'],
    ['mg', 'mg', 'twoGen'],
    ['gen', 'gen', 'twoGen'],
    ['mani', 'refl', 'mani'],
    ['gen', 'mani', 'mani'],
    ['mani', 'proj', 'mani'],
    ['refl', 'proj', 'refl'],
    ['gen', 'refl', 'refl'],
    ['refl', 'refl', 'refl'],
    ['proj', 'proj', 'diff'],
  ];
  for (const [a, b, key] of cases) assert.equal(pairDynamic(a, b), key, `${a} × ${b}`);
});

test('authority up to its first " —"', () => {
  const want = {
    emo: 'Эмоциональный (Солнечное сплетение)',
    sac: 'Сакральный',
    spl: 'Селезёночный',
    ego: 'Эго (Сердце)',
    self: 'Самоспроецированный (G)',
    lunar: 'Лунный',
    mental: 'Ментальный / средовой',
  };
  for (const [k, text] of Object.entries(AUTHORITIES)) assert.equal(authorityShort(text), want[k]);
  assert.equal(authorityShort('без тире'), 'без тире');
});

// A hand-built bodygraph record, as HumanDesign.compute gives it.
const person = (gates, typeKey, type, profile, authKey) => ({
  gates: new Set(gates),
  typeKey,
  type,
  profile,
  auth: AUTHORITIES[authKey],
});

test('result markup: score, relations, dynamic, partner cards and the note', () => {
  const a = person([1, 14, 20, 34, 5, 15], 'proj', 'Проектор', '3/5', 'self');
  const b = person([8, 2, 20, 34], 'mg', 'Манифестирующий Генератор', '1/3', 'sac');
  const doc = new JSDOM(`<div id="r">${compatHtml(a, b, CH)}</div>`).window.document;
  const q = (s) => doc.querySelector(s);
  assert.equal(q('.hc-hero .hc-score').textContent, '2'); // 1-8, 2-14
  assert.equal(q('.hc-hero .hc-t').textContent, 'электромагнитных каналов (притяжение)');
  assert.equal(q('.hc-hero .hc-s').textContent, 'Проектор (3/5) × Манифестирующий Генератор (1/3)');
  const em = q('.hc-cell.hc-em');
  assert.equal(em.querySelector('h4').textContent, '⚡ Электромагнитные каналы — притяжение и химия (2)');
  assert.equal(em.querySelector('div').firstChild.textContent, '1–8  2–14');
  assert.match(em.querySelector('small').textContent, /^Каждый из вас держит по одному концу канала/);
  const [comp, dom] = doc.querySelectorAll('.hc-grid')[0].querySelectorAll('.hc-cell');
  assert.equal(comp.querySelector('h4').textContent, '🤝 Общие каналы — товарищество (1)');
  assert.equal(comp.querySelector('div').firstChild.textContent, '20–34');
  assert.equal(dom.querySelector('h4').textContent, '👑 Доминирование (1)');
  assert.equal(dom.querySelector('div').firstChild.textContent, '5–15');
  assert.equal(q('.hc-dyn').textContent, `Динамика типов: ${DYNAMICS.projGen}`);
  assert.equal(q('.hc-dyn b').textContent, 'Динамика типов:');
  const cards = [...doc.querySelectorAll('.hc-grid')[1].querySelectorAll('.hc-cell')];
  assert.deepEqual(
    cards.map((c) => c.querySelector('h4').textContent),
    ['Партнёр A', 'Партнёр B'],
  );
  assert.equal(
    cards[0].querySelector('div').innerHTML,
    `Проектор · Профиль 3/5<br>Авторитет: Самоспроецированный (G)<br><small>${TYPE_HINTS.proj}</small>`,
  );
  assert.equal(cards[1].querySelector('small').textContent, TYPE_HINTS.mg);
  const note = q('.hc-note');
  assert.match(
    note.textContent,
    /^Совместимость в Human Design — не «баллы хорошо\/плохо».* Свои карты по отдельности — калькулятор Human Design\.$/,
  );
  assert.equal(note.querySelector('a').getAttribute('href'), '/human-design/');

  // Nothing in common: the "none" texts.
  const none = new JSDOM(
    compatHtml(person([1], 'proj', 'Проектор', '1/3', 'mental'), person([2], 'proj', 'Проектор', '2/4', 'mental'), CH),
  ).window.document;
  assert.equal(none.querySelector('.hc-score').textContent, '0');
  assert.equal(
    none.querySelector('.hc-em div').textContent,
    'нет — притяжение строится не на замыкании каналов, а на других связях',
  );
  assert.deepEqual(
    [...none.querySelectorAll('.hc-grid')[0].querySelectorAll('.hc-cell > div')].map((d) => d.textContent),
    ['нет', 'нет'],
  );
  assert.equal(none.querySelector('.hc-dyn').textContent, `Динамика типов: ${DYNAMICS.diff}`);
});

test('result markup escapes every text it shows', () => {
  const evil = '<img src=x onerror=alert(1)>"';
  const a = { gates: new Set([1]), typeKey: 'proj', type: evil, profile: evil, auth: `${evil} — x` };
  const doc = new JSDOM(compatHtml(a, a, CH)).window.document;
  assert.equal(doc.querySelector('img'), null);
  assert.equal(doc.querySelector('.hc-s').textContent, `${evil} (${evil}) × ${evil} (${evil})`);
});

test('each partner card and each pair reads the text of its own types', () => {
  // Generators give life force, Manifesting Generators are fast and many-tracked,
  // Projectors guide and wait to be invited, Manifestors initiate and inform,
  // Reflectors mirror their surroundings.
  const hints = [
    ['gen', 'Генератор', /^даёт энергию и жизненную силу/],
    ['mg', 'Манифестирующий Генератор', /^быстрый, многозадачный/],
    ['proj', 'Проектор', /приглашение и признание$/],
    ['mani', 'Манифестор', /^инициирует и задаёт движение/],
    ['refl', 'Рефлектор', /^зеркалит партнёра и среду/],
  ];
  for (const [key, name, hint] of hints) {
    const doc = new JSDOM(
      compatHtml(person([1], key, name, '1/3', 'sac'), person([2], 'proj', 'Проектор', '2/4', 'self'), CH),
    ).window.document;
    assert.match(doc.querySelectorAll('.hc-grid')[1].querySelector('.hc-cell small').textContent, hint, key);
  }
  const pairs = [
    ['proj', 'gen', /^Классическая пара: Проектор направляет/],
    ['gen', 'mg', /^Два «мотора»/],
    ['mani', 'refl', /^В паре есть Манифестор/],
    ['refl', 'proj', /^В паре есть Рефлектор/],
    ['proj', 'proj', /^Разные типы дополняют/],
  ];
  for (const [ka, kb, text] of pairs) {
    const doc = new JSDOM(compatHtml(person([1], ka, ka, '1/3', 'sac'), person([2], kb, kb, '2/4', 'sac'), CH)).window
      .document;
    assert.match(doc.querySelector('.hc-dyn').textContent.replace('Динамика типов: ', ''), text, `${ka} × ${kb}`);
  }
});
