// Binds the numerology widget's compute button to the global `Numerology`.
import { errorHtml } from '../src/shared/html.js';
import { numerologyItemsHtml } from '../src/numerology/render.js';
import { bindOnce, showResult, startEngine } from '../src/shared/widget.js';

function compute() {
  const res = document.getElementById('num-res');
  if (!res) return;
  try {
    const dateEl = document.getElementById('num-date');
    const nameEl = document.getElementById('num-name');
    const date = dateEl ? String(dateEl.value || '') : '';
    const name = nameEl ? String(nameEl.value || '') : '';
    if (!date.trim()) {
      res.innerHTML = errorHtml('Укажите дату рождения.');
      showResult(res);
      return;
    }
    const N = window.Numerology;
    const result = N.calc(date, name, new Date().getFullYear());
    res.innerHTML = numerologyItemsHtml(result, N.lp, name !== '');
  } catch (e) {
    res.innerHTML = errorHtml(e && e.message ? e.message : String(e));
  }
  showResult(res);
}

startEngine('numerology-wire', () => {
  bindOnce(document.getElementById('num-go'), 'data-num-bound', compute);
});
