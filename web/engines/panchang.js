// Panchang: binds the form of its fragment, puts today's local date into an
// empty date field and draws the five limbs of the day into pc-res.
import { panchangResult } from '../src/panchang/panchang.js';
import { todayYmd } from '../src/shared/dates.js';
import { bindOnce, fieldValue, showResult, startEngine } from '../src/shared/widget.js';

function compute() {
  const res = document.getElementById('pc-res');
  if (!res) return;
  res.innerHTML = panchangResult(window.Natal, {
    date: fieldValue('pc-date'),
    time: fieldValue('pc-time'),
    lat: fieldValue('pc-lat'),
    lon: fieldValue('pc-lon'),
  });
  showResult(res);
}

startEngine('panchang', () => {
  const go = document.getElementById('pc-go');
  if (!go) return;
  const date = document.getElementById('pc-date');
  if (date && !date.value) date.value = todayYmd();
  bindOnce(go, 'data-pc-bound', compute);
});
