// Keeping a reading and the data in the real window: the combined report
// saved as a PDF (its text read back with pdftotext), a PDF that cannot be
// written, a copy of the data saved, the data changed, the copy restored and
// still there after a restart, and bad copies that leave storage as it was.
// The app runs with --test-save-dir, under which its file dialogs answer
// from that folder at once (a path only automation can switch on); the
// writing, reading, printing and the bridge are the real ones.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Desktop, artifacts, sampleProfile } from './harness.mjs';
import { SECTIONS } from '../../web/src/mega-report/report.js';

const HOSTILE = `<img src=x onerror=alert(1)>"'`;
const TABS = ['Сегодня', 'Калькуляторы', 'История', 'Профиль'];

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

const everything = `const o = {}; for (let i = 0; i < localStorage.length; i++) o[localStorage.key(i)] = localStorage.getItem(localStorage.key(i)); return o;`;
const statusOf = (app, css) =>
  app.run(
    `const s = document.querySelector(${JSON.stringify(css)}); return s ? [s.textContent, s.classList.contains('err')] : null;`,
  );

// The status line's final text (not the "…" shown while the shell works).
async function waitStatus(app, css, what) {
  let last;
  await app.waitFor(
    async () => {
      last = await statusOf(app, css);
      return last && last[0] && !last[0].endsWith('…');
    },
    { timeout: 30000, what: `${what} (last: ${JSON.stringify(last)})` },
  );
  return last;
}

function pdfText(file) {
  const r = spawnSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return r.stdout;
}

function pdfPages(file) {
  const r = spawnSync('pdfinfo', [file], { encoding: 'utf8' });
  return Number((/^Pages:\s+(\d+)/m.exec(r.stdout) || [])[1]);
}

