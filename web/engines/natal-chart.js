// Western natal chart: binds the form of its fragment and draws the chart
// computed by the astrology library (window.Natal) into nt-res.
import { natalChart } from '../src/natal-chart/chart.js';
import { keepResultData } from '../src/shared/result-data.js';
import { bindOnce, fieldValue, showResult, startEngine } from '../src/shared/widget.js';
import { addChartStyle } from '../src/charts/svg.js';

function compute() {
  const res = document.getElementById('nt-res');
  if (!res) return;
  addChartStyle(document);
  const { html, data } = natalChart(window.Natal, {
    date: fieldValue('nt-date'),
    time: fieldValue('nt-time'),
    lat: fieldValue('nt-lat'),
    lon: fieldValue('nt-lon'),
  });
  res.innerHTML = html;
  keepResultData(res, data);
  showResult(res);
}

startEngine('natal-chart', () => {
  bindOnce(document.getElementById('nt-go'), 'data-nt-bound', compute);
});
