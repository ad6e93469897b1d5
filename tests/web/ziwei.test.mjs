import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import iztro from 'iztro';
import lunarLib from 'lunar-javascript';
import { bundle, page, run, ready } from './support/widget.mjs';
import { astroArgs, buildChart, chartHtml, languageOf, timeIndexOf } from '../../web/src/ziwei/chart.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const fragment = fs
  .readFileSync(path.join(root, 'web/calc-widgets/czy-vej.html'), 'utf8')
  .replace(/<script[^>]*><\/script>/g, '');
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';

test('time index from the time field', () => {
  const cases = [
    ['00:00', 0],
    ['00:30', 0],
    ['00:59', 0],
    ['01:00', 1],
    ['02:59', 1],
    ['03:00', 2],
    ['12:00', 6],
    ['21:00', 11],
    ['22:59', 11],
    ['23:00', 12],
    ['23:30', 12],
    ['23:59', 12], // late Rat hour
    ['', 6],
    ['  ', 6],
    ['ab:10', 6],
    ['25:00', 6],
    ['7:05', 4],
  ];
  for (const [time, index] of cases) assert.equal(timeIndexOf(time), index, time);
});

test('the iztro call: date, index, gender character, fix-leap, zh-CN', () => {
  assert.deepEqual(astroArgs({ date: '1990-05-15', time: '23:30', gender: 'm' }), [
    '1990-05-15',
    12,
    '男',
    true,
    'zh-CN',
  ]);
  assert.deepEqual(astroArgs({ date: '1990-05-15', time: '08:10', gender: 'f' }), [
    '1990-05-15',
    4,
    '女',
    true,
    'zh-CN',
  ]);
  assert.equal(astroArgs({ date: '1990-05-15', time: '', gender: '' })[2], '女');
});

const BIRTHS = [
  { date: '1990-05-15', time: '14:20', gender: 'm' },
  { date: '1985-11-03', time: '06:45', gender: 'f' },
  { date: '2000-08-16', time: '04:00', gender: 'f' },
  { date: '1962-01-20', time: '10:05', gender: 'm' },
  { date: '2024-02-10', time: '00:30', gender: 'f' },
];

test('twelve palaces follow iztro’s own astrolabe for the same call', () => {
  for (const birth of BIRTHS) {
    const { model } = buildChart(birth, iztro);
    const raw = iztro.astro.bySolar(...astroArgs(birth));
    assert.equal(model.palaces.length, 12);
    raw.palaces.forEach((p, i) => {
      const m = model.palaces[i];
      assert.equal(m.key, p.name);
      assert.ok(m.stemBranch.startsWith(p.heavenlyStem + p.earthlyBranch + ' — '), m.stemBranch);
      assert.deepEqual(
        m.stars.map((s) => s.split(' — ')[0]),
        p.majorStars.map((s) => s.name),
      );
      assert.equal(m.life, p.name === '命宫');
    });
    // Palaces start on 寅 and end on 丑.
    assert.equal(raw.palaces[0].earthlyBranch, '寅');
    assert.equal(raw.palaces[11].earthlyBranch, '丑');
    assert.equal(model.palaces.filter((p) => p.life).length, 1);
    // The destiny palace: from 寅 forward by the lunar month, back by the hour.
    const [y, mo, d] = birth.date.split('-').map(Number);
    const lunar = lunarLib.Solar.fromYmd(y, mo, d).getLunar();
    const month = Math.abs(lunar.getMonth());
    const hour = timeIndexOf(birth.time);
    const life = raw.palaces.find((p) => p.name === '命宫');
    assert.equal(life.earthlyBranch, BRANCHES[(((2 + month - 1 - hour) % 12) + 12) % 12], birth.date);
  }
});

