// Destiny matrix widget: binds to dm-date / dm-go / dm-res when they exist
// (the combined report's hidden copy), otherwise draws its form into the mount.
import { esc, errorHtml } from '../src/shared/html.js';
import { keepResultData } from '../src/shared/result-data.js';
import { bindOnce, onPageReady, ownMount, showResult } from '../src/shared/widget.js';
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

function compute() {
  const res = document.getElementById('dm-res');
  if (!res) return;
  const input = document.getElementById('dm-date');
  keepResultData(res, null);
  try {
    const r = destinyMatrix(input ? input.value : '');
    res.innerHTML = r.error ? errorHtml(r.error) : matrixHtml(r);
    if (!r.error) keepResultData(res, r);
  } catch (e) {
    res.innerHTML = errorHtml(String(e && e.message ? e.message : e));
  }
  showResult(res);
}

function start() {
  let go = document.getElementById('dm-go');
  if (!go) {
    const mount = ownMount('destiny-matrix');
    if (!mount) return;
    mount.innerHTML = formHtml();
    go = document.getElementById('dm-go');
  }
  bindOnce(go, 'data-dm-bound', (ev) => { ev.preventDefault(); compute(); });
}

// Every opening runs this script again and re-announces the page-ready event:
// one page-level listener is enough, and start() binds each button once.
onPageReady(LISTENING, start);
