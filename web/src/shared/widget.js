// The life of an engine inside the single-page frame. The calculator host
// inserts a calculator's fragment, runs its scripts (each engine anew on
// every opening, in the same page) and then dispatches a synthetic
// DOMContentLoaded on the document, which every listener of earlier openings
// hears as well. So an engine
// - starts with startEngine: at once when the page has loaded, and on every
//   later page-ready event, from one page-level listener;
// - binds each element once (bindOnce: an attribute on the element);
// - draws only into its own mount (findMount);
// - shows a result and brings it into view (showResult), except in the
//   combined report's hidden copies of the forms.

// Starts engine `name`: runs `start` at once when the page has already
// loaded, and on every later page-ready event. The document listener is
// added once per page, marked on the window by the Symbol
// `velmo.<name>.listening` (no named global is registered); it calls the
// start of the latest run, so the runs of later openings add no copies.
// That start is skipped while the generic mount the run found is gone from
// the page: the user has moved on to another calculator, and a late event
// must not draw this engine into it. A failing start leaves the widget as
// it is and does not disturb the page-ready event of the other engines.
export function startEngine(name, start) {
  const key = Symbol.for(`velmo.${name}.listening`);
  const origin = genericMount(document);
  const run = quietly(() => {
    if (!origin || origin.isConnected) start();
  });
  if (!window[key]) document.addEventListener('DOMContentLoaded', () => window[key]());
  window[key] = run;
  if (document.readyState !== 'loading') run();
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

// The calculator a page address names: "/<id>/" (the host's address while
// a calculator is open) or "…/<id>.html" (a fragment page on its own),
// lower-cased; '' for the start page and any other address.
export function pageCalcId(pathname) {
  const parts = String(pathname || '')
    .split('/')
    .filter(Boolean);
  if (!parts.length) return '';
  let last = parts[parts.length - 1].toLowerCase();
  try {
    last = decodeURIComponent(last);
  } catch {
    /* keep as is */
  }
  const id = last.replace(/\.html?$/, '');
  return /^[a-z0-9-]+$/.test(id) && id !== 'index' ? id : '';
}

// The generic calculator mount of the page: the host's `velmo-app-root`, or
// the `velmo-calc` of a stand-alone page.
const GENERIC_MOUNTS = ['velmo-app-root', 'velmo-calc'];
function genericMount(doc) {
  for (const id of GENERIC_MOUNTS) {
    const el = doc.getElementById(id);
    if (el) return el;
  }
  return null;
}

// The element an engine may draw into, or null. The page-ready event is
// announced again for every calculator opened later, and a copy of a script
// may still arrive after the user has moved on: neither may draw into
// another calculator's widget.
// - `own`: the id of the engine's own mount element; when the page holds
//   it, that is the mount (the combined report's bay holds several).
// - Otherwise the page's generic mount, when it belongs to the engine:
//   inside a fragment marked data-engine="<engine>", or, outside any marked
//   fragment, while the address names calculator `page` (pageCalcId) or,
//   with `standalone`, no calculator at all.
export function findMount(
  { engine = null, own = null, page = null, standalone = true } = {},
  doc = document,
  pathname = doc.defaultView && doc.defaultView.location ? doc.defaultView.location.pathname : '',
) {
  const mine = own ? doc.getElementById(own) : null;
  if (mine) return mine;
  const mount = genericMount(doc);
  if (!mount) return null;
  const owner = mount.closest('[data-engine]');
  if (owner) return engine !== null && owner.getAttribute('data-engine') === engine ? mount : null;
  if (!page) return null;
  const shown = pageCalcId(pathname);
  return shown === page || (standalone && shown === '') ? mount : null;
}

// How a scroll into view moves: at once when the desktop asks for less
// motion (prefers-reduced-motion), smoothly otherwise.
export function scrollBehavior(win) {
  try {
    return win && win.matchMedia && win.matchMedia('(prefers-reduced-motion: reduce)').matches ? 'auto' : 'smooth';
  } catch {
    return 'smooth';
  }
}

// Shows a result container and brings it into view. A container inside a
// block hidden from view (the combined report's unrendered copies of the
// forms) is not scrolled to: that would move the page the user is reading.
export function showResult(res) {
  res.style.display = 'block';
  if (res.closest && res.closest('[aria-hidden="true"]')) return;
  if (typeof res.scrollIntoView === 'function') {
    try {
      res.scrollIntoView({
        behavior: scrollBehavior(res.ownerDocument && res.ownerDocument.defaultView),
        block: 'nearest',
      });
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
