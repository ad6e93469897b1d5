// Annual flying stars: fills the year field with the current year, binds the
// compute button and draws the year's chart into its result block.
import { MIN_YEAR, MAX_YEAR } from '../src/flying-stars/annual.js';
import { annualChartHtml } from '../src/flying-stars/render.js';
import { errorHtml } from '../src/shared/html.js';
import { readWhole } from '../src/shared/fields.js';
import { bindOnce, startEngine, showResult } from '../src/shared/widget.js';

function compute() {
  const res = document.getElementById('as-res');
  const input = document.getElementById('as-year');
  if (!res) return;
  const year = readWhole(input ? input.value : '');
  if (!year || year < MIN_YEAR || year > MAX_YEAR) {
    res.innerHTML = errorHtml('Укажите год (1900–2100).');
  } else {
    res.innerHTML = annualChartHtml(year);
  }
  showResult(res);
}

startEngine('annual-stars', () => {
  const input = document.getElementById('as-year');
  if (input && !String(input.value).trim()) input.value = String(new Date().getFullYear());
  bindOnce(document.getElementById('as-go'), 'data-as-bound', compute);
});
