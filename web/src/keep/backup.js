// The copy of the user's data: every "vemla_" value of local storage in one
// JSON file, and its way back. Reading a copy checks all of it before
// anything is written; writing keeps a snapshot and puts it back if a write
// fails, so storage ends either as planned or as it was.
//
// File format, version 1:
//   { "format": "velmo-backup", "version": 1, "app": "0.5.2",
//     "created": "2026-07-01T09:30:00.000Z",
//     "data": { "vemla_profile2": "<the stored text>", … } }
// Values are the stored texts themselves, so a restore gives back exactly
// what was saved.
import { KEYS } from '../app/store.js';
import { HISTORY_MAX } from '../app/today.js';
import { LOG_MAX } from '../app/calclog.js';

const { profile: PROFILE_KEY, history: HISTORY_KEY, calcLog: LOG_KEY, lastPush: LAST_PUSH_KEY } = KEYS;

export const FORMAT = 'velmo-backup';
export const VERSION = 1;
export const MAX_BYTES = 10 * 1024 * 1024;
export const KEY_PREFIX = 'vemla_';
const KEY_RE = /^vemla_[a-z0-9_]{1,40}$/;
const MAX_KEYS = 64;
const MAX_LIST = 1000;
const MAX_TEXT = 2000; // one text field of a profile or a list row

export const ERRORS = {
  tooBig: 'Файл больше 10 МБ — такой копии данных Велмо не бывает.',
  notJson: 'Это не копия данных Велмо: файл не читается как JSON (он повреждён, обрезан или другого типа).',
  notBackup: 'Это не копия данных Велмо.',
  version: (v) => `Копия записана в формате версии ${v}, а эта версия Велмо читает только формат ${VERSION}.`,
  noProfile: 'В копии нет профиля — восстанавливать нечего.',
  bad: (what) => `Копия повреждена: ${what}. Текущие данные не тронуты.`,
  writeFailed: 'Не удалось записать данные (в хранилище нет места?). Текущие данные оставлены как были.',
};

// Number of bytes of a text in UTF-8.
export function utf8Bytes(text) {
  let n = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c < 0x80) n += 1;
    else if (c < 0x800) n += 2;
    else if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.length && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
      n += 4;
      i += 1;
    } else n += 3;
  }
  return n;
}

// Every "vemla_" key of a storage (localStorage or anything with its
// methods) with its stored text.
export function storedData(storage) {
  const out = {};
  const keys = [];
  for (let i = 0; i < storage.length; i++) {
    const k = storage.key(i);
    if (typeof k === 'string' && k.startsWith(KEY_PREFIX)) keys.push(k);
  }
  for (const k of keys.sort()) {
    const v = storage.getItem(k);
    if (typeof v === 'string') out[k] = v;
  }
  return out;
}

// The text of a copy of `storage`, made at `now` by app version `app`.
export function makeBackup(storage, { app, now }) {
  const backup = {
    format: FORMAT,
    version: VERSION,
    app: String(app || ''),
    created: now.toISOString(),
    data: storedData(storage),
  };
  return JSON.stringify(backup, null, 1);
}

// ---------------------------------------------------------------- checks

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isText = (v, max = MAX_TEXT) => typeof v === 'string' && v.length <= max;
const optText = (o, k) => o[k] === undefined || isText(o[k]);
const finiteIn = (v, lo, hi) => typeof v === 'number' && Number.isFinite(v) && v >= lo && v <= hi;

function realDate(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!m) return false;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
  return d.getUTCFullYear() === Number(m[1]) && d.getUTCMonth() === Number(m[2]) - 1 && d.getUTCDate() === Number(m[3]);
}

