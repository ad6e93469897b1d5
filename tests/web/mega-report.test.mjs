import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { page, run, ready } from './support/widget.mjs';
import {
  SECTIONS,
  TEXTS,
  baziMoment,
  baziTableHtml,
  numerologyHtml,
  progressHtml,
} from '../../web/src/mega-report/report.js';
import { BaziCalculator } from '../../web/src/bazi/calculator.js';
import { summarizeReport } from '../../web/src/app/megasummary.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const FRAGMENT = fs.readFileSync(path.join(root, 'web/calc-widgets/mega-kalkulyator.html'), 'utf8');
const SCRIPTS = [...FRAGMENT.matchAll(/<script src="\/engines\/([^"]+)"><\/script>/g)].map((m) => m[1]);
const BODY = FRAGMENT.replace(/<script[^>]*><\/script>/g, '');
const entry = (s) => (s === 'bazi.bundle.js' ? 'lib/bazi.bundle.js' : `engines/${s}`);
const T = { timeout: 60000 };

// The report page as the host leaves it after an opening: the fragment in
// the mount, its scripts run in order, the page-ready event sent. `skip`
// leaves engines out; `fast` makes the page's timers run 40 times faster.
// The page has loaded first, as the application's page has: engines then
// set up at once as they run, and again on the page-ready event.
async function openReport({ openings = 1, skip = [], fast = false } = {}) {
  const dom = page('<div id="mount"></div>', { url: 'velmo://app/mega-kalkulyator/' });
  const w = dom.window;
  if (w.document.readyState !== 'complete') await new Promise((r) => w.addEventListener('load', r));
  if (fast) {
    const st = w.setTimeout.bind(w);
    w.setTimeout = (f, ms = 0) => st(f, Math.ceil(ms / 40));
  }
  for (let i = 0; i < openings; i++) {
    w.document.getElementById('mount').innerHTML = BODY;
    for (const s of SCRIPTS) if (!skip.includes(s)) run(dom, entry(s));
    ready(dom);
  }
  const $ = (id) => w.document.getElementById(id);
  return { dom, w, $, report: $('mega-report') };
}

// Counts the clicks every compute button of the bays receives.
function countPresses($) {
  const counts = {};
  for (const s of SECTIONS) {
    const b = s.press && $(s.press);
    if (!b) continue;
    counts[s.press] = 0;
    b.addEventListener('click', () => {
      counts[s.press] += 1;
    });
  }
  return counts;
}

const secOf = (report, key) => report.querySelector(`.mega-sec[data-sec="${key}"]`);
const untilAttr = async (el, name, ms = 5000) => {
  for (let t = 0; t < ms && !el.hasAttribute(name); t += 10) await new Promise((r) => setTimeout(r, 10));
  return el.getAttribute(name);
};

test('birth moment for BaZi: the typed wall-clock date and time as UTC fields', () => {
  const cases = [
    ['1990-05-15', '00:15', '1990-05-15T00:15:00.000Z'],
    ['1990-05-15', '', '1990-05-15T12:00:00.000Z'],
    ['1990-05-15', '7', '1990-05-15T07:00:00.000Z'],
    ['1990-05-15', '23:59', '1990-05-15T23:59:00.000Z'],
    ['1990-02-30', '10:00', null],
    ['15.05.1990', '10:00', null],
    ['', '10:00', null],
  ];
  for (const [date, time, iso] of cases) {
    const at = baziMoment(date, time);
    assert.equal(at ? at.toISOString() : null, iso, `${date} ${time}`);
  }
});

test('BaZi table: a 00:15 birth puts the 子 hour in the "Час" row; untranslated values stay raw', () => {
  const analysis = new BaziCalculator(baziMoment('1990-05-15', '00:15'), 'male').getCompleteAnalysis();
  const render = { el: (k) => ({ METAL: 'Металл', FIRE: 'Огонь' })[k], an: (k) => (k === 'Rat' ? 'Крыса' : undefined) };
  const dom = page(baziTableHtml(analysis, render));
  const rows = [...dom.window.document.querySelectorAll('table.mega-tbl tr')].map((tr) =>
    [...tr.children].map((c) => c.textContent),
  );
  assert.deepEqual(rows[0], ['', 'Столп', 'Стихия', 'Животное']);
  assert.deepEqual(rows.map((r) => r[0]).slice(1), ['Год', 'Месяц', 'День', 'Час']);
  assert.deepEqual(rows[4], ['Час', '丙子', 'Огонь', 'Крыса']);
  assert.deepEqual(rows[1], ['Год', '庚午', 'Металл', 'Horse'], 'raw animal where the translator has none');
  assert.equal(baziTableHtml(null, render), '');
});

