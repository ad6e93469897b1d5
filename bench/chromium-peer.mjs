// The start-up benchmark's peer: the same built pages (build/web) opened in
// Debian's Chromium in --app mode, served over loopback HTTP by this process.
//
// - Files are looked up as the shell's scheme does: query and fragment cut,
//   one trailing slash dropped, "<path>.html", "<path>/index.html", and the
//   start page for anything else; the same media types.
// - The start page gets, first thing in its <head>, the shell's own probe
//   script (read from shell/bridge.cpp, the text the app injects at document
//   start with --startup-probe). It runs with a `window` whose
//   webkit.messageHandlers.velmo.postMessage sends each mark to this server
//   with navigator.sendBeacon instead of to the shell: the same marks, taken
//   the same way (page clock, performance.timeOrigin + now), only carried
//   back differently.
// - Stored profile: a template profile folder is seeded once, before any
//   timed run, by a tiny page on the same origin that writes the profile into
//   local storage; Chromium is then closed normally and a second untimed
//   start reads the value back. Each timed run starts on a fresh copy of the
//   template.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { processTree } from '../tests/e2e/harness.mjs';

export const CHROMIUM = process.env.VELMO_CHROMIUM || '/usr/bin/chromium';

const TYPES = [
  ['.html', 'text/html; charset=utf-8'],
  ['.css', 'text/css'],
  ['.js', 'text/javascript'],
  ['.json', 'application/json'],
  ['.txt', 'text/plain; charset=utf-8'],
  ['.png', 'image/png'],
  ['.svg', 'image/svg+xml'],
  ['.ico', 'image/x-icon'],
];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The probe script the shell injects, taken from its source.
export function shellProbeScript(root) {
  const src = fs.readFileSync(path.join(root, 'shell', 'bridge.cpp'), 'utf8');
  const m = /kProbeScript = R"JS\(([\s\S]*?)\)JS"/.exec(src);
  if (!m) throw new Error('the probe script was not found in shell/bridge.cpp');
  return m[1];
}

// The probe with its posts sent to this server.
function probeForHttp(probe) {
  const shim =
    "{ webkit: { messageHandlers: { velmo: { postMessage: (m) => navigator.sendBeacon('/__probe', JSON.stringify(m)) } } } }";
  return `<script>(function (window) {\n${probe}\n})(${shim});</script>`;
}

function scriptJson(value) {
  return JSON.stringify(value).replace(/</g, '\\u003c');
}

export class ChromiumPeer {
  constructor({ root, webDir, profile }) {
    this.webDir = webDir;
    this.profile = profile;
    this.probeTag = probeForHttp(shellProbeScript(root));
    this.listeners = new Set();
  }

  // Tells every listener about a POST from the page: (what, body).
  emit(what, body) {
    for (const l of this.listeners) l(what, body);
  }

