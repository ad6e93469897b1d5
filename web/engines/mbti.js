// Personality type test widget: draws the questionnaire into the mount and
// evaluates the answers the user chose when the button is pressed.
import { errorHtml } from '../src/shared/html.js';
import { bindOnce, startEngine, findMount } from '../src/shared/widget.js';
import { QUESTIONS, evaluate, formHtml, resultHtml } from '../src/mbti/questionnaire.js';

function answers(form) {
  return QUESTIONS.map((_, i) => {
    const checked = form ? form.querySelector(`input[name="q${i}"]:checked`) : null;
    return checked ? checked.value : null;
  });
}

function scrollTo(el, block) {
  if (typeof el.scrollIntoView === 'function') {
    try {
      el.scrollIntoView({ behavior: 'smooth', block });
    } catch (e) {
      /* no layout */
    }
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
  const mount = findMount({ engine: 'mbti' });
  if (!mount) return;
  let go = document.getElementById('tp-go');
  if (!go) {
    mount.innerHTML = formHtml();
    go = document.getElementById('tp-go');
    const form = document.getElementById('tp-form');
    if (form) form.addEventListener('submit', (ev) => ev.preventDefault());
  }
  bindOnce(go, 'data-tp-bound', (ev) => {
    ev.preventDefault();
    evaluateForm();
  });
}

startEngine('mbti', start);
