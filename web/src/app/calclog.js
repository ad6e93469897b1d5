// The calculation log: one line per calculator and day, newest first.
import { showsError, visibleText } from '../shared/html.js';
import { env, dayKey } from './env.js';
import { KEYS, readList, writeJSON, loadBook } from './store.js';
import { pidOf } from '../people/people.js';

const chosenId = () => {
  const b = loadBook();
  return b.chosen ? b.chosen.id : null;
};

export const LOG_MAX = 40;
const SUMMARY_MAX = 140;
const MIN_TEXT = 8;

// The result containers the engines write into, in the order of preference.
export const RESULT_SELECTOR = '.mega-report, [id$="-res"], [id*="report"], [id*="result"]';
// The Gua result area carries neither form; it is looked for only when none
// of the usual containers exists, so no other calculator's pick changes.
export const FALLBACK_SELECTOR = '#gr, .g-res';

export function calcLog() {
  return readList(KEYS.calcLog);
}

export function saveCalcLog(list) {
  writeJSON(KEYS.calcLog, list.slice(0, LOG_MAX));
}

function resultElement(container) {
  return container.querySelector(RESULT_SELECTOR) || container.querySelector(FALLBACK_SELECTOR);
}

// The visible text of a result (pictures add none).
export const resultText = visibleText;

// Cut to at most n characters without splitting a character in two.
export function cut(text, n) {
  const chars = Array.from(text);
  return chars.length <= n ? text : chars.slice(0, n).join('');
}

// Puts a record in front, replacing the same calculator's record of the same day.
function addLogRecord(rec) {
  const list = calcLog().filter((r) => !(r && r.id === rec.id && r.ts === rec.ts && pidOf(r) === pidOf(rec)));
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
  const text = visibleText(headline || el);
  if (Array.from(text).length < MIN_TEXT) return null;
  return addLogRecord({
    id: entry.id,
    name: entry.n,
    ic: entry.ic,
    ts: dayKey(env.now()),
    summary: cut(text, SUMMARY_MAX),
    ...(chosenId() ? { pid: chosenId() } : {}),
  });
}