  file(urlPath) {
    let key = urlPath.split(/[?#]/)[0];
    if (key.length > 1 && key.endsWith('/')) key = key.slice(0, -1);
    try {
      key = decodeURIComponent(key);
    } catch {
      key = '/';
    }
    if (key === '' || key === '/') key = '/index.html';
    for (const k of [key, `${key}.html`, `${key}/index.html`, '/index.html']) {
      const f = path.join(this.webDir, path.normalize(k));
      if (f.startsWith(this.webDir + path.sep) && fs.existsSync(f) && fs.statSync(f).isFile()) return [k, f];
    }
    throw new Error(`no start page in ${this.webDir}`);
  }

  handle(req, res) {
    const url = req.url || '/';
    if (req.method === 'POST') {
      let body = '';
      req.setEncoding('utf8');
      req.on('data', (d) => {
        body += d;
      });
      req.on('end', () => {
        res.writeHead(204).end();
        this.emit(url.split('?')[0], body);
      });
      return;
    }
    if (url === '/__seed') {
      res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      res.end(`<!doctype html><script>localStorage.setItem('vemla_profile2', ${scriptJson(JSON.stringify(this.profile))});
fetch('/__seeded', { method: 'POST', body: 'ok' });</script>`);
      return;
    }
    if (url === '/__check') {
      res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      res.end(
        "<!doctype html><script>fetch('/__checked', { method: 'POST', body: String(localStorage.getItem('vemla_profile2')) });</script>",
      );
      return;
    }
    const [key, file] = this.file(url);
    const type = (TYPES.find(([ext]) => key.endsWith(ext)) || [])[1] || 'application/octet-stream';
    let body = fs.readFileSync(file);
    if (key === '/index.html') body = Buffer.from(body.toString('utf8').replace(/<head>/i, (h) => h + this.probeTag));
    res.writeHead(200, { 'content-type': type, 'cache-control': 'no-store' });
    res.end(body);
  }

  async start() {
    this.server = http.createServer((req, res) => {
      try {
        this.handle(req, res);
      } catch (e) {
        res.writeHead(500).end(String(e));
      }
    });
    // One origin for the whole benchmark: local storage belongs to the port.
    await new Promise((r) => this.server.listen(0, '127.0.0.1', r));
    this.origin = `http://127.0.0.1:${this.server.address().port}`;
    this.template = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-bench-chromium-'));
    await this.untimed('/__seed', '/__seeded');
    const stored = await this.untimed('/__check', '/__checked');
    if (stored !== JSON.stringify(this.profile)) throw new Error(`Chromium's stored profile reads back as ${stored}`);
    return this;
  }

  async stop() {
    this.server.close();
    fs.rmSync(this.template, { recursive: true, force: true });
  }

  args(userDataDir, page) {
    return [
      '--no-sandbox',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-quic',
      '--password-store=basic',
      '--window-size=420,880',
      `--user-data-dir=${userDataDir}`,
      `--app=${this.origin}${page}`,
    ];
  }

  // Starts Chromium on the template folder itself, waits for the page's POST
  // and closes it normally, so that what it stored is written out.
  async untimed(page, done) {
    const child = spawn(CHROMIUM, this.args(this.template, page), { stdio: 'ignore' });
    const exited = new Promise((r) => child.on('exit', r));
    let listener;
    const body = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`Chromium never posted ${done}`)), 30000);
      listener = (what, b) => {
        if (what === done) {
          clearTimeout(timer);
          resolve(b);
        }
      };
      this.listeners.add(listener);
    }).finally(() => this.listeners.delete(listener));
    // Chromium writes local storage out a few seconds after a change, not
    // when it is told to end.
    await sleep(page === '/__seed' ? 8000 : 500);
    const tree = processTree(child.pid);
    child.kill('SIGTERM');
    await exited;
    await gone(tree);
    // Its lock on the folder outlives it; a copy must not look in use.
    for (const f of fs.readdirSync(this.template)) {
      if (f.startsWith('Singleton')) fs.rmSync(path.join(this.template, f), { force: true });
    }
    return body;
  }

  // One timed start on a fresh copy of the template: marks as
  // { event: ms after process start }, plus mem from measure(pid) at drawn.
  async runOnce(measure) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-bench-chromium-run-'));
    fs.cpSync(this.template, dir, { recursive: true });
    const times = {};
    let child;
    let listener;
    try {
      await new Promise((resolve, reject) => {
        let t0;
        const timer = setTimeout(() => reject(new Error('Chromium drew no screen within 30 s')), 30000);
        listener = (what, body) => {
          if (what !== '/__probe') return;
          const { event, t } = JSON.parse(body);
          times[event] = t - t0;
          if (event === 'drawn' && !times.mem) {
            times.mem = measure(child.pid);
            clearTimeout(timer);
            resolve();
          }
        };
        this.listeners.add(listener);
        t0 = performance.timeOrigin + performance.now();
        child = spawn(CHROMIUM, this.args(dir, '/'), { stdio: 'ignore', env: { ...process.env, NO_AT_BRIDGE: '1' } });
        child.on('exit', () => reject(new Error('Chromium exited early')));
      });
    } finally {
      this.listeners.delete(listener);
      if (child) {
        const tree = processTree(child.pid);
        child.kill('SIGTERM');
        await gone(tree);
      }
      fs.rmSync(dir, { recursive: true, force: true });
    }
    return times;
  }
}

// Waits until every process of a tree has exited (at most 10 s).
async function gone(pids) {
  const end = Date.now() + 10000;
  while (Date.now() < end && pids.some((p) => fs.existsSync(`/proc/${p}`))) await sleep(50);
}