test('Russian rendering of a known chart: 2000-08-16, 04:00, female', () => {
  // Lunar 7/17, hour 寅: destiny palace on 午 (壬午 in a 庚 year), its Na Yin
  // is wood → class 3; lord of destiny for 午 is 破军, lord of body for the
  // 辰 year 文昌; Zi Wei with wood 3 and lunar day 17 sits on 午.
  const { html, model } = buildChart({ date: '2000-08-16', time: '04:00', gender: 'f' }, iztro);
  assert.equal(model.soul, '破军 — Разрушитель войск — обновление');
  assert.equal(model.body, '文昌 — Звезда учёности (Вэньчан)');
  assert.equal(model.fiveElements, 'Дерево, 3');
  const life = model.palaces.find((p) => p.life);
  assert.deepEqual(life, {
    key: '命宫',
    name: 'Судьба',
    life: true,
    stemBranch: '壬午 — Вода ян · Лошадь',
    stars: ['紫微 — Император — благородство, лидерство'],
  });
  assert.equal(model.palaces[0].stemBranch, '戊寅 — Земля ян · Тигр');
  assert.equal(model.palaces[0].name, 'Богатство');

  const dom = page(`<div id="zw-res">${html}</div>`);
  const res = dom.window.document.getElementById('zw-res');
  assert.equal(
    res.querySelector('.zw-t').textContent,
    'Господин судьбы (命主): 破军 — Разрушитель войск — обновление · Господин тела (身主): 文昌 — Звезда учёности (Вэньчан)',
  );
  assert.equal(res.querySelector('.zw-s').textContent, 'Класс стихий (五行局): Дерево, 3');
  const cells = [...res.querySelectorAll('.zw-grid .zw-cell')];
  assert.equal(cells.length, 12);
  assert.equal(res.querySelectorAll('.zw-life').length, 1);
  assert.equal(res.querySelector('.zw-life .zw-pn').textContent, 'Судьба');
  // 父母 on 未 has no major star.
  assert.equal(cells[5].querySelector('.zw-pn').textContent, 'Родители');
  assert.equal(cells[5].querySelector('.zw-stars .zw-empty').textContent, 'пусто');
  assert.equal(
    cells[8].querySelector('.zw-stars').textContent,
    '廉贞 — Страсть, дисциплина, противоречия · 天府 — Казна — стабильность, накопление',
  );
  assert.match(res.querySelector('.zw-note').textContent, /^Дворец Судьбы \(命宫\) выделен — это ядро карты\./);
});

test('a 23:30 birth is charted as the next day’s Rat hour', () => {
  const pairs = [
    ['1990-05-15', '1990-05-16'],
    ['2000-08-16', '2000-08-17'],
    ['1985-11-03', '1985-11-04'],
  ];
  for (const [day, next] of pairs) {
    for (const gender of ['m', 'f']) {
      const late = buildChart({ date: day, time: '23:30', gender }, iztro).model;
      const early = buildChart({ date: next, time: '00:30', gender }, iztro).model;
      const sameDay = buildChart({ date: day, time: '00:30', gender }, iztro).model;
      assert.deepEqual(late, early, `${day} 23:30 vs ${next} 00:30`);
      assert.notDeepEqual(late, sameDay, `${day} 23:30 vs ${day} 00:30`);
    }
  }
});

test('errors: library missing, no or unreadable date, library failure', () => {
  const birth = { date: '1990-05-15', time: '12:00', gender: 'm' };
  assert.deepEqual(buildChart(birth, undefined), { error: 'Библиотека ещё загружается, повторите через секунду.' });
  assert.deepEqual(buildChart(birth, {}), { error: 'Библиотека ещё загружается, повторите через секунду.' });
  for (const date of ['', '   ', 'abc', '1990-02-30']) {
    assert.deepEqual(buildChart({ ...birth, date }, iztro), { error: 'Укажите дату рождения.' }, date);
  }
  const failing = {
    astro: {
      bySolar() {
        throw new Error('wrong month 13');
      },
    },
  };
  assert.deepEqual(buildChart(birth, failing), { error: 'Не удалось построить карту: wrong month 13' });
});

test('unknown names from the library are shown as they are, escaped', () => {
  const evil = '<img src=x onerror=alert(1)>"';
  const html = chartHtml({
    soul: evil,
    body: 'x',
    fiveElements: evil,
    palaces: [{ key: evil, name: evil, life: false, stemBranch: evil, stars: [evil] }],
  });
  const dom = page(`<div id="r">${html}</div>`);
  const r = dom.window.document.getElementById('r');
  assert.equal(r.querySelector('img'), null);
  assert.equal(r.querySelector('.zw-pn').textContent, evil);
  assert.equal(r.querySelector('.zw-stars').textContent, evil);
});

