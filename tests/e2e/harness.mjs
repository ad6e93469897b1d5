// End-to-end harness: the real velmo executable in a real WebKitGTK window,
// driven over W3C WebDriver (WebKitWebDriver + selenium-webdriver), with a
// real notification daemon (dunst) on the session bus and dbus-monitor
// recording every Notify call.
//
// Run inside `xvfb-run … dbus-run-session -- node --test tests/e2e/` (see
// tests/e2e/run.sh): DISPLAY and DBUS_SESSION_BUS_ADDRESS must be set.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Builder, By } from 'selenium-webdriver';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const binary = process.env.VELMO_BINARY || path.join(root, 'build', 'velmo');
export const artifacts = path.join(root, 'tests', 'e2e', 'artifacts');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
    srv.on('error', reject);
  });
}

async function waitFor(check, { timeout = 10000, interval = 100, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}

function busHasName(name) {
  const r = spawnSync(
    'dbus-send',
    [
      '--session',
      '--print-reply',
      '--dest=org.freedesktop.DBus',
      '/org/freedesktop/DBus',
      'org.freedesktop.DBus.NameHasOwner',
      `string:${name}`,
    ],
    { encoding: 'utf8' },
  );
  return /boolean true/.test(r.stdout || '');
}

// Parses dbus-monitor's text output into the Notify calls it saw.
export function parseNotifyCalls(text) {
  const calls = [];
  for (const block of text.split(/\n(?=method call )/)) {
    if (!/member=Notify\b/.test(block)) continue;
    const strings = [...block.matchAll(/^\s+string "((?:[^"\\]|\\.)*)"$/gm)].map((m) => m[1]);
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, timeout)
    calls.push({ app: strings[0], icon: strings[1], title: strings[2], body: strings[3] });
  }
  return calls;
}

// The desktop around the app: notification daemon, bus monitor, WebDriver.
export class Desktop {
  async start() {
    if (!process.env.DISPLAY || !process.env.DBUS_SESSION_BUS_ADDRESS)
      throw new Error('run the end-to-end tests through tests/e2e/run.sh (Xvfb and a session bus)');
    fs.mkdirSync(artifacts, { recursive: true });
    this.procs = [];
    this.monitorText = '';
    const monitor = spawn('stdbuf', [
      '-oL',
      'dbus-monitor',
      '--session',
      "type='method_call',interface='org.freedesktop.Notifications',member='Notify'",
    ]);
    monitor.stdout.setEncoding('utf8');
    monitor.stdout.on('data', (d) => {
      this.monitorText += d;
    });
    this.procs.push(monitor);
    const dunst = spawn('dunst', [], { stdio: 'ignore' });
    this.procs.push(dunst);
    await waitFor(() => busHasName('org.freedesktop.Notifications'), { what: 'the notification daemon' });
    return this;
  }

  // WebKitWebDriver serves one session: each launch of the app gets its own.
  async startDriver(env = {}) {
    const port = await freePort();
    // VELMO_STDERR=1 shows the app's and its web processes' error output
    // (JSC_logGC and the like, for benchmarks).
    const proc = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      stdio: ['ignore', 'ignore', process.env.VELMO_STDERR ? 'inherit' : 'ignore'],
      env: { ...process.env, ...env },
    });
    this.procs.push(proc);
    await waitFor(
      () =>
        new Promise((res) => {
          const s = net.connect(port, '127.0.0.1', () => {
            s.end();
            res(true);
          });
          s.on('error', () => res(false));
        }),
      { what: 'WebKitWebDriver' },
    );
    return { port, proc };
  }

  notifications() {
    return parseNotifyCalls(this.monitorText);
  }

  async waitForNotification(predicate, timeout = 10000) {
    return waitFor(() => this.notifications().find(predicate), { timeout, what: 'a notification' });
  }

  async stop() {
    for (const p of (this.procs || []).reverse()) p.kill('SIGTERM');
    await sleep(100);
  }

  // A fresh, empty data folder for one user of the app.
  static dataDir(label = 'user') {
    return fs.mkdtempSync(path.join(os.tmpdir(), `velmo-e2e-${label}-`));
  }

  // Starts the app and returns a WebDriver session on its window. `launcher`
  // replaces the binary (e.g. a script that runs it under faketime); `env`
  // is added to the app's environment.
  async launch({ dataDir, args = [], launcher, env } = {}) {
    const server = await this.startDriver(env);
    const driver = await new Builder()
      .usingServer(`http://127.0.0.1:${server.port}`)
      .withCapabilities({
        browserName: 'velmo',
        'webkitgtk:browserOptions': {
          binary: launcher || binary,
          args: ['--automation', '--data-dir', dataDir, ...args],
        },
      })
      .build();
    const app = new App(driver, server.proc);
    await app.waitForStartPage();
    return app;
  }
}

