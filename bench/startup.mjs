// Start-up benchmark: process start → start page DOMContentLoaded → first
// screen drawn, median of N runs, and the memory of the UI, web and network
// processes (RSS and PSS summed from /proc/<pid>/smaps_rollup) once drawn.
//
//   tests/e2e/run.sh is not needed: run under a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/startup.mjs [--runs 10] [--profile]
//
// --profile stores a profile first, so that the drawn screen is Today.
// Extra environment for the app (A/B comparisons) can be given as
// VELMO_BENCH_ENV="NAME=value NAME2=value".
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Desktop } from '../tests/e2e/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const binary = process.env.VELMO_BINARY || path.join(root, 'build', 'velmo');
const argv = process.argv.slice(2);
const runs = Number(argv[argv.indexOf('--runs') + 1]) || 10;
const withProfile = argv.includes('--profile');

const extraEnv = Object.fromEntries((process.env.VELMO_BENCH_ENV || '').split(/\s+/).filter(Boolean)
  .map((kv) => [kv.slice(0, kv.indexOf('=')), kv.slice(kv.indexOf('=') + 1)]));

function descendants(pid) {
  const out = [pid];
  for (let i = 0; i < out.length; i++) {
    let kids = '';
    try { kids = fs.readFileSync(`/proc/${out[i]}/task/${out[i]}/children`, 'utf8'); } catch { /* gone */ }
    out.push(...kids.split(/\s+/).filter(Boolean).map(Number));
  }
  return out;
}

function memory(pid) {
  let rss = 0, pss = 0;
  const names = [];
  for (const p of descendants(pid)) {
    try {
      const roll = fs.readFileSync(`/proc/${p}/smaps_rollup`, 'utf8');
      rss += Number(/^Rss:\s+(\d+)/m.exec(roll)[1]);
      pss += Number(/^Pss:\s+(\d+)/m.exec(roll)[1]);
      names.push(fs.readFileSync(`/proc/${p}/comm`, 'utf8').trim());
    } catch { /* exited */ }
  }
  return { rss: rss / 1024, pss: pss / 1024, names };
}

// A data folder whose local storage already holds a profile: one run of the
// app under WebDriver that stores it through the page, then closes normally.
async function seedProfile(dataDir) {
  const profile = { name: 'Анна', date: '1990-05-15', time: '14:30', city: 'Москва', lat: 55.75, lon: 37.62, tz: 3,
    gender: 'f', lny: false, gua: { gua: 8, element: 'Земля', good: [
      { dir: 'ЮЗ', star: 'Шэн Ци (богатство)' }, { dir: 'СЗ', star: 'Тянь И (здоровье)' },
      { dir: 'З', star: 'Янь Нянь (любовь)' }, { dir: 'СВ', star: 'Фу Вэй (стабильность)' }] } };
  const desktop = await new Desktop().start();
  const app = await desktop.launch({ dataDir });
  await app.run('localStorage.setItem("vemla_profile2", arguments[0])', JSON.stringify(profile));
  await new Promise((r) => setTimeout(r, 1000));
  await app.quit();
  await desktop.stop();
}

function runOnce(dataDir) {
  return new Promise((resolve, reject) => {
    const t0 = performance.timeOrigin + performance.now();
    const child = spawn(binary, ['--data-dir', dataDir, '--startup-probe'], {
      env: { ...process.env, NO_AT_BRIDGE: '1', ...extraEnv },
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    const times = {};
    let buf = '';
    const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error('no drawn screen within 20 s')); }, 20000);
    child.stdout.on('data', (d) => {
      buf += d;
      for (const line of buf.split('\n').slice(0, -1)) {
        const [ev, t] = line.split(' ');
        if (ev && t) times[ev] = Number(t) - t0;
      }
      buf = buf.slice(buf.lastIndexOf('\n') + 1);
      if (times.drawn !== undefined && !times.mem) {
        times.mem = memory(child.pid);
        clearTimeout(timer);
        child.kill('SIGTERM');
      }
    });
    child.on('exit', () => (times.drawn !== undefined ? resolve(times) : reject(new Error('the app exited early'))));
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-bench-'));
if (withProfile) await seedProfile(dataDir);
await runOnce(dataDir); // warm the page cache of the files the processes map
const results = [];
for (let i = 0; i < runs; i++) results.push(await runOnce(dataDir));

const nav = median(results.map((r) => r.nav));
const dcl = median(results.map((r) => r.dcl));
const drawn = median(results.map((r) => r.drawn));
const boot = median(results.map((r) => r['velmo:boot']));
const rendered = median(results.map((r) => r['velmo:rendered']));
const rss = median(results.map((r) => r.mem.rss));
const pss = median(results.map((r) => r.mem.pss));
console.log(`startup (${runs} runs, ${withProfile ? 'stored profile' : 'no profile'}${Object.keys(extraEnv).length ? ', env ' + JSON.stringify(extraEnv) : ''})`);
console.log(`  process start → navigation start: median ${nav.toFixed(0)} ms (window, web and network processes up)`);
console.log(`  process start → DOMContentLoaded: median ${dcl.toFixed(0)} ms`);
const fcp = median(results.map((r) => r['first-contentful-paint']));
if (fcp) console.log(`  process start → first contentful paint: median ${fcp.toFixed(0)} ms`);
if (boot) console.log(`  process start → frame boot: median ${boot.toFixed(0)} ms; screen markup built and wired: ${rendered.toFixed(0)} ms`);
console.log(`  process start → first screen drawn: median ${drawn.toFixed(0)} ms (target 400 ms: ${(drawn / 400).toFixed(2)}× the target)`);
console.log(`  memory once drawn (${results[0].mem.names.join(', ')}): RSS ${rss.toFixed(0)} MB, PSS ${pss.toFixed(0)} MB (target 250 MB PSS: ${(pss / 250).toFixed(2)}×)`);
fs.rmSync(dataDir, { recursive: true, force: true });
