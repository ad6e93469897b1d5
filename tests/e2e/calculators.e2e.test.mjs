// Every tile of the catalogue opened through the UI in one app session with a
// stored profile (Москва, 15.05.1990 14:30, female). A calculator whose
// fragment is in web/calc-widgets/ must open; one without a fragment must
// say "Не удалось загрузить калькулятор." and leave the app working. The host
// fills and presses the non-interactive ones: their result appears without a
// red error, the calculation log gets its row 1.8 s later, and opening the
// calculator again gives one form and one result, not two. Interactive
// calculators are only opened (and never logged). No calculator shows an
// English word (the combined report with its full breakdown open). Each
// calculator's screen is saved as tests/e2e/artifacts/calc-<id>.png.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Desktop, LATIN_NAMES, LATIN_SCAN, root, sampleProfile, sleep } from './harness.mjs';
import { CATALOG, NO_AUTO } from '../../web/src/app/catalog.js';

const LOAD_FAILED = 'Не удалось загрузить калькулятор.';
const HOSTILE = `<img src=x onerror=alert(1)>"'`;
const MEGA = 'mega-kalkulyator';
// Every calculator that fills itself from the profile, with the heading its History row shows.
const LOGGED = [
  ['kalkulyator-bazi', '🀄 БаЦзы · 4 столпа'],
  ['kalkulyator-gua', '🧭 Число Гуа'],
  ['czy-vej', '🟣 Цзы Вэй'],
  ['letyashchie-zvezdy', '⭐ Летящие звёзды'],
  ['natalnye-zvezdy', '💫 Натальные звёзды'],
  ['lunnyj-kalendar', '🌙 Лунный календарь'],
  ['period-9-fen-shui', '🔥 Фэн-шуй 9 периода'],
  ['natalnaya-karta', '🌌 Натальная карта'],
  ['dzhyotish', '🕉️ Джйотиш'],
  ['human-design', '🧬 Дизайн человека'],
  ['kalkulyator-numerologiya', '🔢 Нумерология'],
  ['numerologiya-imeni', '✍️ Нумерология имени'],
  ['matrica-sudby', '🔷 Матрица судьбы'],
  ['vozrast-dushi', '✨ Возраст души'],
  ['bioritmy-raschet', '📈 Биоритмы'],
  ['enneagramma', '9️⃣ Эннеаграмма'],
  ['harakter-po-dnyu', '🌸 Характер по дню'],
  ['egipetskij-goroskop', '🏺 Египетский гороскоп'],
  ['goroskop-druidov', '🌳 Гороскоп друидов'],
  ['kabbalah-tree', '🕎 Древо Каббалы'],
  ['kalendar-majya', '🗿 Календарь майя'],
  ['runicheskij-kod', 'ᚠ Рунический код'],
  ['svarozhij-krug', '☀️ Сварожий круг'],
  ['tibetskaya-astrologiya', '🏔️ Тибетская астрология'],
  ['mega-kalkulyator', '🌟 Единый отчёт (всё)'],
];
const hasFragment = (id) => fs.existsSync(path.join(root, 'web', 'calc-widgets', `${id}.html`));

