// Combined report benchmark: in the real app with a stored profile, the time
// from pressing "✨ Полный разбор по всем системам" on Today to the report's
// done mark (18/18), median of N openings; the time the last pass takes to
// build the synthesis (the page's "velmo-synthesis" measure), median of the
// same openings; and the PSS of the UI, web and
// network processes right after the last one and again after 2 s of idling
// (what the report's garbage leaves once the engine has collected it). Each
// opening reloads the report's scripts, as it does for a user.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/mega.mjs [--runs 5] [--detail] [--reload]
//
// With VELMO_BINARY_B naming another build (for example one from before a
// change), the two builds take turns: a session of --runs openings of one,
// then of the other, --sessions times each (3 by default), so that both
// medians come from the same minutes of a shared machine; the medians over
// all openings, the median memory of the sessions and the ratios B/A are
// printed.
//
// Extra environment for the app (A/B comparisons) can be given as
// VELMO_BENCH_ENV="NAME=value NAME2=value". --detail prints, after each opening, the
// PSS and the web process's own memory (private dirty anonymous pages, what
// WebKit's memory-pressure handler measures), and at the end each process's
// PSS and largest mappings.
import fs from 'node:fs';
import {
  Desktop,
  benchEnv,
  binary,
  ownMemoryMB,
  processName,
  processTree,
  sampleProfile,
} from '../tests/e2e/harness.mjs';

const argv = process.argv.slice(2);
const runs = Number(argv[argv.indexOf('--runs') + 1]) || 5;
const detail = argv.includes('--detail');
const reload = argv.includes('--reload');
const binaryB = process.env.VELMO_BINARY_B || '';
const sessions = binaryB ? Number(argv[argv.indexOf('--sessions') + 1]) || 3 : 1;
const extraEnv = benchEnv();

function pss(pid) {
  let kb = 0;
  for (const p of processTree(pid)) {
    try {
      const own = Number(/^Pss:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${p}/smaps_rollup`, 'utf8'))[1]);
      kb += own;
      if (detail) console.log(`  ${processName(p)}: PSS ${(own / 1024).toFixed(0)} MB`);
    } catch {
      /* gone */
    }
  }
  return kb / 1024;
}

// The largest mappings of a process by PSS, anonymous ones grouped by name.
function largestMappings(pid, count = 12) {
  const groups = new Map();
  let name = '';
  for (const line of fs.readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const head = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (head) {
      name = head[1] || '[anon]';
      continue;
    }
    const m = /^Pss:\s+(\d+)/.exec(line);
    if (m) groups.set(name, (groups.get(name) || 0) + Number(m[1]));
  }
  return [...groups]
    .sort((a, b) => b[1] - a[1])
    .slice(0, count)
    .map(([n, kb]) => `    ${(kb / 1024).toFixed(1).padStart(6)} MB  ${n}`)
    .join('\n');
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// One launch of a build: `runs` openings of the report, then its memory.
async function session(desktop, build) {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('bench-mega'), env: extraEnv, launcher: build });
  const times = [];
  const synth = [];
  try {
    await app.run('localStorage.setItem("vemla_profile2", arguments[0])', JSON.stringify(sampleProfile));
    for (let i = 0; i < runs; i++) {
      // --reload starts every opening from a freshly loaded Today page; by
      // default the first does and the later ones go back to Today with its
      // tab, as a user does.
      if (i === 0 || reload) await app.run('location.replace("/index.html")');
      else await app.run(`document.querySelector('.tabbar [data-tab="today"]').click()`);
      // The first checks may meet the old page while it unloads.
      await app.waitFor(
        () =>
          app.run('return document.querySelector(\'#app[data-screen="today"] .mega-btn\') !== null').catch(() => false),
        { timeout: 15000, what: 'Today' },
      );
      const ms = await app.runAsync(`() => new Promise((resolve, reject) => {
        const t0 = performance.now();
        document.querySelector('.mega-btn').click();
        const tick = () => {
          const r = document.getElementById('mega-report');
          const done = r && r.getAttribute('data-mega-done');
          if (done) return done === '18/18' ? resolve(performance.now() - t0) : reject(new Error('done at ' + done));
          if (performance.now() - t0 > 20000) return reject(new Error('no done mark in 20 s'));
          requestAnimationFrame(tick);
        };
        tick();
      })`);
      times.push(ms);
      synth.push(
        await app.run(
          "const e = performance.getEntriesByName('velmo-synthesis'); return e.length ? e[e.length - 1].duration : null",
        ),
      );
      if (detail) {
        const web = processTree(app.pid()).filter((p) => processName(p).startsWith('WebKitWebProces'));
        console.log(
          `  opening ${i + 1}: ${ms.toFixed(0)} ms, PSS ${pss(app.pid()).toFixed(0)} MB, web process's own ${web.map((p) => ownMemoryMB(p).toFixed(0)).join('/')} MB`,
        );
      }
    }
    const pid = app.pid();
    const mem = pss(pid);
    await new Promise((r) => setTimeout(r, 2000));
    const settled = pss(pid);
    if (detail) {
      for (const p of processTree(pid))
        console.log(`  ${processName(p)}, largest mappings by PSS:\n${largestMappings(p)}`);
    }
    return { times, synth, mem, settled };
  } finally {
    await app.quit();
  }
}

