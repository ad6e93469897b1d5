// Soul age widget: binds to sa-date / sa-go / sa-res when they exist (the
// combined report's hidden copy), otherwise draws its form into the mount.
import { errorHtml } from '../src/shared/html.js';
import { keepResultData } from '../src/shared/result-data.js';
import { bindOnce, startEngine, findMount, showResult } from '../src/shared/widget.js';
import { formHtml, soulAge, soulHtml } from '../src/soul-age/age.js';

// Copies of the paragraphs a page may carry for this age (an element soul-N).
function copyDescription(res, n) {
  const target = res.querySelector('.sa-desc');
  const source = document.getElementById('soul-' + n);
  if (!target || !source || res.contains(source)) return;
  const paras = source.tagName === 'P' ? [source] : [...source.querySelectorAll('p')];
  for (const p of paras) {
    const copy = p.cloneNode(true);
    copy.removeAttribute('id');
    target.appendChild(copy);
  }
}

function compute() {
  const res = document.getElementById('sa-res');
  if (!res) return;
  const input = document.getElementById('sa-date');
  keepResultData(res, null);
  try {
    const r = soulAge(input ? input.value : '');
    if (r.error) {
      res.innerHTML = errorHtml(r.error);
    } else {
      res.innerHTML = soulHtml(r);
      copyDescription(res, r.n);
      keepResultData(res, r);
    }
  } catch (e) {
    res.innerHTML = errorHtml(String(e && e.message ? e.message : e));
  }
  showResult(res);
}

function start() {
  let go = document.getElementById('sa-go');
  if (!go) {
    const mount = findMount({ engine: 'soul-age' });
    if (!mount) return;
    mount.innerHTML = formHtml();
    go = document.getElementById('sa-go');
  }
  bindOnce(go, 'data-sa-bound', (ev) => {
    ev.preventDefault();
    compute();
  });
}

startEngine('soul-age', start);