test('keeping: the report as PDF, a copy of the data and its restore, bad copies refused', async (t) => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-e2e-keep-out-'));
  const dataDir = Desktop.dataDir('keep');
  let app = await desktop.launch({ dataDir, args: ['--test-save-dir', out] });
  try {
    await app.storeProfile(sampleProfile);
    await app.waitForScreen('today');
    await app.watchPage();

    await t.test('the combined report saved as PDF: the person, the 18 sections, no tab bar, no buttons', async () => {
      await app.click('[data-calc="mega-kalkulyator"].mega-btn');
      await app.waitForScreen('calc:mega-kalkulyator');
      await app.waitFor(
        async () => app.run("return document.getElementById('mega-report')?.getAttribute('data-mega-done')"),
        { timeout: 30000, what: 'the done mark' },
      );
      await app.waitFor(async () => app.run("return document.querySelectorAll('.sum-card').length === 18"), {
        timeout: 10000,
        what: 'the cards',
      });
      const bar = await app.run("return [...document.querySelectorAll('.keep-bar button')].map((b) => b.textContent)");
      assert.deepEqual(bar, ['Сохранить PDF', 'Печать']);
      await app.run("document.querySelector('.keep-bar').scrollIntoView({ block: 'start' })");
      await app.screenshot('keep-report-bar');

      const started = Date.now();
      await app.click('.keep-bar [data-keep="pdf"]');
      const [message, error] = await waitStatus(app, '.keep-bar .keep-status', 'the PDF status');
      t.diagnostic(`PDF of the report written in ${Date.now() - started} ms`);
      assert.equal(error, false, message);
      const files = fs.readdirSync(out).filter((f) => f.endsWith('.pdf'));
      assert.equal(files.length, 1, files.join(', '));
      assert.match(files[0], /^Велмо — Анна — Единый отчёт \(всё\) — \d{4}-\d{2}-\d{2}\.pdf$/);
      assert.equal(message, `PDF сохранён: ${path.join(out, files[0])}`);
      assert.deepEqual(
        fs.readdirSync(out).filter((f) => f.startsWith('.')),
        [],
        'no temporary file left',
      );

      const file = path.join(out, files[0]);
      fs.copyFileSync(file, path.join(artifacts, 'keep-report.pdf'));
      const text = pdfText(file);
      const flat = text.replace(/\s+/g, ' ');
      const pages = pdfPages(file);
      t.diagnostic(`${pages} pages, ${fs.statSync(file).size} bytes`);
      assert.match(flat, /Анна · 15 Мая 1990 · 14:30 · Москва/);
      assert.match(flat, /Разбор от \d{1,2} [а-я]+ \d{4}/);
      for (const s of SECTIONS) assert.ok(flat.includes(s.title), `section "${s.title}" in the PDF`);
      for (const label of [...TABS, 'Сохранить PDF', 'Печать', 'Показать полный разбор']) {
        assert.ok(!new RegExp(`(^|\\n)\\s*${label}\\s*(\\n|$)`).test(text), `"${label}" is not on paper`);
      }
      assert.ok(pages >= 18, `a page per section (${pages} pages)`);
      // the screen is as it was
      const after = await app.run(
        "return { head: !!document.querySelector('.print-head'), full: document.querySelector('details.sum-full').open }",
      );
      assert.deepEqual(after, { head: false, full: false });
    });

    await t.test('a PDF that cannot be written is reported, not lost', async () => {
      const name = fs.readdirSync(out).find((f) => f.endsWith('.pdf'));
      fs.rmSync(path.join(out, name));
      fs.mkdirSync(path.join(out, name)); // a folder where the file should go
      await app.run("document.querySelector('.keep-bar .keep-status').textContent = ''");
      await app.click('.keep-bar [data-keep="pdf"]');
      const [message, error] = await waitStatus(app, '.keep-bar .keep-status', 'the PDF error');
      assert.equal(error, true);
      assert.equal(message, 'Не удалось сохранить PDF: на этом месте папка, а не файл.');
      assert.deepEqual(
        fs.readdirSync(out).filter((f) => f.startsWith('.')),
        [],
        'the temporary file is removed',
      );
      fs.rmdirSync(path.join(out, name));
    });

    let copyFile;
    let saved;
    await t.test('a copy of the data is saved from the Profile tab', async () => {
      await app.storeProfile({ ...sampleProfile, name: HOSTILE });
      await app.watchPage();
      await app.click('.tabbar [data-tab="profile"]');
      await app.waitForScreen('profile');
      saved = await app.run(everything);
      assert.ok(saved.vemla_calclog && saved.vemla_history && saved.vemla_profile2, Object.keys(saved).join(', '));
      await app.click('#keep-save');
      const [message, error] = await waitStatus(app, '#keep-status', 'the copy status');
      assert.equal(error, false, message);
      copyFile = fs.readdirSync(out).find((f) => f.endsWith('.json'));
      assert.match(copyFile, /^Велмо — копия данных — \d{4}-\d{2}-\d{2}\.json$/);
      assert.equal(message, `Копия сохранена: ${path.join(out, copyFile)}`);
      assert.equal(
        fs.statSync(path.join(out, copyFile)).mode & 0o777,
        0o600,
        'personal data: readable by its owner only',
      );
      const copy = JSON.parse(fs.readFileSync(path.join(out, copyFile), 'utf8'));
      assert.equal(copy.format, 'velmo-backup');
      assert.equal(copy.version, 1);
      assert.match(copy.app, /^\d+\.\d+\.\d+$/);
      assert.deepEqual(copy.data, Object.fromEntries(Object.entries(saved).filter(([k]) => k.startsWith('vemla_'))));
      await app.setSize(360, 880);
      await app.run("document.querySelector('.keep-card').scrollIntoView({ block: 'start' })");
      assert.equal(await app.run('return document.documentElement.scrollWidth'), 360, 'no sideways overflow at 360 px');
      await app.screenshot('keep-profile-360');
    });

    await t.test('the data changed, then the copy restored: everything is back, also after a restart', async () => {
      await app.run(`localStorage.setItem('vemla_profile2', JSON.stringify({ ...JSON.parse(localStorage.getItem('vemla_profile2')), name: 'Другое имя' }));
        localStorage.removeItem('vemla_calclog'); localStorage.setItem('vemla_history', '[]');`);
      await app.reload();
      await app.click('.tabbar [data-tab="profile"]');
      await app.waitForScreen('profile');
      assert.notDeepEqual(await app.run(everything), saved);
      fs.copyFileSync(path.join(out, copyFile), path.join(out, 'restore.json'));
      await app.click('#keep-open');
      await app.waitFor(() => app.run("return !!document.getElementById('keep-apply')"), { what: 'the confirmation' });
      const panel = await app.run("return document.getElementById('keep-panel').innerText");
      assert.match(panel, /Копия «restore\.json»/);
      assert.ok(panel.includes(`Профиль: ${HOSTILE} · 15 Мая 1990 · 14:30 · Москва`), panel);
      assert.match(panel, /Записей в журнале расчётов: 1/);
      assert.match(panel, /сейчас: профиль Другое имя/);
      assert.equal(await app.run('return document.activeElement.id'), 'keep-c-h');
      assert.deepEqual(await app.run("return document.querySelectorAll('#keep-panel img').length"), 0);
      await app.run("document.getElementById('keep-panel').scrollIntoView({ block: 'start' })");
      await app.screenshot('keep-restore-confirm-360');
      await app.click('#keep-apply');
      await app.waitFor(async () => (await statusOf(app, '#keep-status'))?.[0] === 'Данные восстановлены из копии.', {
        what: 'the restored status',
      });
      assert.deepEqual(await app.run(everything), saved);
      assert.equal(
        await app.run(
          "return [...document.querySelectorAll('.prow')].find((r) => r.querySelector('.prow-l').textContent === 'Имя').querySelector('.prow-v').textContent",
        ),
        HOSTILE,
      );
      await app.quit();
      app = await desktop.launch({ dataDir, args: ['--test-save-dir', out] });
      await app.waitForScreen('today');
      assert.deepEqual(await app.run(everything), saved, 'after a restart');
      await app.watchPage();
    });

    await t.test('bad copies and a cancelled dialog leave storage exactly as it was', async () => {
      await app.click('.tabbar [data-tab="profile"]');
      await app.waitForScreen('profile');
      const good = fs.readFileSync(path.join(out, copyFile), 'utf8');
      const before = await app.run(everything);
      const cases = [
        ['not JSON', 'Это просто текст', /^Это не копия данных Велмо: файл не читается как JSON/],
        [
          'truncated',
          good.slice(0, Math.floor(good.length * 0.7)),
          /^Это не копия данных Велмо: файл не читается как JSON/,
        ],
        ['another format version', good.replace('"version": 1', '"version": 2'), /^Копия записана в формате версии 2/],
        [
          'hostile key',
          good.replace('"vemla_profile2"', `"vemla_${HOSTILE.replace(/"/g, '\\"')}"`),
          /^Копия повреждена: в ней есть посторонние записи/,
        ],
        [
          'over 10 MB',
          good.replace('"data": {', `"pad": "${'x'.repeat(10 * 1024 * 1024)}", "data": {`),
          /^Файл больше 10 МБ/,
        ],
        ['not text', Buffer.from([0x7b, 0xff, 0xfe, 0x7d]), /^Это не копия данных Велмо: файл не текстовый/],
        ['cancelled', null, null],
      ];
      for (const [what, content, message] of cases) {
        if (content === null) fs.writeFileSync(path.join(out, 'cancel'), '');
        else fs.writeFileSync(path.join(out, 'restore.json'), content);
        await app.run("document.getElementById('keep-status').textContent = ''");
        await app.click('#keep-open');
        if (message) {
          const [text, error] = await waitStatus(app, '#keep-status', `the message for ${what}`);
          assert.match(text, message, what);
          assert.equal(error, true, what);
        } else {
          await app.waitFor(() => app.run("return !document.getElementById('keep-open').disabled"), {
            what: 'the dialog to close',
          });
          assert.deepEqual(await statusOf(app, '#keep-status'), ['', false], 'a cancel says nothing');
        }
        assert.equal(await app.run("return document.getElementById('keep-panel').innerHTML"), '', what);
        assert.deepEqual(await app.run(everything), before, `${what}: storage unchanged`);
      }
      fs.rmSync(path.join(out, 'cancel'));
    });

    await t.test('nothing threw and nothing alerted', async () => {
      assert.deepEqual(await app.pageEvents(), []);
    });
  } finally {
    await app.quit();
  }
});
