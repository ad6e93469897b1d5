// Chart pictures benchmark: in the real app, with the combined report's
// engines in the page, the time to draw each picture (markup and layout in
// the web view), median and worst of N draws, against the 30 ms target.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/charts.mjs [--runs 15]
import { buildSync } from 'esbuild';
import { Desktop, benchEnv, sampleProfile } from '../tests/e2e/harness.mjs';

const argv = process.argv.slice(2);
const runs = Number(argv[argv.indexOf('--runs') + 1]) || 15;
const TARGET_MS = 30;

const pageScript = buildSync({
  entryPoints: [new URL('./charts-page.js', import.meta.url).pathname],
  bundle: true, format: 'iife', platform: 'browser', target: ['es2020'], write: false, minify: true, logLevel: 'silent',
}).outputFiles[0].text;

const desktop = await new Desktop().start();
const app = await desktop.launch({ dataDir: Desktop.dataDir('bench-charts'), env: benchEnv() });
try {
  await app.run('localStorage.setItem("vemla_profile2", arguments[0])', JSON.stringify(sampleProfile));
  await app.run('location.replace("/index.html")');
  await app.waitFor(() => app.run("return document.querySelector('#app[data-screen=\"today\"] .mega-btn') !== null")
    .catch(() => false), { timeout: 15000, what: 'Today' });
  // The report loads the natal and Human Design engines the pictures draw from.
  await app.run("document.querySelector('.mega-btn').click()");
  await app.waitFor(() => app.run("const r = document.getElementById('mega-report'); return !!(r && r.getAttribute('data-mega-done'))")
    .catch(() => false), { timeout: 30000, what: 'the report' });
  await app.run(pageScript);
  const res = await app.run('return window.__chartBench(arguments[0])', runs);
  console.log(`chart pictures, ${runs} draws each in the web view (markup + layout):`);
  for (const [name, t] of Object.entries(res)) {
    console.log(`  ${name.padEnd(30)} median ${t.median.toFixed(1).padStart(5)} ms, worst ${t.max.toFixed(1).padStart(5)} ms` +
      ` (target ${TARGET_MS} ms: ${(t.median / TARGET_MS).toFixed(2)}× the target)`);
  }
} finally {
  await app.quit();
  await desktop.stop();
}
