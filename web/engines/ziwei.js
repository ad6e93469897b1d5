// Zi Wei Dou Shu widget: a click on `zw-go` builds the astrolabe with iztro
// (window.Iztro) and shows its twelve palaces with Russian glosses in
// `zw-res`.
import { errorHtml } from '../src/shared/html.js';
import { keepResultData } from '../src/shared/result-data.js';
import { bindOnce, fieldValue, showResult, startEngine } from '../src/shared/widget.js';
import { buildChart, languageOf } from '../src/ziwei/chart.js';

const BOUND = 'data-zw-bound';

function compute(doc) {
  const res = doc.getElementById('zw-res');
  if (!res) return;
  const r = buildChart(
    { date: fieldValue('zw-date', doc), time: fieldValue('zw-time', doc), gender: fieldValue('zw-gender', doc) },
    window.Iztro,
    languageOf(doc.documentElement.getAttribute('lang')),
  );
  res.innerHTML = r.error ? errorHtml(r.error) : r.html;
  keepResultData(res, r.error ? null : r.data);
  showResult(res);
}

function init() {
  const doc = document;
  bindOnce(doc.getElementById('zw-go'), BOUND, () => compute(doc));
}

startEngine('ziwei', init);
