// Start of the frame: the address, the first draw, link handling and the
// morning notification timer.
import { initPath, interceptLinks, renderScreen } from './router.js';
import { loadProfile } from './profile.js';
import { scheduleMorningPush } from './notify.js';

let booted = false;

export function boot() {
  if (booted) return;
  booted = true;
  initPath(globalThis);
  interceptLinks(globalThis);
  renderScreen();
  scheduleMorningPush(loadProfile, globalThis);
}