// A process and all its descendants, parents first (processes that exit
// meanwhile are left out). Children started by any thread count: Chromium,
// for one, starts its helpers from a launcher thread.
export function processTree(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; i++) {
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${all[i]}/task`);
    } catch {
      /* gone */
    }
    for (const t of tasks) {
      let kids = '';
      try {
        kids = fs.readFileSync(`/proc/${all[i]}/task/${t}/children`, 'utf8');
      } catch {
        /* gone */
      }
      all.push(...kids.split(/\s+/).filter(Boolean).map(Number));
    }
  }
  return all;
}

// A process's own memory in MB: private dirty pages of its anonymous
// mappings, heap and stacks (what WebKit's memory-pressure handler measures).
export function ownMemoryMB(pid) {
  let kb = 0;
  let anon = false;
  for (const line of fs.readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const head = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (head) {
      anon = !head[1] || head[1] === '[heap]' || head[1].startsWith('[stack');
      continue;
    }
    const m = anon && /^Private_Dirty:\s+(\d+)/.exec(line);
    if (m) kb += Number(m[1]);
  }
  return kb / 1024;
}

export const processName = (pid) => fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
// A process's state letter: R, S, D, Z (a zombie, its files released) …
export const processState = (pid) => fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '')[0];

// Extra environment for the app from VELMO_BENCH_ENV="NAME=value NAME2=value"
// (benchmarks' side-by-side comparisons).
export function benchEnv(text = process.env.VELMO_BENCH_ENV || '') {
  return Object.fromEntries(
    text
      .split(/\s+/)
      .filter(Boolean)
      .map((kv) => [kv.slice(0, kv.indexOf('=')), kv.slice(kv.indexOf('=') + 1)]),
  );
}

export class App {
  constructor(driver, server) {
    this.driver = driver;
    this.server = server;
  }

  // The app's own process: the velmo child of the WebKitWebDriver of this
  // launch (a copy of the binary to compare with may be named velmo-<rev>).
  pid() {
    return processTree(this.server.pid).find((p) => {
      try {
        return /^velmo/.test(processName(p));
      } catch {
        return false;
      }
    });
  }

  async waitForStartPage() {
    await waitFor(
      async () => {
        try {
          const url = await this.driver.getCurrentUrl();
          return (
            url.startsWith('velmo://app/') &&
            (await this.driver.executeScript('return document.readyState')) === 'complete'
          );
        } catch {
          return false;
        }
      },
      { timeout: 15000, what: 'the start page' },
    );
  }

  run(fn, ...args) {
    return this.driver.executeScript(fn, ...args);
  }

  // Runs an async page function (returning a promise) and gives its result.
  runAsync(source, ...args) {
    return this.driver
      .executeAsyncScript(
        `const done = arguments[arguments.length - 1];
       Promise.resolve((${source})(...Array.prototype.slice.call(arguments, 0, -1)))
         .then((v) => done({ ok: v }), (e) => done({ error: String(e && e.stack || e) }));`,
        ...args,
      )
      .then((r) => {
        if (r && r.error) throw new Error(r.error);
        return r.ok;
      });
  }

  // The window as it is on the display. (WebDriver's own screenshot never
  // returns when the view draws without compositing, as the app does.)
  async screenshot(name) {
    const rect = await this.driver.manage().window().getRect();
    const file = path.join(artifacts, `${name}.png`);
    await sleep(150);
    const r = spawnSync('import', [
      '-window',
      'root',
      '-crop',
      `${rect.width}x${rect.height}+${rect.x}+${rect.y}`,
      '+repage',
      file,
    ]);
    if (r.status !== 0) throw new Error(`screenshot failed: ${r.stderr}`);
    return file;
  }

  waitFor(check, opts) {
    return waitFor(check, opts);
  }

  // The screen the frame drew last: "today", "catalog", "history", "profile",
  // "form" or "calc:<id>" (the page container's data-screen attribute).
  screen() {
    return this.run("const a = document.getElementById('app'); return a && a.getAttribute('data-screen');");
  }

  async waitForScreen(name, timeout = 10000) {
    let last;
    await waitFor(
      async () => {
        try {
          last = await this.screen();
        } catch {
          last = undefined; // the page is between loads
        }
        return last === name;
      },
      { timeout, what: `screen "${name}" (last seen: ${last})` },
    );
  }

  // Clicks the element a CSS selector names, as a user does: scrolled to the
  // middle of its scrolling area first (WebDriver leaves an element alone
  // when part of it is in the viewport, even when the tab bar covers the part
  // it clicks).
  async click(css) {
    const el = await this.driver.findElement(By.css(css));
    await this.run("arguments[0].scrollIntoView({ block: 'center', inline: 'nearest' })", el);
    await el.click();
  }

  // Opens a calculator the way a user does: the Калькуляторы tab, then its tile.
  async openCalc(id) {
    await this.click('.tabbar [data-tab="calc"]');
    await this.waitForScreen('catalog');
    await this.click(`.calc-tile[data-calc="${id}"]`);
    await this.waitForScreen(`calc:${id}`);
  }

  // Picks an option of a <select> by its value, with a click on the option.
  async choose(selectId, value) {
    await this.click(`#${selectId} option[value="${value}"]`);
  }

  // Stores a profile record in local storage and reloads the page, so that
  // the frame starts with it as a returning user's app does.
  async storeProfile(profile) {
    await this.run('localStorage.setItem("vemla_profile2", arguments[0])', JSON.stringify(profile));
    await this.reload();
  }

  // Reloads the page and waits until the frame has drawn a screen.
  async reload() {
    await this.run("document.getElementById('app').removeAttribute('data-screen'); location.reload()");
    await this.waitForStartPage();
    await waitFor(
      async () => {
        try {
          return !!(await this.screen());
        } catch {
          return false;
        }
      },
      { timeout: 15000, what: 'the first draw after a reload' },
    );
  }

  // Resizes the window and waits until the page sees the new width.
  async setSize(width, height) {
    await this.driver.manage().window().setRect({ width, height });
    await waitFor(async () => (await this.run('return window.innerWidth')) === width, {
      timeout: 5000,
      what: `a window ${width} px wide`,
    });
    await this.runAsync('() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))'); // laid out anew
  }

  // Records uncaught page errors, rejected promises and alert() calls from
  // now on (until the page is reloaded); pageEvents() reads and clears them.
  watchPage() {
    return this.run(`
      if (window.__e2eEvents) return;
      window.__e2eEvents = [];
      window.addEventListener('error', (e) => window.__e2eEvents.push({ kind: 'error', text: String(e.message || e.error) + ' @ ' + (e.filename || '') + ':' + (e.lineno || '') }));
      window.addEventListener('unhandledrejection', (e) => window.__e2eEvents.push({ kind: 'rejection', text: String(e.reason && (e.reason.stack || e.reason)) }));
      window.alert = (m) => { window.__e2eEvents.push({ kind: 'alert', text: String(m) }); };`);
  }

  pageEvents() {
    return this.run('const e = window.__e2eEvents || []; window.__e2eEvents = []; return e;');
  }

  // The text of an open alert dialog, or null when none is open.
  async alertText() {
    try {
      return await (await this.driver.switchTo().alert()).getText();
    } catch {
      return null;
    }
  }

  // Closes the window the way a user does (the app exits normally and keeps
  // its storage), then ends this session's WebDriver. Returns once the app's
  // process has ended, so that the next launch on the same data folder finds
  // its lock free and its storage on disk.
  async quit() {
    const pid = this.pid();
    try {
      await Promise.race([this.driver.close(), sleep(10000)]);
    } catch {
      /* the app may already be gone */
    }
    await sleep(300);
    try {
      await Promise.race([this.driver.quit(), sleep(5000)]);
    } catch {
      /* nothing left to end */
    }
    this.server.kill('SIGTERM');
    if (pid) await ended(pid, 20000);
  }
}

