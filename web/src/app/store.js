// JSON values in local storage. An absent or unreadable value reads as the
// fallback; a failed write is ignored.
import { env } from './env.js';

export function readJSON(key, fallback) {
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
