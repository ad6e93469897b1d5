import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { errorHtml } from '../../web/src/shared/html.js';
import { env } from '../../web/src/app/env.js';
import { afterCompute } from '../../web/src/app/host.js';
import { calcLog, saveCalcLog, logResult } from '../../web/src/app/calclog.js';
import { findCalc, CATALOG } from '../../web/src/app/catalog.js';
import { summarizeReport } from '../../web/src/app/megasummary.js';
import { fakeClock, useClock, memoryStorage } from './support/frame.mjs';

function setup(day = new Date(2026, 11, 15, 9, 0)) {
  const clock = fakeClock(day);
  const restore = useClock(env, clock);
  const storage = memoryStorage();
  const savedStorage = env.storage;
  env.storage = () => storage;
  return {
    clock,
    storage,
    done: () => {
      restore();
      env.storage = savedStorage;
    },
  };
}

const box = (html) => new JSDOM(`<div id="m">${html}</div>`).window.document.getElementById('m');

test('the log takes the first result container, needs 8 characters, and cuts the summary at 140', () => {
  const t = setup();
  try {
    const long = 'Ж'.repeat(200);
    const cases = [
      ['<div id="nt-res">1234567</div>', null], // 7 characters: nothing
      ['<div id="nt-res">  1234   5678 </div>', '1234 5678'],
      [`<div id="nt-res"><style>.a{color:red}</style><b>${long}</b></div>`, 'Ж'.repeat(140)],
      [
        '<div id="x-report">отчёт готов полностью</div><div id="nt-res">позже в документе</div>',
        'отчёт готов полностью',
      ],
      ['<div id="nt-res">результат числа</div><div id="gr">число Гуа восемь</div>', 'результат числа'],
      ['<div id="gr" class="g-res">Ваше число Гуа: 8</div>', 'Ваше число Гуа: 8'],
      [
        '<div id="gr"><div class="g-big">8</div><div class="t">Число Гуа 8 · <b>Западная</b> группа</div><p>Стихия</p></div>',
        '8 Число Гуа 8 · Западная группа Стихия',
      ],
      ['<p>ничего похожего на результат</p>', null],
      [`<div id="nt-res">${errorHtml('Укажите дату рождения полностью')}</div>`, null],
    ];
    for (const [html, want] of cases) {
      saveCalcLog([]);
      const rec = logResult(box(html), findCalc('kalkulyator-numerologiya'));
      assert.equal(rec ? rec.summary : null, want, html);
      assert.equal(calcLog().length, want ? 1 : 0, html);
    }
  } finally {
    t.done();
  }
});

test('one record per calculator and day, newest first, at most 40', () => {
  const t = setup();
  try {
    const res = box('<div id="a-res">первый результат расчёта</div>');
    const gua = findCalc('kalkulyator-gua');
    const num = findCalc('kalkulyator-numerologiya');
    logResult(res, gua);
    logResult(res, num);
    res.firstChild.textContent = 'второй результат расчёта';
    logResult(res, gua);
    assert.deepEqual(
      calcLog().map((r) => [r.id, r.ts, r.summary]),
      [
        ['kalkulyator-gua', '2026-12-15', 'второй результат расчёта'],
        ['kalkulyator-numerologiya', '2026-12-15', 'первый результат расчёта'],
      ],
    );
    assert.deepEqual(Object.keys(calcLog()[0]), ['id', 'name', 'ic', 'ts', 'summary']);
    t.clock.advance(24 * 3600 * 1000);
    logResult(res, gua);
    assert.deepEqual(
      calcLog().map((r) => r.ts),
      ['2026-12-16', '2026-12-15', '2026-12-15'],
      'another day is another record',
    );
    for (let i = 0; i < 45; i++) {
      t.clock.advance(24 * 3600 * 1000);
      logResult(res, CATALOG[i % CATALOG.length]);
    }
    const log = calcLog();
    assert.equal(log.length, 40);
    assert.equal(log[0].ts, '2027-01-30');
  } finally {
    t.done();
  }
});

test('an unreadable log reads as empty, and a failing storage loses nothing but the write', () => {
  const t = setup();
  try {
    t.storage.setItem('vemla_calclog', '{not json');
    assert.deepEqual(calcLog(), []);
    t.storage.setItem('vemla_calclog', '{"a":1}');
    assert.deepEqual(calcLog(), []);
    t.storage.setItem = () => {
      throw new Error('QuotaExceededError');
    };
    assert.doesNotThrow(() => logResult(box('<div id="a-res">результат расчёта</div>'), findCalc('kalkulyator-gua')));
  } finally {
    t.done();
  }
});

test('interactive calculators write no log record', () => {
  const t = setup();
  try {
    for (const id of ['kalkulyator-taro', 'tip-lichnosti', 'panchang']) {
      afterCompute(box('<div id="x-res">расклад на сегодня готов</div>'), findCalc(id));
    }
    assert.deepEqual(calcLog(), []);
    afterCompute(box('<div id="x-res">матрица готова полностью</div>'), findCalc('matrica-sudby'));
    assert.equal(calcLog().length, 1);
  } finally {
    t.done();
  }
});

const REPORT = `<div id="mega-report" class="mega-report" data-mega-done="3/18">
  <details class="mega-sec" open><summary><span class="mega-n">1</span> БаЦзы · 4 столпа</summary>
    <div class="mega-body">БаЦзы · 4 столпа Господин дня Дерево, столпы 乙丑 己卯 乙巳 丙子 и ещё очень длинный текст про каждую стихию</div></details>
  <details class="mega-sec"><summary><span class="mega-n">2</span> Число Гуа</summary><div class="mega-body">Гуа 4 — Дерево</div></details>
  <details class="mega-sec"><summary><span class="mega-n">3</span> Натальная карта</summary><div class="mega-body"><p class="mega-empty">нет данных</p></div></details>
  <details class="mega-sec"><summary>  </summary><div class="mega-body">без заголовка</div></details>
</div>`;

test('the combined report gets summary cards once, and the log reads the report', () => {
  const t = setup();
  try {
    const m = box(`<div id="velmo-app-root">${REPORT}</div>`);
    afterCompute(m, findCalc('mega-kalkulyator'));
    const cards = [...m.querySelectorAll('.sum-card')].map((c) => [
      c.querySelector('b').textContent,
      c.querySelector('span') ? c.querySelector('span').textContent : null,
    ]);
    assert.deepEqual(cards, [
      [
        'БаЦзы · 4 столпа',
        'Господин дня Дерево, столпы 乙丑 己卯 乙巳 丙子 и ещё очень длинный текст про каждую стихи'.slice(0, 72),
      ],
      ['Число Гуа', 'Гуа 4 — Дерево'],
    ]);
    assert.equal(m.querySelector('.sum-head').textContent, '✨ Сводка по всем системам');
    const full = m.querySelector('details.sum-full');
    assert.equal(full.open, false);
    assert.equal(full.querySelector('summary').textContent, 'Показать полный разбор');
    assert.ok(full.contains(m.querySelector('#mega-report')), 'the report moved into the closed block');
    assert.equal(summarizeReport(m), false, 'a second run does nothing');
    assert.equal(m.querySelectorAll('.sum-card').length, 2);
    const log = calcLog();
    assert.equal(log[0].id, 'mega-kalkulyator');
    assert.match(log[0].summary, /^1 БаЦзы · 4 столпа/);
  } finally {
    t.done();
  }
});
