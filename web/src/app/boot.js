// Start of the frame: the address, the first draw, link handling and the
// morning notification timer.
import { initPath, interceptLinks, listenKeys, renderScreen } from './router.js';
import { loadProfile } from './store.js';
import { scheduleMorningPush } from './notify.js';
import { isMorningRun } from './morning.js';
import { loadScript } from '../shared/widget.js';
import { loadBazi } from './bazi-engine.js';
import { state } from './state.js';
import { env } from './env.js';
import { cachedToday, computeToday, todayDrawnFromStored } from './today.js';

let booted = false;

// Start-up milestones on the page's performance timeline (read by the
// start-up benchmark).
function mark(name) {
  try {
    performance.mark(name);
  } catch (e) {
    /* no timeline */
  }
}

export function boot() {
  if (booted) return;
  booted = true;
  // `velmo --morning`: the morning check alone (its own script), nothing
  // drawn or recorded.
  if (isMorningRun(globalThis)) {
    loadBazi().then(() => loadScript(globalThis.document, '/engines/morning-run.js'));
    return;
  }
  mark('velmo:boot');
  initPath(globalThis);
  interceptLinks(globalThis);
  listenKeys(globalThis);
  renderScreen();
  mark('velmo:rendered');
  // The BaZi engine once the first screen is painted: the morning check
  // needs it, and a Today drawn from the stored reading is checked against
  // it. Frames do not come while the window is hidden, hence the timer.
  afterFirstPaint(() =>
    loadBazi().then(() => {
      recheckToday();
      scheduleMorningPush(loadProfile, globalThis);
    }),
  );
}

function afterFirstPaint(fn) {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    fn();
  };
  const raf = globalThis.requestAnimationFrame;
  if (typeof raf === 'function') raf(() => raf(once));
  setTimeout(once, 500);
}

// Draws Today again when the engine reads the day or the chart otherwise
// than the stored reading it was drawn from (a new version of the engine).
// A Today the engine drew itself is left alone.
function recheckToday() {
  if (state.tab !== 'today' || state.editing || !todayDrawnFromStored()) return;
  const p = loadProfile();
  if (!p) return;
  const now = env.now();
  const drawn = cachedToday(p, now);
  const fresh = computeToday(p, now);
  if (fresh.day && fresh.chart && JSON.stringify(drawn) !== JSON.stringify(fresh)) renderScreen();
}
