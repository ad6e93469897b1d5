// Western natal chart: binds the form of its fragment and draws the chart
// computed by the astrology library (window.Natal) into nt-res.
import { natalChart } from '../src/natal-chart/chart.js';
import { keepResultData } from '../src/shared/result-data.js';
import { bindOnce, fieldValue, onPageReady, quietly, showResult } from '../src/shared/widget.js';

function compute() {
  const res = document.getElementById('nt-res');
  if (!res) return;
  const { html, data } = natalChart(window.Natal, {
    date: fieldValue('nt-date'), time: fieldValue('nt-time'), lat: fieldValue('nt-lat'), lon: fieldValue('nt-lon'),
  });
  res.innerHTML = html;
  keepResultData(res, data);
  showResult(res);
}

onPageReady('__velmoNatalChartReady', quietly(() => {
  bindOnce(document.getElementById('nt-go'), 'data-nt-bound', compute);
}));
