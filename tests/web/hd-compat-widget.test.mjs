// The Human Design compatibility calculator in a page, opened by the real
// widget host: the composite engine loads the ephemeris and the bodygraph
// engine once, draws the two-person form, and runs the compatibility engine
// on every opening; the host fills only the first partner and presses
// nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import ephemeris from 'ephemeris';
import { shellPage, sleep, until } from './support/frame.mjs';
import { hostCalc } from '../../web/src/app/host.js';
import { findCalc } from '../../web/src/app/catalog.js';
import { env } from '../../web/src/app/env.js';
import { computeBodygraph } from '../../web/src/human-design/bodygraph.js';
import { classifyChannels } from '../../web/src/hd-compat/compat.js';
import { CH } from '../../web/src/human-design/tables.js';
import { HOSTILE } from './support/people.mjs';

const PROFILE = {
  name: HOSTILE,
  date: '1988-02-29',
  time: '07:05',
  city: 'Дели',
  lat: 28.61,
  lon: 77.21,
  tz: 5.5,
  gender: 'm',
  lny: false,
  gua: { gua: 7, element: 'Металл', good: [] },
};

// A page with the real host; `open(id)` draws a fresh mount and opens the
// calculator in it, as the frame does.
async function withHost(fn, options = {}) {
  const dom = shellPage('<div id="mount"></div>', { url: '/index.html', ...options });
  const w = dom.window;
  const saved = { ...env };
  env.setTimeout = (f, ms) => setTimeout(f, Math.ceil(ms / 20));
  env.storage = () => w.localStorage;
  env.now = () => new Date(2026, 11, 15, 10, 0);
  const $ = (id) => w.document.getElementById(id);
  const open = async (id) => {
    w.document.body.innerHTML = '<div id="mount"></div>';
    assert.equal(await hostCalc($('mount'), findCalc(id), PROFILE), true, id);
  };
  const requested = (name) => dom.scriptsRequested.filter((u) => new URL(u).pathname === `/engines/${name}.js`).length;
  const boundForm = () =>
    until(() => $('hc-go') && $('hc-go').hasAttribute('data-hc-bound'), 'the bound compatibility form');
  try {
    await fn({ dom, w, $, open, requested, boundForm });
  } finally {
    Object.assign(env, saved);
  }
}

const errorText = (res) => {
  const p = res.querySelector('p.calc-error');
  return p ? p.textContent : null;
};

test('opened by the host: only the first partner is filled, nothing is pressed or logged; the result on a press', async () => {
  await withHost(async ({ dom, w, $, open, requested, boundForm }) => {
    await open('hd-sovmestimost');
    await boundForm();
    await sleep(200); // the fill and the log step have had their time
    assert.deepEqual(dom.errors, []);
    assert.equal($('hc-a-date').value, '1988-02-29');
    assert.equal($('hc-a-time').value, '07:05');
    assert.equal($('hc-a-tz').value, '5.5');
    assert.deepEqual(
      ['hc-b-date', 'hc-b-time', 'hc-b-tz'].map((id) => $(id).value),
      ['1992-08-20', '18:30', '3'],
    );
    assert.equal($('hc-res').style.display, 'none', 'the host pressed nothing');
    assert.equal(w.localStorage.getItem('vemla_calclog'), null, 'an interactive calculator writes no log record');
    assert.equal($('hd-go'), null, 'the bodygraph engine drew no form of its own here');
    assert.equal(w.document.querySelectorAll('#hc-style').length, 1);
    assert.deepEqual(['ephemeris', 'human-design', 'hd-compat'].map(requested), [1, 1, 1]);
    // The form.
    const box = $('velmo-app-root').querySelector('.calc-box');
    assert.equal(box.querySelector('h2').textContent, '🧬 Совместимость Дизайна Человека (Композит)');
    assert.deepEqual(
      [...box.querySelectorAll('.hc-col h3')].map((h) => h.textContent),
      ['Партнёр 1', 'Партнёр 2'],
    );
    assert.equal($('hc-go').textContent, 'Рассчитать Композитную Карту →');
    assert.equal(
      w.document.querySelector('.calc-lead').textContent,
      'Расчёт совместной карты Дизайна Человека для пары. Активация ворот, электромагниты и динамика.',
    );

    $('hc-go').click();
    const res = $('hc-res');
    assert.equal(res.style.display, 'block');
    assert.equal(errorText(res), null);
    const a = computeBodygraph(ephemeris, '1988-02-29', '07:05', 5.5);
    const b = computeBodygraph(ephemeris, '1992-08-20', '18:30', 3);
    const rel = classifyChannels(a.gates, b.gates, CH);
    assert.equal(res.querySelector('.hc-score').textContent, String(rel.em.length));
    assert.equal(res.querySelector('.hc-s').textContent, `${a.type} (${a.profile}) × ${b.type} (${b.profile})`);
    const cards = [...res.querySelectorAll('.hc-grid')[1].querySelectorAll('.hc-cell > div')];
    assert.ok(cards[0].textContent.startsWith(`${a.type} · Профиль ${a.profile}`));
    assert.ok(cards[1].textContent.startsWith(`${b.type} · Профиль ${b.profile}`));
  });
});

