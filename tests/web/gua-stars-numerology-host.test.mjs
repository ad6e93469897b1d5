// The four calculators opened by the real widget host from their served
// fragments and engine bundles: filled from the profile, pressed, and
// opened again in the same page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { hostCalc } from '../../web/src/app/host.js';
import { findCalc } from '../../web/src/app/catalog.js';
import { env } from '../../web/src/app/env.js';
import { shellPage, sleep, root, until } from './support/frame.mjs';
import { bundle } from './support/widget.mjs';
import fs from 'node:fs';
import path from 'node:path';

const PROFILE = {
  name: 'Анна',
  date: '1950-07-29',
  time: '09:05',
  city: 'Москва',
  lat: 55.75,
  lon: 37.62,
  tz: 3,
  gender: 'f',
  lny: true,
  gua: { gua: 7, element: 'Металл', good: [] },
};
const NOW = new Date(2026, 11, 15, 10, 0);

// Opens the calculators `ids` one after the other in one page; after each
// opening waits for the host's press to compute. Returns the page and the
// number of computations.
async function openInHost(ids) {
  const dom = shellPage('<div id="mount"></div>', { url: '/index.html' });
  const w = dom.window;
  const counts = { computed: 0 };
  w.HTMLElement.prototype.scrollIntoView = () => {
    counts.computed++;
  };
  const saved = { ...env };
  env.setTimeout = (f, ms) => setTimeout(f, Math.ceil(ms / 20));
  env.storage = () => w.localStorage;
  env.now = () => new Date(NOW);
  try {
    for (const [i, id] of ids.entries()) {
      // The frame draws a fresh mount for every opening.
      w.document.body.innerHTML = '<div id="mount"></div>';
      const ran = await hostCalc(w.document.getElementById('mount'), findCalc(id), PROFILE);
      assert.equal(ran, true, `${id} opening ${i + 1}`);
      await until(() => counts.computed >= i + 1, `${id} computed on opening ${i + 1}`);
    }
    await sleep(150); // the log step
  } finally {
    Object.assign(env, saved);
  }
  return { dom, w, $: (x) => w.document.getElementById(x), counts };
}

const CASES = [
  {
    id: 'kalkulyator-gua',
    res: 'gr',
    go: 'gcalc',
    summary: /^9 Число Гуа 9 · Восточная группа/,
    engines: ['engines/gua.js'],
    // An empty year is refused with one alert; 1986 male, no box: 2.
    again: ($, dom) => {
      $('gy').value = '';
      $('gcalc').click();
      assert.deepEqual(dom.alerts, ['Введите год рождения от 1920 до 2035']);
      $('gy').value = '1986';
      $('gs').value = 'm';
      $('gb').checked = false;
      $('gcalc').click();
      assert.equal($('gr').querySelectorAll('.g-hero').length, 1);
      assert.equal($('gr').querySelector('.g-big').textContent, '2');
    },
    // 1950 with the box counts as 1949, female: 5 + 13 → 4 = 9
    check: ($) => {
      assert.equal($('gy').value, '1950');
      assert.equal($('gb').checked, true);
      assert.equal($('gr').querySelector('.t').textContent, 'Число Гуа 9 · Восточная группа');
    },
  },
  {
    id: 'kalkulyator-numerologiya',
    res: 'num-res',
    go: 'num-go',
    summary: /^33 Число жизненного пути/,
    engines: ['engines/numerology.js', 'engines/numerology-wire.js'],
    // One library call per press; 2000-01-08: life path 11.
    again: ($, dom) => {
      let calls = 0;
      const real = dom.window.Numerology.calc;
      dom.window.Numerology.calc = (...a) => {
        calls++;
        return real(...a);
      };
      $('num-date').value = '2000-01-08';
      $('num-go').click();
      assert.equal(calls, 1);
      assert.equal($('num-res').querySelector('.num-item .num-h .num-big').textContent, '11');
    },
    check: ($) => {
      assert.equal($('num-date').value, '1950-07-29');
      assert.equal($('num-name').value, 'Анна');
      const big = [...$('num-res').querySelectorAll('.num-big')].map((e) => e.textContent);
      // life path 33, day 29 → 11, Анна 5/2/3, personal year 2 + 7 + 1 = 10 → 1 (clock of the page)
      assert.deepEqual(big.slice(0, 5), ['33', '11', '5', '2', '3']);
      assert.equal(big.length, 6);
    },
  },
  {
    id: 'natalnye-zvezdy',
    res: 'fs-res',
    go: 'fs-go',
    summary: /^Натальная Звезда Личности/,
    engines: ['engines/natal-stars.js'],
    again: ($) => {
      $('fs-date').value = '1990-05-15';
      $('fs-gender').value = 'male';
      $('fs-go').click();
      assert.equal($('fs-res').querySelectorAll('h3').length, 1);
    },
    // The profile's box is ticked: 1950 counts as 1949, female: 5 + 13 → 4 = 9,
    // the number the Gua calculator shows for this profile.
    check: ($) => {
      assert.equal($('fs-date').value, '1950-07-29');
      assert.equal($('fs-gender').value, 'female');
      assert.equal($('fs-before').checked, true);
      assert.equal($('fs-res').querySelector('h3').textContent, 'Натальная Звезда Личности: 9 Пурпурная (Огонь)');
    },
  },
  {
    id: 'letyashchie-zvezdy',
    res: 'as-res',
    go: 'as-go',
    summary: /^Летящие звёзды 2026 года/,
    engines: ['engines/annual-stars.js'],
    again: ($) => {
      $('as-year').value = '2024';
      $('as-go').click();
      assert.equal($('as-res').querySelectorAll('.as-grid').length, 1);
      assert.equal($('as-res').querySelector('.as-h b').textContent, '3 Нефритовая');
    },
    // the chart of the current year, not of the birth year
    check: ($) => {
      assert.equal($('as-year').value, '2026');
      assert.match($('as-res').querySelector('.as-h').textContent, /^Летящие звёзды 2026 года \(Лошадь\)/);
    },
  },
];

