// Western natal chart: binds the form of its fragment and draws the chart
// computed by the astrology library (window.Natal) into nt-res.
import { natalChart } from '../src/natal-chart/chart.js';
import { startBirthFormEngine } from '../src/shared/form-engine.js';
import { addChartStyle } from '../src/charts/svg.js';

startBirthFormEngine('natal-chart', 'nt', (fields) => {
  addChartStyle(document);
  return natalChart(window.Natal, fields);
});
