import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import lunarLib from 'lunar-javascript';
import { page, run, ready } from './support/widget.mjs';
import { languageOf, practiceForLunarDay, yogaDay } from '../../web/src/yoga/practice.js';
import { describeLunarDay } from '../../web/src/lunar-calendar/moon.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const fragment = fs
  .readFileSync(path.join(root, 'web/calc-widgets/yoga-kalendar.html'), 'utf8')
  .replace(/<script[^>]*><\/script>/g, '');

const EKADASHI = '✨ Экадаши (11/26 л.д.)';
const PURNIMA = '🌕 Пурнима (полнолуние)';
const AMAVASYA = '🌑 Амавасья (новолуние)';

test('phase group, phase and special note for every lunar day', () => {
  const group = (d) => (d === 1 || d === 30 ? 'new' : d <= 14 ? 'waxing' : d <= 16 ? 'full' : 'waning');
  const special = { 1: AMAVASYA, 30: AMAVASYA, 11: EKADASHI, 26: EKADASHI, 15: PURNIMA, 16: PURNIMA };
  for (let d = 1; d <= 30; d += 1) {
    const r = practiceForLunarDay(d);
    assert.equal(r.group, group(d), `day ${d}`);
    assert.deepEqual(
      r.specials.map((s) => s.tag),
      special[d] ? [special[d]] : [],
      `day ${d}`,
    );
    // Phase and illumination are the lunar calendar's.
    const moon = describeLunarDay(d);
    assert.deepEqual([r.phase, r.symbol, r.illumination], [moon.phase, moon.symbol, moon.illumination]);
  }
});

test('the four practices and the edge days', () => {
  const d30 = practiceForLunarDay(30);
  assert.equal(d30.group, 'new');
  assert.equal(d30.illumination, 0);
  assert.equal(d30.practice.type, 'Восстановительная практика, инь-йога, медитация');
  // Day 16: the lunar calendar calls the Moon waning, the practice is still "full".
  const d16 = practiceForLunarDay(16);
  assert.equal(describeLunarDay(16).waxing, false);
  assert.equal(d16.group, 'full');
  assert.equal(d16.practice.motto, 'Пик энергии и эмоций: практикуйте мягко и внимательно, охлаждайте ум.');
  assert.equal(
    d16.specials[0].text,
    'Пик лунной энергии. В аштанге — день отдыха. Практикуйте осознанно и мягко, избегайте интенсива и глубоких прогибов.',
  );
  const d26 = practiceForLunarDay(26);
  assert.equal(d26.group, 'waning');
  assert.equal(d26.practice.asanas[0], 'Ардха Матсиендрасана (скручивание сидя)');
  for (const d of [7, 8]) {
    const r = practiceForLunarDay(d);
    assert.equal(r.phase, 'Первая четверть');
    assert.equal(r.practice.asanas[1], 'Вирабхадрасана I–II (поза воина)');
  }
  for (const d of [1, 5, 15, 20]) assert.equal(practiceForLunarDay(d).practice.asanas.length, 5);
});

test('calendar dates through lunar-javascript, and the mean cycle without it', () => {
  // 2024-02-10: Chinese New Year, lunar day 1; 2024-02-24: day 15; 2024-03-06: day 26.
  const cases = [
    ['2024-02-10', 1, 'new', AMAVASYA],
    ['2024-02-24', 15, 'full', PURNIMA],
    ['2024-03-06', 26, 'waning', EKADASHI],
  ];
  for (const [text, day, group, tag] of cases) {
    const [y, m, d] = text.split('-').map(Number);
    const r = yogaDay({ y, m, d }, lunarLib);
    assert.deepEqual([r.day, r.group, r.specials[0].tag, r.source], [day, group, tag, 'library'], text);
  }
  const r = yogaDay({ y: 2024, m: 2, d: 24 }, {});
  assert.equal(r.source, 'mean');
  assert.ok(r.day >= 1 && r.day <= 30);
});

test('widget: form drawn once, result rendered, empty date ignored', () => {
  const dom = page(fragment);
  run(dom, 'engines/lunar.js', 'engines/yoga-calendar.js');
  ready(dom);
  run(dom, 'engines/yoga-calendar.js');
  ready(dom);
  const doc = dom.window.document;
  assert.equal(doc.querySelectorAll('#yc-go').length, 1);
  assert.equal(doc.getElementById('yc-go').textContent, 'Показать практику дня →');
  doc.getElementById('yc-date').value = '2024-03-06';
  doc.getElementById('yc-go').click();
  const res = doc.getElementById('yc-res');
  assert.equal(res.style.display, 'block');
  const text = res.textContent;
  assert.match(text, /^Практика на 2024-03-06/);
  assert.match(text, /🌘 26 — Лунный день · Убывающий серп/);
  assert.match(text, /Освещённость диска: \d+%/);
  assert.match(text, /✨ Экадаши \(11\/26 л\.д\.\)/);
  assert.match(text, /Тип практикиОчищающая практика: скручивания, наклоны, детокс, заминка/);
  assert.equal(res.querySelectorAll('ul.yc-asanas li').length, 5);
  assert.match(text, /« Убывающая Луна — время отпускать: очищайте тело и ум, завершайте начатое\. »/);
  assert.match(text, /Рекомендации общие и не заменяют очного инструктора\./);

  doc.getElementById('yc-date').value = '';
  doc.getElementById('yc-go').click();
  assert.match(res.textContent, /2024-03-06/);
});

test('language: Russian on a Russian page, English otherwise', () => {
  const cases = [
    ['ru', '/', 'ru'],
    ['ru-RU', '/', 'ru'],
    ['en', '/ru/yoga/', 'ru'],
    ['en', '/yoga-kalendar/', 'en'],
    ['', '/', 'en'],
  ];
  for (const [lang, p, want] of cases) assert.equal(languageOf(lang, p), want, `${lang} ${p}`);
  const en = practiceForLunarDay(26, 'en');
  assert.equal(en.phase, 'Waning crescent');
  assert.equal(en.specials[0].tag, '✨ Ekadashi (lunar days 11/26)');
  assert.equal(en.practice.asanas.length, 5);

  const dom = page(fragment);
  dom.window.document.documentElement.setAttribute('lang', 'en');
  run(dom, 'engines/lunar.js', 'engines/yoga-calendar.js');
  ready(dom);
  const doc = dom.window.document;
  assert.equal(doc.getElementById('yc-go').textContent, 'Show the practice of the day →');
  doc.getElementById('yc-date').value = '2024-03-06';
  doc.getElementById('yc-go').click();
  assert.match(doc.getElementById('yc-res').textContent, /^Practice for 2024-03-06🌘 26 — lunar day · Waning crescent/);
});
