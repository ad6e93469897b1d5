// Page side of bench/charts.mjs: draws each picture into a visible block of
// the real web view, as the calculators do, and times markup plus layout.
// Needs the report's engines in the page (window.Natal, window.HumanDesign).
import { natalHoroscope, natalInput } from '../web/src/natal-chart/chart.js';
import { natalWheelHtml } from '../web/src/charts/natal-wheel.js';
import { bodygraphHtml, compatBodygraphsHtml } from '../web/src/charts/bodygraph.js';
import { classifyChannels } from '../web/src/hd-compat/compat.js';
import { destinyMatrix } from '../web/src/destiny-matrix/matrix.js';
import { octagramHtml } from '../web/src/charts/octagram.js';
import { biorhythmCurvesHtml } from '../web/src/charts/biorhythm-curves.js';
import { addChartStyle } from '../web/src/charts/svg.js';

window.__chartBench = (runs) => {
  const h = natalHoroscope(
    window.Natal,
    natalInput({ date: '1990-05-15', time: '14:30', lat: '55.75', lon: '37.62' }).record,
  );
  const a = window.HumanDesign.compute('1990-05-15', '14:30', 4);
  const b = window.HumanDesign.compute('1992-08-20', '18:30', 3);
  const em = classifyChannels(a.gates, b.gates, window.HumanDesign.CH).em;
  const matrix = destinyMatrix('1990-05-15');
  const pictures = {
    // The floor: the same steps for one line of text.
    'reference: one paragraph': () => '<p>Матрица судьбы</p>',
    'natal wheel': () => natalWheelHtml(h),
    bodygraph: () => bodygraphHtml(a),
    'compatibility (3 bodygraphs)': () => compatBodygraphsHtml(a, b, em),
    'destiny matrix': () => octagramHtml(matrix),
    biorhythms: () => biorhythmCurvesHtml(12765, { y: 2025, m: 3, d: 1 }),
  };
  // With an earlier version of the drawing in the page (bench/charts.mjs
  // --against), each picture is drawn by both, in the same rounds.
  const base = window.__chartBase;
  if (base) {
    const drawn = {
      'natal wheel': () => base.natalWheelHtml(h),
      bodygraph: () => base.bodygraphHtml(a),
      'compatibility (3 bodygraphs)': () => base.compatBodygraphsHtml(a, b, em),
      'destiny matrix': () => base.octagramHtml(matrix),
      biorhythms: () => base.biorhythmCurvesHtml(12765, { y: 2025, m: 3, d: 1 }),
    };
    for (const [name, draw] of Object.entries(drawn)) pictures[`${name} @${base.rev}`] = draw;
  }
  addChartStyle(document);
  if (base && !document.getElementById('vc-style-base')) {
    const style = document.createElement('style');
    style.id = 'vc-style-base';
    style.textContent = base.STYLE;
    document.head.appendChild(style);
  }
  const box = document.createElement('div');
  box.style.cssText = 'position:fixed;left:0;top:0;width:420px;background:#fff;z-index:99';
  document.body.appendChild(box);
  // Round by round, one draw of each picture per round, so that whatever
  // else the page does meanwhile falls on all of them alike.
  const names = Object.keys(pictures);
  const times = Object.fromEntries(names.map((n) => [n, []]));
  for (let i = 0; i < runs + 3; i += 1) {
    for (const name of names) {
      box.innerHTML = '';
      void box.offsetHeight;
      const t0 = performance.now();
      box.innerHTML = pictures[name]();
      // Layout of the new markup, as showing a result forces it.
      for (const s of box.querySelectorAll('svg')) s.getBoundingClientRect();
      void box.offsetHeight;
      if (i >= 3) times[name].push(performance.now() - t0);
    }
  }
  const out = {};
  for (const name of names) {
    const t = times[name].sort((x, y) => x - y);
    out[name] = { median: t[Math.floor(t.length / 2)], max: t[t.length - 1] };
  }
  box.remove();
  return out;
};
