// Western natal chart: binds the form of its fragment and draws the chart
// computed by the astrology library (window.Natal) into nt-res.
import { natalResult } from '../src/natal-chart/chart.js';
import { bindOnce, onPageReady, quietly, showResult } from '../src/shared/widget.js';

const val = (id) => {
  const el = document.getElementById(id);
  return el ? el.value : '';
};

function compute() {
  const res = document.getElementById('nt-res');
  if (!res) return;
  res.innerHTML = natalResult(window.Natal, { date: val('nt-date'), time: val('nt-time'), lat: val('nt-lat'), lon: val('nt-lon') });
  showResult(res);
}

onPageReady('__velmoNatalChartReady', quietly(() => {
  bindOnce(document.getElementById('nt-go'), 'data-nt-bound', compute);
}));
