// Birth offsets with summer time in the real app, one session: a profile
// born in Москва on 1 July 1985 at 14:30 (stored standard offset +3). The
// web view's own Intl zone data carries the historical rules (the birth
// offset module, run in the page, gives what it gives under Node for a table
// of births); the host writes +4 into the Human Design, compatibility and
// BaZi offset fields; the bodygraph equals the one for +4 typed by hand; the
// Profile tab keeps UTC+3.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { buildSync } from 'esbuild';
import { Desktop, sampleProfile, root } from './harness.mjs';
import { CITIES } from '../../web/src/city-picker/cities.js';
import * as birthOffsetNode from '../../web/src/app/birth-offset.js';

const PROFILE = { ...sampleProfile, date: '1985-07-01', time: '14:30', city: 'Москва', lat: 55.75, lon: 37.62, tz: 3 };

// The module as one script that sets a page global.
const MODULE = buildSync({
  entryPoints: [path.join(root, 'web/src/app/birth-offset.js')],
  bundle: true,
  format: 'iife',
  globalName: '__birthOffsetProbe',
  platform: 'browser',
  target: ['es2020'],
  write: false,
  charset: 'utf8',
  logLevel: 'silent',
}).outputFiles[0].text;

const at = (name, date, time = '12:00') => {
  const c = CITIES.find((x) => x.name === name);
  return { date, time, lat: c.lat, lon: c.lon, tz: c.tz };
};
const BIRTHS = [
  at('Москва', '1985-07-01', '14:30'),
  at('Москва', '1985-01-15', '14:30'),
  at('Москва', '2012-01-15', '14:30'),
  at('Москва', '2016-07-01', '14:30'),
  at('Екатеринбург', '1982-07-01'),
  at('Екатеринбург', '1982-01-15'),
  at('Киев', '1990-07-01'),
  at('Нью-Йорк', '1990-01-15'),
  at('Нью-Йорк', '1990-07-01'),
  at('Дели', '1990-07-01'),
  at('Катманду', '1990-07-01'),
  at('Катманду', '1985-07-01'),
  at('Калининград', '1985-07-01'),
  at('Москва', '1985-03-31', '02:30'),
  at('Москва', '1985-09-29', '02:30'),
  at('Москва', '2014-10-26', '01:30'),
  at('Нью-Йорк', '2021-03-14', '02:30'),
  at('Нью-Йорк', '2021-11-07', '01:30'),
  at('Сидней', '1990-01-15'),
  // changes newer than some runtimes' zone data
  at('Алматы', '2025-07-01'),
  at('Мехико', '2023-07-01'),
  at('Каир', '2024-07-01'),
  at('Каир', '2024-01-15'),
];
const summary = (m, p) => {
  const r = m.birthOffset(p);
  return [r.offset, r.kind, r.zone, m.zoneLabel(r)];
};

const PROBE = `
  const v = (id) => { const el = document.getElementById(id); return el ? el.value : null; };
  const a = (id, n) => { const el = document.getElementById(id); return el ? el.getAttribute(n) : null; };
  return {
    hd: [v('hd-date'), v('hd-time'), v('hd-tz')],
    rows: [...document.querySelectorAll('#calc-mount #hd-res .hd-tab tbody tr')].map((tr) => [tr.cells[1].textContent, tr.cells[2].textContent]),
    hc: [v('hc-a-tz'), v('hc-b-tz'), a('hc-a-tz', 'data-zone')],
    bz: [v('btz'), a('btz', 'data-zone'), (document.getElementById('bz-corr') || {}).textContent || null,
      !!document.querySelector('#bz-pillars .bz-card')],
    mega: [v('mega-date'), v('mega-tz'), a('mega-tz', 'data-zone')],
    errors: [...document.querySelectorAll('#calc-mount .calc-error')].map((e) => e.textContent),
  };`;

const EXPECTED_HD = `
  const r = window.HumanDesign.compute(arguments[0], arguments[1], arguments[2]);
  const keys = ['sun', 'earth', 'moon', 'northnode', 'southnode', 'mercury', 'venus', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune', 'pluto'];
  return keys.map((k) => [r.actP[k].gate + '.' + r.actP[k].line, r.actD[k].gate + '.' + r.actD[k].line]);`;

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

