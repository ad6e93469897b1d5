// Results told to a screen reader: the start page's polite live region
// (#announce, outside the redrawn page container) gets one short line when
// an opened calculator's result appears or changes.
import { showsError, visibleText } from '../shared/html.js';
import { HEADLINE_SELECTOR, RESULT_SELECTOR, FALLBACK_SELECTOR, cut } from './calclog.js';

export const ANNOUNCE_ID = 'announce';
export const ANNOUNCE_MAX = 120;
const MIN_TEXT = 8;
// Quiet time after the last change before the result counts as drawn.
export const SETTLE_MS = 700;

// Puts `text` into the live region. It is emptied first and filled on the
// next turn, so the same words said twice are heard twice.
export function announce(text, doc = globalThis.document) {
  const region = doc && doc.getElementById(ANNOUNCE_ID);
  if (!region) return false;
  region.textContent = '';
  const win = doc.defaultView || globalThis;
  win.setTimeout(() => {
    region.textContent = text;
  }, 50);
  return true;
}

// The line to say for what a calculator's container shows, or null: the
// error when it shows one, else its headline, else the first sentence of
// its result; a result still being built (the combined report before it is
// done) or too short to be one says nothing.
export function announcement(container) {
  const el = container.querySelector(RESULT_SELECTOR) || container.querySelector(FALLBACK_SELECTOR);
  if (!el) return null;
  const mega = container.querySelector('#mega-report');
  if (mega && !mega.hasAttribute('data-mega-done')) return null;
  if (el.classList.contains('calc-error') || showsError(el)) {
    const err = el.classList.contains('calc-error') ? el : el.querySelector('.calc-error, .calc-note');
    const text = visibleText(err);
    return text ? cut(text, ANNOUNCE_MAX) : null;
  }
  const headline = el.querySelector(HEADLINE_SELECTOR) || container.querySelector(HEADLINE_SELECTOR);
  const text = visibleText(headline || el);
  if (Array.from(text).length < MIN_TEXT) return null;
  const sentence = /^(.{8,}?[.!?])\s/u.exec(text);
  const line = sentence ? sentence[1] : text;
  return Array.from(line).length > ANNOUNCE_MAX ? `${cut(line, ANNOUNCE_MAX - 1)}…` : line;
}

// Watches a calculator's container while `live()` holds: once its result
// has stayed the same for SETTLE_MS, a new line is announced. The text the
// container shows when watching starts (a fragment's placeholder) is not
// announced. Returns a function that stops the watch.
export function watchResults(container, live, doc = container.ownerDocument) {
  const win = doc.defaultView;
  if (!win || typeof win.MutationObserver !== 'function') return () => {};
  let said = announcement(container);
  let timer = null;
  const observer = new win.MutationObserver(() => {
    if (!live()) {
      stop();
      return;
    }
    win.clearTimeout(timer);
    timer = win.setTimeout(() => {
      if (!live()) return stop();
      const line = announcement(container);
      if (line && line !== said) {
        said = line;
        announce(line, doc);
      }
      return undefined;
    }, SETTLE_MS);
  });
  function stop() {
    win.clearTimeout(timer);
    observer.disconnect();
  }
  observer.observe(container, {
    childList: true,
    subtree: true,
    characterData: true,
    attributes: true,
    attributeFilter: ['data-mega-done'],
  });
  return stop;
}
