// Start-up benchmark: process start → start page DOMContentLoaded → first
// screen drawn, median of N runs, and the memory of the UI, web and network
// processes (RSS and PSS summed from /proc/<pid>/smaps_rollup) once drawn.
//
//   tests/e2e/run.sh is not needed: run under a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/startup.mjs [--runs 10] [--profile] [--ab | --peer]
//
// --profile stores a profile first, so that the drawn screen is Today.
// Extra environment for the app can be given as
// VELMO_BENCH_ENV="NAME=value NAME2=value"; with --ab the runs alternate
// between the plain app and the app with that environment, so that both
// medians come from the same minutes of a shared machine; VELMO_BINARY_B
// names another build to compare the same way (for example a copy of the
// binary from before a change).
//
// --peer alternates the app's runs with Chromium's (Debian's chromium, in
// --app mode, fresh profile folder holding the same stored profile) showing
// the same built pages over loopback HTTP, the same marks taken the same way
// (bench/chromium-peer.mjs), and prints both medians and the ratios of time
// and memory. It implies --profile.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Desktop, benchEnv, processName, processTree, sampleProfile } from '../tests/e2e/harness.mjs';
import { CHROMIUM, ChromiumPeer } from './chromium-peer.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const binary = process.env.VELMO_BINARY || path.join(root, 'build', 'velmo');
const argv = process.argv.slice(2);
const runs = Number(argv[argv.indexOf('--runs') + 1]) || 10;
const peer = argv.includes('--peer');
const withProfile = peer || argv.includes('--profile');
const binaryB = process.env.VELMO_BINARY_B || binary;
const ab = argv.includes('--ab');

const extraEnv = benchEnv();

function memory(pid) {
  let rss = 0,
    pss = 0;
  const names = [];
  for (const p of processTree(pid)) {
    try {
      const roll = fs.readFileSync(`/proc/${p}/smaps_rollup`, 'utf8');
      rss += Number(/^Rss:\s+(\d+)/m.exec(roll)[1]);
      pss += Number(/^Pss:\s+(\d+)/m.exec(roll)[1]);
      names.push(processName(p));
    } catch {
      /* exited */
    }
  }
  return { rss: rss / 1024, pss: pss / 1024, names };
}

// A data folder whose local storage already holds a profile: one run of the
// app under WebDriver that stores it through the page, then closes normally.
async function seedProfile(dataDir) {
  const profile = sampleProfile;
  const desktop = await new Desktop().start();
  const app = await desktop.launch({ dataDir });
  await app.run('localStorage.setItem("vemla_profile2", arguments[0])', JSON.stringify(profile));
  await new Promise((r) => setTimeout(r, 1000));
  await app.quit();
  await desktop.stop();
}