// Whether a process is gone or a zombie (its files and locks are released).
function gone(pid) {
  try {
    return processState(pid) === 'Z';
  } catch {
    return true;
  }
}

// Waits for a process to end; one that outlives `ms` is killed.
async function ended(pid, ms) {
  const end = Date.now() + ms;
  while (!gone(pid) && Date.now() < end) await sleep(50);
  if (!gone(pid)) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      /* gone meanwhile */
    }
    while (!gone(pid)) await sleep(50);
  }
}

// A returning user's profile as the onboarding form stores it: Москва,
// 15 May 1990 14:30, female (Gua 8, Земля).
export const sampleProfile = Object.freeze({
  name: 'Анна',
  date: '1990-05-15',
  time: '14:30',
  city: 'Москва',
  lat: 55.75,
  lon: 37.62,
  tz: 3,
  gender: 'f',
  lny: false,
  gua: {
    gua: 8,
    element: 'Земля',
    good: [
      { dir: 'ЮЗ', star: 'Шэн Ци (богатство)' },
      { dir: 'СЗ', star: 'Тянь И (здоровье)' },
      { dir: 'З', star: 'Янь Нянь (любовь)' },
      { dir: 'СВ', star: 'Фу Вэй (стабильность)' },
    ],
  },
});

export { sleep, waitFor };

