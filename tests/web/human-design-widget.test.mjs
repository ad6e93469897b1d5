// The Human Design widget: its own form in its own mount, the result and
// the error paragraphs, escaping, and the calculator opened by the real
// widget host (filled from the profile, pressed, reopened).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import ephemeris from 'ephemeris';
import { page, run, ready } from './support/widget.mjs';
import { shellPage, sleep, root, until } from './support/frame.mjs';
import { hostCalc } from '../../web/src/app/host.js';
import { findCalc } from '../../web/src/app/catalog.js';
import { env } from '../../web/src/app/env.js';
import { computeBodygraph } from '../../web/src/human-design/bodygraph.js';
import { POINTS } from '../../web/src/human-design/tables.js';
import { HOSTILE } from './support/people.mjs';

const FRAGMENT = fs.readFileSync(path.join(root, 'web/calc-widgets/human-design.html'), 'utf8');
const noScripts = (html) => html.replace(/<script\b[^>]*><\/script>/g, '');

function hdPage(body = noScripts(FRAGMENT), url = 'velmo://app/human-design/', { ephemeris: withEph = true } = {}) {
  const dom = page(body, { url });
  if (withEph) run(dom, 'engines/ephemeris.js');
  run(dom, 'engines/human-design.js');
  ready(dom);
  const $ = (id) => dom.window.document.getElementById(id);
  return { dom, w: dom.window, $ };
}

const set = ($, values) => {
  for (const [id, v] of Object.entries(values)) $(id).value = v;
};
const errorText = (res) => {
  const p = res.querySelector('p.calc-error');
  return p ? p.textContent : null;
};

test('the engine draws its form with the defaults into its own mount and binds it once', () => {
  const { w, $ } = hdPage();
  assert.equal($('hd-date').value, '1990-05-15');
  assert.equal($('hd-time').value, '12:00');
  assert.equal($('hd-tz').value, '3');
  assert.deepEqual(
    ['step', 'min', 'max'].map((a) => $('hd-tz').getAttribute(a)),
    ['0.5', '-12', '14'],
  );
  assert.equal($('hd-go').className, 'calc-submit-btn');
  assert.equal($('hd-go').textContent, 'Построить бодиграф →');
  assert.equal($('hd-res').style.display, 'none');
  assert.deepEqual(
    [...w.document.querySelectorAll('label')].map((l) => l.textContent),
    ['Дата рождения', 'Время рождения', 'Место рождения', 'Часовой пояс (UTC)'],
  );
  assert.ok($('velmo-app-root').contains($('hd-go')));
  // The page-ready event again (every later opening announces it) and the
  // script run again keep one form and one handler.
  ready(w);
  run(w, 'engines/human-design.js');
  ready(w);
  assert.equal(w.document.querySelectorAll('#hd-go').length, 1);
  let calls = 0;
  const compute = w.HumanDesign.compute;
  w.HumanDesign.compute = (...a) => {
    calls += 1;
    return compute(...a);
  };
  $('hd-go').click();
  assert.equal(calls, 1, 'one computation for one press');
  $('hd-go').click();
  assert.equal(w.document.querySelectorAll('#hd-style').length, 1, 'the table style once per page');
});

