// Local storage: the names of every stored value, JSON reads and writes (an
// absent or unreadable value reads as the fallback; a failed write is
// ignored) and the stored profile.
import { env } from './env.js';
import { storedDate } from '../shared/dates.js';

export const KEYS = Object.freeze({
  profile: 'vemla_profile2', // the birth record
  history: 'vemla_history', // the day history, newest first
  calcLog: 'vemla_calclog', // the calculator log, newest first
  lastPush: 'vemla_last_push', // local day of the last morning notification
});

function readJSON(key, fallback) {
  try {
    const text = env.storage().getItem(key);
    if (text === null || text === undefined) return fallback;
    const value = JSON.parse(text);
    return value === null || value === undefined ? fallback : value;
  } catch {
    return fallback;
  }
}

// A stored list: anything that is not an array reads as the empty list.
export function readList(key) {
  const v = readJSON(key, []);
  return Array.isArray(v) ? v : [];
}

export function writeJSON(key, value) {
  try {
    env.storage().setItem(key, JSON.stringify(value));
  } catch {
    /* storage full or unavailable: the screens keep the previous data */
  }
}

// The stored profile, or null when there is none or it cannot be read. A
// value that is not an object with a birth date cannot drive any screen and
// counts as no profile, and so does an impossible date (1990-13-45): the
// form is shown and the next save replaces it.
export function loadProfile() {
  const p = readJSON(KEYS.profile, null);
  if (!p || typeof p !== 'object' || Array.isArray(p) || !storedDate(p.date)) return null;
  return p;
}

// A failed write leaves the previous record in place.
export function saveProfile(p) {
  writeJSON(KEYS.profile, p);
}
