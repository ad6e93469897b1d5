// Chart pictures benchmark: in the real app, what drawing each picture costs
// the web view, median and worst of N draws, against the 30 ms target; in a
// calculator's page and in the combined report's. Per draw: the CPU time of
// the web process's main thread and of the whole web process (from
// /proc/<pid>/task/*/schedstat, which a busy shared machine disturbs far
// less than the clock), from the call that draws the picture until it has
// been painted; and the page's own clock over parsing the markup, resolving
// its style and laying it out ("page"), each of these three and building
// the markup (means over the draws: the page clock counts whole
// milliseconds).
// A one-paragraph reference gives the floor of these steps, and a plain
// block as tall as each picture ("floor: …") what showing anything of that
// size costs; "own" is the picture's main-thread CPU less its block's.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/charts.mjs [--runs 15] [--sessions 3] [--against REV] [--extra FILE]
//
// --sessions N: N sessions of the app one after the other, each printed as
// it ends, then each picture's median over the draws of all of them. On a
// shared machine some sessions run slower throughout (a virtual machine
// that reports no steal time counts time the host took from it as CPU time
// here), so the draws of several sessions, minutes apart, give the steadier
// figure; the sessions' own medians show the spread.
//
// --extra FILE: a page script bundled into the page before the benchmark's,
// which may add pictures of its own to window.__chartPictures.
// --against REV: the pictures as drawn by the web sources of the git
// revision REV too, in the same rounds of the same page, with the ratio of
// the medians (this tree's / REV's).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { buildSync } from 'esbuild';
import { Desktop, benchEnv, ownMemoryMB, processName, processTree, sampleProfile } from '../tests/e2e/harness.mjs';

const argv = process.argv.slice(2);
const runs = Number(argv[argv.indexOf('--runs') + 1]) || 15;
const against = argv.includes('--against') ? argv[argv.indexOf('--against') + 1] : null;
const extra = argv.includes('--extra') ? path.resolve(argv[argv.indexOf('--extra') + 1]) : null;
const sessions = Number(argv[argv.indexOf('--sessions') + 1]) || 1;
const TARGET_MS = 30;

const bundle = (entry) =>
  buildSync({
    entryPoints: [entry],
    bundle: true,
    format: 'iife',
    platform: 'browser',
    target: ['es2020'],
    write: false,
    minify: true,
    logLevel: 'silent',
  }).outputFiles[0].text;

