// Page side of bench/charts.mjs: draws each picture into a visible block of
// the real web view, as the calculators do, and times markup plus layout;
// the driver reads the web process's CPU time around each draw.
// Needs the report's engines in the page (window.Natal, window.HumanDesign).
import { natalHoroscope, natalInput } from '../web/src/natal-chart/chart.js';
import { natalWheelHtml } from '../web/src/charts/natal-wheel.js';
import { bodygraphHtml, compatBodygraphsHtml } from '../web/src/charts/bodygraph.js';
import { classifyChannels } from '../web/src/hd-compat/compat.js';
import { destinyMatrix } from '../web/src/destiny-matrix/matrix.js';
import { octagramHtml } from '../web/src/charts/octagram.js';
import { biorhythmCurvesHtml } from '../web/src/charts/biorhythm-curves.js';
import { addChartStyle } from '../web/src/charts/svg.js';

// The pictures by name (window.__chartPictures, kept across calls: an
// experiment may add its own), and one draw of one of them: into an empty
// block, markup and layout timed; then two frames, so that the picture is
// painted before the next draw starts.
window.__chartSetup = () => {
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
  // --against), each picture is drawn by both.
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
  window.__chartPictures = { ...pictures, ...window.__chartPictures };
  addChartStyle(document);
  if (base && !document.getElementById('vc-style-base')) {
    const style = document.createElement('style');
    style.id = 'vc-style-base';
    style.textContent = base.STYLE;
    document.head.appendChild(style);
  }
  let box = document.getElementById('chart-bench');
  if (!box) {
    box = document.createElement('div');
    box.id = 'chart-bench';
    box.style.cssText = 'position:fixed;left:0;top:0;width:420px;background:#fff;z-index:99';
    document.body.appendChild(box);
  }
  // For each picture, a plain block as tall as it: what showing anything of
  // that size costs the view here (the page under it is painted again too).
  for (const name of Object.keys(window.__chartPictures)) {
    if (name.startsWith('reference') || name.startsWith('floor: ') || name.includes(' @')) continue;
    box.innerHTML = window.__chartPictures[name]();
    const height = box.offsetHeight;
    window.__chartPictures[`floor: ${name}`] = () =>
      `<div style="height:${height}px;background:var(--card, #fffdf9)"></div>`;
  }
  box.innerHTML = '';
  return Object.keys(window.__chartPictures);
};

const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));

// Empties the block and lets the page paint that.
window.__chartClear = async () => {
  document.getElementById('chart-bench').innerHTML = '';
  await frames();
};

// Draws one picture: the milliseconds of building its markup (script),
// of parsing that markup into the page, of resolving its style and of
// laying it out, each step forced in turn.
window.__chartDraw = async (name) => {
  const box = document.getElementById('chart-bench');
  const t0 = performance.now();
  const markup = window.__chartPictures[name]();
  const t1 = performance.now();
  box.innerHTML = markup;
  const t2 = performance.now();
  // Style of the whole new subtree (the page resolves all pending style at once).
  const last = box.lastElementChild;
  if (last) void getComputedStyle(last).color;
  const t3 = performance.now();
  // Layout of the new markup, as showing a result forces it.
  void box.offsetHeight;
  const t4 = performance.now();
  await frames();
  return { script: t1 - t0, parse: t2 - t1, style: t3 - t2, layout: t4 - t3 };
};

window.__chartDone = () => document.getElementById('chart-bench').remove();
