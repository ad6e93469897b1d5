// The calculation log: one line per calculator and day, newest first.
import { showsError } from '../shared/html.js';
import { env, dayKey } from './env.js';
import { readList, writeJSON } from './store.js';

export const LOG_KEY = 'vemla_calclog';
export const LOG_MAX = 40;
export const SUMMARY_MAX = 140;
export const MIN_TEXT = 8;

// The result containers the engines write into, in the order of preference.
const RESULT_SELECTOR = '.mega-report, [id$="-res"], [id*="report"], [id*="result"]';
// The Gua result area carries neither form; it is looked for only when none
// of the usual containers exists, so no other calculator's pick changes.
const FALLBACK_SELECTOR = '#gr, .g-res';

export function calcLog() {
  return readList(LOG_KEY);
}

export function saveCalcLog(list) {
  writeJSON(LOG_KEY, list.slice(0, LOG_MAX));
}

export function resultElement(container) {
  return container.querySelector(RESULT_SELECTOR) || container.querySelector(FALLBACK_SELECTOR);
}

// Elements that run on within a line; every other element ends a word, so
// that "8" in one block and "Число Гуа" in the next do not run together.
const INLINE = new Set(['A', 'ABBR', 'B', 'BDI', 'CODE', 'EM', 'FONT', 'I', 'KBD', 'MARK', 'Q', 'S', 'SMALL', 'SPAN', 'STRONG', 'SUB', 'SUP', 'TIME', 'U']);

// Visible text of a result, white space made single: styles and scripts
// inside it are not text.
export function resultText(el) {
  const copy = el.cloneNode(true);
  for (const x of copy.querySelectorAll('style, script, noscript, template')) x.remove();
  const doc = copy.ownerDocument;
  for (const x of copy.querySelectorAll('*')) {
    if (!INLINE.has(x.tagName.toUpperCase())) x.after(doc.createTextNode(' '));
  }
  return (copy.textContent || '').replace(/\s+/g, ' ').trim();
}

// Cut to at most n characters without splitting a character in two.
export function cut(text, n) {
  const chars = Array.from(text);
  return chars.length <= n ? text : chars.slice(0, n).join('');
}

// Puts a record in front, replacing the same calculator's record of the same day.
export function addLogRecord(rec) {
  const list = calcLog().filter((r) => !(r && r.id === rec.id && r.ts === rec.ts));
  list.unshift(rec);
  saveCalcLog(list);
  return rec;
}

// The element that names a calculator's result in one line (the combined
// report's synthesis headline), when the calculator has one.
export const HEADLINE_SELECTOR = '[data-headline]';

// Records what the container shows for this calculator — its headline when
// it has one, else the result's whole text; nothing for an error, a missing
// result or a text shorter than MIN_TEXT characters.
export function logResult(container, entry) {
  const el = resultElement(container);
  if (!el) return null;
  if (el.classList.contains('calc-error') || showsError(el)) return null;
  const headline = el.querySelector(HEADLINE_SELECTOR) || container.querySelector(HEADLINE_SELECTOR);
  const text = resultText(headline || el);
  if (Array.from(text).length < MIN_TEXT) return null;
  return addLogRecord({
    id: entry.id,
    name: entry.n,
    ic: entry.ic,
    ts: dayKey(env.now()),
    summary: cut(text, SUMMARY_MAX),
  });
}
