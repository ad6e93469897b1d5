// Pages and doubles for the frame's tests: a jsdom page that fetches
// fragments and loads engine scripts the way the shell serves them, a
// storage, a controllable clock and a stand-in for the BaZi engine.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { JSDOM, ResourceLoader, VirtualConsole } from 'jsdom';
import assert from 'node:assert/strict';
import { bundle } from './widget.mjs';
import { env } from '../../../web/src/app/env.js';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const START_PAGE = fs.readFileSync(path.join(root, 'web/index.html'), 'utf8');
const ORIGIN = 'http://app.test';

// What the shell answers for a path: an override, the served file, or the
// start page for anything it does not have.
function served(pathname, files) {
  if (Object.prototype.hasOwnProperty.call(files, pathname)) return files[pathname];
  const m = /^\/(engines|lib)\/([a-z0-9.-]+)\.js$/.exec(pathname);
  if (m && fs.existsSync(path.join(root, 'web', m[1], `${m[2]}.js`))) return bundle(`${m[1]}/${m[2]}.js`);
  if (pathname === '/app.js') return bundle('app.js');
  if (/^\/calc-widgets\/[a-z0-9-]+\.html$/.test(pathname)) {
    const f = path.join(root, 'web', pathname);
    if (fs.existsSync(f)) return fs.readFileSync(f, 'utf8');
  }
  return START_PAGE;
}

class ShellLoader extends ResourceLoader {
  constructor(files, delays) {
    super();
    this.files = files;
    this.delays = delays;
    this.requested = [];
  }
  fetch(url) {
    this.requested.push(String(url));
    const { pathname } = new URL(url);
    const body = served(pathname, this.files);
    const wait = this.delays[pathname] || 0;
    const p = new Promise((resolve) =>
      setTimeout(() => resolve(Buffer.from(typeof body === 'function' ? body() : body)), wait),
    );
    p.abort = () => {};
    return p;
  }
}

// A page at `url` (velmo://app/... or a path) whose fetch() and <script src>
// are answered like the shell answers them. `files` overrides paths;
// `delays` holds per-path script delays in ms. Errors thrown by page
// scripts are collected in dom.errors, the addresses of the scripts asked
// for in dom.scriptsRequested.
export function shellPage(
  bodyHtml = '<div id="app"><div class="boot-loading">Загрузка…</div></div>',
  { url = '/index.html', files = {}, delays = {}, html = null, before = null } = {},
) {
  const errors = [];
  const vc = new VirtualConsole();
  vc.on('jsdomError', (e) => errors.push(e));
  const loader = new ShellLoader(files, delays);
  const href = ORIGIN + (url.startsWith('velmo://app') ? url.slice('velmo://app'.length) : url);
  const dom = new JSDOM(html || `<!doctype html><html lang="ru"><head></head><body>${bodyHtml}</body></html>`, {
    url: href,
    runScripts: 'dangerously',
    resources: loader,
    pretendToBeVisual: true,
    virtualConsole: vc,
  });
  dom.errors = errors;
  dom.scriptsRequested = loader.requested;
  dom.fetched = [];
  dom.window.fetch = async (u) => {
    const { pathname } = new URL(u, dom.window.location.href);
    dom.fetched.push(String(u));
    const body = served(pathname, files);
    if (body instanceof Error) throw body;
    return { ok: true, status: 200, headers: new Map([['content-type', 'text/html']]), text: async () => body };
  };
  dom.window.alert = (m) => (dom.alerts || (dom.alerts = [])).push(String(m));
  if (before) before(dom.window);
  return dom;
}

// The application itself: the start page with its three scripts, loaded the
// way the shell serves them. `profile` is stored before any script runs;
// `before(window)` may add more (the notification bridge, say).
export async function appPage({ url = '/index.html', profile = null, files = {}, delays = {}, before = null } = {}) {
  const dom = shellPage('', {
    url,
    files,
    delays,
    html: START_PAGE,
    before: (win) => {
      if (profile) win.localStorage.setItem('vemla_profile2', JSON.stringify(profile));
      if (before) before(win);
    },
  });
  await loaded(dom);
  return dom;
}

// A storage object with the localStorage interface.
export function memoryStorage(init = {}) {
  const m = new Map(Object.entries(init));
  return {
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem: (k, v) => void m.set(k, String(v)),
    removeItem: (k) => void m.delete(k),
    clear: () => m.clear(),
    get length() {
      return m.size;
    },
    dump: () => Object.fromEntries(m),
  };
}