test('the result: type, profile, strategy, authority, centres, channels and the activation table', () => {
  const { $ } = hdPage();
  set($, { 'hd-date': '1985-07-04', 'hd-time': '06:40', 'hd-tz': '0' });
  $('hd-go').click();
  const res = $('hd-res');
  assert.equal(res.style.display, 'block');
  assert.equal(errorText(res), null);
  const want = computeBodygraph(ephemeris, '1985-07-04', '06:40', 0);
  assert.equal(res.querySelector('.hd-hero .hd-type').textContent, want.type);
  assert.equal(res.querySelector('.hd-hero .hd-sub').textContent, `Профиль ${want.profile}`);
  const cells = [...res.querySelectorAll('.hd-cell')].map((c) => [
    c.querySelector('h2').textContent,
    c.querySelector('p').textContent,
  ]);
  assert.deepEqual(cells.slice(0, 2), [
    ['Стратегия', want.strat],
    ['Авторитет', want.auth],
  ]);
  assert.equal(res.querySelectorAll('.hd-grid > .hd-cell').length, 2);
  assert.equal(cells[2][0], `Определённые центры (${want.defC.size} из 9)`);
  assert.equal(cells[3][0], `Активные каналы (${want.chans.length})`);
  assert.equal(cells[3][1], want.chans.length ? want.chans.map(([a, b]) => `${a}–${b}`).join('  ') : 'нет');
  const head = [...res.querySelectorAll('.hd-act .hd-tab thead :is(th, td)')].map((th) => th.textContent);
  assert.deepEqual(head, ['', 'Личность (сознание)', 'Дизайн (тело)']);
  const rows = [...res.querySelectorAll('.hd-tab tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent));
  assert.equal(rows.length, 13);
  assert.deepEqual(rows[0], [
    'Солнце',
    `${want.actP.sun.gate}.${want.actP.sun.line}`,
    `${want.actD.sun.gate}.${want.actD.sun.line}`,
  ]);
  assert.deepEqual(
    rows.map((r) => r[1]),
    POINTS.map((k) => `${want.actP[k].gate}.${want.actP[k].line}`),
  );
  assert.deepEqual(
    rows.map((r) => r[0]),
    [
      'Солнце',
      'Земля',
      'Луна',
      'Сев. Узел',
      'Юж. Узел',
      'Меркурий',
      'Венера',
      'Марс',
      'Юпитер',
      'Сатурн',
      'Уран',
      'Нептун',
      'Плутон',
    ],
  );
  const note = res.querySelector('.hd-note');
  assert.match(
    note.textContent,
    /^Human Design строится по позициям планет .* Для сравнения двух карт — совместимость по Human Design\.$/,
  );
  assert.equal(note.querySelector('a').getAttribute('href'), '/hd-sovmestimost/');
  // Offset 0 is London, not a missing value.
  assert.notEqual(computeBodygraph(ephemeris, '1985-07-04', '06:40', 3).pers.moon, want.pers.moon);
});

test('a chart without channels reads "нет (Рефлектор)" and "нет"', () => {
  const { w, $ } = hdPage();
  // A stand-in ephemeris that puts every body at one longitude: two gates
  // (one per side), no channel.
  w.Ephemeris = {
    getAllPlanets: () => ({
      observed: Object.fromEntries(
        ['sun', 'moon', 'mercury', 'venus', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune', 'pluto'].map((b) => [
          b,
          { apparentLongitudeDd: 10 },
        ]),
      ),
    }),
  };
  $('hd-go').click();
  const cells = [...$('hd-res').querySelectorAll('.hd-cell p')].map((p) => p.textContent);
  assert.equal($('hd-res').querySelector('.hd-type').textContent, 'Рефлектор');
  assert.equal(cells[2], 'нет (Рефлектор)');
  assert.equal(cells[3], 'нет');
  assert.equal(cells[1], 'Лунный — ждать полный цикл Луны перед решением');
});

test('bad input shows one red paragraph in hd-res', () => {
  const cases = [
    [{ 'hd-date': '' }, 'Укажите дату рождения.'],
    [{ 'hd-date': '1990-05-15', 'hd-tz': '15' }, 'Ошибка расчёта: часовой пояс должен быть от −12 до +14'],
    [{ 'hd-date': '1990-05-15', 'hd-time': '25:10' }, 'Ошибка расчёта: неверное время «25:10»'],
    [{ 'hd-date': '0990-05-15' }, 'Ошибка расчёта: год рождения должен быть от 1000 до 2999'],
  ];
  for (const [values, message] of cases) {
    const { $ } = hdPage();
    // Text fields, as a copy of the form may carry: the values reach the engine as typed.
    for (const id of ['hd-date', 'hd-time', 'hd-tz']) $(id).type = 'text';
    set($, values);
    $('hd-go').click();
    const res = $('hd-res');
    assert.equal(res.style.display, 'block');
    assert.equal(res.querySelectorAll('p').length, 1);
    assert.equal(errorText(res), message);
    assert.equal(res.querySelector('p').getAttribute('style'), 'color:#c1121f');
  }
  // Without the ephemeris.
  const { $ } = hdPage(undefined, undefined, { ephemeris: false });
  $('hd-go').click();
  assert.equal(errorText($('hd-res')), 'Библиотека эфемерид ещё загружается, повторите через секунду.');
});

test('typed text in an error is shown as text', () => {
  const { w, $ } = hdPage();
  $('hd-date').type = 'text';
  $('hd-date').value = HOSTILE;
  $('hd-go').click();
  assert.equal(errorText($('hd-res')), `Ошибка расчёта: неверная дата «${HOSTILE}»`);
  assert.equal($('hd-res').querySelector('img'), null);
  assert.equal(w.document.querySelector('img'), null);
});

test('empty offset and time compute with +3 and 12:00', () => {
  const { w, $ } = hdPage();
  set($, { 'hd-date': '1990-05-15', 'hd-time': '', 'hd-tz': '' });
  $('hd-go').click();
  const shown = [...$('hd-res').querySelectorAll('.hd-tab tbody tr')].map((tr) => tr.cells[1].textContent);
  const want = w.HumanDesign.compute('1990-05-15', '12:00', 3);
  assert.equal(want.birth.toISOString(), '1990-05-15T09:00:00.000Z');
  assert.deepEqual(
    shown,
    POINTS.map((k) => `${want.actP[k].gate}.${want.actP[k].line}`),
  );
});

test('the global HumanDesign offers compute and the tables', () => {
  const { w } = hdPage();
  const hd = w.HumanDesign;
  assert.equal(hd.CH.length, 36);
  assert.deepEqual([...hd.CH[0]], [1, 8]);
  assert.deepEqual([...hd.CH[35]], [47, 64]);
  assert.equal(hd.GC[64], 'Head');
  assert.equal(hd.GC[41], 'Root');
  assert.equal(hd.CENTERS_RU.Spleen, 'Селезёнка');
  const r = hd.compute('2000-01-01', '00:00', 5.5);
  assert.equal(r.birth.toISOString(), '1999-12-31T18:30:00.000Z');
  for (const f of [
    'type',
    'typeKey',
    'strat',
    'auth',
    'authKey',
    'profile',
    'defC',
    'chans',
    'gates',
    'actP',
    'actD',
    'pers',
    'sunGate',
    'birth',
  ]) {
    assert.ok(f in r, f);
  }
});

test("no form is drawn into another calculator's mount; a hidden copy of the form is bound", () => {
  for (const [body, url] of [
    [
      '<div id="velmo-calc" data-engine="hd-sovmestimost"><div id="velmo-app-root"></div></div>',
      'velmo://app/hd-sovmestimost/',
    ],
    ['<div id="velmo-calc" data-engine="soul-age"><div id="velmo-app-root"></div></div>', 'velmo://app/vozrast-dushi/'],
    ['<div id="velmo-app-root"></div>', 'velmo://app/czy-vej/'],
  ]) {
    const { $ } = hdPage(body, url);
    assert.equal($('hd-go'), null, url);
    assert.equal($('velmo-app-root').innerHTML, '', url);
  }
  // An unmarked mount on a page of its own gets the form.
  assert.ok(hdPage('<div id="velmo-calc"></div>', 'velmo://app/index.html').$('hd-go'));
  // The combined report's hidden copy: fields given, no form drawn, no scrolling.
  const copy =
    '<div aria-hidden="true"><input id="hd-date" value="1975-11-30"><input id="hd-time" value="23:15"><input id="hd-tz" value="-5">' +
    '<button id="hd-go">go</button><div id="hd-res"></div></div><div id="velmo-app-root"></div>';
  const { w, $ } = hdPage(copy, 'velmo://app/mega-kalkulyator/');
  let scrolled = 0;
  w.HTMLElement.prototype.scrollIntoView = () => {
    scrolled += 1;
  };
  $('hd-go').click();
  assert.equal($('velmo-app-root').innerHTML, '');
  assert.equal(scrolled, 0);
  const want = w.HumanDesign.compute('1975-11-30', '23:15', -5);
  assert.equal($('hd-res').querySelector('.hd-type').textContent, want.type);
});

// ------------------------------------------------------------ real host

const PROFILE = {
  name: HOSTILE,
  date: '1985-07-01',
  time: '14:30',
  city: 'Гвинейский залив',
  lat: 0,
  lon: 0,
  tz: 0, // no listed city within 150 km: the stored 0 is used
  gender: 'f',
  lny: false,
  gua: { gua: 7, element: 'Металл', good: [] },
};

test('opened by the host: filled from the profile (offset 0 kept), computed, logged; reopened, one result', async () => {
  const dom = shellPage('<div id="mount"></div>', { url: '/index.html' });
  const w = dom.window;
  const saved = { ...env };
  env.setTimeout = (f, ms) => setTimeout(f, Math.ceil(ms / 20));
  env.storage = () => w.localStorage;
  env.now = () => new Date(2026, 11, 15, 10, 0);
  let computed = 0;
  w.HTMLElement.prototype.scrollIntoView = () => {
    computed += 1;
  };
  const $ = (id) => w.document.getElementById(id);
  try {
    for (let i = 1; i <= 2; i++) {
      w.document.body.innerHTML = '<div id="mount"></div>';
      assert.equal(await hostCalc($('mount'), findCalc('human-design'), PROFILE), true);
      await until(() => computed >= i, `computed on opening ${i}`);
    }
    await sleep(150); // the log step
    assert.deepEqual(dom.errors, []);
    assert.equal(computed, 2, 'one computation per opening');
    assert.equal(w.document.querySelectorAll('#hd-go').length, 1);
    assert.equal($('hd-date').value, '1985-07-01');
    assert.equal($('hd-time').value, '14:30');
    assert.equal($('hd-tz').value, '0');
    assert.equal(errorText($('hd-res')), null);
    const want = computeBodygraph(ephemeris, '1985-07-01', '14:30', 0);
    assert.equal($('hd-res').querySelector('.hd-type').textContent, want.type);
    const shown = [...$('hd-res').querySelectorAll('.hd-tab tbody tr')].map((tr) => tr.cells[2].textContent);
    assert.deepEqual(
      shown,
      POINTS.map((k) => `${want.actD[k].gate}.${want.actD[k].line}`),
    );
    const log = JSON.parse(w.localStorage.getItem('vemla_calclog') || '[]');
    assert.equal(log.length, 1);
    assert.equal(log[0].id, 'human-design');
    assert.ok(log[0].summary.startsWith(want.type), log[0].summary);
  } finally {
    Object.assign(env, saved);
  }
});
