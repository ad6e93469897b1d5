// Human Design widget: registers window.HumanDesign, binds to hd-date /
// hd-time / hd-tz / hd-go / hd-res when they exist (the combined report's
// hidden copy) and otherwise draws its form into its own calculator's mount.
// Positions come from the Moshier ephemeris (window.Ephemeris).
import { errorHtml } from '../src/shared/html.js';
import { keepResultData } from '../src/shared/result-data.js';
import { bindOnce, fieldValue, findMount, loadScript, showResult, startEngine } from '../src/shared/widget.js';
import { followBirthOffset } from '../src/shared/offset-field.js';
import { computeBodygraph } from '../src/human-design/bodygraph.js';
import { CENTERS_RU, CH, GC } from '../src/human-design/tables.js';
import { addChartStyle } from '../src/charts/svg.js';
import { STYLE, STYLE_ID, TEXTS, formHtml, resultHtml } from '../src/human-design/render.js';

const CALC_ID = 'human-design';
const BOUND = 'data-hd-bound';

window.HumanDesign = {
  compute: (date, time, tz) => computeBodygraph(window.Ephemeris, date, time, tz),
  CH: CH.map((c) => [c[0], c[1]]),
  GC: { ...GC },
  CENTERS_RU: { ...CENTERS_RU },
};

function addStyle() {
  if (document.getElementById(STYLE_ID)) return;
  const style = document.createElement('style');
  style.id = STYLE_ID;
  style.textContent = STYLE;
  (document.head || document.documentElement).appendChild(style);
}

function show(res, html, data = null) {
  addStyle();
  addChartStyle(document);
  res.innerHTML = html;
  keepResultData(res, data);
  showResult(res);
}

// What the synthesis of the combined report reads from a bodygraph.
const dataOf = (r) => ({
  typeKey: r.typeKey,
  type: r.type,
  authKey: r.authKey,
  profile: r.profile,
  centres: [...r.defC],
});

function compute() {
  const res = document.getElementById('hd-res');
  if (!res) return;
  if (!window.Ephemeris) {
    show(res, errorHtml(TEXTS.noEphemeris));
    return;
  }
  const date = fieldValue('hd-date').trim();
  if (!date) {
    show(res, errorHtml(TEXTS.noDate));
    return;
  }
  const time = fieldValue('hd-time').trim() || '12:00';
  const tz = Number.parseFloat(fieldValue('hd-tz'));
  let html;
  let data = null;
  try {
    const r = window.HumanDesign.compute(date, time, tz);
    html = resultHtml(r);
    data = dataOf(r);
  } catch (e) {
    html = errorHtml(TEXTS.failed + (e && e.message ? e.message : String(e)));
  }
  show(res, html, data);
}

// Its own fragment's mount, or an unmarked one on a page that shows no other
// calculator: the compatibility calculator loads this script too, and must
// not get this form drawn into its widget.
const mountHere = () => findMount({ engine: CALC_ID, page: CALC_ID });

function setup() {
  let go = document.getElementById('hd-go');
  if (!go) {
    const mount = mountHere();
    if (!mount) return;
    mount.innerHTML = formHtml();
    go = document.getElementById('hd-go');
    // The place field is the birth-place picker's.
    const place = document.getElementById('hd-city');
    if (window.VemlaCityPicker) window.VemlaCityPicker.attach(place);
    else loadScript(document, '/engines/city-picker.js');
  }
  followBirthOffset(document, {
    tzId: 'hd-tz',
    dateId: 'hd-date',
    timeId: 'hd-time',
    ruleId: 'hd-tz-rule',
    placeId: 'hd-city',
  });
  bindOnce(go, BOUND, compute);
}

startEngine('human-design', setup);