function runOnce(dataDir, env = extraEnv, exe = binary) {
  return new Promise((resolve, reject) => {
    const t0 = performance.timeOrigin + performance.now();
    const child = spawn(exe, ['--data-dir', dataDir, '--startup-probe'], {
      env: { ...process.env, NO_AT_BRIDGE: '1', ...env },
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    const times = { exe };
    let buf = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error('no drawn screen within 20 s'));
    }, 20000);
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

// Phases in the order they happen; the shell reports the first five, the
// page the rest.
const PHASES = [
  ['main', 'main() entered (libraries loaded and relocated)'],
  ['gtk', 'display open'],
  ['view', 'web view created'],
  ['load', 'start page requested (web process launched)'],
  ['window', 'window shown'],
  ['nav', 'navigation start in the web process'],
  ['velmo:boot', 'frame boot'],
  ['dcl', 'DOMContentLoaded'],
  ['velmo:rendered', 'screen markup built and wired'],
  ['first-contentful-paint', 'first contentful paint'],
  ['drawn', 'first screen drawn'],
];

// The scripts the page had asked for when the first screen was drawn, with
// their sizes as the build serves them (the web folder beside the binary).
function scriptsLine(run) {
  if (!run.exe) return; // the peer's runs
  const scripts = Object.keys(run)
    .filter((k) => k.startsWith('script:'))
    .map((k) => k.slice('script:'.length));
  if (!scripts.length) {
    console.log('  scripts before the first screen: not reported by this build');
    return;
  }
  const webDir = path.join(path.dirname(run.exe), 'web');
  let total = 0;
  const parts = scripts.map((s) => {
    let size;
    try {
      size = fs.statSync(path.join(webDir, s)).size;
      total += size;
    } catch {
      return `${s} (size unknown)`;
    }
    return `${s} ${(size / 1024).toFixed(1)} KB`;
  });
  console.log(`  scripts before the first screen: ${parts.join(', ')}; ${(total / 1024).toFixed(1)} KB in all`);
}

function report(label, results, env, target = true) {
  const m = (k) => median(results.map((r) => r[k]).filter((v) => v !== undefined));
  console.log(
    `${label} (${results.length} runs, ${withProfile ? 'stored profile' : 'no profile'}${Object.keys(env).length ? ', env ' + JSON.stringify(env) : ''})`,
  );
  for (const [k, what] of PHASES) {
    const v = m(k);
    if (v !== undefined) console.log(`  ${v.toFixed(0).padStart(5)} ms  ${what}`);
  }
  const drawn = m('drawn');
  if (target)
    console.log(
      `  first screen drawn ${drawn.toFixed(0)} ms after process start: ${(drawn / 400).toFixed(2)}× the 400 ms target`,
    );
  const rss = median(results.map((r) => r.mem.rss));
  const pss = median(results.map((r) => r.mem.pss));
  const names = [...new Set(results[0].mem.names)].map(
    (n) => `${n} ×${results[0].mem.names.filter((x) => x === n).length}`,
  );
  console.log(
    `  memory once drawn (${names.join(', ')}): RSS ${rss.toFixed(0)} MB, PSS ${pss.toFixed(0)} MB${target ? ` (${(pss / 250).toFixed(2)}× the 250 MB target)` : ''}`,
  );
  scriptsLine(results[0]);
  return { drawn, pss };
}

const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-bench-'));
if (withProfile) await seedProfile(dataDir);
const chromium = peer
  ? await new ChromiumPeer({ root, webDir: path.join(root, 'build', 'web'), profile: sampleProfile }).start()
  : null;
await runOnce(dataDir); // warm the page cache of the files the processes map
if (chromium) await chromium.runOnce(memory);
const plain = [];
const variant = [];
for (let i = 0; i < runs; i++) {
  if (peer) {
    plain.push(await runOnce(dataDir));
    variant.push(await chromium.runOnce(memory));
  } else if (ab) {
    plain.push(await runOnce(dataDir, {}));
    variant.push(await runOnce(dataDir, extraEnv, binaryB));
  } else {
    plain.push(await runOnce(dataDir));
  }
}
if (peer) {
  const a = report('startup, Velmo', plain, extraEnv);
  const b = report(`startup, Chromium --app (${CHROMIUM}, same pages over ${chromium.origin})`, variant, {}, false);
  console.log(
    `Velmo / Chromium, first screen drawn: ${(a.drawn / b.drawn).toFixed(3)} (${a.drawn.toFixed(0)} / ${b.drawn.toFixed(0)} ms)`,
  );
  console.log(
    `Velmo / Chromium, PSS once drawn: ${(a.pss / b.pss).toFixed(3)} (${a.pss.toFixed(0)} / ${b.pss.toFixed(0)} MB)`,
  );
  await chromium.stop();
} else if (ab) {
  const a = report('startup, plain', plain, {}).drawn;
  const b = report(`startup, variant${binaryB !== binary ? ' ' + binaryB : ''}`, variant, extraEnv).drawn;
  console.log(`variant / plain, first screen drawn: ${(b / a).toFixed(3)}`);
} else {
  report('startup', plain, extraEnv);
}
fs.rmSync(dataDir, { recursive: true, force: true });