// The drawing functions of revision `rev`, from its web sources unpacked
// into a scratch folder, as window.__chartBase.
function baseScript(rev) {
  const root = new URL('..', import.meta.url).pathname;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-charts-base-'));
  try {
    const tar = execFileSync('git', ['-C', root, 'archive', rev, 'web/src'], { maxBuffer: 1 << 28 });
    execFileSync('tar', ['-x', '-C', dir], { input: tar });
    const entry = path.join(dir, 'base-entry.js');
    fs.writeFileSync(
      entry,
      `import { natalWheelHtml } from './web/src/charts/natal-wheel.js';
import { bodygraphHtml, compatBodygraphsHtml } from './web/src/charts/bodygraph.js';
import { octagramHtml } from './web/src/charts/octagram.js';
import { biorhythmCurvesHtml } from './web/src/charts/biorhythm-curves.js';
import { STYLE } from './web/src/charts/svg.js';
window.__chartBase = { rev: ${JSON.stringify(rev)}, STYLE, natalWheelHtml, bodygraphHtml, compatBodygraphsHtml, octagramHtml, biorhythmCurvesHtml };
`,
    );
    return bundle(entry);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const pageScript =
  (against ? baseScript(against) + ';\n' : '') +
  (extra ? bundle(extra) + ';\n' : '') +
  bundle(new URL('./charts-page.js', import.meta.url).pathname);

// The value below which a share `q` of the draws fall (the median at 0.5).
const quantile = (xs, q) => [...xs].sort((x, y) => x - y)[Math.floor(xs.length * q)];
const median = (xs) => quantile(xs, 0.5);
const mean = (xs) => xs.reduce((s, x) => s + x, 0) / xs.length;
// Every session's main-thread CPU per draw, by page and picture.
const pooled = new Map();
const keep = (where, name, t) => {
  const key = `${where}\u0000${name}`;
  if (!pooled.has(key)) pooled.set(key, { where, name, all: [], sessions: [] });
  const entry = pooled.get(key);
  entry.all.push(...t.main);
  entry.sessions.push(median(t.main));
};

const desktop = await new Desktop().start();
for (let session = 0; session < sessions; session += 1) {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('bench-charts'), env: benchEnv() });
  try {
    await app.run('localStorage.setItem("vemla_profile2", arguments[0])', JSON.stringify(sampleProfile));
    await app.run('location.replace("/index.html")');
    await app.waitFor(
      () =>
        app.run('return document.querySelector(\'#app[data-screen="today"] .mega-btn\') !== null').catch(() => false),
      { timeout: 15000, what: 'Today' },
    );
    // As a user meets them: in the calculator pages, whose engines the
    // pictures draw from (their globals stay in the page), and then in the
    // page of the combined report, which holds far more.
    // The web process; its CPU time in ms: the main thread's and all threads'.
    const web = processTree(app.pid()).find((p) => processName(p).startsWith('WebKitWebProces'));
    const runNs = (file) => Number(fs.readFileSync(file, 'utf8').split(' ')[0]);
    const cpu = () => {
      let all = 0;
      for (const t of fs.readdirSync(`/proc/${web}/task`)) {
        try {
          all += runNs(`/proc/${web}/task/${t}/schedstat`);
        } catch {
          /* thread gone */
        }
      }
      return { main: runNs(`/proc/${web}/task/${web}/schedstat`) / 1e6, all: all / 1e6 };
    };
    const measure = async (where) => {
      await app.run(pageScript);
      const memBefore = ownMemoryMB(web);
      const names = await app.run('return window.__chartSetup()');
      const times = Object.fromEntries(names.map((n) => [n, { main: [], all: [], page: [], steps: [] }]));
      // Round by round, one draw of each picture per round, the order
      // reversed every other round, so that whatever else the machine does
      // meanwhile falls on all of them alike.
      for (let i = 0; i < runs + 2; i += 1) {
        for (const name of i % 2 ? [...names].reverse() : names) {
          await app.runAsync('() => window.__chartClear()');
          const c0 = cpu();
          const page = await app.runAsync('(name) => window.__chartDraw(name)', name);
          const c1 = cpu();
          if (i < 2) continue;
          times[name].main.push(c1.main - c0.main);
          times[name].all.push(c1.all - c0.all);
          times[name].page.push(page.parse + page.style + page.layout);
          times[name].steps.push(page);
        }
      }
      await app.run('window.__chartDone()');
      console.log(
        `chart pictures ${where}, ${runs} draws each, load average ${fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0]},` +
          ` web process's own memory ${memBefore.toFixed(0)} → ${ownMemoryMB(web).toFixed(0)} MB` +
          ` (CPU ms of the web process's main thread / all its threads, until painted; page clock ms, parse + style + layout,` +
          ' and the means of parse, style, layout and the script that builds the markup):',
      );
      const rows = names.filter((n) => (!against || !n.endsWith(` @${against}`)) && !n.startsWith('floor: '));
      for (const name of rows) {
        const t = times[name];
        keep(where, name, t);
        const base = against ? times[`${name} @${against}`] : null;
        const [main, all, page] = [median(t.main), median(t.all), median(t.page)];
        console.log(
          `  ${name.padEnd(30)} main ${main.toFixed(1).padStart(5)} (worst ${Math.max(...t.main)
            .toFixed(1)
            .padStart(5)})` +
            ` all ${all.toFixed(1).padStart(5)}  page ${page.toFixed(1).padStart(5)}` +
            ` (${['parse', 'style', 'layout', 'script'].map((k) => `${k} ${mean(t.steps.map((s) => s[k])).toFixed(1)}`).join(', ')})` +
            `  ${(main / TARGET_MS).toFixed(2)}× the ${TARGET_MS} ms target` +
            (times[`floor: ${name}`]
              ? `;  block as tall ${median(times[`floor: ${name}`].main).toFixed(1)}, own ${(main - median(times[`floor: ${name}`].main)).toFixed(1)}`
              : '') +
            (base
              ? `;  @${against}: main ${median(base.main).toFixed(1)}, all ${median(base.all).toFixed(1)},` +
                ` page ${median(base.page).toFixed(1)};  ratio main ${(main / median(base.main)).toFixed(2)}×,` +
                ` all ${(all / median(base.all)).toFixed(2)}×`
              : ''),
        );
      }
    };
    for (const [id, ready] of [
      ['natalnaya-karta', '#nt-res figure'],
      ['human-design', '#hd-res figure'],
    ]) {
      await app.openCalc(id);
      await app.waitFor(() => app.run(`return !!document.querySelector('${ready}')`).catch(() => false), {
        timeout: 30000,
        what: id,
      });
    }
    await measure('in a calculator page');
    await app.run(`document.querySelector('.tabbar [data-tab="today"]').click()`);
    await app.waitForScreen('today');
    await app.run("document.querySelector('.mega-btn').click()");
    await app.waitFor(
      () =>
        app
          .run("const r = document.getElementById('mega-report'); return !!(r && r.getAttribute('data-mega-done'))")
          .catch(() => false),
      { timeout: 30000, what: 'the report' },
    );
    // As a user reads the report: once it is built and the web process has
    // released what building it left (WebKit checks once a second).
    await new Promise((r) => setTimeout(r, 3000));
    await measure("in the combined report's page");
  } finally {
    await app.quit();
  }
}
await desktop.stop();
if (sessions > 1) {
  console.log(
    `over ${sessions} sessions (main-thread CPU ms, median of all draws; each session's median; the 90th percentile of all draws and how many were over the target):`,
  );
  for (const { where, name, all, sessions: each } of pooled.values()) {
    if (name.startsWith('floor: ') || name.startsWith('reference')) continue;
    const over = all.filter((x) => x > TARGET_MS).length;
    console.log(
      `  ${where.padEnd(30)} ${name.padEnd(30)} ${median(all).toFixed(1).padStart(5)}` +
        `  ${(median(all) / TARGET_MS).toFixed(2)}× the ${TARGET_MS} ms target;  sessions ${each.map((x) => x.toFixed(1)).join(', ')};` +
        `  90th percentile ${quantile(all, 0.9).toFixed(1)}, over the target ${over} of ${all.length} draws`,
    );
  }
}
