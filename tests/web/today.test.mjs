import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { BaziCalculator } from '../../web/src/bazi/calculator.js';
import { env } from '../../web/src/app/env.js';
import {
  relation,
  toneClass,
  ruEl,
  pillarView,
  buildDaily,
  birthMoment,
  dateLabel,
  loadHistory,
  viewToday,
  myChart,
} from '../../web/src/app/today.js';
import { viewHistory } from '../../web/src/app/history.js';
import { saveCalcLog } from '../../web/src/app/calclog.js';
import { fakeClock, useClock, memoryStorage, fakeBaziLib } from './support/frame.mjs';
import { IVAN } from './support/people.mjs';

const WATER = { ...IVAN, time: '00:30' };

// The real engine under the global the pages use; clock and storage controlled.
function setup(at) {
  const clock = fakeClock(at);
  const restore = useClock(env, clock);
  const storage = memoryStorage();
  const saved = env.storage;
  env.storage = () => storage;
  const hadLib = globalThis.BaziLib;
  globalThis.BaziLib = { BaziCalculator };
  return {
    clock,
    storage,
    done: () => {
      restore();
      env.storage = saved;
      globalThis.BaziLib = hadLib;
    },
  };
}

test('tones for all six relations, with their notes and classes', () => {
  const cases = [
    ['Вода', 'Вода', 'ровно', 'День в вашей стихии (Вода) — «своя» энергия. Хорошо для рутины.', 'ok'],
    [
      'Металл',
      'Вода',
      'сильный',
      'Стихия дня (Металл) питает вашу (Вода) — прилив сил. Отличный день для важных дел.',
      'good',
    ],
    [
      'Дерево',
      'Вода',
      'отдача',
      'Ваша стихия (Вода) питает день (Дерево) — вы отдаёте энергию. День про заботу; берегите ресурс.',
      'ok',
    ],
    ['Земля', 'Вода', 'вызов', 'Стихия дня (Земля) контролирует вашу (Вода) — действуйте мягко.', 'warn'],
    ['Огонь', 'Вода', 'контроль', 'Вы контролируете стихию дня (Огонь) — вы у руля. Проявите волю.', 'good'],
    ['—', 'Вода', 'нейтрально', 'Смешанная энергия дня.', 'ok'],
    ['Дерево', 'Металл', 'контроль', 'Вы контролируете стихию дня (Дерево) — вы у руля. Проявите волю.', 'good'],
    [
      'Огонь',
      'Земля',
      'сильный',
      'Стихия дня (Огонь) питает вашу (Земля) — прилив сил. Отличный день для важных дел.',
      'good',
    ],
    ['—', '—', 'нейтрально', 'Смешанная энергия дня.', 'ok'],
    ['Вода', undefined, 'нейтрально', 'Смешанная энергия дня.', 'ok'],
  ];
  for (const [day, me, tone, note, cls] of cases) {
    assert.deepEqual(relation(day, me), { tone, note, cls }, `${day}/${me}`);
    assert.equal(toneClass(tone), cls);
  }
  assert.equal(toneClass('непонятно'), 'ok');
});

test('element names and pillar views', () => {
  assert.deepEqual(['WOOD', 'fire', 'Earth', 'Металл', 'x', undefined].map(ruEl), [
    'Дерево',
    'Огонь',
    'Земля',
    'Металл',
    undefined,
    undefined,
  ]);
  assert.deepEqual(pillarView({ chinese: '庚申', element: 'METAL', animal: 'Monkey' }), {
    gz: '庚申',
    el: 'Металл',
    animal: 'Обезьяна',
  });
  assert.deepEqual(pillarView({ chinese: '', element: 'water', animal: 'Rat' }), { gz: '', el: 'Вода', animal: 'Rat' });
  assert.deepEqual(pillarView(null), { gz: '', el: '—', animal: '—' });
});

test('the birth moment carries the wall-clock fields as UTC; a missing time is noon', () => {
  const iso = (d, t) => birthMoment(d, t).toISOString();
  assert.equal(iso('1990-06-15', '00:30'), '1990-06-15T00:30:00.000Z');
  assert.equal(iso('1990-06-15', '7:05'), '1990-06-15T07:05:00.000Z');
  assert.equal(iso('1990-06-15', ''), '1990-06-15T12:00:00.000Z');
  assert.equal(iso('1990-06-15', '09'), '1990-06-15T09:00:00.000Z');
  assert.throws(() => birthMoment('', '12:00'));
});

