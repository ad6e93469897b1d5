// Gua calculator: binds the compute button of its widget and draws the
// number with the Eight Mansions into the result block.
import { guaNumber, guaReading, MIN_YEAR, MAX_YEAR } from '../src/gua/gua.js';
import { guaResultHtml } from '../src/gua/render.js';
import { readWhole } from '../src/shared/fields.js';
import { keepResultData } from '../src/shared/result-data.js';
import { bindOnce, showResult, startEngine } from '../src/shared/widget.js';

const YEAR_ALERT = `Введите год рождения от ${MIN_YEAR} до ${MAX_YEAR}`;

function compute() {
  const yearEl = document.getElementById('gy');
  const genderEl = document.getElementById('gs');
  const beforeEl = document.getElementById('gb');
  const res = document.getElementById('gr');
  if (!yearEl || !res) return;
  const year = readWhole(yearEl.value);
  if (!year || year < MIN_YEAR || year > MAX_YEAR) {
    window.alert(YEAR_ALERT);
    return;
  }
  const male = (genderEl ? genderEl.value : 'm') === 'm';
  const y = beforeEl && beforeEl.checked ? year - 1 : year;
  const g = guaNumber(y, male);
  res.innerHTML = guaResultHtml(g);
  const reading = guaReading(g);
  keepResultData(res, { gua: g, element: reading.element, group: reading.group });
  res.classList.add('show');
  showResult(res);
}

startEngine('gua', () => {
  bindOnce(document.getElementById('gcalc'), 'data-gua-bound', compute);
});
