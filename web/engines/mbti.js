// Personality type test widget: draws the questionnaire into the mount and
// evaluates the answers the user chose when the button is pressed.
import { errorHtml } from '../src/shared/html.js';
import { QUESTIONS, evaluate, formHtml, resultHtml } from '../src/mbti/questionnaire.js';

const LISTENING = Symbol.for('velmo.mbti.listening');

function answers(form) {
  return QUESTIONS.map((_, i) => {
    const checked = form ? form.querySelector(`input[name="q${i}"]:checked`) : null;
    return checked ? checked.value : null;
  });
}

function scrollTo(el, block) {
  if (typeof el.scrollIntoView === 'function') {
    try { el.scrollIntoView({ behavior: 'smooth', block }); } catch (e) { /* no layout */ }
  }
}

function evaluateForm() {
  const err = document.getElementById('tp-err');
  const res = document.getElementById('tp-res');
  if (!err || !res) return;
  const r = evaluate(answers(document.getElementById('tp-form')));
  if (r.error) {
    err.innerHTML = errorHtml(r.error);
    err.style.display = 'block';
    res.style.display = 'none';
    scrollTo(err, 'center');
    return;
  }
  err.style.display = 'none';
  err.innerHTML = '';
  res.innerHTML = resultHtml(r);
  res.style.display = 'block';
  scrollTo(res, 'start');
}

// The mount of this engine's own fragment (marked data-engine="mbti"). The
// page-ready event is announced again for every calculator opened later, and
// a copy of this script may still arrive after the user has moved on: neither
// may draw into another calculator's widget.
function ownMount() {
  const mount = document.getElementById('velmo-app-root') || document.getElementById('velmo-calc');
  const owner = mount && mount.closest('[data-engine]');
  return owner && owner.getAttribute('data-engine') === 'mbti' ? mount : null;
}

function start() {
  const mount = ownMount();
  if (!mount) return;
  let go = document.getElementById('tp-go');
  if (!go) {
    mount.innerHTML = formHtml();
    go = document.getElementById('tp-go');
    const form = document.getElementById('tp-form');
    if (form) form.addEventListener('submit', (ev) => ev.preventDefault());
  }
  if (go.dataset.tpBound) return;
  go.dataset.tpBound = '1';
  go.addEventListener('click', (ev) => { ev.preventDefault(); evaluateForm(); });
}

// Every opening runs this script again and re-announces the page-ready event:
// one page-level listener is enough, and start() binds each button once.
if (!window[LISTENING]) {
  window[LISTENING] = true;
  document.addEventListener('DOMContentLoaded', start);
}
if (document.readyState !== 'loading') start();
