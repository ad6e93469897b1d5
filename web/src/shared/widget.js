// The life of an engine inside the single-page frame. The calculator host
// inserts a calculator's fragment, runs its scripts (each engine anew on
// every opening, in the same page) and then dispatches a synthetic
// DOMContentLoaded on the document, which every listener of earlier openings
// hears as well. So an engine
// - starts on the page-ready event, or at once when the page has loaded;
// - adds its page-level listener once per page (a flag on the window);
// - binds each element once (an attribute on the element);
// - draws only into its own calculator's mount;
// - shows a result and brings it into view, except in the combined report's
//   hidden copies of the forms.

// Runs `start` at once when the page has already loaded, and on every later
// page-ready event. The document listener is added once per page: `key` (a
// string or a Symbol, so that no named global is registered) marks it on
// the window, and the runs of later openings add no copies.
export function onPageReady(key, start) {
  if (!window[key]) {
    window[key] = true;
    document.addEventListener('DOMContentLoaded', start);
  }
  if (document.readyState !== 'loading') start();
}

// `fn` with its errors kept inside: a failing start leaves the widget as it
// is and does not disturb the page-ready event of the other engines.
export function quietly(fn) {
  return (...args) => {
    try {
      fn(...args);
    } catch {
      /* the widget stays as it is */
    }
  };
}

// Adds `handler` to the element's `type` events (clicks by default) unless
// an earlier run already did, as the attribute `key` on the element records.
// Returns whether it bound.
export function bindOnce(el, key, handler, type = 'click') {
  if (!el || el.hasAttribute(key)) return false;
  el.setAttribute(key, '1');
  el.addEventListener(type, handler);
  return true;
}

// The value of form field `id`, or '' when the page has no such field.
export function fieldValue(id, doc = document) {
  const el = doc.getElementById(id);
  return el ? el.value : '';
}

// Whether the page is showing calculator `id`, or no calculator at all (a
// stand-alone page). While a calculator is open the host gives the page the
// address "/<id>/"; an engine whose script finished loading after the user
// had moved on to another calculator must not draw its form into that
// calculator's mount.
export function pageIsFor(id, loc = globalThis.location) {
  const m = /^\/([a-z0-9-]+)\/?$/.exec((loc && loc.pathname) || '');
  return !m || m[1] === id;
}

// The calculator mount of the page: the host's `velmo-app-root`, or the
// `velmo-calc` of a stand-alone page.
export function appMount(doc = document) {
  return doc.getElementById('velmo-app-root') || doc.getElementById('velmo-calc');
}

// The mount engine `engineName` may draw into: that of its own fragment
// (inside an element marked data-engine="<engineName>"). The page-ready
// event is announced again for every calculator opened later, and a copy of
// the script may still arrive after the user has moved on: neither may draw
// into another calculator's widget. With `unmarked`, a mount outside any
// marked fragment counts as well while the page shows this calculator or
// none (pageIsFor).
export function ownMount(engineName, { unmarked = false } = {}) {
  const mount = appMount();
  if (!mount) return null;
  const owner = mount.closest('[data-engine]');
  if (owner) return owner.getAttribute('data-engine') === engineName ? mount : null;
  return unmarked && pageIsFor(engineName) ? mount : null;
}

// Shows a result container and brings it into view. A container inside a
// block hidden from view (the combined report's off-screen copies of the
// forms) is not scrolled to: that would move the page the user is reading.
export function showResult(res) {
  res.style.display = 'block';
  if (res.closest && res.closest('[aria-hidden="true"]')) return;
  if (typeof res.scrollIntoView === 'function') {
    try {
      res.scrollIntoView({ behavior: 'smooth', block: 'nearest' });
    } catch {
      /* a page without layout has nothing to scroll */
    }
  }
}

// Loads the script at `src` into `doc`; resolves with whether it loaded. The
// element goes once the script has run: kept, every opening of a screen
// would add its scripts' text to the page for as long as the page lives.
export function loadScript(doc, src) {
  return new Promise((resolve) => {
    const s = doc.createElement('script');
    const done = (ok) => {
      s.remove();
      resolve(ok);
    };
    s.onload = () => done(true);
    s.onerror = () => done(false);
    s.src = src;
    (doc.head || doc.documentElement).appendChild(s);
  });
}
