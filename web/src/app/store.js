// Local storage: the names of every stored value, JSON reads and writes (an
// absent or unreadable value reads as the fallback; a failed write answers
// false) and the stored profile.
import { env } from './env.js';
import { storedDate } from '../shared/dates.js';
import { bookOf, listOf, profileOf, readOthers } from '../people/people.js';

export const KEYS = Object.freeze({
  profile: 'vemla_profile2', // the birth record
  history: 'vemla_history', // the day history, newest first
  calcLog: 'vemla_calclog', // the calculator log, newest first
  lastPush: 'vemla_last_push', // local day of the last morning notification
  people: 'vemla_people', // the saved people other than the chosen one
  peopleDamaged: 'vemla_people_damaged', // texts of an unreadable people list, set aside
  todayCache: 'vemla_today_cache', // Today's chart and day pillar as last computed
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

// A stored object: anything else (a list, a number, text) reads as null.
export function readObject(key) {
  const v = readJSON(key, null);
  return v && typeof v === 'object' && !Array.isArray(v) ? v : null;
}

// True when the value was written; false when the storage is full or
// unavailable (the screens keep the previous data).
export function writeJSON(key, value) {
  try {
    env.storage().setItem(key, JSON.stringify(value));
    return true;
  } catch {
    return false;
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

// Whether the record was stored. A failed write leaves the previous record
// in place.
export function saveProfile(p) {
  return writeJSON(KEYS.profile, p);
}

function readText(key) {
  try {
    const t = env.storage().getItem(key);
    return t === null || t === undefined ? null : String(t);
  } catch {
    return null;
  }
}

// The saved people: { chosen, others, keep, damaged } (see people.js).
export function loadBook() {
  const list = readOthers(readText(KEYS.people));
  return { ...bookOf(loadProfile(), list), keep: list.keep, damaged: list.damaged };
}

// Stores a book; returns whether it was stored. Nobody is lost on the way:
//   1. an unreadable list text is set aside first;
//   2. the list gets everyone, the new chosen person too, and still marks
//      the chosen person on record (a reader skips an entry that repeats
//      that id), so a failure after this step changes nothing shown;
//   3. the profile gets the new chosen person;
//   4. the list gets its final form; should that fail, the profile is put
//      back as it was.
// Entries that cannot be read are saved back as they were.
export function saveBook(book, loaded = loadBook()) {
  if (loaded.damaged) {
    const aside = readList(KEYS.peopleDamaged);
    aside.push(readText(KEYS.people));
    if (!writeJSON(KEYS.peopleDamaged, aside)) return false;
  }
  const keep = loaded.keep || [];
  const chosen = book.chosen;
  const before = { top: book.top, chosen: loaded.chosen, others: book.others };
  const extra = chosen && (!loaded.chosen || chosen.id !== loaded.chosen.id) ? [chosen] : [];
  if (!writeJSON(KEYS.people, listOf(before, extra.concat(keep)))) return false;
  if (!chosen) return writeJSON(KEYS.people, listOf(book, keep));
  if (!saveProfile(profileOf(chosen))) return false;
  if (writeJSON(KEYS.people, listOf(book, keep))) return true;
  if (loaded.chosen) saveProfile(profileOf(loaded.chosen));
  return false;
}
