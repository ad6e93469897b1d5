// Human Design and its compatibility calculator in the real app, one
// session: a stored profile born in Дели (UTC+5.5, no daylight saving), both
// calculators opened from the catalogue. The bodygraph is filled from the
// profile and computed by the host, its result carries no red error and
// equals the engine's own computation, its log row shows under История, and
// reopening gives one result. The compatibility form gets only the first
// partner from the profile, is never pressed or logged, computes on a click,
// and no other script draws into it. Screenshots in tests/e2e/artifacts/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Desktop, sampleProfile, sleep } from './harness.mjs';

const PROFILE = { ...sampleProfile, date: '1987-11-03', time: '05:50', city: 'Дели', lat: 28.61, lon: 77.21, tz: 5.5 };

// What the open calculator's mount shows.
const PROBE = `
  const mount = document.getElementById('calc-mount');
  if (!mount) return null;
  const v = (id) => { const el = document.getElementById(id); return el ? el.value : null; };
  const res = (id) => { const el = document.getElementById(id); return el ? { shown: el.style.display !== 'none', text: el.textContent.replace(/\\s+/g, ' ').trim() } : null; };
  const rows = [...mount.querySelectorAll('#hd-res .hd-tab tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent));
  const ids = [...mount.querySelectorAll('[id]')].map((e) => e.id);
  return {
    loading: mount.textContent.trim() === 'Загрузка…',
    hd: { date: v('hd-date'), time: v('hd-time'), tz: v('hd-tz'), res: res('hd-res'), type: (mount.querySelector('#hd-res .hd-type') || {}).textContent || null, rows },
    hc: { a: [v('hc-a-date'), v('hc-a-time'), v('hc-a-tz')], b: [v('hc-b-date'), v('hc-b-time'), v('hc-b-tz')], res: res('hc-res'),
      bound: !!(document.getElementById('hc-go') && document.getElementById('hc-go').hasAttribute('data-hc-bound')),
      score: (mount.querySelector('#hc-res .hc-score') || {}).textContent || null },
    errors: [...mount.querySelectorAll('.calc-error')].map((e) => e.textContent),
    boxes: mount.querySelectorAll('.calc-box').length,
    forms: { hd: document.querySelectorAll('#hd-go').length, hc: document.querySelectorAll('#hc-go').length },
    dupIds: [...new Set(ids.filter((id, i) => ids.indexOf(id) !== i))],
    styles: document.querySelectorAll('#hc-style').length,
  };`;

// The engine's own reading of the same fields, in the page.
const EXPECTED = `
  const r = window.HumanDesign.compute(arguments[0], arguments[1], arguments[2]);
  const keys = ['sun', 'earth', 'moon', 'northnode', 'southnode', 'mercury', 'venus', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune', 'pluto'];
  return { type: r.type, profile: r.profile, birth: r.birth.toISOString(),
    p: keys.map((k) => r.actP[k].gate + '.' + r.actP[k].line), d: keys.map((k) => r.actD[k].gate + '.' + r.actD[k].line) };`;

const LOG = `return JSON.parse(localStorage.getItem('vemla_calclog') || '[]').filter((r) => r.id === arguments[0]);`;

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

