// The morning reading with the window closed: `velmo --morning` under
// libfaketime on the private session bus with dunst posts exactly the
// reading the Today screen shows, once a day whichever path sends it; a
// click on it opens Velmo on Today; the failures end with one line on stderr
// and a non-zero status; the switch on the Profile tab installs and removes
// the autostart entry (this bus has no user systemd; the timer's files are
// covered by the shell tests).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { Desktop, binary, sampleProfile, sleep, waitFor, processTree, processName, processState } from './harness.mjs';

const DAY = '2027-03-07'; // a Sunday
const NEXT = '2027-03-08';
const TITLE = 'Велмо — прогноз на воскресенье, 7 марта';
const NEXT_TITLE = 'Велмо — прогноз на понедельник, 8 марта';
const WINDOW_TITLE = 'Велмо — личный фэн-шуй';

// A launcher that starts the app with its clock set to `when` and running on.
function clockLauncher(when) {
  const dir = fs.mkdtempSync(path.join(Desktop.dataDir('clock'), 'bin-'));
  const file = path.join(dir, 'velmo-at');
  fs.writeFileSync(file, `#!/bin/sh\nexec faketime '${when}' '${binary}' "$@"\n`, { mode: 0o755 });
  return file;
}

// Starts `velmo --morning` at a faked time; `exited` resolves with
// { code, stderr, ms } once the process ends.
function morning(dataDir, when, { env = {}, wrap = [] } = {}) {
  const t0 = Date.now();
  const argv = [...wrap, 'faketime', when, binary, '--morning', '--data-dir', dataDir];
  const proc = spawn(argv[0], argv.slice(1), { env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  proc.stderr.setEncoding('utf8');
  proc.stderr.on('data', (d) => {
    stderr += d;
  });
  proc.exited = new Promise((resolve) => proc.on('exit', (code) => resolve({ code, stderr, ms: Date.now() - t0 })));
  return proc;
}

// The notification the run posts; a run that ends before posting fails the
// test with what it said.
async function posted(desktop, run, title) {
  const first = await Promise.race([
    desktop
      .waitForNotification((c) => c.title === title, 30000)
      .then(
        (n) => ({ n }),
        (e) => ({ e }),
      ),
    run.exited.then((r) => ({ r })),
  ]);
  if (first.r) assert.fail(`the run ended (${first.r.code}) without posting: ${first.r.stderr}`);
  if (first.e) throw first.e;
  return first.n;
}

// The lines the run wrote, without GLib's and the bus's own chatter.
const ownLines = (stderr) => stderr.split('\n').filter((l) => l.startsWith('velmo: '));

const windowsTitled = (title) => {
  const r = spawnSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
  return (r.stdout || '').split('\n').filter((l) => l.includes(`"${title}"`)).length;
};

const dunstctl = (...args) => spawnSync('dunstctl', args, { encoding: 'utf8' });

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

test('velmo --morning: the Today reading once a day, whichever path sends it; a click opens Today', async (t) => {
  const dataDir = Desktop.dataDir('morning');
  let line;
  // The profile is stored, and the Today screen read, by the app at 06:50
  // of the day, before its own morning check could post.
  let app = await desktop.launch({ dataDir, launcher: clockLauncher(`${DAY} 06:50:00`) });
  try {
    await app.storeProfile(sampleProfile);
    await app.waitForScreen('today');
    line = await app.run(`const t = (s) => document.querySelector(s).textContent.trim();
      return { animal: t('.t-energy').split(' · ')[2], tone: t('.t-tone b'), note: t('.t-note') };`);
    await sleep(1000); // the profile reaches the disk
  } finally {
    await app.quit();
  }

  await t.test('the run posts exactly the Today reading and ends when the notification closes', async () => {
    const before = desktop.notifications().length;
    const run = morning(dataDir, `${DAY} 07:00:05`);
    const n = await posted(desktop, run, TITLE);
    assert.equal(n.body, `${line.animal} · ${line.tone}. ${Array.from(line.note).slice(0, 80).join('')}`);
    assert.equal(windowsTitled(WINDOW_TITLE), 0, 'no window was shown');
    dunstctl('close-all');
    const r = await run.exited;
    assert.equal(r.code, 0, r.stderr);
    assert.deepEqual(ownLines(r.stderr), []);
    assert.equal(desktop.notifications().slice(before).length, 1, 'exactly one notification');
  });

  await t.test('a second run the same day sends nothing', async () => {
    const before = desktop.notifications().length;
    const r = await morning(dataDir, `${DAY} 07:10:00`).exited;
    assert.equal(r.code, 0, r.stderr);
    assert.deepEqual(ownLines(r.stderr), []);
    assert.deepEqual(desktop.notifications().slice(before), []);
  });

  await t.test('the open app passing 07:00 the same day sends nothing either', async () => {
    app = await desktop.launch({ dataDir, launcher: clockLauncher(`${DAY} 06:59:40`) });
    try {
      await app.waitForScreen('today');
      const before = desktop.notifications().length;
      await app.waitFor(async () => (await app.run('return new Date().getHours()')) === 7, {
        timeout: 60000,
        what: 'the page clock at 07:00',
      });
      await sleep(3000); // the minute check has run after 07:00
      assert.equal(await app.run('return localStorage.getItem("vemla_last_push")'), '2027-3-7');
      assert.deepEqual(desktop.notifications().slice(before), []);
    } finally {
      await app.quit();
    }
  });

  await t.test("a click on the next morning's reading turns the run into Velmo on Today", async () => {
    const run = morning(dataDir, `${NEXT} 07:00:05`);
    t.after(() => {
      for (const p of processTree(run.pid))
        try {
          process.kill(p, 'SIGKILL');
        } catch {
          /* gone */
        }
    });
    await posted(desktop, run, NEXT_TITLE);
    await sleep(300);
    assert.equal(dunstctl('action', '0').status, 0);
    await waitFor(() => windowsTitled(WINDOW_TITLE) === 1, { timeout: 20000, what: 'the Velmo window' });
    // faketime runs velmo as its child; that process is now the app.
    const pid = processTree(run.pid).find((p) => processName(p) === 'velmo');
    const args = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean);
    assert.deepEqual(args, [binary, '--data-dir', dataDir], 'the run became the app, in its place');
    // The run's own web processes end and are reaped: the app's are left.
    const network = () =>
      processTree(pid).filter((p) => {
        try {
          return /Network/.test(processName(p));
        } catch {
          return false;
        }
      });
    await waitFor(() => network().length === 1, { what: "the morning run's network process to go" });
    assert.notEqual(processState(network()[0]), 'Z');
    await sleep(3000); // Today is drawn and its day recorded on disk
    process.kill(pid, 'SIGTERM');
    await run.exited;
    // Only drawing Today records a day: the clicked app did.
    app = await desktop.launch({ dataDir, launcher: clockLauncher(`${NEXT} 10:00:00`) });
    try {
      const days = await app.run('return JSON.parse(localStorage.getItem("vemla_history") || "[]").map((r) => r.key)');
      assert.ok(days.includes(NEXT), `history: ${days}`);
    } finally {
      await app.quit();
    }
  });
});

test('velmo --morning failures: one line on stderr, a non-zero status, no window', async () => {
  const cases = [];
  const empty = Desktop.dataDir('morning-empty');
  cases.push(['no profile', empty, {}, /^velmo: no profile is stored: open Velmo and fill it in$/]);

  const corrupt = Desktop.dataDir('morning-corrupt');
  const app = await desktop.launch({ dataDir: corrupt, launcher: clockLauncher(`${DAY} 06:00:00`) });
  try {
    await app.run('localStorage.setItem("vemla_profile2", "{\\"date\\": \\"1990-05")');
    await sleep(1000);
  } finally {
    await app.quit();
  }
  cases.push(['corrupt profile', corrupt, {}, /^velmo: the stored profile cannot be read$/]);

  // A session bus of its own that neither has a notification service nor
  // can start one (dunst's bus activation file is not read).
  const bare = Desktop.dataDir('morning-bare');
  const config = path.join(bare, 'bus.conf');
  fs.writeFileSync(
    config,
    `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*"/><allow own="*"/><allow receive_sender="*"/></policy></busconfig>`,
  );
  cases.push([
    'no notification service',
    bare,
    { wrap: ['dbus-run-session', `--config-file=${config}`, '--'] },
    /^velmo: no notification service on the session bus/,
  ]);

  for (const [what, dir, opts, expected] of cases) {
    const before = desktop.notifications().length;
    const r = await morning(dir, `${DAY} 07:00:05`, opts).exited;
    assert.equal(r.code, 1, `${what}: ${r.stderr}`);
    const lines = ownLines(r.stderr);
    assert.equal(lines.length, 1, `${what}: ${r.stderr}`);
    assert.match(lines[0], expected, what);
    assert.ok(r.ms < 10000, `${what}: ended in ${r.ms} ms`);
    assert.deepEqual(desktop.notifications().slice(before), [], what);
    assert.equal(windowsTitled(WINDOW_TITLE), 0, `${what}: no window`);
  }
});

test('the switch installs the autostart entry and its background process, and removes both', async () => {
  const dataDir = Desktop.dataDir('switch');
  const config = Desktop.dataDir('config');
  const entry = path.join(config, 'autostart', 'velmo-morning.desktop');
  const app = await desktop.launch({
    dataDir,
    env: { XDG_CONFIG_HOME: config },
    launcher: clockLauncher(`${DAY} 12:00:00`),
  });
  const residents = () =>
    processTree(app.pid()).filter((p) => {
      try {
        return (
          processName(p) === 'velmo' &&
          fs.readFileSync(`/proc/${p}/cmdline`, 'utf8').split('\0').includes('--background')
        );
      } catch {
        return false;
      }
    });
  try {
    await app.storeProfile(sampleProfile);
    await app.click('.tabbar [data-tab="profile"]');
    await app.waitForScreen('profile');
    const sw = '#bg-push-profile';
    const state = () =>
      app.run(`const i = document.querySelector('${sw}');
      return { checked: i.checked, disabled: i.disabled, label: i.closest('label').textContent.replace(/\\s+/g, ' ').trim(),
               line: document.getElementById('bg-push-profile-state').textContent };`);
    await app.waitFor(async () => !(await state()).disabled, { what: "the shell's answer" });
    assert.deepEqual(await state(), {
      checked: false,
      disabled: false,
      label: 'Присылать утренний прогноз, даже когда Велмо закрыт 07:00',
      line: 'Выключено: прогноз приходит, только пока Велмо открыт или свёрнут.',
    });
    assert.equal(fs.existsSync(entry), false);
    await app.screenshot('morning-switch-off');

    await app.click(sw);
    await app.waitFor(async () => (await state()).checked && !(await state()).disabled, { what: 'the switch on' });
    assert.equal((await state()).line, 'Включено: прогноз придёт в 07:00, даже если Велмо закрыт.');
    const text = fs.readFileSync(entry, 'utf8');
    assert.match(
      text,
      new RegExp(`^Exec="${binary.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}" --background --data-dir "${dataDir}"$`, 'm'),
    );
    await app.waitFor(() => residents().length === 1, { what: 'the background process' });
    await app.screenshot('morning-switch-on');

    await app.click('.tabbar [data-tab="today"]');
    await app.waitForScreen('today');
    await app.waitFor(
      () => app.run('const i = document.getElementById("bg-push-today"); return i.checked && !i.disabled'),
      { what: 'the Today switch showing on' },
    );
    await app.click('#bg-push-today');
    await app.waitFor(
      () => app.run('const i = document.getElementById("bg-push-today"); return !i.checked && !i.disabled'),
      { what: 'the switch off' },
    );
    assert.equal(fs.existsSync(entry), false);
    await app.waitFor(() => residents().length === 0, { what: 'the background process to end' });
  } finally {
    for (const p of residents()) process.kill(p, 'SIGTERM');
    await app.quit();
  }
});
