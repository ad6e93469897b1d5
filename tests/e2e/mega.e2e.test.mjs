// The combined report in the real app, opened from the Today button with a
// stored profile (hostile name): it fills and presses the hidden forms,
// marks itself done, shows the synthesis of its systems without a request
// leaving the app, draws the summary cards, writes its log row; a second
// press with another date replaces the cards, the report and the synthesis,
// all in Russian; a second opening gives one report.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  Desktop,
  LATIN_NAMES,
  LATIN_SCAN,
  ownMemoryMB,
  processName,
  processTree,
  sampleProfile,
  sleep,
} from './harness.mjs';

const HOSTILE = `<img src=x onerror=alert(1)>"'`;
const PROFILE = { ...sampleProfile, name: HOSTILE };
const KEYS = [
  'bazi',
  'gua',
  'natal',
  'jyotish',
  'hd',
  'ziwei',
  'matrix',
  'numerology',
  'soul',
  'bio',
  'runes',
  'mayan',
  'tibetan',
  'slavic',
  'kabbalah',
  'druid',
  'egyptian',
  'enneagram',
];

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

// What the report shows: the mark, the sections with and without data, the
// progress labels seen so far, the cards.
const STATE = `
  const r = document.getElementById('mega-report');
  if (!r) return null;
  return {
    done: r.getAttribute('data-mega-done'),
    filled: [...r.querySelectorAll('.mega-sec')].filter((s) => !s.querySelector('.mega-empty, .calc-error')).map((s) => s.dataset.sec),
    empty: [...r.querySelectorAll('.mega-sec')].filter((s) => s.querySelector('.mega-empty, .calc-error')).map((s) => s.dataset.sec),
    errors: r.querySelectorAll('.calc-error').length,
    reports: document.querySelectorAll('.mega-report').length,
    cards: [...document.querySelectorAll('.sum-card')].map((c) => c.querySelector('b').textContent),
    sumBoxes: document.querySelectorAll('.sum-box').length,
  };`;

// Records every progress label and the time of the done mark, in the page.
const WATCH = `
  window.__mega = { labels: [], start: performance.now(), doneAt: null };
  const obs = new MutationObserver(() => {
    const r = document.getElementById('mega-report');
    if (!r) return;
    const l = r.querySelector('.mega-prog-label');
    if (l && window.__mega.labels[window.__mega.labels.length - 1] !== l.textContent) window.__mega.labels.push(l.textContent);
    if (r.hasAttribute('data-mega-done') && window.__mega.doneAt === null) window.__mega.doneAt = performance.now() - window.__mega.start;
  });
  obs.observe(document.getElementById('app'), { childList: true, subtree: true, attributes: true, attributeFilter: ['data-mega-done'] });`;

// Records the address of every request the page makes from now on: fetch,
// XMLHttpRequest, beacons and every loaded resource.
const REQUESTS = `
  if (window.__requests) return;
  window.__requests = [];
  const rec = (u) => window.__requests.push(String(u && u.url ? u.url : u));
  const f = window.fetch;
  window.fetch = function (u, ...rest) { rec(u); return f.call(this, u, ...rest); };
  const open = XMLHttpRequest.prototype.open;
  XMLHttpRequest.prototype.open = function (m, u, ...rest) { rec(u); return open.call(this, m, u, ...rest); };
  if (navigator.sendBeacon) { const b = navigator.sendBeacon.bind(navigator); navigator.sendBeacon = (u, d) => { rec(u); return b(u, d); }; }
  new PerformanceObserver((list) => { for (const e of list.getEntries()) rec(e.name); }).observe({ type: 'resource' });`;

// The synthesis as the page shows it.
const SYNTHESIS = `
  const s = document.getElementById('mega-syn');
  if (!s) return null;
  return {
    title: s.querySelector('.mega-syn-title')?.textContent,
    headline: s.querySelector('[data-headline]')?.textContent,
    heads: [...s.querySelectorAll('.mega-syn-h')].map((h) => h.textContent),
    missing: s.querySelector('.mega-syn-missing')?.textContent || null,
    dayMaster: document.querySelector('.mega-sec[data-sec="bazi"] .mega-bazi-notes b')?.textContent,
    text: s.textContent,
  };`;