// A clock with timers that run only when the test advances time.
export function fakeClock(start) {
  let now = start instanceof Date ? start.getTime() : start;
  let seq = 0;
  const timers = new Map();
  const add = (fn, ms, every) => {
    const id = ++seq;
    timers.set(id, { fn, at: now + ms, every: every ? ms : 0 });
    return id;
  };
  const clock = {
    now: () => new Date(now),
    setTimeout: (fn, ms = 0) => add(fn, ms, false),
    setInterval: (fn, ms) => add(fn, ms, true),
    clearTimeout: (id) => void timers.delete(id),
    clearInterval: (id) => void timers.delete(id),
    pending: () => timers.size,
    // Runs every timer that falls due up to now + ms, in time order.
    advance(ms) {
      const end = now + ms;
      for (;;) {
        let next = null;
        for (const [id, t] of timers) if (t.at <= end && (!next || t.at < next[1].at)) next = [id, t];
        if (!next) break;
        const [id, t] = next;
        now = t.at;
        if (t.every) t.at += t.every;
        else timers.delete(id);
        t.fn();
      }
      now = end;
    },
  };
  return clock;
}

// Installs a clock into the frame's env and returns a function restoring it.
export function useClock(env, clock) {
  const saved = { ...env };
  Object.assign(env, {
    now: clock.now,
    setTimeout: clock.setTimeout,
    clearTimeout: clock.clearTimeout,
    setInterval: clock.setInterval,
    clearInterval: clock.clearInterval,
  });
  return () => Object.assign(env, saved);
}

const STEM_EL = {
  甲: 'WOOD',
  乙: 'WOOD',
  丙: 'FIRE',
  丁: 'FIRE',
  戊: 'EARTH',
  己: 'EARTH',
  庚: 'METAL',
  辛: 'METAL',
  壬: 'WATER',
  癸: 'WATER',
};
const pillar = (gz) =>
  gz ? { chinese: gz, element: STEM_EL[gz[0]], animal: 'Beast', branch: { element: 'EARTH' } } : null;

// A stand-in for the BaZi engine (global BaziLib): `pillarsFor(moment,
// gender)` gives {year, month, day, time} as two-character texts, or null
// for "no analysis". Every construction is recorded in `calls`.
export function fakeBaziLib(pillarsFor) {
  const calls = [];
  class BaziCalculator {
    constructor(moment, gender) {
      if (!(moment instanceof Date) && !(moment && typeof moment.getTime === 'function')) {
        throw new Error('Invalid birthDateTime provided. Must be a valid Date object.');
      }
      this.moment = moment;
      this.gender = gender;
      calls.push({ iso: moment.toISOString(), gender });
    }
    getCompleteAnalysis() {
      const p = pillarsFor(this.moment, this.gender);
      if (!p) return null;
      return {
        mainPillars: { year: pillar(p.year), month: pillar(p.month), day: pillar(p.day), time: pillar(p.time) },
        basicAnalysis: p.noMaster
          ? null
          : { dayMaster: { stem: p.day[0], nature: 'Yang', element: STEM_EL[p.day[0]] } },
      };
    }
  }
  return { BaziCalculator, calls };
}

export const flush = () => new Promise((r) => setTimeout(r, 0));
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Resolves once jsdom has sent the page's own load events.
export function loaded(dom) {
  if (dom.window.document.readyState === 'complete') return new Promise((r) => setTimeout(r, 0));
  return new Promise((r) => dom.window.addEventListener('load', () => setTimeout(r, 0)));
}

// Waits until `cond()` holds, looking every 5 ms; after `ms` the test fails
// naming `what`. Resolves with true, so `assert.ok(await until(…))` reads too.
export async function until(cond, what = 'the condition', ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    if (cond()) return true;
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}`);
    await sleep(5);
  }
}

// Runs `fn` with the host's timers `speedUp` times faster and the page's own
// storage as the frame's, then puts the frame's env back.
export async function withPage(dom, fn, { speedUp = 20 } = {}) {
  const saved = { ...env };
  env.setTimeout = (f, ms) => setTimeout(f, Math.ceil(ms / speedUp));
  env.storage = () => dom.window.localStorage;
  try {
    return await fn();
  } finally {
    Object.assign(env, saved);
  }
}