test('numerology block: without a name only the life path and the birthday number', () => {
  const lp = (n) => ({ e: `Путь <${n}>` });
  const cells = (html) => {
    const d = page(html).window.document;
    return {
      keys: [...d.querySelectorAll('.num-minicell .k')].map((k) => k.textContent),
      nums: [...d.querySelectorAll('.num-minicell .n')].map((k) => k.textContent),
      p: d.querySelector('p') && d.querySelector('p').textContent,
    };
  };
  const noName = cells(numerologyHtml({ lifePath: { n: 3 }, birthday: { n: 6 }, personalYear: { n: null } }, lp));
  assert.deepEqual(noName, { keys: ['Жизненный путь', 'Число дня'], nums: ['3', '6'], p: 'Путь <3>' });
  const named = cells(
    numerologyHtml(
      { lifePath: { n: 11 }, expression: { n: 5 }, soul: { n: 0 }, personality: { n: 7 }, birthday: { n: 6 } },
      (n) => ({ desc: `d${n}` }),
    ),
  );
  assert.deepEqual(named.keys, ['Жизненный путь', 'Выражение', 'Личность', 'Число дня'], 'a zero number gives no cell');
  assert.equal(named.p, 'd11');
  assert.equal(cells(numerologyHtml({ lifePath: { n: 4 } }, () => 'просто текст')).p, 'просто текст');
});

test('progress bar: the ready share as a whole percent and the count label', () => {
  for (const [ready, pct] of [
    [0, 0],
    [5, 28],
    [17, 94],
  ]) {
    const d = page(progressHtml(ready)).window.document;
    assert.equal(d.querySelector('.mega-prog-fill').style.width, `${pct}%`);
    assert.equal(d.querySelector('.mega-prog-label').textContent, `Собираю отчёт… ${ready} / 18`);
    assert.equal(d.querySelector('.mega-prog').style.height, '22px');
  }
});

test(
  'one press after several openings: each system pressed once, all 18 in at the first pass, no progress bar',
  T,
  async () => {
    const { w, $, report } = await openReport({ openings: 3 });
    const counts = countPresses($);
    const bars = [];
    new w.MutationObserver(() => {
      if (report.querySelector('.mega-prog')) bars.push(1);
    }).observe(report, { childList: true, subtree: true });
    $('mega-name').value = 'Александр Смирнов';
    $('mega-date').value = '1990-05-15';
    $('mega-time').value = '00:15';
    $('mega-gender').value = 'f';
    $('mega-go').click();
    assert.deepEqual(Object.values(counts), Array(16).fill(1), JSON.stringify(counts));
    assert.equal(report.getAttribute('data-mega-done'), '18/18');
    assert.equal(report.style.display, 'block');
    return new Promise((r) => setTimeout(r, 0)).then(() => {
      assert.equal(bars.length, 0, 'never a progress bar');
      assert.equal(w.document.querySelectorAll('.mega-report').length, 1);
      const secs = [...report.querySelectorAll(':scope > details.mega-sec')];
      assert.deepEqual(
        secs.map((s) => s.querySelector('summary').textContent),
        SECTIONS.map((s, i) => `${i + 1} ${s.title}`),
      );
      assert.ok(secs.every((s) => s.open && !s.querySelector('.mega-empty, .calc-error')));
      // the bays got the form's values
      assert.equal($('gy').value, '1990');
      assert.equal($('gs').value, 'f');
      assert.equal($('zw-gender').value, 'f');
      assert.equal($('hd-tz').value, '3');
      assert.equal($('nt-time').value, '00:15');
      assert.equal($('kabbalah-dob').value, '1990-05-15');
      const hour = [...secOf(report, 'bazi').querySelectorAll('tr')].pop();
      assert.deepEqual(
        [...hour.children].map((c) => c.textContent),
        ['Час', '丙子', 'Огонь', 'Крыса'],
      );
      // the five numbers and the personal year
      assert.equal(secOf(report, 'numerology').querySelectorAll('.num-minicell').length, 6);
      assert.equal(report.querySelector('.mega-head h2').textContent, TEXTS.title);
      assert.match($('mega-syn').querySelector('[data-headline]').textContent, /^Главное по 18 системам: /);
      assert.equal($('mega-syn').querySelector('.mega-syn-missing'), null);
    });
  },
);

