// The page's side of `velmo --morning`: the shell opens /morning.html?morning
// (the BaZi engine and /engines/morning-run.js, nothing of the frame) in a
// view nobody sees; the page runs the same morning check as the open app and
// tells the shell what came of it. The start page opened with "?morning"
// loads the same script.
import { env } from './env.js';
import { morningRun } from './notify.js';
import { KEYS } from './store.js';
import { storedDate } from '../shared/dates.js';
import { shellMorning } from './background-switch.js';

export function isMorningRun(win = globalThis) {
  try {
    return new win.URLSearchParams(win.location.search).has('morning') && !!shellMorning(win);
  } catch {
    return false;
  }
}

// The stored profile for the morning run: null when there is none; a value
// that no screen could use throws (the shell reports it as a damaged store).
export function strictProfile() {
  const text = env.storage().getItem(KEYS.profile);
  if (text === null || text === undefined) return null;
  const p = JSON.parse(text);
  if (!p || typeof p !== 'object' || Array.isArray(p) || !storedDate(p.date)) throw new Error('unusable profile');
  return p;
}

// The whole morning run: the check, the post leaving the page, then the
// outcome to the shell (which waits for it before it exits).
export async function morningMode(win = globalThis) {
  const { status, posted } = morningRun(strictProfile, win);
  if (posted) await posted;
  try {
    await shellMorning(win).finish(status);
  } catch {
    /* the shell exits on its own timeout */
  }
  return status;
}