for (const c of CASES) {
  test(`${c.id}: opened by the host, filled from the profile and computed; reopened and its engines run again, it computes once per press`, async () => {
    const { dom, w, $, counts } = await openInHost([c.id, c.id]);
    assert.deepEqual(dom.errors, [], 'no script failed (every script the fragment names is served)');
    assert.equal(counts.computed, 2, 'one computation per opening');
    assert.equal(w.document.querySelectorAll(`#${c.res}`).length, 1);
    assert.equal(w.document.querySelectorAll(`#${c.go}`).length, 1);
    assert.equal($(c.res).querySelector('.calc-error'), null);
    assert.equal($(c.res).style.display, 'block');
    c.check($);
    $(c.go).click();
    assert.equal(counts.computed, 3, 'one computation for one press');
    const log = JSON.parse(w.localStorage.getItem('vemla_calclog') || '[]');
    assert.equal(log.length, 1);
    assert.equal(log[0].id, c.id);
    assert.match(log[0].summary, c.summary);

    // Late copies of the engines run again in the same opening and the
    // page-ready event comes twice more: still one form, one computation
    // per press.
    for (let i = 0; i < 2; i++) {
      for (const e of c.engines) w.eval(bundle(e));
      w.document.dispatchEvent(new w.Event('DOMContentLoaded', { bubbles: true }));
    }
    assert.equal(w.document.querySelectorAll(`#${c.go}`).length, 1);
    const before = counts.computed;
    c.again($, dom);
    assert.equal(counts.computed, before + 1, 'one computation for the one press that computes');
  });
}

test('opened one after the other in one page, each calculator shows only its own widget and result', async () => {
  const ids = CASES.map((c) => c.id);
  // Each calculator after each other one in which one calculator follows another.
  for (const order of [ids, [...ids].reverse(), [ids[2], ids[3], ids[0], ids[2], ids[1], ids[3]]]) {
    const { w, $ } = await openInHost(order);
    const last = CASES.find((c) => c.id === order[order.length - 1]);
    for (const c of CASES) {
      const present = !!$(c.go) || !!$(c.res);
      assert.equal(present, c === last, `after ${order.join(' → ')}: ${c.id} ${present ? 'present' : 'absent'}`);
    }
    last.check($);
    // Every log record holds its own calculator's result.
    const log = JSON.parse(w.localStorage.getItem('vemla_calclog') || '[]');
    assert.equal(log.length, new Set(order).size);
    for (const rec of log) assert.match(rec.summary, CASES.find((x) => x.id === rec.id).summary, rec.id);
  }
});

test('every script the four fragments name is an engine entry, loaded in the order given', () => {
  const want = {
    'kalkulyator-gua': ['/engines/gua.js'],
    'kalkulyator-numerologiya': ['/engines/numerology.js', '/engines/numerology-wire.js'],
    'natalnye-zvezdy': ['/engines/natal-stars.js'],
    'letyashchie-zvezdy': ['/engines/annual-stars.js'],
  };
  for (const [id, scripts] of Object.entries(want)) {
    const text = fs.readFileSync(path.join(root, 'web/calc-widgets', `${id}.html`), 'utf8');
    const srcs = [...text.matchAll(/<script\b[^>]*\bsrc="([^"]+)"/g)].map((m) => m[1]);
    assert.deepEqual(srcs, scripts, id);
    for (const src of srcs) assert.ok(fs.existsSync(path.join(root, 'web', src)), `${src} is built and served`);
  }
});