test('the day record: a Wood day gives "отдача" and the Фу Вэй sector, a Metal day "сильный" and Шэн Ци', () => {
  const t = setup(new Date(2026, 11, 16, 8, 0));
  try {
    const wood = buildDaily(WATER, new Date(2026, 11, 16, 23, 30)); // 甲子
    assert.deepEqual(wood, {
      key: '2026-12-16',
      dateLabel: 'среда, 16 декабря',
      day: { gz: '甲子', el: 'Дерево', animal: 'Крыса' },
      tone: 'отдача',
      note: 'Ваша стихия (Вода) питает день (Дерево) — вы отдаёте энергию. День про заботу; берегите ресурс.',
      sector: { dir: 'С', star: 'Фу Вэй (стабильность)' },
    });
    const metal = buildDaily(WATER, new Date(2026, 11, 12, 0, 5)); // 庚申
    assert.equal(metal.day.gz, '庚申');
    assert.equal(metal.tone, 'сильный');
    assert.deepEqual(metal.sector, { dir: 'ЮВ', star: 'Шэн Ци (богатство)' });
    const fire = buildDaily(WATER, new Date(2026, 11, 18, 12, 0)); // 丙寅: Water controls Fire
    assert.equal(fire.tone, 'контроль');
    assert.equal(fire.sector.dir, 'ЮВ');
    const earth = buildDaily(WATER, new Date(2026, 11, 10, 12, 0)); // 戊午: Earth controls Water
    assert.equal(earth.tone, 'вызов');
    assert.equal(earth.sector.dir, 'С');
  } finally {
    t.done();
  }
});

test('the date label is the Russian weekday, day and genitive month in lower case', () => {
  assert.equal(dateLabel(new Date(2026, 11, 14)), 'понедельник, 14 декабря');
  assert.equal(dateLabel(new Date(2027, 2, 7)), 'воскресенье, 7 марта');
});

test('the day history: one entry per day, 60 at most, and a clock set back adds the day again', () => {
  const day = 24 * 3600 * 1000;
  const t = setup(new Date(2026, 0, 1, 9, 0));
  try {
    viewToday(WATER);
    viewToday(WATER);
    assert.equal(loadHistory().length, 1, 'drawn twice on one day: one entry');
    for (let i = 1; i < 60; i++) {
      t.clock.advance(day);
      viewToday(WATER);
    }
    let h = loadHistory();
    assert.equal(h.length, 60);
    assert.equal(h[59].key, '2026-01-01');
    t.clock.advance(day);
    viewToday(WATER);
    h = loadHistory();
    assert.equal(h.length, 60);
    assert.equal(h[0].key, '2026-03-02');
    assert.equal(h[59].key, '2026-01-02', 'the 61st day pushed the oldest out');
    // clock set back two days: that day is in the list but not newest
    t.clock.advance(-2 * day);
    viewToday(WATER);
    h = loadHistory();
    assert.deepEqual(
      h.slice(0, 3).map((r) => r.key),
      ['2026-02-28', '2026-03-02', '2026-03-01'],
    );
    t.storage.setItem('vemla_history', 'not json');
    assert.deepEqual(loadHistory(), []);
  } finally {
    t.done();
  }
});

test('the personal chart: four pillars from the engine, the day master and the Gua number', () => {
  const t = setup(new Date(2026, 11, 16, 8, 0));
  try {
    const doc = new JSDOM(`<div id="r">${myChart(WATER)}</div>`).window.document;
    assert.equal(doc.querySelector('h2').textContent, 'Моя карта — 4 столпа судьбы (БаЦзы)');
    const a = new BaziCalculator(new Date(Date.UTC(1990, 5, 15, 0, 30)), 'male').getCompleteAnalysis();
    const cols = [...doc.querySelectorAll('.pil')].map((p) => [
      p.querySelector('.pil-h').textContent,
      p.querySelector('.pil-gz').textContent,
    ]);
    assert.deepEqual(cols, [
      ['Год', a.mainPillars.year.chinese],
      ['Месяц', a.mainPillars.month.chinese],
      ['День', a.mainPillars.day.chinese],
      ['Час', a.mainPillars.time.chinese],
    ]);
    assert.equal(a.mainPillars.time.chinese[1], '子', 'a birth at 00:30 is in the 子 hour');
    assert.equal(doc.querySelectorAll('p.muted')[0].textContent, 'Иван · 15 Июня 1990 · 00:30 · Москва');
    // The Day Master is the day stem, not the year's (庚, Metal Yang). Day
    // pillars by the Julian day number: (JDN + 49) mod 60, 0 = 甲子.
    // 1990-06-15: JDN 2448058 → 47 辛亥 (Metal, Yin); 06-16: 48 壬子 (Water, Yang).
    const master = (date) =>
      new JSDOM(myChart({ ...WATER, date })).window.document.querySelectorAll('p.muted')[1].textContent;
    assert.equal(
      doc.querySelectorAll('p.muted')[1].textContent,
      'Господин дня (вы): Металл (Инь) · Число Гуа: 1 (Вода)',
    );
    assert.equal(master('1990-06-16'), 'Господин дня (вы): Вода (Ян) · Число Гуа: 1 (Вода)');
    assert.equal(doc.querySelector('button[data-calc]').getAttribute('data-calc'), 'kalkulyator-bazi');
    const noName = new JSDOM(myChart({ ...WATER, name: '' })).window.document;
    assert.equal(noName.querySelector('p.muted').textContent, '15 Июня 1990 · 00:30 · Москва');
  } finally {
    t.done();
  }
});

