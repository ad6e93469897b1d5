// The natal chart, Jyotish and Panchang in the real app, one session: a
// stored profile born in Москва (15 May 1990, 14:30), the three calculators
// opened from the catalogue. The natal chart and Jyotish are filled from the
// profile and computed by the host (the same chart the node tests check
// against Swiss Ephemeris), log a row under История and give one result when
// reopened. Panchang keeps today's date and 06:00, takes the profile's
// coordinates, computes only when pressed and logs nothing. A hostile name and
// city stay text. Screenshots in tests/e2e/artifacts/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Desktop, sampleProfile, sleep } from './harness.mjs';

const HOSTILE = '<img src=x onerror=alert(1)>"\'';

// What the open calculator's mount shows.
const PROBE = `
  const mount = document.getElementById('calc-mount');
  if (!mount) return null;
  const v = (id) => { const el = document.getElementById(id); return el ? el.value : null; };
  const res = (id) => { const el = document.getElementById(id); return el ? { shown: el.style.display !== 'none', text: el.textContent.replace(/\\s+/g, ' ').trim(), html: el.innerHTML } : null; };
  const text = (sel) => { const el = mount.querySelector(sel); return el ? el.textContent : null; };
  const ids = [...mount.querySelectorAll('[id]')].map((e) => e.id);
  return {
    nt: { date: v('nt-date'), time: v('nt-time'), city: v('nt-city'), lat: v('nt-lat'), lon: v('nt-lon'), res: res('nt-res'),
      hero: text('#nt-res .nt-t'), sub: text('#nt-res .nt-s'), rows: mount.querySelectorAll('#nt-res .nt-tab tbody tr').length, chips: mount.querySelectorAll('#nt-res .nt-a').length },
    jy: { date: v('jy-date'), time: v('jy-time'), city: v('jy-city'), lat: v('jy-lat'), lon: v('jy-lon'), res: res('jy-res'),
      hero: text('#jy-res .jy-t'), moon: text('#jy-res .jy-s'), rows: mount.querySelectorAll('#jy-res .jy-tab:not(.jy-dasha) tbody tr').length,
      dasha: mount.querySelectorAll('#jy-res .jy-dasha tbody tr').length },
    pc: { date: v('pc-date'), time: v('pc-time'), lat: v('pc-lat'), lon: v('pc-lon'), res: res('pc-res'),
      hero: text('#pc-res .pc-hero-t'), cards: [...mount.querySelectorAll('#pc-res .pc-card .pc-label')].map((e) => e.textContent) },
    errors: [...mount.querySelectorAll('.calc-error')].map((e) => e.textContent),
    heroes: mount.querySelectorAll('.nt-hero, .jy-hero, .pc-hero').length,
    forms: document.querySelectorAll('#nt-go, #jy-go, #pc-go').length,
    dupIds: [...new Set(ids.filter((id, i) => ids.indexOf(id) !== i))],
    lists: document.querySelectorAll('[role="listbox"]').length, // the place picker's, one per place field
    injected: document.querySelectorAll('img[src="x"]').length,
    today: (() => { const d = new Date(); const p = (n) => String(n).padStart(2, '0'); return d.getFullYear() + '-' + p(d.getMonth() + 1) + '-' + p(d.getDate()); })(),
  };`;

const LOG = `return JSON.parse(localStorage.getItem('vemla_calclog') || '[]').filter((r) => r.id === arguments[0]);`;

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