test('widget: binds once, passes the form to iztro, shows the chart or the red error', async () => {
  const dom = page(fragment);
  const w = dom.window;
  if (w.document.readyState !== 'complete') await new Promise((r) => w.addEventListener('load', r));
  run(dom, 'engines/iztro.js', 'engines/ziwei.js');
  ready(dom);
  run(dom, 'engines/ziwei.js');
  ready(dom);
  assert.equal(typeof w.iztro.astro.bySolar, 'function');
  assert.equal(w.Iztro, w.iztro);
  const doc = w.document;
  assert.equal(doc.getElementById('zw-time').value, '12:00');
  assert.equal(doc.getElementById('zw-gender').value, 'm');
  const res = doc.getElementById('zw-res');
  assert.equal(res.style.display, 'none');

  const calls = [];
  const astro = w.Iztro.astro;
  w.Iztro = {
    astro: {
      bySolar: (...a) => {
        calls.push(a);
        return astro.bySolar(...a);
      },
    },
  };
  doc.getElementById('zw-date').value = '2000-08-16';
  doc.getElementById('zw-time').value = '23:30';
  doc.getElementById('zw-gender').value = 'f';
  doc.getElementById('zw-go').click();
  assert.deepEqual(calls, [['2000-08-16', 12, '女', true, 'zh-CN']]);
  assert.equal(res.style.display, 'block');
  assert.equal(res.querySelectorAll('.zw-cell').length, 12);
  assert.equal(res.querySelectorAll('.zw-life').length, 1);

  doc.getElementById('zw-date').value = '';
  doc.getElementById('zw-go').click();
  const err = res.querySelector('.calc-error');
  assert.equal(err.textContent, 'Укажите дату рождения.');
  assert.equal(err.style.color, 'rgb(193, 18, 31)');
  assert.equal(res.children.length, 1);
  assert.equal(calls.length, 1);
});

test('iztro.js sets Iztro and iztro, without a source map or a module object', () => {
  assert.doesNotMatch(bundle('engines/iztro.js'), /sourceMappingURL/);
  const dom = page('');
  run(dom, 'engines/iztro.js');
  const w = dom.window;
  assert.equal(w.Iztro, w.iztro);
  assert.equal(w.module, undefined);
  assert.equal(w.exports, undefined);
  const a = w.Iztro.astro.bySolar('2000-08-16', 2, '女', true, 'zh-CN');
  assert.equal(a.palaces.find((p) => p.name === '命宫').earthlyBranch, '午');
});

test('widget: without iztro the red paragraph asks to retry', () => {
  const dom = page(fragment);
  run(dom, 'engines/ziwei.js');
  ready(dom);
  const doc = dom.window.document;
  doc.getElementById('zw-date').value = '2000-08-16';
  doc.getElementById('zw-go').click();
  assert.equal(
    doc.querySelector('#zw-res .calc-error').textContent,
    'Библиотека ещё загружается, повторите через секунду.',
  );
});

test("widget: the result is scrolled into view, except in the combined report's hidden copy", () => {
  for (const [wrap, scrolls] of [
    [(f) => f, true],
    [(f) => `<div aria-hidden="true">${f}</div>`, false],
  ]) {
    const dom = page(wrap(fragment));
    const scrolled = [];
    dom.window.HTMLElement.prototype.scrollIntoView = function scrollIntoView() {
      scrolled.push(this.id);
    };
    run(dom, 'engines/ziwei.js');
    ready(dom);
    const doc = dom.window.document;
    doc.getElementById('zw-date').value = '2000-08-16';
    doc.getElementById('zw-go').click();
    assert.equal(doc.getElementById('zw-res').style.display, 'block');
    assert.deepEqual(scrolled, scrolls ? ['zw-res'] : [], wrap('…'));
  }
});

test('a page that is not Russian gets the English texts', () => {
  assert.deepEqual(['ru', 'ru-RU', 'RU', 'en', '', null].map(languageOf), ['ru', 'ru', 'ru', 'en', 'en', 'en']);
  const { model, html } = buildChart({ date: '2000-08-16', time: '04:00', gender: 'f' }, iztro, 'en');
  assert.equal(model.soul, '破军 — Army Breaker — renewal');
  assert.equal(model.fiveElements, 'Wood, 3');
  assert.equal(model.palaces.find((p) => p.life).stemBranch, '壬午 — Yang Water · Horse');
  assert.match(html, /Lord of Destiny \(命主\): /);
  assert.deepEqual(buildChart({ date: '' }, iztro, 'en'), { error: 'Enter the birth date.' });

  const dom = page(fragment);
  dom.window.document.documentElement.setAttribute('lang', 'en');
  run(dom, 'engines/iztro.js', 'engines/ziwei.js');
  ready(dom);
  const doc = dom.window.document;
  doc.getElementById('zw-date').value = '2000-08-16';
  doc.getElementById('zw-go').click();
  assert.match(doc.getElementById('zw-res').textContent, /^Lord of Destiny/);
});
