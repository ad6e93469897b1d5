// Start of the frame: the address, the first draw, link handling and the
// morning notification timer.
import { initPath, interceptLinks, listenKeys, renderScreen } from './router.js';
import { loadProfile } from './store.js';
import { scheduleMorningPush } from './notify.js';
import { isMorningRun } from './morning.js';
import { loadScript } from '../shared/widget.js';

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
    loadScript(globalThis.document, '/engines/morning-run.js');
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