test('without an analysis the chart card falls back and the rest of Today is drawn', () => {
  const t = setup(new Date(2026, 11, 16, 8, 0));
  try {
    const lib = fakeBaziLib((moment) =>
      moment.getUTCFullYear() === 1990 ? null : { year: '丙午', month: '庚子', day: '甲子', time: '庚午' },
    );
    globalThis.BaziLib = lib;
    const doc = new JSDOM(viewToday(WATER)).window.document;
    assert.equal(doc.querySelector('h2').textContent, 'Моя карта — 4 столпа судьбы');
    assert.equal(
      doc.querySelector('.my-chart p').textContent,
      'Не удалось построить карту БаЦзы по этим данным. Проверьте дату и время рождения в профиле.',
    );
    assert.equal(doc.querySelector('.my-chart button').getAttribute('data-tab'), 'profile');
    assert.equal(doc.querySelector('.today').className, 'today ok');
    assert.equal(doc.querySelector('.t-tone b').textContent, 'отдача');
    assert.equal(doc.querySelector('.t-sector').textContent, 'Сектор дня: С — Фу Вэй (стабильность).');
    assert.equal(doc.querySelector('#notify').textContent, 'Проверить уведомление');
    assert.deepEqual(
      lib.calls.map((c) => c.gender),
      ['male', 'male'],
      'day energy asks as male; the profile is "m"',
    );
    assert.equal(lib.calls[0].iso, '2026-12-16T12:00:00.000Z', 'the day at noon, UTC fields = local date');
    // no engine at all: dashes, and the day is not recorded
    globalThis.BaziLib = undefined;
    t.storage.clear();
    const bare = new JSDOM(viewToday(WATER)).window.document;
    assert.equal(bare.querySelector('.t-energy').textContent, '— · — · —');
    assert.deepEqual(loadHistory(), []);
  } finally {
    t.done();
  }
});

test('History lists the log and the days, escapes stored text, and says when both are empty', () => {
  const t = setup(new Date(2026, 11, 16, 8, 0));
  try {
    assert.equal(
      new JSDOM(viewHistory()).window.document.body.textContent,
      'Пока пусто — история копится по дням и расчётам.',
    );
    saveCalcLog([
      {
        id: 'kalkulyator-gua',
        name: 'Число Гуа',
        ic: '',
        ts: '2026-12-16',
        summary: '<img src=x onerror=alert(1)>"\'',
      },
    ]);
    let doc = new JSDOM(viewHistory()).window.document;
    assert.equal(doc.querySelector('img'), null);
    const row = doc.querySelector('.logrow');
    assert.equal(row.className, 'hrow ok logrow');
    assert.equal(row.getAttribute('data-calc'), 'kalkulyator-gua');
    assert.equal(row.querySelector('.h-d').textContent, '🔮 Число Гуа');
    assert.equal(row.querySelector('.h-e').textContent, '<img src=x onerror=alert(1)>"\'…');
    assert.equal(doc.querySelectorAll('.cat-h')[1].textContent, 'Энергия по дням');
    assert.equal(doc.querySelector('p.muted').textContent, 'Пока пусто — копится по дням.');
    viewToday(WATER);
    doc = new JSDOM(viewHistory()).window.document;
    const day = doc.querySelectorAll('.hist')[1].querySelector('.hrow');
    assert.equal(day.className, 'hrow ok');
    assert.deepEqual(
      [...day.children].map((c) => c.textContent),
      ['среда, 16 декабря', '甲子 · Дерево · Крыса', 'отдача'],
    );
  } finally {
    t.done();
  }
});

test('History skips rows of a stored list that are not records and draws a day without its day pillar', () => {
  const t = setup(new Date(2026, 11, 16, 8, 0));
  try {
    // Each list holds rows that would break the drawing: null, a number, a string.
    t.storage.setItem(
      'vemla_calclog',
      JSON.stringify([null, 7, 'x', { id: 'panchang', name: 'Панчанг', ic: '🕉', summary: 'Шаштхи' }]),
    );
    t.storage.setItem(
      'vemla_history',
      JSON.stringify([null, 3, 'y', { dateLabel: 'среда, 16 декабря', tone: 'вызов' }]),
    );
    const doc = new JSDOM(viewHistory()).window.document;
    const [log, days] = doc.querySelectorAll('.hist');
    assert.deepEqual(
      [...log.children].map((r) => [r.getAttribute('data-calc'), r.textContent]),
      [['panchang', '🕉 ПанчангШаштхи…']],
    );
    assert.deepEqual(
      [...days.children].map((r) => [r.className, [...r.children].map((c) => c.textContent)]),
      [['hrow warn', ['среда, 16 декабря', ' ·  · ', 'вызов']]],
    );
    // Only bad rows in both lists: the empty-state text, not empty sections.
    t.storage.setItem('vemla_calclog', JSON.stringify([null, 1]));
    t.storage.setItem('vemla_history', JSON.stringify([false, 'z']));
    assert.equal(
      new JSDOM(viewHistory()).window.document.body.textContent,
      'Пока пусто — история копится по дням и расчётам.',
    );
  } finally {
    t.done();
  }
});