test("birth offsets: the web view's zone rules and the host filling a Москва summer birth", async (t) => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('birth-offset') });
  const open = (id) => app.openCalc(id);
  const probeUntil = async (ok, what) => {
    let s;
    await app.waitFor(
      async () => {
        s = await app.run(PROBE);
        return ok(s);
      },
      { timeout: 20000, what },
    );
    return s;
  };
  try {
    await app.storeProfile(PROFILE);
    await app.watchPage();

    await t.test("the web view's Intl knows Москва summer time of 1985 (+4) and the later changes", async () => {
      const raw = await app.run(`
        const off = (zone, ms) => {
          const p = {};
          for (const x of new Intl.DateTimeFormat('en-US', { timeZone: zone, hourCycle: 'h23', year: 'numeric', month: 'numeric',
            day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric' }).formatToParts(new Date(ms))) p[x.type] = x.value;
          return (Date.UTC(+p.year, p.month - 1, +p.day, +p.hour, +p.minute, +p.second) - ms) / 3600000;
        };
        return [off('Europe/Moscow', Date.UTC(1985, 6, 1, 10, 30)), off('Europe/Moscow', Date.UTC(2012, 0, 15, 10, 30)),
          off('Europe/Moscow', Date.UTC(2016, 6, 1, 11, 30)), off('Asia/Almaty', Date.UTC(2025, 6, 1, 7))];`);
      assert.deepEqual(raw.slice(0, 3), [4, 4, 3]);
      t.diagnostic(`web view Intl: Asia/Almaty 2025-07-01 ${raw[3]} (current rules: +5)`);
      await app.run('(0, eval)(arguments[0])', MODULE);
      const web = await app.run(
        `const m = window.__birthOffsetProbe;
        return arguments[0].map((p) => { const r = m.birthOffset(p); return [r.offset, r.kind, r.zone, m.zoneLabel(r)]; });`,
        BIRTHS,
      );
      assert.deepEqual(
        web,
        BIRTHS.map((p) => summary(birthOffsetNode, p)),
      );
      assert.deepEqual(web[0], [4, 'normal', 'Europe/Moscow', 'Европа/Москва, летнее время UTC+4']);
      assert.deepEqual(
        web.slice(-4).map((r) => r[0]),
        [5, -6, 3, 2],
      );
    });

    let fromHost;
    await t.test('Дизайн человека: the host writes +4 and the bodygraph is the one for +4', async () => {
      await open('human-design');
      const s = await probeUntil((x) => x.rows.length === 13 || x.errors.length > 0, 'the bodygraph');
      assert.deepEqual(s.errors, []);
      assert.deepEqual(s.hd, ['1985-07-01', '14:30', '4']);
      assert.deepEqual(s.rows, await app.run(EXPECTED_HD, '1985-07-01', '14:30', 4));
      fromHost = s.rows;
      await app.run("document.getElementById('calc-mount').scrollIntoView({ block: 'start' })");
      await app.screenshot('birth-offset-human-design-form');
    });

    await t.test("an offset typed by hand is used as typed; 4 typed by hand gives the host's chart", async () => {
      const press = (tz) =>
        app.run(
          `document.getElementById('hd-tz').value = arguments[0];
        document.getElementById('hd-tz').dispatchEvent(new Event('input', { bubbles: true }));
        document.getElementById('hd-go').click();`,
          tz,
        );
      const at3 = await app.run(EXPECTED_HD, '1985-07-01', '14:30', 3);
      assert.notDeepEqual(at3, fromHost, 'the Moon moves with the hour');
      await press('3');
      let s = await probeUntil((x) => JSON.stringify(x.rows) === JSON.stringify(at3), 'the chart for +3');
      assert.equal(s.hd[2], '3');
      await press('4');
      s = await probeUntil(
        (x) => JSON.stringify(x.rows) === JSON.stringify(fromHost),
        'the chart for +4 typed by hand',
      );
      assert.deepEqual(s.errors, []);
    });

    await t.test('HD совместимость: the first partner gets +4, the second keeps the default', async () => {
      await open('hd-sovmestimost');
      const s = await probeUntil((x) => x.hc[0] !== null && x.hc[0] !== '3', 'the first partner filled');
      assert.deepEqual(s.hc, ['4', '3', 'Европа/Москва, летнее время']);
    });

    await t.test('БаЦзы: +4 in the offset field, the zone named on it, the correction against UTC+4', async () => {
      await open('kalkulyator-bazi');
      const s = await probeUntil((x) => x.bz[3] || x.errors.length > 0, 'the BaZi chart');
      assert.deepEqual(s.errors, []);
      assert.deepEqual(s.bz.slice(0, 2), ['4', 'Европа/Москва, летнее время']);
      assert.match(s.bz[2], /UTC\+4/);
      t.diagnostic(`BaZi hint: ${s.bz[2]}`);
    });

    await t.test('Единый отчёт: +4 in mega-tz, and its Human Design section is the standalone +4 chart', async () => {
      await open('mega-kalkulyator');
      // the form's city field is bound to the city picker, which writes the
      // city's standard offset when the host fills the city: the host's
      // offset, written after it, must stand
      const s = await probeUntil((x) => x.mega[0] === PROFILE.date, 'the report form filled');
      assert.deepEqual(s.mega, [PROFILE.date, '4', 'Европа/Москва, летнее время']);
      await app.waitFor(
        () =>
          app.run(
            "const r = document.getElementById('mega-report'); return !!r && r.getAttribute('data-mega-done') === '18/18'",
          ),
        { timeout: 20000, what: 'the report done' },
      );
      const rows =
        await app.run(`return [...document.querySelectorAll('#mega-report .mega-sec[data-sec="hd"] .hd-tab tbody tr')]
        .map((tr) => [tr.cells[1].textContent, tr.cells[2].textContent])`);
      assert.equal(rows.length, 13);
      assert.deepEqual(rows, await app.run(EXPECTED_HD, '1985-07-01', '14:30', 4));
    });

    await t.test('the stored profile and the Profile tab keep the standard offset', async () => {
      await app.click('.tabbar [data-tab="profile"]');
      await app.waitForScreen('profile');
      const text = await app.run("return document.querySelector('main.body').textContent");
      assert.match(text, /Часовой пояс\s*UTC\+3/);
      assert.equal(JSON.parse(await app.run('return localStorage.getItem("vemla_profile2")')).tz, 3);
      assert.deepEqual(
        (await app.pageEvents()).filter((e) => e.kind !== 'alert'),
        [],
      );
    });
  } finally {
    await app.quit();
  }
});
