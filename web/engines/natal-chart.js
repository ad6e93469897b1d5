// Western natal chart: binds the form of its fragment and draws the chart
// computed by the astrology library (window.Natal) into nt-res.
import { natalResult } from '../src/natal-chart/chart.js';
import { onPageReady, bindClick, reveal } from '../src/gua/page.js';

const val = (id) => {
  const el = document.getElementById(id);
  return el ? el.value : '';
};

function compute() {
  const res = document.getElementById('nt-res');
  if (!res) return;
  res.innerHTML = natalResult(window.Natal, { date: val('nt-date'), time: val('nt-time'), lat: val('nt-lat'), lon: val('nt-lon') });
  reveal(res);
}

onPageReady('__velmoNatalChartReady', () => {
  bindClick(document.getElementById('nt-go'), 'data-nt-bound', compute);
});