test('Human Design and its compatibility: from the catalogue, filled by the host, one result per opening', async (t) => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('human-design') });
  const probe = () => app.run(PROBE);
  const open = (id) => app.openCalc(id);
  const bodygraph = async () => {
    let s;
    await app.waitFor(
      async () => {
        s = await probe();
        return s && ((s.hd.res && s.hd.res.shown && s.hd.type) || s.errors.length > 0);
      },
      { timeout: 15000, what: 'the bodygraph result' },
    );
    return s;
  };
  const compatForm = async () => {
    let s;
    await app.waitFor(
      async () => {
        s = await probe();
        return s && s.hc.bound && s.hc.a[0] === PROFILE.date;
      },
      { timeout: 15000, what: 'the compatibility form, filled' },
    );
    return s;
  };
  try {
    await app.storeProfile(PROFILE);
    await app.watchPage();

    await t.test('Дизайн человека: the host fills the form from the profile and computes it', async () => {
      await open('human-design');
      const s = await bodygraph();
      assert.deepEqual(s.errors, []);
      assert.deepEqual([s.hd.date, s.hd.time, s.hd.tz], ['1987-11-03', '05:50', '5.5']);
      const want = await app.run(EXPECTED, '1987-11-03', '05:50', 5.5);
      assert.equal(want.birth, '1987-11-03T00:20:00.000Z');
      assert.equal(s.hd.type, want.type);
      assert.deepEqual(
        s.hd.rows.map((r) => r[1]),
        want.p,
      );
      assert.deepEqual(
        s.hd.rows.map((r) => r[2]),
        want.d,
      );
      assert.match(s.hd.res.text, new RegExp(`Профиль ${want.profile}`));
      assert.deepEqual(s.dupIds, []);
      await app.run("document.getElementById('hd-res').scrollIntoView({ block: 'start' })");
      await app.screenshot('human-design-result');
      await app.run("document.getElementById('calc-mount').scrollIntoView({ block: 'start' })");
      await app.screenshot('human-design-form');
    });

    await t.test('its log row appears under История', async () => {
      await app.waitFor(async () => (await app.run(LOG, 'human-design')).length === 1, {
        timeout: 6000,
        what: 'the log record',
      });
      const [rec] = await app.run(LOG, 'human-design');
      assert.equal(rec.name, 'Дизайн человека');
      await app.click('.tabbar [data-tab="history"]');
      await app.waitForScreen('history');
      const row = await app.run(
        `const b = document.querySelector('[data-calc="human-design"]'); return b && b.textContent;`,
      );
      assert.ok(row && row.includes('Дизайн человека'), String(row));
      assert.ok(row.includes(rec.summary.slice(0, 20)), row);
    });

    await t.test('reopened, it shows one form and one result', async () => {
      await open('human-design');
      const s = await bodygraph();
      await sleep(500);
      const again = await probe();
      assert.deepEqual(again.errors, []);
      assert.deepEqual(again.forms, { hd: 1, hc: 0 });
      assert.equal(again.boxes, 1);
      assert.equal(again.hd.type, s.hd.type);
      assert.deepEqual(again.dupIds, []);
    });

    await t.test('HD совместимость: only the first partner is filled; nothing is pressed or logged', async () => {
      await open('hd-sovmestimost');
      await compatForm();
      await sleep(2500); // past the host's log step
      const s = await probe();
      assert.deepEqual(s.hc.a, ['1987-11-03', '05:50', '5.5']);
      assert.deepEqual(s.hc.b, ['1992-08-20', '18:30', '3']);
      assert.equal(s.hc.res.shown, false);
      assert.deepEqual(s.forms, { hd: 0, hc: 1 }, 'the bodygraph engine drew nothing into this page');
      assert.equal(s.boxes, 1);
      assert.equal(s.styles, 1);
      assert.deepEqual(s.dupIds, []);
      assert.deepEqual(await app.run(LOG, 'hd-sovmestimost'), []);
      await app.screenshot('hd-sovmestimost-form');
      await app.run("document.getElementById('hc-go').scrollIntoView({ block: 'end' })");
      await app.screenshot('hd-sovmestimost-form-button');
    });

    await t.test(
      'HD совместимость: the clock-change note under the filled offset only; partner 2 takes a birth place',
      async () => {
        const state = () =>
          app.run(`const $ = (id) => document.getElementById(id);
        return { a: !$('hc-a-tz-rule').hidden, b: !$('hc-b-tz-rule').hidden, btz: $('hc-b-tz').value, picker: $('hc-b-city').getAttribute('role') };`);
        assert.deepEqual(await state(), { a: true, b: false, btz: '3', picker: 'combobox' });
        await app.setSize(420, 900);
        // Partner 2 born in Москва on a summer evening of 1992: +4 by the zone's rules.
        await app.run(`const $ = (id) => document.getElementById(id);
        const type = (id, v) => { $(id).value = v; $(id).dispatchEvent(new Event('input', { bubbles: true })); $(id).dispatchEvent(new Event('change', { bubbles: true })); };
        type('hc-b-date', '1992-08-20'); type('hc-b-time', '18:30'); $('hc-b-city').focus(); type('hc-b-city', 'Москва');`);
        await app.waitFor(async () => (await state()).btz === '4', {
          timeout: 5000,
          what: "partner 2's offset from the place",
        });
        assert.deepEqual(await state(), { a: true, b: true, btz: '4', picker: 'combobox' });
        await app.run(
          "document.getElementById('hc-b-city').blur(); document.getElementById('hc-a-date').scrollIntoView({ block: 'start' })",
        );
        await app.screenshot('hd-sovmestimost-places-420');
        await app.setSize(1280, 900);
      },
    );

    await t.test('a click computes the pair', async () => {
      await app.run(
        "document.getElementById('hc-b-date').value = '1979-04-12'; document.getElementById('hc-b-time').value = '21:10'; document.getElementById('hc-b-tz').value = '0';",
      );
      await app.click('#hc-go');
      let s;
      await app.waitFor(
        async () => {
          s = await probe();
          return s.hc.res.shown;
        },
        { timeout: 5000, what: 'the compatibility result' },
      );
      assert.deepEqual(s.errors, []);
      const a = await app.run(EXPECTED, '1987-11-03', '05:50', 5.5);
      const b = await app.run(EXPECTED, '1979-04-12', '21:10', 0);
      assert.ok(
        s.hc.res.text.includes(`${a.type} (${a.profile}) × ${b.type} (${b.profile})`),
        s.hc.res.text.slice(0, 200),
      );
      assert.match(s.hc.score, /^\d+$/);
      await app.run("document.getElementById('hc-res').scrollIntoView({ block: 'start' })");
      await app.screenshot('hd-sovmestimost-result');
    });

    await t.test('reopened after the bodygraph, the compatibility page holds one form that works', async () => {
      await open('human-design');
      await bodygraph();
      await open('hd-sovmestimost');
      const s = await compatForm();
      await sleep(800); // late page-ready listeners and script chains have run
      const after = await probe();
      assert.deepEqual(after.forms, { hd: 0, hc: 1 });
      assert.equal(after.boxes, 1);
      assert.equal(after.styles, 1);
      assert.deepEqual(after.hc.b, ['1992-08-20', '18:30', '3']);
      assert.equal(s.hc.res.shown, false);
      await app.click('#hc-go');
      await app.waitFor(async () => (await probe()).hc.res.shown, {
        timeout: 5000,
        what: 'the result after reopening',
      });
      const done = await probe();
      assert.deepEqual(done.errors, []);
      assert.equal(done.forms.hc, 1);
      assert.deepEqual(await app.pageEvents(), [], 'no page errors or alerts');
    });
  } finally {
    await app.quit();
  }
});
