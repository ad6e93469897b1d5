// The morning run's cost: `velmo --morning` from process start to its
// notification on the bus, and to its exit on a day already sent; the memory
// of its processes at their peak and while it waits for a click; side by
// side, in the same minutes, the app's own start to its first drawn screen.
// Each posting run gets a day of its own (libfaketime), so that it sends.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/morning.mjs [--runs 5]
//
// With VELMO_BINARY_B naming another build (for example a copy of the binary
// from before a change), its morning runs alternate with these, each on days
// of its own, and both medians and their ratios are printed.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Desktop, processName, processTree, sampleProfile } from '../tests/e2e/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const binary = process.env.VELMO_BINARY || path.join(root, 'build', 'velmo');
const binaryB = process.env.VELMO_BINARY_B || null;
const argv = process.argv.slice(2);
const runs = Number(argv[argv.indexOf('--runs') + 1]) || 5;
const TARGET_MS = 2000;
const env = { ...process.env, NO_AT_BRIDGE: '1' };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// PSS and RSS in MB summed over a process and its descendants (faketime left out).
function memory(pid) {
  let rss = 0,
    pss = 0;
  for (const p of processTree(pid)) {
    try {
      if (processName(p) === 'faketime') continue;
      const roll = fs.readFileSync(`/proc/${p}/smaps_rollup`, 'utf8');
      rss += Number(/^Rss:\s+(\d+)/m.exec(roll)[1]);
      pss += Number(/^Pss:\s+(\d+)/m.exec(roll)[1]);
    } catch {
      /* exited */
    }
  }
  return { rss: rss / 1024, pss: pss / 1024 };
}

// One `velmo --morning` at `when`. Resolves with the time of its
// notification on the bus (when it posts), its peak memory, its memory while
// it waits for a click, and the time of its exit.
function morningRun(desktop, dataDir, when, { posts, exe = binary }) {
  return new Promise((resolve, reject) => {
    const before = desktop.notifications().length;
    const t0 = performance.now();
    const child = spawn('faketime', [when, exe, '--morning', '--data-dir', dataDir], { env, stdio: 'ignore' });
    const r = { peak: { rss: 0, pss: 0 } };
    // Reading smaps_rollup stalls the process read, so memory is sampled
    // every 250 ms only; the bus is watched every 10 ms.
    const sampler = setInterval(() => {
      const m = memory(child.pid);
      if (m.pss > r.peak.pss) r.peak = m;
    }, 250);
    const timer = setInterval(async () => {
      if (posts && r.posted === undefined && desktop.notifications().length > before) {
        r.posted = performance.now() - t0;
        await sleep(1500); // the page's process has gone; the run waits for a click
        r.waiting = memory(child.pid);
        spawnSync('dunstctl', ['close-all']);
      }
    }, 10);
    const guard = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`no exit within 30 s (${when})`));
    }, 30000);
    child.on('exit', (code) => {
      clearInterval(timer);
      clearInterval(sampler);
      clearTimeout(guard);
      r.exited = performance.now() - t0;
      r.code = code;
      if (posts && r.posted === undefined) reject(new Error(`no notification (${when}), status ${code}`));
      else resolve(r);
    });
  });
}

// The app from process start to its first drawn screen (Today), under the
// same libfaketime as the morning runs (at noon: it posts nothing); the time
// is when its "drawn" line arrives.
function appRun(dataDir) {
  return new Promise((resolve, reject) => {
    const t0 = performance.now();
    const child = spawn('faketime', ['2031-01-01 12:00:00', binary, '--data-dir', dataDir, '--startup-probe'], {
      env,
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    let buf = '';
    let drawn;
    const guard = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error('no drawn screen within 20 s'));
    }, 20000);
    child.stdout.on('data', (d) => {
      buf += d;
      if (drawn === undefined && /^drawn /m.test(buf)) {
        drawn = performance.now() - t0;
        clearTimeout(guard);
        for (const p of processTree(child.pid).reverse())
          try {
            process.kill(p, 'SIGTERM');
          } catch {
            /* gone */
          }
      }
    });
    child.on('exit', () => (drawn !== undefined ? resolve(drawn) : reject(new Error('the app exited early'))));
  });
}