test('combined report from the Today button: 18 systems, synthesis, cards, log row, a second person, one report on reopening', async (t) => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('mega') });
  try {
    await app.storeProfile(PROFILE);
    await app.waitForScreen('today');
    await app.watchPage();

    await t.test(
      'the Today button opens the report, which fills from the profile and reaches its done mark',
      async () => {
        await app.run(WATCH);
        await app.run(REQUESTS);
        await app.click('[data-calc="mega-kalkulyator"].mega-btn');
        await app.waitForScreen('calc:mega-kalkulyator');
        assert.equal(await app.run("return document.querySelector('.ab-title').textContent"), 'Единый отчёт (всё)');
        await app.waitFor(async () => (await app.run(STATE))?.done, { timeout: 25000, what: 'the done mark' });
        const s = await app.run(STATE);
        const watch = await app.run('return window.__mega');
        t.diagnostic(
          `done ${s.done} after ${Math.round(watch.doneAt)} ms from the press; progress labels seen: ${JSON.stringify(watch.labels)}`,
        );
        t.diagnostic(`filled: ${s.filled.join(', ')}; empty: ${s.empty.join(', ') || 'none'}`);
        assert.equal(s.done, '18/18');
        assert.deepEqual(s.filled, KEYS);
        assert.equal(s.errors, 0);
        for (const label of watch.labels) assert.match(label, /^Собираю отчёт… \d+ \/ 18$/);
        const form =
          await app.run(`return ['mega-name', 'mega-gender', 'mega-date', 'mega-time', 'mega-city', 'mega-lat', 'mega-lon', 'mega-tz', 'gy', 'hd-tz']
        .map((id) => document.getElementById(id).value)`);
        assert.deepEqual(form, [
          HOSTILE,
          'f',
          '1990-05-15',
          '14:30',
          'Москва',
          '55.75',
          '37.62',
          form[9],
          '1990',
          form[7],
        ]);
        assert.match(form[9], /^[34]$/, 'the birth offset (standard or summer time)');
        // the hidden form copies sit far to the left: pressing them moves no view sideways
        const sideways = await app.run(
          `return [document.scrollingElement, ...document.querySelectorAll('.body, .calc-mount')].map((e) => e.scrollLeft)`,
        );
        assert.ok(
          sideways.every((x) => x === 0),
          JSON.stringify(sideways),
        );
        const hour = await app.run(
          `return [...document.querySelector('.mega-sec[data-sec="bazi"] table').rows].map((r) => r.cells[0].textContent + ' ' + r.cells[1].textContent)`,
        );
        assert.deepEqual(hour.slice(1), ['Год 庚午', 'Месяц 辛巳', 'День 庚辰', 'Час 癸未']);
      },
    );

    await t.test('the summary cards are drawn above the report, once', async () => {
      await app.waitFor(async () => (await app.run(STATE)).cards.length > 0, { timeout: 10000, what: 'the cards' });
      const s = await app.run(STATE);
      assert.equal(s.sumBoxes, 1);
      assert.equal(s.cards.length, 18);
      assert.equal(s.cards[0], 'БаЦзы · Четыре столпа судьбы');
      assert.equal(
        await app.run("return document.querySelector('.sum-head').textContent"),
        '✨ Сводка по всем системам',
      );
      assert.equal(await app.run("return document.querySelector('details.sum-full').open"), false);
      assert.equal(await app.run("return document.querySelectorAll('img').length"), 0, 'the hostile name is text');
      await app.run("document.querySelector('.sum-box').scrollIntoView({ block: 'start' })");
      await app.screenshot('mega-cards');
      await app.run(
        "document.querySelector('details.sum-full').open = true; document.querySelector('.mega-head').scrollIntoView({ block: 'start' })",
      );
      await app.screenshot('mega-report-head');
      await app.run("document.querySelector('.mega-sec[data-sec=\"bazi\"]').scrollIntoView({ block: 'start' })");
      await app.screenshot('mega-report-top');
      await app.run("document.querySelector('.mega-sec[data-sec=\"hd\"]').scrollIntoView({ block: 'start' })");
      await app.screenshot('mega-report-hd');
      await app.run("document.querySelector('.mega-sec[data-sec=\"runes\"]').scrollIntoView({ block: 'start' })");
      await app.screenshot('mega-report-runes');
    });

    let first;
    let latest;
    await t.test('the synthesis of the 18 systems is shown, and no request leaves the app', async () => {
      first = await app.run(SYNTHESIS);
      t.diagnostic(`headline: ${first.headline}`);
      assert.equal(first.title, `✨ Сводный разбор: ${HOSTILE}`);
      assert.match(first.headline, /^Главное по 18 системам: ведущая стихия — /);
      assert.deepEqual(first.heads, ['Стихии', 'Числа', 'Характер', 'Сейчас']);
      assert.equal(first.missing, null);
      assert.ok(
        first.text.includes(`Господин дня ${first.dayMaster.split(' — ')[0]}`),
        "the synthesis cites the BaZi section's Day Master",
      );
      assert.equal(
        await app.run("return document.querySelectorAll('#mega-ai, #mega-ai-btn').length"),
        0,
        'no AI button',
      );
      assert.equal(
        await app.run(
          "return document.querySelector('details.sum-full').contains(document.getElementById('mega-syn'))",
        ),
        false,
        'the synthesis stays in view when the report is folded away',
      );
      assert.equal(await app.run("return document.querySelector('#mega-syn img')"), null);
      const requests = await app.run('return window.__requests');
      t.diagnostic(`${requests.length} requests, all inside the app`);
      assert.ok(requests.length > 0, 'the recorder saw the report load');
      assert.deepEqual(
        requests.filter((u) => !u.startsWith('velmo://app/') && !u.startsWith('/')),
        [],
      );
      assert.deepEqual(
        requests.filter((u) => u.includes('ai-synthesis')),
        [],
      );
      const ms = await app.run("return performance.getEntriesByName('velmo-synthesis').map((e) => e.duration)");
      t.diagnostic(`synthesis built in ${ms.map((x) => x.toFixed(1)).join(', ')} ms`);
      assert.equal(ms.length, 1);
      await app.run("document.getElementById('mega-syn').scrollIntoView({ block: 'start' })");
      await app.screenshot('mega-synthesis-1');
      await app.run("document.querySelectorAll('#mega-syn .mega-syn-h')[2].scrollIntoView({ block: 'start' })");
      await app.screenshot('mega-synthesis-2');
    });

    await t.test("a second run with another date shows the new person's synthesis", async () => {
      await app.run(`const set = (id, v) => { const el = document.getElementById(id); el.value = v; };
        set('mega-name', 'Мария'); set('mega-date', '1984-02-03'); set('mega-time', '00:15'); set('mega-gender', 'f');
        document.getElementById('mega-go').click();`);
      await app.waitFor(async () => (await app.run(STATE))?.done === '18/18', {
        timeout: 25000,
        what: 'the done mark of the second run',
      });
      const second = await app.run(SYNTHESIS);
      latest = second;
      t.diagnostic(`second headline: ${second.headline}`);
      assert.equal(second.title, '✨ Сводный разбор: Мария');
      assert.notEqual(second.headline, first.headline);
      assert.equal(second.dayMaster.split(' — ')[0], '丁', "the BaZi section is the new person's");
      assert.ok(second.text.includes('Господин дня 丁'));
      assert.deepEqual(second.heads, ['Стихии', 'Числа', 'Характер', 'Сейчас']);
      const requests = await app.run('return window.__requests');
      assert.deepEqual(
        requests.filter((u) => !u.startsWith('velmo://app/') && !u.startsWith('/')),
        [],
      );
    });

    await t.test('History shows the log row of the report', async () => {
      await app.click('.tabbar [data-tab="history"]');
      await app.waitForScreen('history');
      const rows = await app.run(
        `return [...document.querySelectorAll('.hist .logrow')].map((r) => [r.dataset.calc, r.querySelector('.h-d').textContent, r.querySelector('.h-e').textContent])`,
      );
      assert.equal(rows.length, 1);
      assert.equal(rows[0][0], 'mega-kalkulyator');
      assert.equal(rows[0][1], '🌟 Единый отчёт (всё)');
      // one row per calculator and day, holding the latest run's headline
      assert.equal(rows[0][2], `${latest.headline.slice(0, 140)}…`, 'the synthesis headline of the latest run');
      await app.screenshot('mega-history');
    });

    await t.test('opened again from the catalogue: one report, one set of cards, still one log row', async () => {
      await app.click('.tabbar [data-tab="calc"]');
      await app.waitForScreen('catalog');
      await app.run(WATCH);
      await app.click('[data-calc="mega-kalkulyator"]');
      await app.waitForScreen('calc:mega-kalkulyator');
      await app.waitFor(async () => (await app.run(STATE))?.cards.length > 0, {
        timeout: 25000,
        what: 'the cards of the second opening',
      });
      await sleep(1000); // any second report or card set would have come by now
      const s = await app.run(STATE);
      const watch = await app.run('return window.__mega');
      t.diagnostic(`second opening: done ${s.done} after ${Math.round(watch.doneAt)} ms`);
      assert.equal(s.done, '18/18');
      assert.equal(s.reports, 1);
      assert.equal(s.sumBoxes, 1);
      assert.equal(s.cards.length, 18);
      assert.equal(await app.run("return document.querySelectorAll('.mega-report .mega-sec').length"), 18);
      const log = JSON.parse(await app.run('return localStorage.getItem("vemla_calclog")'));
      assert.deepEqual(
        log.map((r) => r.id),
        ['mega-kalkulyator'],
      );
    });

    await t.test("a second press with another date: the new person's cards and report, no English word", async () => {
      const yearCell = `return [...document.querySelector('.mega-sec[data-sec="bazi"] table').rows].slice(1).map((r) => r.cells[1].textContent)`;
      const before = await app.run(STATE);
      assert.deepEqual(await app.run(yearCell), ['庚午', '辛巳', '庚辰', '癸未']);
      await app.run(
        "const d = document.getElementById('mega-date'); d.value = '2001-09-11'; d.dispatchEvent(new Event('input', { bubbles: true }));",
      );
      // right after the press, before anything is drawn: the old cards are gone
      const pressed = await app.run(
        "document.getElementById('mega-go').click(); return { boxes: document.querySelectorAll('.sum-box, .sum-card').length, run: document.getElementById('mega-report').getAttribute('data-mega-run') }",
      );
      assert.equal(pressed.boxes, 0, 'the cards of the earlier run go as the run begins');
      await app.waitFor(
        async () => {
          const s = await app.run(STATE);
          return s.done && s.cards.length > 0;
        },
        { timeout: 25000, what: 'the cards of the second run' },
      );
      const s = await app.run(STATE);
      assert.equal(s.done, '18/18');
      assert.equal(s.sumBoxes, 1);
      assert.equal(s.cards.length, 18);
      assert.deepEqual((await app.run(yearCell))[0], '辛巳', 'the report is the 2001 one');
      const lines = await app.run("return [...document.querySelectorAll('.sum-card')].map((c) => c.textContent)");
      assert.ok(lines[0].includes('辛巳'), `the BaZi card is the new one: ${lines[0]}`);
      assert.equal(before.cards.length, 18);
      await app.run("document.querySelector('details.sum-full').open = true");
      assert.deepEqual(
        // the profile's hostile name is shown as the text it is
        await app.run(LATIN_SCAN, '#calc-mount', [...LATIN_NAMES, 'img', 'src', 'onerror', 'alert']),
        [],
        'no English word in the cards and the report',
      );
      await app.run("document.querySelector('.sum-box').scrollIntoView({ block: 'start' })");
      await app.screenshot('mega-second-run');
    });

    await t.test('reopened again and again, the report leaves no memory behind', async () => {
      // Each report leaves caches in the web process that WebKit empties when
      // it releases memory, checked once a second: the reading drops within
      // ~1.5 s of the last report and is flat after. So what stays is the
      // lowest reading over a few seconds; leaked memory never goes below it.
      const web = processTree(app.pid()).find((p) => processName(p).startsWith('WebKitWebProces'));
      const lowest = async (ms) => {
        let low = Infinity;
        for (const end = Date.now() + ms; Date.now() < end;) {
          low = Math.min(low, ownMemoryMB(web));
          await sleep(250);
        }
        return low;
      };
      const afterTwo = await lowest(6000);
      for (let i = 0; i < 6; i++) {
        await app.click('.tabbar [data-tab="today"]');
        await app.waitForScreen('today');
        await app.click('[data-calc="mega-kalkulyator"].mega-btn');
        await app.waitFor(async () => (await app.run(STATE))?.done === '18/18', {
          timeout: 25000,
          what: `the done mark of opening ${i + 3}`,
        });
      }
      const afterReports = ownMemoryMB(web);
      const settled = await lowest(6000);
      t.diagnostic(
        `web process's own memory after two reports: ${afterTwo.toFixed(0)} MB; after eight: ${afterReports.toFixed(0)} MB, lowest over the next 6 s ${settled.toFixed(0)} MB`,
      );
      // Measured here (release above 60 MB): after two reports 56-60 MB,
      // after eight 56-60 MB (once 67 in eight runs), flat from ~1.5 s after
      // the last one. With the release
      // above 80 MB it stays at 70 MB, without any release at 74 MB.
      assert.ok(settled < 68, `${settled.toFixed(0)} MB`);
      // A report that leaves its scripts behind adds ~2 MB each, ~13 MB over
      // six, on top of the 5-10 MB the floor rises by anyway.
      assert.ok(settled - afterTwo < 13, `grew ${(settled - afterTwo).toFixed(0)} MB over six more reports`);
    });

    await t.test('nothing threw and nothing alerted', async () => {
      assert.deepEqual(await app.pageEvents(), []);
    });
  } finally {
    await app.quit();
  }
});