function report(label, all) {
  const times = all.flatMap((s) => s.times);
  const synth = all.flatMap((s) => s.synth);
  const mem = median(all.map((s) => s.mem));
  const settled = median(all.map((s) => s.settled));
  const med = median(times);
  console.log(
    `${label}combined report (${times.length} openings from Today): ${times.map((t) => t.toFixed(0)).join(', ')} ms`,
  );
  console.log(`  median to 18/18: ${med.toFixed(0)} ms (target 1500 ms: ${(med / 1500).toFixed(2)}× the target)`);
  // A build from before the synthesis takes no such measure at all.
  if (synth.every((x) => x === null)) console.log('synthesis after 18/18: no measure in this build');
  else {
    if (synth.some((x) => x === null)) throw new Error('an opening left no synthesis measure');
    const synthMedian = median(synth);
    console.log(`synthesis after 18/18: ${synth.map((t) => t.toFixed(1)).join(', ')} ms`);
    console.log(
      `  median: ${synthMedian.toFixed(1)} ms (target 50 ms: ${(synthMedian / 50).toFixed(3)}× the target); ${((synthMedian / med) * 100).toFixed(1)}% of the report's time`,
    );
  }
  console.log(
    `  PSS at the last done mark: ${mem.toFixed(0)} MB (target 250 MB: ${(mem / 250).toFixed(2)}×); 2 s later: ${settled.toFixed(0)} MB (${(settled / 250).toFixed(2)}×)` +
      (all.length > 1 ? `, medians of ${all.length} sessions` : ''),
  );
  return { med, mem, settled };
}

const desktop = await new Desktop().start();
try {
  const a = [];
  const b = [];
  for (let s = 0; s < sessions; s++) {
    a.push(await session(desktop, binary));
    if (binaryB) b.push(await session(desktop, binaryB));
  }
  if (Object.keys(extraEnv).length) console.log(`env ${JSON.stringify(extraEnv)}`);
  const ra = report(binaryB ? `A ${binary}: ` : '', a);
  if (binaryB) {
    const rb = report(`B ${binaryB}: `, b);
    console.log(
      `B/A: time to 18/18 ${(rb.med / ra.med).toFixed(2)}×, PSS at the done mark ${(rb.mem / ra.mem).toFixed(2)}×, 2 s later ${(rb.settled / ra.settled).toFixed(2)}×` +
        ` (load average ${fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0]})`,
    );
  }
} finally {
  await desktop.stop();
}