// Latin words a Russian reader may meet: abbreviations and names the texts
// use as they are (the system "Human Design", the sixteen MBTI types).
const MBTI_TYPES = ['E', 'I'].flatMap((a) =>
  ['N', 'S'].flatMap((b) => ['T', 'F'].flatMap((c) => ['J', 'P'].map((d) => a + b + c + d))),
);
export const LATIN_NAMES = Object.freeze(['UTC', 'AI', 'HR', 'IT', 'MBTI', 'Human', 'Design', 'HD', ...MBTI_TYPES]);

// The Latin words in the visible text under `selector` (in the page, run with
// app.run(LATIN_SCAN, selector, LATIN_NAMES)): text that is hidden, not
// drawn, in a closed block or moved off the screen does not count, and a
// Latin name in brackets after its Russian one ("Феху (Fehu)") is allowed.
export const LATIN_SCAN = `
  const root = document.querySelector(arguments[0]);
  if (!root) return [];
  const names = new Set(arguments[1]);
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const parts = [];
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const el = n.parentElement;
    if (!el || !/[A-Za-z]/.test(n.data)) continue;
    if (el.closest('script, style, [aria-hidden="true"], [hidden]')) continue;
    const rects = el.getClientRects();
    if (!rects.length || [...rects].every((r) => r.right < 0 || r.width === 0)) continue;
    parts.push(n.data);
  }
  const bare = parts.join(' ').replace(/\\([A-Za-z][A-Za-z' .-]*\\)/g, ' ');
  return [...new Set((bare.match(/[A-Za-z][A-Za-z']*(?:-[A-Za-z]+)*/g) || []).filter((w) => w.length > 1 && !names.has(w)))];`;
