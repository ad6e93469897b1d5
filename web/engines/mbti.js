// Personality type test widget: draws the questionnaire into the mount and
// evaluates the answers the user chose when the button is pressed.
import { errorHtml } from '../src/shared/html.js';
import { bindOnce, onPageReady, ownMount } from '../src/shared/widget.js';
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

function start() {
  const mount = ownMount('mbti');
  if (!mount) return;
  let go = document.getElementById('tp-go');
  if (!go) {
    mount.innerHTML = formHtml();
    go = document.getElementById('tp-go');
    const form = document.getElementById('tp-form');
    if (form) form.addEventListener('submit', (ev) => ev.preventDefault());
  }
  bindOnce(go, 'data-tp-bound', (ev) => { ev.preventDefault(); evaluateForm(); });
}

// Every opening runs this script again and re-announces the page-ready event:
// one page-level listener is enough, and start() binds each button once.
onPageReady(LISTENING, start);
