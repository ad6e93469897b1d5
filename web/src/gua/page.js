// Start-up and binding helpers for engines that the calculator host runs
// again on every opening of their calculator, in the same page.

// Runs `init` at once when the page has already loaded, and on every later
// page-ready event (the host dispatches DOMContentLoaded again after each
// opening). The document listener is added once per page: `flag` names it on
// the window, so the runs of later openings do not add copies.
export function onPageReady(flag, init) {
  const run = () => { try { init(); } catch (e) { /* the widget stays as it is */ } };
  if (!window[flag]) {
    window[flag] = true;
    document.addEventListener('DOMContentLoaded', run);
  }
  if (document.readyState !== 'loading') run();
}

// Adds `handler` to the element's clicks unless an earlier run already did
// (marked by the attribute `mark` on the element). Returns whether it bound.
export function bindClick(el, mark, handler) {
  if (!el || el.hasAttribute(mark)) return false;
  el.setAttribute(mark, '');
  el.addEventListener('click', handler);
  return true;
}

// Shows a result container and brings it into view. A container inside a
// block hidden from view (the combined report's off-screen copies of the
// forms) is not scrolled to: that would move the page the user is reading.
export function reveal(el) {
  el.style.display = 'block';
  if (el.closest && el.closest('[aria-hidden="true"]')) return;
  if (typeof el.scrollIntoView === 'function') {
    try { el.scrollIntoView({ behavior: 'smooth', block: 'nearest' }); } catch (e) { /* not scrollable */ }
  }
}

// Reads a whole number typed into a field; anything else gives null.
export function readWhole(value) {
  const t = String(value ?? '').trim();
  if (!/^[+-]?\d+(\.0*)?$/.test(t)) return null;
  return Number(t);
}