function parsed(text) {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

// Why a stored profile text is not one the form could have saved, or null.
function profileProblem(text) {
  const r = parsed(text);
  const p = r.value;
  if (!r.ok || !isObject(p)) return 'профиль не читается';
  if (typeof p.date !== 'string' || !realDate(p.date)) return 'в профиле нет верной даты рождения';
  if (p.time !== undefined && !(typeof p.time === 'string' && /^([01]?\d|2[0-3]):[0-5]\d$/.test(p.time)))
    return 'в профиле неверное время рождения';
  if (!optText(p, 'name') || !optText(p, 'city')) return 'в профиле слишком длинное имя или город';
  if (p.lat !== undefined && p.lat !== null && !finiteIn(p.lat, -90, 90)) return 'в профиле неверная широта';
  if (p.lon !== undefined && p.lon !== null && !finiteIn(p.lon, -180, 180)) return 'в профиле неверная долгота';
  if (p.tz !== undefined && p.tz !== null && !finiteIn(p.tz, -12, 14)) return 'в профиле неверный часовой пояс';
  if (p.gender !== undefined && p.gender !== 'm' && p.gender !== 'f') return 'в профиле неверно указан пол';
  if (p.lny !== undefined && typeof p.lny !== 'boolean') return 'в профиле неверная отметка «до начала весны»';
  if (p.gua !== undefined && p.gua !== null && !isObject(p.gua)) return 'в профиле неверное число Гуа';
  return null;
}

// Every text in a value (nested), for the length check of list rows.
function textsFit(v, depth = 0) {
  if (depth > 4) return false;
  if (typeof v === 'string') return v.length <= MAX_TEXT;
  if (v === null || typeof v === 'number' || typeof v === 'boolean') return true;
  if (Array.isArray(v)) return v.length <= 64 && v.every((x) => textsFit(x, depth + 1));
  if (isObject(v)) return Object.keys(v).length <= 64 && Object.values(v).every((x) => textsFit(x, depth + 1));
  return false;
}

function listProblem(text, what, rowOk) {
  const r = parsed(text);
  if (!r.ok || !Array.isArray(r.value)) return `${what} не читается`;
  if (r.value.length > MAX_LIST) return `${what}: слишком много записей`;
  if (!r.value.every((row) => isObject(row) && textsFit(row) && rowOk(row))) return `${what}: неверная запись`;
  return null;
}

const dayRow = (d) => optText(d, 'key') && optText(d, 'dateLabel') && optText(d, 'tone') && optText(d, 'note');
const logRow = (r) =>
  isText(r.id, 80) && optText(r, 'name') && optText(r, 'ic') && optText(r, 'ts') && optText(r, 'summary');

// The check of each known key's stored text; other "vemla_" keys (written
// by a later version of the app) are kept as texts.
const CHECKS = {
  [PROFILE_KEY]: profileProblem,
  [HISTORY_KEY]: (t) => listProblem(t, 'история дней', dayRow),
  [LOG_KEY]: (t) => listProblem(t, 'журнал расчётов', logRow),
  [LAST_PUSH_KEY]: (t) => (/^\d{4}-\d{1,2}-\d{1,2}$/.test(t) ? null : 'неверная отметка уведомления'),
};

// Reads the text of a copy. Returns { ok: true, backup } with backup =
// { app, created, data } (data: key → stored text, in a prototype-free
// object), or { ok: false, error } with a Russian message.
export function parseBackup(text) {
  if (typeof text !== 'string') return { ok: false, error: ERRORS.notBackup };
  if (utf8Bytes(text) > MAX_BYTES) return { ok: false, error: ERRORS.tooBig };
  const r = parsed(text);
  if (!r.ok) return { ok: false, error: ERRORS.notJson };
  const b = r.value;
  if (!isObject(b) || b.format !== FORMAT) return { ok: false, error: ERRORS.notBackup };
  if (b.version !== VERSION) {
    const shown = Number.isInteger(b.version) ? String(b.version) : '?';
    return { ok: false, error: ERRORS.version(shown) };
  }
  if (!isObject(b.data)) return { ok: false, error: ERRORS.bad('нет раздела данных') };
  if (b.app !== undefined && !isText(b.app, 40)) return { ok: false, error: ERRORS.bad('неверная версия программы') };
  if (b.created !== undefined && !(isText(b.created, 40) && !Number.isNaN(Date.parse(b.created)))) {
    return { ok: false, error: ERRORS.bad('неверная дата копии') };
  }
  const keys = Object.keys(b.data);
  if (keys.length > MAX_KEYS) return { ok: false, error: ERRORS.bad('слишком много записей') };
  const data = Object.create(null);
  for (const k of keys) {
    if (!KEY_RE.test(k)) return { ok: false, error: ERRORS.bad('в ней есть посторонние записи') };
    const v = b.data[k];
    if (typeof v !== 'string') return { ok: false, error: ERRORS.bad('запись не текстовая') };
    const problem = CHECKS[k] ? CHECKS[k](v) : null;
    if (problem) return { ok: false, error: ERRORS.bad(problem) };
    data[k] = v;
  }
  if (!(PROFILE_KEY in data)) return { ok: false, error: ERRORS.noProfile };
  return { ok: true, backup: { app: b.app || '', created: b.created || '', data } };
}

// ---------------------------------------------------------------- summary

const listLength = (text) => {
  const r = text === undefined ? { ok: false } : parsed(text);
  return r.ok && Array.isArray(r.value) ? r.value.length : 0;
};

// What a set of stored data holds, for the confirmation: the person, the
// number of days and log rows, the number of other records.
export function describe(data) {
  const r = data[PROFILE_KEY] === undefined ? { ok: false } : parsed(data[PROFILE_KEY]);
  const p = r.ok && isObject(r.value) ? r.value : null;
  const known = new Set([PROFILE_KEY, HISTORY_KEY, LOG_KEY, LAST_PUSH_KEY]);
  const text = (v) => (typeof v === 'string' ? v : '');
  return {
    person: p ? { name: text(p.name), date: text(p.date), time: text(p.time), city: text(p.city) } : null,
    days: listLength(data[HISTORY_KEY]),
    log: listLength(data[LOG_KEY]),
    other: Object.keys(data).filter((k) => !known.has(k)).length,
  };
}

// ---------------------------------------------------------------- plan

function mergeLists(current, incoming, idOf, max) {
  const a = parsed(current ?? '[]');
  const b = parsed(incoming ?? '[]');
  const mine = a.ok && Array.isArray(a.value) ? a.value : [];
  const theirs = b.ok && Array.isArray(b.value) ? b.value : [];
  const seen = new Set(mine.map(idOf));
  const all = [...mine, ...theirs.filter((x) => !seen.has(idOf(x)))];
  const dateOf = (x) => String((x && (x.key || x.ts)) || '');
  // Newest first; rows of one day keep their order.
  const sorted = all
    .map((x, i) => [x, i])
    .sort((p, q) => (dateOf(q[0]) > dateOf(p[0]) ? 1 : dateOf(q[0]) < dateOf(p[0]) ? -1 : p[1] - q[1]));
  return JSON.stringify(sorted.map(([x]) => x).slice(0, max));
}

// The resulting "vemla_" data after restoring `backup` over `current` (both
// key → stored text). "replace": exactly the copy. "merge": the current
// profile and marks stay; days and log rows of the copy that are not there
// yet are added, newest first, within the usual limits; records only the
// copy has are added.
export function planRestore(current, backup, mode) {
  if (mode === 'replace') return { ...backup.data };
  const out = { ...current };
  for (const [k, v] of Object.entries(backup.data)) {
    if (k === HISTORY_KEY) out[k] = mergeLists(current[k], v, (d) => d && d.key, HISTORY_MAX);
    else if (k === LOG_KEY) out[k] = mergeLists(current[k], v, (r) => r && `${r.id}|${r.ts}`, LOG_MAX);
    else if (!(k in out)) out[k] = v;
  }
  return out;
}

// Makes the storage's "vemla_" data exactly `target`; other keys are not
// touched. On a failed write everything goes back to how it was. Returns
// { ok } or { ok: false, error }.
export function writeData(storage, target) {
  const before = storedData(storage);
  const apply = (data) => {
    for (const k of Object.keys(before)) if (!(k in data)) storage.removeItem(k);
    for (const [k, v] of Object.entries(data)) if (storage.getItem(k) !== v) storage.setItem(k, v);
  };
  try {
    apply(target);
    return { ok: true };
  } catch {
    try {
      for (const k of Object.keys(target)) if (!(k in before)) storage.removeItem(k);
      for (const [k, v] of Object.entries(before)) storage.setItem(k, v);
    } catch {
      /* nothing more can be done */
    }
    return { ok: false, error: ERRORS.writeFailed };
  }
}
