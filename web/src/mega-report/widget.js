// The combined report on the page: fills the hidden copies of the other
// calculators' forms, presses their buttons in table order, calls BaZi and
// numerology directly, and collects the result containers into the report
// every 400 ms until all eighteen are in (or 40 passes have gone). The last
// pass builds the synthesis from the data behind the sections and shows it
// in its own block above the report (`mega-syn`), which stays in view when
// the summary folds the report away.
//
// The report button is bound once per element, however often the page-ready
// event comes, so one press builds one report.
import { showsError } from '../shared/html.js';
import { localToday } from '../shared/dates.js';
import { keepResultData, resultData } from '../shared/result-data.js';
import { bindOnce, scrollBehavior, startEngine } from '../shared/widget.js';
import { wireSpringBox } from '../gua/spring-box.js';
import {
  TOTAL,
  COLLECT_MS,
  COLLECT_MAX,
  SCROLL_MS,
  TEXTS,
  SECTIONS,
  formValues,
  bayFills,
  pressesFor,
  baziMoment,
  baziTableHtml,
  baziData,
  baziNotesHtml,
  numerologyHtml,
  reportHtml,
  noteHtml,
} from './report.js';
import { buildSynthesis } from '../synthesis/synthesis.js';
import { synthesisHtml, waitingHtml } from '../synthesis/render.js';

const BOUND = 'data-mega-bound';
export const DONE = 'data-mega-done';
// The number of the run the report shows; the event tells the page that a
// run has begun, so whatever was drawn from the previous one goes at once.
const RUN_ATTR = 'data-mega-run';
const RUN_EVENT = 'mega-run';
// The performance measure of the synthesis build (read by the benchmark).
export const SYNTHESIS_MEASURE = 'velmo-synthesis';

// State kept on the report element, shared by the copies of this script
// that earlier openings left in the page.
const RUN = '__megaRun'; // press counter: a newer press stops older passes

// The block holding the form, the report and the bays.
const scopeOf = (el) => (el.closest && el.closest('[data-mega]')) || el.ownerDocument;
const byId = (scope, id) => scope.querySelector(`[id="${id}"]`);

// The markup of a result container, or null while it is not ready: absent,
// empty, or showing its engine's error paragraph.
function collected(el) {
  if (!el) return null;
  const html = el.innerHTML.trim();
  if (!html || showsError(el)) return null;
  return html;
}

// The BaZi section's markup and data: {html, data}, the html empty when
// there is no table.
function baziSection(win, v, today) {
  try {
    if (!win.BaziLib || !win.BaziRender) return { html: '', data: null };
    const at = baziMoment(v.date, v.time);
    if (!at) return { html: '', data: null };
    const calc = new win.BaziLib.BaziCalculator(at, v.gender === 'f' ? 'female' : 'male');
    const analysis = calc.getCompleteAnalysis();
    const table = baziTableHtml(analysis, win.BaziRender);
    if (!table) return { html: '', data: null };
    let data = null;
    try {
      data = baziData(calc, analysis, win.BaziRender, today);
    } catch {
      /* the table without its notes */
    }
    return { html: table + baziNotesHtml(data), data };
  } catch {
    return { html: '', data: null };
  }
}

function numerology(win, scope, v, today) {
  try {
    const N = win.Numerology;
    const res = byId(scope, 'num-res');
    if (!N || typeof N.calc !== 'function' || !res) return;
    const result = N.calc(v.date, v.name, today.y);
    const html = numerologyHtml(result, typeof N.lp === 'function' ? (n) => N.lp(n) : null);
    if (html) {
      res.innerHTML = html;
      keepResultData(res, result);
    }
  } catch {
    /* the section shows no data */
  }
}

// The synthesis of the sections that are in; its build is measured.
function synthesis(win, data, name) {
  const perf = win.performance;
  const t0 = perf && typeof perf.now === 'function' ? perf.now() : 0;
  let html;
  try {
    html = synthesisHtml(buildSynthesis({ sections: data, name }));
  } catch {
    html = '';
  }
  try {
    if (perf && typeof perf.measure === 'function') {
      if (typeof perf.clearMeasures === 'function') perf.clearMeasures(SYNTHESIS_MEASURE);
      perf.measure(SYNTHESIS_MEASURE, { start: t0, end: perf.now() });
    }
  } catch {
    /* no measure */
  }
  return html;
}

