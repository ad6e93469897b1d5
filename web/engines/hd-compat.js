// Human Design compatibility: a click on hc-go computes both partners'
// bodygraphs with window.HumanDesign and shows the channel relations, the
// type dynamic and the partner cards in hc-res. Loaded by hd-composite,
// which draws the form; run again on every opening, it binds each new
// button once.
import { errorHtml } from '../src/shared/html.js';
import { bindOnce, fieldValue, showResult, startEngine } from '../src/shared/widget.js';
import { TEXTS, compatHtml } from '../src/hd-compat/compat.js';
import { addChartStyle } from '../src/charts/svg.js';

const BOUND = 'data-hc-bound';

function partner(p) {
  return {
    date: fieldValue(`hc-${p}-date`).trim(),
    time: fieldValue(`hc-${p}-time`).trim() || '12:00',
    tz: Number.parseFloat(fieldValue(`hc-${p}-tz`)),
  };
}

function compute() {
  const res = document.getElementById('hc-res');
  if (!res) return;
  const hd = window.HumanDesign;
  let html;
  if (!window.Ephemeris || !hd || typeof hd.compute !== 'function') {
    html = errorHtml(TEXTS.noLibs);
  } else {
    const a = partner('a');
    const b = partner('b');
    if (!a.date || !b.date) {
      html = errorHtml(TEXTS.noDates);
    } else {
      try {
        html = compatHtml(hd.compute(a.date, a.time, a.tz), hd.compute(b.date, b.time, b.tz), hd.CH);
      } catch (e) {
        html = errorHtml(TEXTS.failed + (e && e.message ? e.message : String(e)));
      }
    }
  }
  addChartStyle(document);
  res.innerHTML = html;
  showResult(res);
}

function bind() {
  bindOnce(document.getElementById('hc-go'), BOUND, compute);
}

startEngine('hd-compat', bind);
