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
import { Builder } from 'selenium-webdriver';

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
  const r = spawnSync('dbus-send', ['--session', '--print-reply', '--dest=org.freedesktop.DBus',
    '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner', `string:${name}`], { encoding: 'utf8' });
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
    const monitor = spawn('stdbuf', ['-oL', 'dbus-monitor', '--session',
      "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"]);
    monitor.stdout.setEncoding('utf8');
    monitor.stdout.on('data', (d) => { this.monitorText += d; });
    this.procs.push(monitor);
    const dunst = spawn('dunst', [], { stdio: 'ignore' });
    this.procs.push(dunst);
    await waitFor(() => busHasName('org.freedesktop.Notifications'), { what: 'the notification daemon' });
    return this;
  }

  // WebKitWebDriver serves one session: each launch of the app gets its own.
  async startDriver(env = {}) {
    const port = await freePort();
    const proc = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
      { stdio: 'ignore', env: { ...process.env, ...env } });
    this.procs.push(proc);
    await waitFor(() => new Promise((res) => {
      const s = net.connect(port, '127.0.0.1', () => { s.end(); res(true); });
      s.on('error', () => res(false));
    }), { what: 'WebKitWebDriver' });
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

export class App {
  constructor(driver, server) {
    this.driver = driver;
    this.server = server;
  }

  async waitForStartPage() {
    await waitFor(async () => {
      try {
        const url = await this.driver.getCurrentUrl();
        return url.startsWith('velmo://app/') &&
          (await this.driver.executeScript('return document.readyState')) === 'complete';
      } catch {
        return false;
      }
    }, { timeout: 15000, what: 'the start page' });
  }

  run(fn, ...args) {
    return this.driver.executeScript(fn, ...args);
  }

  // Runs an async page function (returning a promise) and gives its result.
  runAsync(source, ...args) {
    return this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve((${source})(...Array.prototype.slice.call(arguments, 0, -1)))
         .then((v) => done({ ok: v }), (e) => done({ error: String(e && e.stack || e) }));`, ...args)
      .then((r) => { if (r && r.error) throw new Error(r.error); return r.ok; });
  }

  // The window as it is on the display. (WebDriver's own screenshot never
  // returns when the view draws without compositing, as the app does.)
  async screenshot(name) {
    const rect = await this.driver.manage().window().getRect();
    const file = path.join(artifacts, `${name}.png`);
    await sleep(150);
    const r = spawnSync('import', ['-window', 'root', '-crop', `${rect.width}x${rect.height}+${rect.x}+${rect.y}`,
      '+repage', file]);
    if (r.status !== 0) throw new Error(`screenshot failed: ${r.stderr}`);
    return file;
  }

  waitFor(check, opts) {
    return waitFor(check, opts);
  }

  // Closes the window the way a user does (the app exits normally and keeps
  // its storage), then ends this session's WebDriver.
  async quit() {
    try {
      await Promise.race([this.driver.close(), sleep(10000)]);
    } catch { /* the app may already be gone */ }
    await sleep(300);
    try {
      await Promise.race([this.driver.quit(), sleep(5000)]);
    } catch { /* nothing left to end */ }
    this.server.kill('SIGTERM');
  }
}

export { sleep, waitFor };