// The state of the open calculator, read in the page: what its mount shows,
// the result container the log reads (the same choice as the host's log
// step), its text (a picture's labels are not text, as in the log), red
// errors, and ids that occur more than once.
const PROBE = `
  const mount = document.getElementById('calc-mount');
  if (!mount) return null;
  const res = mount.querySelector('.mega-report, [id$="-res"], [id*="report"], [id*="result"]') || mount.querySelector('#gr, .g-res');
  const clean = (el) => { const c = el.cloneNode(true); c.querySelectorAll('style, script, figure, svg').forEach((x) => x.remove());
    c.querySelectorAll('*').forEach((x) => x.after(document.createTextNode(' '))); return c.textContent.replace(/\\s+/g, ' ').trim(); };
  const ids = [...mount.querySelectorAll('[id]')].map((e) => e.id);
  return {
    loading: mount.children.length === 1 && mount.textContent.trim() === 'Загрузка…',
    text: clean(mount).slice(0, 4000),
    controls: mount.querySelectorAll('input, select, textarea, button, .taro-card-back').length,
    resultId: res ? (res.id || res.className) : null,
    resultText: res ? clean(res) : '',
    results: res ? mount.querySelectorAll(res.id ? '#' + CSS.escape(res.id) : '.' + CSS.escape(res.classList[0])).length : 0,
    errors: [...mount.querySelectorAll('.calc-error')].map((e) => e.textContent.trim()),
    dupIds: [...new Set(ids.filter((id, i) => ids.indexOf(id) !== i))],
    done: !!mount.querySelector('#mega-report[data-mega-done]'),
    personal: [...mount.querySelectorAll('input, textarea')].filter((e) => /name|imya|fio|city|gorod/i.test(e.id)).map((e) => e.id),
    // Layout: the body scrolls only vertically (content wider than the window
    // is cut off), and no table is drawn as a rounded pill.
    sideways: (() => {
      const body = mount.closest('main.body');
      if (!body || body.scrollWidth <= body.clientWidth + 1) return [];
      const edge = body.getBoundingClientRect().right;
      const clips = (e) => { for (let a = e.parentElement; a && a !== body; a = a.parentElement) if (getComputedStyle(a).overflowX !== 'visible') return true; return false; };
      return [...mount.querySelectorAll('*')].filter((e) => e.getBoundingClientRect().right > edge + 1 && !clips(e))
        .slice(0, 3).map((e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') + (e.className && typeof e.className === 'string' ? '.' + e.className.trim().split(/\\s+/).join('.') : ''));
    })(),
    pillTables: [...mount.querySelectorAll('table')].filter((e) => parseFloat(getComputedStyle(e).borderTopLeftRadius) >= 40).map((e) => e.className || e.id || 'table'),
  };`;

const probe = (app) => app.run(PROBE);
const latinWords = (app) => app.run(LATIN_SCAN, '#calc-mount', LATIN_NAMES);

const logRecord = (app, id) =>
  app.run(
    `const d = new Date(); const key = d.getFullYear() + '-' + String(d.getMonth() + 1).padStart(2, '0') + '-' + String(d.getDate()).padStart(2, '0');
    const log = JSON.parse(localStorage.getItem('vemla_calclog') || '[]');
    return log.filter((r) => r.id === arguments[0] && r.ts === key);`,
    id,
  );

// Clicks that reach an element of the open calculator: the host's press of
// the compute button (the user's own clicks stay outside the mount here).
const COUNT_PRESSES = `if (!window.__e2ePresses) {
  window.__e2ePresses = [];
  document.addEventListener('click', (e) => { const m = document.getElementById('calc-mount');
    if (m && e.target instanceof Element && m.contains(e.target)) window.__e2ePresses.push(e.target.id || e.target.className || e.target.tagName); }, true);
}`;
const presses = (app) => app.run('return window.__e2ePresses || []');

async function open(app, id) {
  await app.click('.tabbar [data-tab="calc"]');
  await app.waitForScreen('catalog');
  await app.run(`${COUNT_PRESSES}; window.__e2ePresses.length = 0;`);
  await app.click(`.calc-tile[data-calc="${id}"]`);
  await app.waitForScreen(`calc:${id}`);
  let state;
  await app.waitFor(
    async () => {
      state = await probe(app);
      return state && !state.loading;
    },
    { timeout: 10000, what: `${id}: the fragment in place of "Загрузка…"` },
  );
  return state;
}

// Waits until the host has pressed the compute button and the result has a
// text of at least 8 characters that stays the same over two looks 300 ms
// apart (the engine has finished drawing). A fragment's own placeholder text
// in the result area does not count: nothing is read before the press.
async function settledResult(app, id, timeout) {
  await app.waitFor(async () => (await presses(app)).length > 0, {
    timeout: 5000,
    what: `${id}: the host's press of compute`,
  });
  let last = null;
  let state;
  await app.waitFor(
    async () => {
      state = await probe(app);
      const ok = state.resultText.length >= 8 && (id !== MEGA || state.done);
      const same = ok && last !== null && state.resultText === last;
      last = ok ? state.resultText : null;
      return same || (ok && state.errors.length > 0);
    },
    {
      timeout,
      interval: 300,
      what: `${id}: a result (last seen: ${JSON.stringify(state && { r: state.resultId, t: state.resultText.slice(0, 80), e: state.errors })})`,
    },
  );
  return state;
}

async function screenshotResult(app, id) {
  await app.run(`const m = document.getElementById('calc-mount');
    const r = m && (m.querySelector('.sum-box') || m.querySelector('.mega-report, [id$="-res"], [id*="report"], [id*="result"]') || m.querySelector('#gr, .g-res'));
    if (r && r.textContent.trim()) r.scrollIntoView({ block: 'start' }); else if (m) m.scrollIntoView({ block: 'start' });`);
  await app.screenshot(`calc-${id}`);
}

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