export function press(win, go) {
  const scope = scopeOf(go);
  const report = byId(scope, 'mega-report');
  if (!report) return;
  const val = (id) => {
    const el = byId(scope, id);
    return el ? el.value : '';
  };
  const v = formValues({
    name: val('mega-name'),
    date: val('mega-date'),
    time: val('mega-time'),
    gender: val('mega-gender'),
    lat: val('mega-lat'),
    lon: val('mega-lon'),
    tz: val('mega-tz'),
    before: byId(scope, 'mega-before') ? byId(scope, 'mega-before').checked : undefined,
  });
  const run = (report[RUN] || 0) + 1;
  report[RUN] = run;
  report.removeAttribute(DONE);
  report.setAttribute(RUN_ATTR, String(run));
  keepResultData(report, null);
  report.style.display = 'block';
  const syn = byId(scope, 'mega-syn');
  const showSynthesis = (html) => {
    if (!syn) return;
    syn.innerHTML = html;
    syn.hidden = !html;
  };
  showSynthesis('');
  try {
    report.dispatchEvent(new win.Event(RUN_EVENT, { bubbles: true }));
  } catch {
    /* nobody listens */
  }
  if (!v.date) {
    report.innerHTML = noteHtml(TEXTS.noDate);
    return;
  }

  for (const [id, value] of bayFills(v)) {
    const el = byId(scope, id);
    if (el) el.value = value;
  }
  // The Gua calculator counts the year the report's box names.
  const guaBox = byId(scope, 'gb');
  if (guaBox && typeof v.before === 'boolean') guaBox.checked = v.before;
  // Results of an earlier press would count as ready before this press's.
  for (const s of SECTIONS) {
    const res = s.res && byId(scope, s.res);
    if (res) {
      res.innerHTML = '';
      keepResultData(res, null);
    }
  }
  report.innerHTML = noteHtml(TEXTS.running);

  const today = localToday(new Date());
  const bazi = baziSection(win, v, today);
  for (const id of pressesFor(v)) {
    try {
      const b = byId(scope, id);
      if (b) b.click();
    } catch {
      /* one engine's failure leaves its section empty */
    }
  }
  numerology(win, scope, v, today);

  let passes = 0;
  const pass = () => {
    if (report[RUN] !== run || !report.isConnected) return;
    passes += 1;
    const bodies = SECTIONS.map((s) => (s.key === 'bazi' ? bazi.html || null : collected(byId(scope, s.res))));
    const ready = bodies.filter((b) => b !== null).length;
    const done = ready === TOTAL || passes >= COLLECT_MAX;
    // Data only of sections that show a result.
    const data = done
      ? Object.fromEntries(
          SECTIONS.map((s, i) => [
            s.key,
            bodies[i] === null ? null : s.key === 'bazi' ? bazi.data : resultData(byId(scope, s.res)),
          ]),
        )
      : null;
    report.innerHTML = reportHtml({
      bodies,
      // The last pass is no longer collecting: it draws no progress bar.
      bar: !done,
    });
    showSynthesis(done ? synthesis(win, data, v.name) : waitingHtml());
    if (done) {
      // The report keeps the data its synthesis was built from.
      keepResultData(report, data);
      report.setAttribute(DONE, `${ready}/${TOTAL}`);
    } else win.setTimeout(pass, COLLECT_MS);
  };
  pass();

  win.setTimeout(() => {
    if (report[RUN] !== run || !report.isConnected || typeof report.scrollIntoView !== 'function') return;
    try {
      report.scrollIntoView({ behavior: scrollBehavior(win), block: 'start' });
    } catch {
      /* nothing to scroll */
    }
  }, SCROLL_MS);
}

function bind(win) {
  const doc = win.document;
  const go = doc.getElementById('mega-go');
  if (!go) return;
  wireSpringBox(doc, {
    date: 'mega-date',
    time: 'mega-time',
    offset: 'mega-tz',
    box: 'mega-before',
    note: 'mega-before-note',
  });
  bindOnce(go, BOUND, (ev) => {
    ev.preventDefault();
    press(win, go);
  });
}

export function start(win) {
  startEngine('mega-report', () => bind(win));
}
