// Destiny matrix widget: binds to dm-date / dm-go / dm-res when they exist
// (the combined report's hidden copy), otherwise draws its form into the mount.
import { esc, errorHtml } from '../src/shared/html.js';
import { destinyMatrix, matrixHtml } from '../src/destiny-matrix/matrix.js';
import { TEXTS } from '../src/destiny-matrix/texts.js';

const LISTENING = Symbol.for('velmo.destiny-matrix.listening');

function formHtml() {
  return '<div class="calc-box">'
    + '<div class="calc-inputs-row"><div>'
    + `<label for="dm-date">${esc(TEXTS.dateLabel)}</label>`
    + '<input type="date" id="dm-date" value="1990-05-15">'
    + '</div></div>'
    + `<button type="button" id="dm-go" class="calc-submit-btn">${esc(TEXTS.button)}</button>`
    + '<div id="dm-res" class="calc-res" style="display:none;margin-top:20px"></div>'
    + '</div>';
}

// Shows the result and brings it into view, unless it sits in a copy hidden
// from the user (the combined report's off-screen form), where scrolling
// would only shift the report.
function show(res) {
  res.style.display = 'block';
  if (typeof res.scrollIntoView === 'function' && !res.closest('[aria-hidden="true"]')) {
    try { res.scrollIntoView({ behavior: 'smooth', block: 'nearest' }); } catch (e) { /* no layout */ }
  }
}

function compute() {
  const res = document.getElementById('dm-res');
  if (!res) return;
  const input = document.getElementById('dm-date');
  try {
    const r = destinyMatrix(input ? input.value : '');
    res.innerHTML = r.error ? errorHtml(r.error) : matrixHtml(r);
  } catch (e) {
    res.innerHTML = errorHtml(String(e && e.message ? e.message : e));
  }
  show(res);
}

// The mount of this engine's own fragment (marked data-engine="destiny-matrix"). The
// page-ready event is announced again for every calculator opened later, and
// a copy of this script may still arrive after the user has moved on: neither
// may draw into another calculator's widget.
function ownMount() {
  const mount = document.getElementById('velmo-app-root') || document.getElementById('velmo-calc');
  const owner = mount && mount.closest('[data-engine]');
  return owner && owner.getAttribute('data-engine') === 'destiny-matrix' ? mount : null;
}

function start() {
  let go = document.getElementById('dm-go');
  if (!go) {
    const mount = ownMount();
    if (!mount) return;
    mount.innerHTML = formHtml();
    go = document.getElementById('dm-go');
  }
  if (go.dataset.dmBound) return;
  go.dataset.dmBound = '1';
  go.addEventListener('click', (ev) => { ev.preventDefault(); compute(); });
}

// Every opening runs this script again and re-announces the page-ready event:
// one page-level listener is enough, and start() binds each button once.
if (!window[LISTENING]) {
  window[LISTENING] = true;
  document.addEventListener('DOMContentLoaded', start);
}
if (document.readyState !== 'loading') start();
