// BaZi chart widget: binds "Построить карту БаЦзы" and "Проверить
// совместимость" of its fragment and draws the chart and the comparison.
import { errorHtml } from '../src/shared/html.js';
import { bindOnce, startEngine, showResult } from '../src/shared/widget.js';
import { buildChart } from '../src/bazi-chart/chart.js';
import { compareHtml, NO_DATES } from '../src/bazi-chart/compare.js';
import { SECTION_IDS } from '../src/bazi-chart/render.js';
import { wireSpringBox } from '../src/gua/spring-box.js';

// The block of the form a button belongs to: its nearest ancestor holding
// the result container (the page itself when there is none).
function scopeOf(button, resultId) {
  for (let n = button.parentElement; n; n = n.parentElement) {
    if (n.querySelector(`#${resultId}`)) return n;
  }
  return document;
}
const pick = (scope, id) => scope.querySelector(`#${id}`);
const value = (scope, id) => {
  const el = pick(scope, id);
  return el ? el.value : '';
};

function libs() {
  const lib = window.BaziLib;
  if (!lib || typeof lib.BaziCalculator !== 'function') throw new Error('Модуль БаЦзы не загружен.');
  return { Calculator: lib.BaziCalculator, Solar: window.Solar };
}

function computeChart(event) {
  const scope = scopeOf(event.currentTarget, 'bz-res');
  const res = pick(scope, 'bz-res');
  if (!res) return;
  // A new chart starts from nothing: no section of an earlier one stays.
  const corr = pick(scope, 'bz-corr');
  if (corr) corr.textContent = '';
  for (const id of SECTION_IDS) {
    const el = pick(res, id);
    if (el) el.innerHTML = '';
  }
  const headings = [...res.querySelectorAll('.bz-h')];
  const tz = pick(scope, 'btz');
  const box = pick(scope, 'bz-before');
  let out;
  try {
    out = buildChart(
      {
        date: value(scope, 'bd'),
        time: value(scope, 'bt'),
        zone: value(scope, 'btz'),
        lon: value(scope, 'blon'),
        gender: value(scope, 'bg'),
        zoneName: tz ? tz.getAttribute('data-zone') || '' : '',
        before: box ? box.checked : undefined,
      },
      libs(),
    );
  } catch (err) {
    out = { hint: null, error: (err && err.message) || String(err) };
  }
  if (corr && out.hint) corr.textContent = out.hint;
  if (out.error) {
    for (const h of headings) h.style.display = 'none';
    const p = pick(res, 'bz-pillars');
    if (p) p.innerHTML = errorHtml(out.error);
    else res.innerHTML = errorHtml(out.error);
    showResult(res);
    return;
  }
  for (const h of headings) h.style.display = '';
  for (const id of SECTION_IDS) {
    const el = pick(res, id);
    if (el && out.sections[id]) el.innerHTML = out.sections[id];
  }
  showResult(res);
}

function computeComparison(event) {
  const scope = scopeOf(event.currentTarget, 'cmp-res');
  const res = pick(scope, 'cmp-res');
  const outEl = pick(scope, 'cmp-out') || res;
  if (!res || !outEl) return;
  const d1 = String(value(scope, 'cd1')).trim();
  const d2 = String(value(scope, 'cd2')).trim();
  let html;
  if (!d1 || !d2) html = errorHtml(NO_DATES);
  else {
    try {
      html = compareHtml(libs().Calculator, d1, value(scope, 'cg1'), d2, value(scope, 'cg2'));
    } catch (err) {
      html = errorHtml((err && err.message) || String(err));
    }
  }
  outEl.innerHTML = html;
  showResult(res);
}

// Every button of that id: the combined report's hidden copy may stand
// beside the calculator's own form.
function bind(id, mark, handler) {
  for (const el of document.querySelectorAll(`#${id}`)) bindOnce(el, mark, handler);
}

function init() {
  wireSpringBox(document, { date: 'bd', time: 'bt', offset: 'btz', box: 'bz-before', note: 'bz-before-note' });
  bind('bcalc', 'data-bz-bound', computeChart);
  bind('ccalc', 'data-bz-bound', computeComparison);
}

startEngine('bazi-wire', init);
