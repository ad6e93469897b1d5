// Destiny matrix widget: binds to dm-date / dm-go / dm-res when they exist
// (the combined report's hidden copy), otherwise draws its form into the mount.
import { errorHtml } from '../src/shared/html.js';
import { keepResultData } from '../src/shared/result-data.js';
import { bindOnce, startEngine, findMount, showResult } from '../src/shared/widget.js';
import { destinyMatrix, formHtml, matrixHtml } from '../src/destiny-matrix/matrix.js';
import { addChartStyle } from '../src/charts/svg.js';

function compute() {
  const res = document.getElementById('dm-res');
  if (!res) return;
  const input = document.getElementById('dm-date');
  keepResultData(res, null);
  addChartStyle(document);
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
    const mount = findMount({ engine: 'destiny-matrix' });
    if (!mount) return;
    mount.innerHTML = formHtml();
    go = document.getElementById('dm-go');
  }
  bindOnce(go, 'data-dm-bound', (ev) => {
    ev.preventDefault();
    compute();
  });
}

startEngine('destiny-matrix', start);
