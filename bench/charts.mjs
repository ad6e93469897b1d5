// Chart pictures benchmark: in the real app, the time to draw each picture
// (markup and layout in the web view), median and worst of N draws, against
// the 30 ms target; in a calculator's page and in the combined report's.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/charts.mjs [--runs 15] [--against REV]
//
// --against REV: the pictures as drawn by the web sources of the git
// revision REV too, in the same rounds of the same page, with the ratio of
// the medians (this tree's / REV's).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { buildSync } from 'esbuild';
import { Desktop, benchEnv, sampleProfile } from '../tests/e2e/harness.mjs';

const argv = process.argv.slice(2);
const runs = Number(argv[argv.indexOf('--runs') + 1]) || 15;
const against = argv.includes('--against') ? argv[argv.indexOf('--against') + 1] : null;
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
  (against ? baseScript(against) + ';\n' : '') + bundle(new URL('./charts-page.js', import.meta.url).pathname);

const desktop = await new Desktop().start();
const app = await desktop.launch({ dataDir: Desktop.dataDir('bench-charts'), env: benchEnv() });
try {
  await app.run('localStorage.setItem("vemla_profile2", arguments[0])', JSON.stringify(sampleProfile));
  await app.run('location.replace("/index.html")');
  await app.waitFor(
    () => app.run('return document.querySelector(\'#app[data-screen="today"] .mega-btn\') !== null').catch(() => false),
    { timeout: 15000, what: 'Today' },
  );
  // As a user meets them: in the calculator pages, whose engines the
  // pictures draw from (their globals stay in the page), and then in the
  // page of the combined report, which holds far more.
  const measure = async (where) => {
    await app.run(pageScript);
    const res = await app.run('return window.__chartBench(arguments[0])', runs);
    console.log(
      `chart pictures ${where}, ${runs} draws each (markup + layout), load average ${fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0]}:`,
    );
    for (const [name, t] of Object.entries(res)) {
      const base = against ? res[`${name} @${against}`] : null;
      console.log(
        `  ${name.padEnd(40)} median ${t.median.toFixed(1).padStart(6)} ms, worst ${t.max.toFixed(1).padStart(6)} ms` +
          ` (target ${TARGET_MS} ms: ${(t.median / TARGET_MS).toFixed(2)}× the target)` +
          (base ? `; ${(t.median / base.median).toFixed(2)}× @${against}` : ''),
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
  await measure("in the combined report's page");
} finally {
  await app.quit();
  await desktop.stop();
}