test('natal chart, Jyotish and Panchang: from the catalogue, filled by the host, one result per opening', async (t) => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('astro') });
  const probe = () => app.run(PROBE);
  const open = (id) => app.openCalc(id);
  const result = async (key) => {
    let s;
    await app.waitFor(
      async () => {
        s = await probe();
        return s && ((s[key].res && s[key].res.shown && s[key].hero) || s.errors.length > 0);
      },
      { timeout: 15000, what: `the ${key} result` },
    );
    return s;
  };
  const shot = async (name, id) => {
    await app.run(`document.getElementById('${id}').scrollIntoView({ block: 'start' })`);
    await app.screenshot(name);
  };
  try {
    await app.storeProfile(sampleProfile);
    await app.watchPage();

    await t.test('Натальная карта: filled from the profile and computed', async () => {
      await open('natalnaya-karta');
      const s = await result('nt');
      assert.deepEqual(s.errors, []);
      assert.deepEqual(
        [s.nt.date, s.nt.time, s.nt.city, s.nt.lat, s.nt.lon],
        ['1990-05-15', '14:30', 'Москва', '55.75', '37.62'],
      );
      // 14:30 Moscow summer time (+4) is 10:30 UTC; checked against Swiss Ephemeris in the node tests.
      assert.equal(s.nt.hero, "Асцендент: Дева 15° 22' 32''");
      assert.equal(s.nt.sub, 'Солнце в Тельце, Луна в Козероге · МС: Близнецы');
      assert.equal(s.nt.rows, 12);
      assert.ok(s.nt.chips > 0 && s.nt.chips <= 24);
      assert.equal(s.heroes, 1);
      assert.deepEqual(s.dupIds, []);
      assert.equal(s.lists, 1);
      await shot('natalnaya-karta-result', 'nt-res');
      await shot('natalnaya-karta-form', 'calc-mount');
    });

    await t.test('its log row appears under История', async () => {
      await app.waitFor(async () => (await app.run(LOG, 'natalnaya-karta')).length === 1, {
        timeout: 6000,
        what: 'the log record',
      });
      const [rec] = await app.run(LOG, 'natalnaya-karta');
      assert.equal(rec.name, 'Натальная карта');
      assert.match(rec.summary, /Асцендент: Дева/);
      await app.click('.tabbar [data-tab="history"]');
      await app.waitForScreen('history');
      const row = await app.run(
        `const b = document.querySelector('[data-calc="natalnaya-karta"]'); return b && b.textContent;`,
      );
      assert.ok(row && row.includes('Натальная карта') && row.includes('Асцендент'), String(row));
    });

    await t.test('Натальная карта reopened: one form, one result', async () => {
      await open('natalnaya-karta');
      const s = await result('nt');
      await sleep(2200); // past the host's log step and any late listeners
      const again = await probe();
      assert.deepEqual(again.errors, []);
      assert.equal(again.heroes, 1);
      assert.equal(again.forms, 1);
      assert.equal(again.nt.hero, s.nt.hero);
      assert.equal(again.lists, 1);
      assert.equal((await app.run(LOG, 'natalnaya-karta')).length, 1, 'one record per calculator and day');
    });

    await t.test('Джйотиш: filled from the profile and computed', async () => {
      await open('dzhyotish');
      const s = await result('jy');
      assert.deepEqual(s.errors, []);
      assert.deepEqual(
        [s.jy.date, s.jy.time, s.jy.city, s.jy.lat, s.jy.lon],
        ['1990-05-15', '14:30', 'Москва', '55.75', '37.62'],
      );
      assert.equal(s.jy.hero, 'Лагна (асцендент): Симха (Лев)');
      assert.equal(s.jy.moon, 'Раши Луны (главный знак): Макара (Козерог) · Накшатра: Уттара Ашадха (пада 2)');
      assert.equal(s.jy.rows, 9);
      assert.equal(s.jy.dasha, 9, 'the nine Vimshottari periods');
      assert.equal(s.forms, 1);
      await shot('dzhyotish-result', 'jy-res');
      await app.waitFor(async () => (await app.run(LOG, 'dzhyotish')).length === 1, {
        timeout: 6000,
        what: 'the Jyotish log record',
      });
      await open('dzhyotish');
      await result('jy');
      await sleep(800);
      const again = await probe();
      assert.equal(again.heroes, 1);
      assert.deepEqual(again.errors, []);
    });

    await t.test('Ведический Панчанг: today at 06:00 at the profile place, computed only when pressed', async () => {
      await open('panchang');
      let s;
      await app.waitFor(
        async () => {
          s = await probe();
          return s && s.pc.lat === '55.75';
        },
        { timeout: 8000, what: 'the Panchang form, filled' },
      );
      await sleep(2500); // past the host's log step
      s = await probe();
      assert.deepEqual([s.pc.date, s.pc.time, s.pc.lat, s.pc.lon], [s.today, '06:00', '55.75', '37.62']);
      assert.equal(s.pc.res.shown, false);
      assert.deepEqual(await app.run(LOG, 'panchang'), []);
      await app.click('#pc-go');
      await app.waitFor(async () => (await probe()).pc.res.shown, { timeout: 5000, what: 'the Panchang result' });
      s = await probe();
      assert.deepEqual(s.errors, []);
      assert.equal(s.pc.hero, `Панчанг на ${s.today}`);
      assert.deepEqual(s.pc.cards, ['Титхи (лунный день)', 'Нитья-йога', 'Накшатра', 'Карана', 'Вара (день недели)']);
      assert.equal(s.forms, 1);
      await shot('panchang-result', 'pc-res');
      await sleep(2000);
      assert.deepEqual(await app.run(LOG, 'panchang'), [], 'a day calendar writes no log record');
    });

    await t.test('bad input in the real page: the red paragraph and nothing thrown', async () => {
      await app.run("document.getElementById('pc-date').value = ''");
      await app.click('#pc-go');
      const s = await probe();
      assert.deepEqual(s.errors, ['Укажите дату.']);
      assert.equal(
        await app.run("return getComputedStyle(document.querySelector('#pc-res .calc-error')).color"),
        'rgb(193, 18, 31)',
      );
      await app.run(
        "document.getElementById('pc-date').value = '2026-12-15'; document.getElementById('pc-lat').value = '95'",
      );
      await app.click('#pc-go');
      assert.match((await probe()).errors[0], /^Ошибка расчёта: широта «95» — должна быть от −90 до 90°\.$/);
      assert.deepEqual(await app.pageEvents(), [], 'no page errors or alerts');
    });

    await t.test('a hostile name and city stay text', async () => {
      await app.storeProfile({ ...sampleProfile, name: HOSTILE, city: HOSTILE });
      await app.watchPage();
      await open('natalnaya-karta');
      const s = await result('nt');
      assert.equal(s.nt.city, HOSTILE);
      assert.deepEqual([s.nt.lat, s.nt.lon], ['55.75', '37.62']);
      assert.deepEqual(s.errors, []);
      assert.equal(s.injected, 0);
      await open('dzhyotish');
      const j = await result('jy');
      assert.equal(j.jy.city, HOSTILE);
      assert.equal(j.injected, 0);
      await app.click('.tabbar [data-tab="calc"]');
      await app.waitForScreen('catalog');
      assert.equal(await app.run('return document.querySelectorAll(\'img[src="x"]\').length'), 0);
      await app.screenshot('astro-catalogue-hostile');
      assert.deepEqual(await app.pageEvents(), [], 'no page errors or alerts');
    });
  } finally {
    await app.quit();
  }
});