test('calculators: every tile of the catalogue opened, computed, logged and reopened in one session', async (t) => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('calcs') });
  const report = [];
  const personal = new Map(); // calculator → its name and city fields
  const latin = {}; // calculator → the English words it shows
  try {
    await app.storeProfile(sampleProfile);
    await app.waitForScreen('today');
    await app.watchPage();
    const tiles = await (async () => {
      await app.click('.tabbar [data-tab="calc"]');
      await app.waitForScreen('catalog');
      return app.run("return [...document.querySelectorAll('.calc-tile')].map((b) => b.getAttribute('data-calc'))");
    })();
    assert.deepEqual([...tiles].sort(), CATALOG.map((c) => c.id).sort());

    for (const id of tiles) {
      await t.test(id, async () => {
        const interactive = NO_AUTO.has(id);
        if ((await app.run('return window.innerWidth')) !== 420) await app.setSize(420, 880); // after a failed step
        const first = await open(app, id);
        if (first.personal.length) personal.set(id, first.personal);
        if (!hasFragment(id)) {
          assert.equal(first.text, LOAD_FAILED, 'no fragment: the host says so');
          report.push({ id, state: 'no fragment' });
          return;
        }
        assert.ok(!first.text.includes(LOAD_FAILED), 'the fragment was loaded');

        if (interactive) {
          const opened = Date.now();
          await app.waitFor(async () => (await probe(app)).controls > 0, { timeout: 5000, what: `${id}: its widget` });
          await sleep(500); // filled, and nothing pressed
          const s = await probe(app);
          assert.deepEqual(s.errors, [], 'no red error after opening');
          assert.deepEqual(s.dupIds, [], 'no id twice');
          assert.deepEqual(s.sideways, [], 'nothing wider than the window at 420 px');
          assert.equal(s.resultText, '', `nothing was pressed: the result area (${s.resultId}) is empty`);
          assert.deepEqual(await presses(app), [], 'the host pressed nothing');
          const words = await latinWords(app);
          if (words.length) latin[id] = words;
          await screenshotResult(app, id);
          report.push({ id, interactive: s.resultId });

          await app.setSize(360, 880);
          await open(app, id);
          await app.waitFor(async () => (await probe(app)).controls === s.controls, {
            timeout: 5000,
            what: `${id}: the same widget again`,
          });
          const s2 = await probe(app);
          assert.deepEqual(s2.dupIds, [], 'reopened: no id twice');
          assert.deepEqual(s2.sideways, [], 'nothing wider than the window at 360 px');
          await app.setSize(420, 880);
          await sleep(Math.max(0, 2200 - (Date.now() - opened))); // past the first opening's log step
          assert.deepEqual(await logRecord(app, id), [], 'interactive calculators are not logged');
          assert.deepEqual(await presses(app), [], 'the host pressed nothing');
        } else {
          const wait = id === MEGA ? 30000 : 8000;
          const s = await settledResult(app, id, wait);
          assert.deepEqual(s.errors, [], `no red error (result: ${s.resultText.slice(0, 120)})`);
          assert.equal(s.results, 1, 'one result container');
          assert.deepEqual(s.dupIds, [], 'no id twice');
          assert.deepEqual(s.sideways, [], 'nothing wider than the window at 420 px');
          assert.deepEqual(s.pillTables, [], 'tables keep their corners');
          if (id === MEGA) {
            await app.waitFor(() => app.run("return !!document.querySelector('#calc-mount details.sum-full')"), {
              timeout: 5000,
              what: 'the cards',
            });
            await app.run("document.querySelector('#calc-mount details.sum-full').open = true");
          }
          const words = await latinWords(app);
          if (words.length) latin[id] = words;
          await screenshotResult(app, id);

          // Opened again (at the narrowest window): one form, one result, the same text.
          await app.setSize(360, 880);
          await open(app, id);
          const s2 = await settledResult(app, id, wait);
          assert.deepEqual(s2.errors, [], 'reopened: no red error');
          assert.equal(s2.results, 1, 'reopened: one result container');
          assert.deepEqual(s2.dupIds, [], 'reopened: no id twice (one form)');
          assert.equal(s2.controls, s.controls, 'reopened: the same controls as the first time');
          assert.equal(s2.resultText, s.resultText, 'reopened: the same result, drawn once');
          assert.deepEqual(s2.sideways, [], 'nothing wider than the window at 360 px');
          await app.setSize(420, 880);

          await app.waitFor(async () => (await logRecord(app, id)).length === 1, {
            timeout: 5000,
            what: `${id}: its log record`,
          });
          const [rec] = await logRecord(app, id);
          assert.ok(rec.summary.length >= 8 && Array.from(rec.summary).length <= 140, 'summary of 8–140 characters');
          const bare = (x) => x.replace(/\s+/g, '');
          if (id === MEGA) {
            // the report's record is the headline of its synthesis
            const headline = await app.run(
              "const h = document.querySelector('#mega-syn [data-headline]'); return h ? h.textContent : ''",
            );
            assert.ok(
              headline.length > 0 && bare(headline).startsWith(bare(rec.summary)),
              'the summary is the synthesis headline',
            );
          } else {
            assert.ok(bare(s.resultText).startsWith(bare(rec.summary)), 'the summary is the start of the result text');
          }
          assert.equal(rec.name, CATALOG.find((c) => c.id === id).n);
          if (id === MEGA) {
            // The report reached 18/18 with data in every section, and the host
            // put one summary card per section above it.
            await app.waitFor(() => app.run("return document.querySelectorAll('#calc-mount .sum-card').length > 0"), {
              timeout: 5000,
              what: 'the summary cards',
            });
            const mega =
              await app.run(`const r = document.getElementById('mega-report'); const secs = [...r.querySelectorAll('.mega-sec')];
              return { sections: secs.length, empty: secs.filter((x) => x.querySelector('.mega-empty, .calc-error')).map((x) => x.querySelector('summary').textContent),
                cards: document.querySelectorAll('#calc-mount .sum-card').length };`);
            assert.deepEqual(mega, { sections: 18, empty: [], cards: 18 });
            await screenshotResult(app, id);
          }
          report.push({ id, result: s.resultId, text: s.resultText.slice(0, 90) });
        }
        const events = await app.pageEvents();
        assert.deepEqual(events, [], 'no page errors, rejections or alerts');
      });
    }

    await t.test('no calculator shows an English word', () => {
      assert.deepEqual(latin, {});
    });

    await t.test('History lists every logged calculator once, interactive ones never', async () => {
      await app.click('.tabbar [data-tab="history"]');
      await app.waitForScreen('history');
      const rows = await app.run(
        "return [...document.querySelectorAll('.logrow')].map((b) => [b.getAttribute('data-calc'), b.querySelector('.h-d').textContent])",
      );
      const logged = rows.map((r) => r[0]);
      assert.equal(new Set(logged).size, logged.length, 'one row per calculator');
      for (const id of logged) assert.ok(!NO_AUTO.has(id), `${id} is interactive and must not be logged`);
      const byId = (a, b) => (a[0] < b[0] ? -1 : 1);
      assert.deepEqual([...rows].sort(byId), [...LOGGED].sort(byId));
      await app.screenshot('calc-history');
    });

    await t.test('a hostile name and city show as text in every calculator that takes them', async () => {
      assert.ok(personal.size > 0, 'some calculators take a name or a city');
      await app.storeProfile({ ...sampleProfile, name: HOSTILE, city: HOSTILE });
      await app.watchPage();
      for (const [id, fields] of personal) {
        await open(app, id);
        if (NO_AUTO.has(id)) {
          await app.waitFor(async () => (await probe(app)).controls > 0, { timeout: 5000, what: `${id}: its widget` });
          await sleep(500);
        } else {
          await settledResult(app, id, id === MEGA ? 30000 : 8000);
        }
        const r = await app.run(
          `return {
          imgs: [...document.querySelectorAll('img')].filter((i) => /(^|\\/)x$/.test(i.getAttribute('src') || '')).length,
          values: arguments[0].map((f) => document.getElementById(f)).filter(Boolean).map((e) => e.value) };`,
          fields,
        );
        assert.equal(r.imgs, 0, `${id}: no <img src=x> was created`);
        assert.ok(r.values.includes(HOSTILE), `${id}: the host wrote the text as it is (${JSON.stringify(r.values)})`);
        assert.equal(await app.alertText(), null, `${id}: no dialog is open`);
        assert.deepEqual(await app.pageEvents(), [], `${id}: no alert, page error or rejection`);
        report.push({ id, hostile: fields.join(',') });
      }
    });
  } finally {
    for (const r of report) t.diagnostic(JSON.stringify(r));
    await app.quit();
  }
});
