// Start of the frame: the address, the first draw, link handling and the
// morning notification timer.
import { initPath, interceptLinks, listenKeys, renderScreen } from './router.js';
import { loadProfile } from './profile.js';
import { scheduleMorningPush } from './notify.js';
import { isMorningRun, morningMode } from './morning.js';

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
  // `velmo --morning`: the morning check alone, nothing drawn or recorded.
  if (isMorningRun(globalThis)) {
    morningMode(globalThis);
    return;
  }
  mark('velmo:boot');
  initPath(globalThis);
  interceptLinks(globalThis);
  listenKeys(globalThis);
  renderScreen();
  mark('velmo:rendered');
  scheduleMorningPush(loadProfile, globalThis);
}