test(
  'a missing engine and an engine error give "нет данных", the progress shows, a late result is picked up, no card for them; the synthesis waits and names what is missing',
  T,
  async () => {
    // without the Zi Wei engine and without the ephemeris (Human Design writes its error)
    const { $, report } = await openReport({ skip: ['ziwei.js', 'ephemeris.js'], fast: true });
    $('mega-date').value = '1975-01-31';
    $('mega-time').value = '';
    $('mega-go').click();
    assert.equal(report.querySelector('.mega-prog-label').textContent, 'Собираю отчёт… 16 / 18');
    assert.equal(report.querySelector('.mega-prog-fill').style.width, '89%');
    assert.ok($('hd-res').querySelector('.calc-error'), 'the engine wrote its error paragraph');
    for (const key of ['hd', 'ziwei'])
      assert.equal(secOf(report, key).querySelector('.mega-body').textContent, 'нет данных');
    assert.equal(report.hasAttribute('data-mega-done'), false);
    assert.equal($('mega-syn').textContent, 'Сводный разбор появится, когда соберутся все системы.');
    // only the name-free numbers
    assert.deepEqual(
      [...secOf(report, 'numerology').querySelectorAll('.k')].map((k) => k.textContent),
      ['Жизненный путь', 'Число дня', 'Личный год'],
    );

    $('zw-res').innerHTML = '<p>Поздний результат Цзы Вэй</p>';
    assert.equal(await untilAttr(report, 'data-mega-done'), '17/18');
    assert.equal(report.querySelector('.mega-prog'), null, 'the finished report shows no progress bar');
    assert.equal(secOf(report, 'ziwei').querySelector('.mega-body').textContent, 'Поздний результат Цзы Вэй');
    // a result without data behind it counts for the report, not for the synthesis
    assert.match($('mega-syn').querySelector('[data-headline]').textContent, /^Главное по 16 системам: /);
    assert.equal(
      $('mega-syn').querySelector('.mega-syn-missing').textContent,
      'Нет данных: Human Design, Цзы Вэй Доу Шу. Разбор собран из того, что есть.',
    );

    const box = report.parentElement;
    assert.equal(summarizeReport(box), true);
    const cards = [...box.querySelectorAll('.sum-card')];
    assert.equal(cards.length, 17);
    const titles = cards.map((c) => c.querySelector('b').textContent);
    assert.ok(!titles.includes('Human Design'), 'no card for an engine error');
    assert.deepEqual(titles.slice(0, 3), [
      'БаЦзы · Четыре столпа судьбы',
      'Число Гуа · направления фэн-шуй',
      'Натальная карта · западная астрология',
    ]);
    for (const c of cards) {
      const line = c.querySelector('span').textContent;
      assert.ok(Array.from(line).length <= 72 && line.length > 0, line);
    }
    assert.equal(summarizeReport(box), false, 'once per opening');
  },
);

test(
  'without a date only the note is shown and nothing is pressed; a second press rebuilds the report',
  T,
  async () => {
    const { $, report } = await openReport();
    const counts = countPresses($);
    $('mega-date').value = '';
    $('mega-go').click();
    assert.equal(report.innerHTML, '<p class="mega-note">Введите хотя бы дату рождения.</p>');
    assert.equal(report.style.display, 'block');
    assert.equal($('mega-syn').hidden, true, 'no synthesis without a date');
    assert.ok(Object.values(counts).every((n) => n === 0));
    $('mega-date').value = '2001-09-09';
    $('mega-go').click();
    $('mega-date').value = '1960-03-03';
    $('mega-go').click();
    assert.equal(report.getAttribute('data-mega-done'), '18/18');
    assert.equal(report.querySelectorAll('.mega-sec').length, 18);
    assert.equal($('dm-date').value, '1960-03-03');
    assert.ok(Object.values(counts).every((n) => n === 2));
  },
);

test(
  'a birth year outside the Gua table: no dialog box from the hidden Gua form, its section has no data',
  T,
  async () => {
    const { w, $, report } = await openReport({ fast: true });
    const alerts = [];
    w.alert = (m) => alerts.push(String(m));
    $('mega-date').value = '1915-06-01';
    $('mega-go').click();
    assert.deepEqual(alerts, []);
    assert.equal(secOf(report, 'gua').querySelector('.mega-body').textContent, 'нет данных');
    assert.ok(secOf(report, 'bazi').querySelector('table.mega-tbl'), 'the other systems still run');
    const done = await untilAttr(report, 'data-mega-done');
    assert.match(done, /^1[0-7]\/18$/);
  },
);
