// Jyotish: binds the form of its fragment and draws the sidereal chart
// (Lagna, the Moon's rashi and nakshatra, grahas and nodes by bhava) and the
// Vimshottari dasha periods into jy-res.
import { jyotishCompute } from '../src/jyotish/jyotish.js';
import { keepResultData } from '../src/shared/result-data.js';
import { bindOnce, fieldValue, showResult, startEngine } from '../src/shared/widget.js';

function compute() {
  const res = document.getElementById('jy-res');
  if (!res) return;
  const { html, data } = jyotishCompute(window.Natal, {
    date: fieldValue('jy-date'),
    time: fieldValue('jy-time'),
    lat: fieldValue('jy-lat'),
    lon: fieldValue('jy-lon'),
  });
  res.innerHTML = html;
  keepResultData(res, data);
  showResult(res);
}

startEngine('jyotish', () => {
  bindOnce(document.getElementById('jy-go'), 'data-jy-bound', compute);
});