test('reopened: the libraries are not requested again, the new button works once per press', async () => {
  await withHost(async ({ w, $, open, requested, boundForm }) => {
    await open('hd-sovmestimost');
    await boundForm();
    await open('hd-sovmestimost');
    await boundForm();
    assert.deepEqual(['ephemeris', 'human-design', 'hd-compat'].map(requested), [1, 1, 2]);
    assert.equal(w.document.querySelectorAll('#hc-go').length, 1);
    assert.equal(w.document.querySelectorAll('#hc-style').length, 1);
    let calls = 0;
    const compute = w.HumanDesign.compute;
    w.HumanDesign.compute = (...x) => {
      calls += 1;
      return compute(...x);
    };
    // Two identical births: every channel either carries is shared, none closes or dominates.
    for (const p of ['a', 'b']) {
      $(`hc-${p}-date`).value = '1984-03-09';
      $(`hc-${p}-time`).value = '07:45';
      $(`hc-${p}-tz`).value = '2';
    }
    $('hc-go').click();
    assert.equal(calls, 2, 'one computation per partner for one press');
    const same = computeBodygraph(ephemeris, '1984-03-09', '07:45', 2);
    const res = $('hc-res');
    assert.equal(res.querySelector('.hc-score').textContent, '0');
    const [comp, dom] = res.querySelectorAll('.hc-grid')[0].querySelectorAll('.hc-cell');
    assert.equal(comp.querySelector('h4').textContent, `🤝 Общие каналы — товарищество (${same.chans.length})`);
    assert.equal(dom.querySelector('h4').textContent, '👑 Доминирование (0)');
  });
});

test('bad input and missing libraries show one red paragraph in hc-res', async () => {
  await withHost(async ({ w, $, open, boundForm }) => {
    await open('hd-sovmestimost');
    await boundForm();
    const cases = [
      [{ 'hc-b-date': '' }, 'Укажите даты рождения обоих.'],
      [{ 'hc-a-date': '' }, 'Укажите даты рождения обоих.'],
      [{ 'hc-b-tz': '-13' }, 'Ошибка расчёта: часовой пояс должен быть от −12 до +14'],
      [{ 'hc-b-date': HOSTILE }, `Ошибка расчёта: неверная дата «${HOSTILE}»`],
    ];
    for (const [values, message] of cases) {
      for (const id of ['hc-a-date', 'hc-b-date', 'hc-b-tz']) $(id).type = 'text';
      $('hc-a-date').value = '1990-05-15';
      $('hc-b-date').value = '1992-08-20';
      $('hc-b-tz').value = '3';
      for (const [id, v] of Object.entries(values)) $(id).value = v;
      $('hc-go').click();
      const res = $('hc-res');
      assert.equal(res.style.display, 'block');
      assert.equal(res.children.length, 1);
      assert.equal(errorText(res), message);
      assert.equal(res.querySelector('img'), null);
    }
    delete w.HumanDesign;
    $('hc-go').click();
    assert.equal(errorText($('hc-res')), 'Библиотеки ещё загружаются, повторите через секунду.');
  });
});

test('the two calculators one after the other: each shows only its own form', async () => {
  await withHost(async ({ dom, w, $, open, requested, boundForm }) => {
    await open('hd-sovmestimost');
    await boundForm();
    await open('human-design');
    await until(() => $('hd-res') && $('hd-res').style.display === 'block', 'the bodygraph computed');
    assert.equal($('hc-go'), null);
    assert.equal(w.document.querySelectorAll('#hd-go').length, 1);
    await open('hd-sovmestimost');
    await boundForm();
    await sleep(100);
    assert.equal($('hd-go'), null);
    assert.equal(w.document.querySelectorAll('#hc-go').length, 1);
    // The host loaded the bodygraph engine for its own calculator; the composite did not load it again.
    assert.equal(requested('human-design'), 2);
    assert.equal(requested('ephemeris'), 2);
    assert.deepEqual(dom.errors, []);
  });
});

test('leaving before the libraries arrive: the late composite draws into no other calculator', async () => {
  await withHost(
    async ({ w, $, open }) => {
      await open('hd-sovmestimost');
      // The form is drawn at once; the chain waits for the slow ephemeris.
      assert.ok($('hc-go'));
      await open('human-design');
      await until(() => w.Ephemeris && $('hd-res') && $('hd-res').style.display === 'block', 'the bodygraph computed');
      await sleep(400);
      assert.equal($('hc-go'), null);
      assert.equal(w.document.querySelectorAll('#hd-go').length, 1);
    },
    { delays: { '/engines/ephemeris.js': 150 } },
  );
});