const desktop = await new Desktop().start();
const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-bench-morning-'));
{
  const app = await desktop.launch({ dataDir });
  await app.run('localStorage.setItem("vemla_profile2", arguments[0])', JSON.stringify(sampleProfile));
  await sleep(1000);
  await app.quit();
}
await appRun(dataDir); // warm the page cache of the files the processes map

const posting = [];
const already = [];
const app = [];
const postingB = [];
const alreadyB = [];
for (let i = 0; i < runs; i++) {
  const day = `2030-01-${String(i + 1).padStart(2, '0')}`;
  posting.push(await morningRun(desktop, dataDir, `${day} 07:00:05`, { posts: true }));
  already.push(await morningRun(desktop, dataDir, `${day} 07:20:00`, { posts: false }));
  if (binaryB) {
    const dayB = `2030-02-${String(i + 1).padStart(2, '0')}`;
    postingB.push(await morningRun(desktop, dataDir, `${dayB} 07:00:05`, { posts: true, exe: binaryB }));
    alreadyB.push(await morningRun(desktop, dataDir, `${dayB} 07:20:00`, { posts: false, exe: binaryB }));
  }
  app.push(await appRun(dataDir));
}
await desktop.stop();
fs.rmSync(dataDir, { recursive: true, force: true });

const posted = median(posting.map((r) => r.posted));
const done = median(already.map((r) => r.exited));
const drawn = median(app);
const peak = median(posting.map((r) => r.peak.pss));
const peakRss = median(posting.map((r) => r.peak.rss));
const waiting = median(posting.map((r) => r.waiting.pss));
const waitingRss = median(posting.map((r) => r.waiting.rss));
console.log(
  `velmo --morning (${runs} runs each, interleaved; statuses ${[...new Set([...posting, ...already].map((r) => r.code))].join(',')})`,
);
console.log(
  `  ${posted.toFixed(0).padStart(5)} ms  start → notification on the bus: ${(posted / TARGET_MS).toFixed(2)}× the ${TARGET_MS} ms target`,
);
console.log(
  `  ${done.toFixed(0).padStart(5)} ms  start → exit on a day already sent: ${(done / TARGET_MS).toFixed(2)}× the ${TARGET_MS} ms target`,
);
console.log(`  ${drawn.toFixed(0).padStart(5)} ms  the app: start → first screen drawn`);
console.log(`  morning notification / app first screen: ${(posted / drawn).toFixed(2)}`);
console.log(`  memory at the peak of a run: PSS ${peak.toFixed(0)} MB, RSS ${peakRss.toFixed(0)} MB`);
console.log(
  `  memory while waiting for a click: PSS ${waiting.toFixed(0)} MB, RSS ${waitingRss.toFixed(0)} MB (${(waiting / peak).toFixed(2)}× the peak)`,
);
if (binaryB) {
  const postedB = median(postingB.map((r) => r.posted));
  const doneB = median(alreadyB.map((r) => r.exited));
  const peakB = median(postingB.map((r) => r.peak.pss));
  console.log(`velmo --morning of ${binaryB} (${runs} runs each, alternating with the runs above)`);
  console.log(`  ${postedB.toFixed(0).padStart(5)} ms  start → notification on the bus`);
  console.log(`  ${doneB.toFixed(0).padStart(5)} ms  start → exit on a day already sent`);
  console.log(`  memory at the peak of a run: PSS ${peakB.toFixed(0)} MB`);
  console.log(
    `  B / A: notification ${(postedB / posted).toFixed(3)}, exit when already sent ${(doneB / done).toFixed(3)}, peak PSS ${(peakB / peak).toFixed(3)}`,
  );
}
