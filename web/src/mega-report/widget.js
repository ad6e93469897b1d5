// The combined report on the page: fills the hidden copies of the other
// calculators' forms, presses their buttons in table order, calls BaZi and
// numerology directly, and collects the result containers into the report
// every 400 ms until all eighteen are in (or 40 passes have gone).
//
// The report button and the report's AI clicks are bound once per element,
// however often the page-ready event comes, so one press builds one report
// and one AI click sends one request.
import { showsError, visibleText } from '../shared/html.js';
import { bindOnce, startEngine } from '../shared/widget.js';
import {
  TOTAL, COLLECT_MS, COLLECT_MAX, SCROLL_MS, AI_PATH, TEXTS, SECTIONS,
  formValues, bayFills, pressesFor, baziMoment, baziTableHtml, numerologyHtml, reportHtml,
  noteHtml, reportText, aiAnswerHtml, aiAnswerText,
} from './report.js';

const BOUND = 'data-mega-bound';
const AI_BOUND = 'data-mega-ai-bound';
const OFFLINE = 'data-mega-offline';
const DONE = 'data-mega-done';
// The number of the run the report shows; the event tells the page that a
// run has begun, so whatever was drawn from the previous one goes at once.
const RUN_ATTR = 'data-mega-run';
const RUN_EVENT = 'mega-run';

// State kept on the report element, shared by the copies of this script
// that earlier openings left in the page.
const RUN = '__megaRun'; // press counter: a newer press stops older passes
const AI = '__megaAi'; // the AI block's content once a request was sent
const AI_REQ = '__megaAiReq';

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

function baziTable(win, v) {
  try {
    if (!win.BaziLib || !win.BaziRender) return '';
    const at = baziMoment(v.date, v.time);
    if (!at) return '';
    const calc = new win.BaziLib.BaziCalculator(at, v.gender === 'f' ? 'female' : 'male');
    return baziTableHtml(calc.getCompleteAnalysis(), win.BaziRender);
  } catch {
    return '';
  }
}

function numerology(win, scope, v) {
  try {
    const N = win.Numerology;
    const res = byId(scope, 'num-res');
    if (!N || typeof N.calc !== 'function' || !res) return;
    const html = numerologyHtml(N.calc(v.date, v.name), typeof N.lp === 'function' ? (n) => N.lp(n) : null);
    if (html) res.innerHTML = html;
  } catch {
    /* the section shows no data */
  }
}

function setAi(report, html) {
  report[AI] = html;
  const block = report.querySelector('#mega-ai');
  if (block) block.innerHTML = html;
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
    name: val('mega-name'), date: val('mega-date'), time: val('mega-time'), gender: val('mega-gender'),
    lat: val('mega-lat'), lon: val('mega-lon'), tz: val('mega-tz'),
  });
  const run = (report[RUN] || 0) + 1;
  report[RUN] = run;
  report[AI] = null;
  report.removeAttribute(DONE);
  report.setAttribute(RUN_ATTR, String(run));
  report.style.display = 'block';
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
  // Results of an earlier press would count as ready before this press's.
  for (const s of SECTIONS) {
    const res = s.res && byId(scope, s.res);
    if (res) res.innerHTML = '';
  }
  report.innerHTML = noteHtml(TEXTS.running);

  const bazi = baziTable(win, v);
  for (const id of pressesFor(v)) {
    try {
      const b = byId(scope, id);
      if (b) b.click();
    } catch {
      /* one engine's failure leaves its section empty */
    }
  }
  numerology(win, scope, v);

  let passes = 0;
  const pass = () => {
    if (report[RUN] !== run || !report.isConnected) return;
    passes += 1;
    const bodies = SECTIONS.map((s) => (s.key === 'bazi' ? bazi || null : collected(byId(scope, s.res))));
    const ready = bodies.filter((b) => b !== null).length;
    const done = ready === TOTAL || passes >= COLLECT_MAX;
    report.innerHTML = reportHtml({
      bodies,
      // The last pass is no longer collecting: it draws no progress bar.
      bar: !done,
      ai: report[AI],
      aiHidden: report.hasAttribute(OFFLINE),
    });
    if (done) report.setAttribute(DONE, `${ready}/${TOTAL}`);
    else win.setTimeout(pass, COLLECT_MS);
  };
  pass();

  win.setTimeout(() => {
    if (report[RUN] !== run || !report.isConnected || typeof report.scrollIntoView !== 'function') return;
    try {
      report.scrollIntoView({ behavior: 'smooth', block: 'start' });
    } catch {
      /* nothing to scroll */
    }
  }, SCROLL_MS);
}

function askAi(win, btn) {
  const report = btn.closest('.mega-report');
  if (!report) return;
  const doc = win.document;
  const sections = [...report.querySelectorAll('.mega-sec')].map((sec) => ({
    summary: visibleText(sec.querySelector('summary')),
    body: visibleText(sec.querySelector('.mega-body')),
  }));
  const text = reportText(sections);
  btn.disabled = true;
  const run = report[RUN];
  const req = (report[AI_REQ] || 0) + 1;
  report[AI_REQ] = req;
  setAi(report, noteHtml(TEXTS.aiWaiting));
  const lang = /^ru\b/i.test(doc.documentElement.getAttribute('lang') || '') ? 'ru' : 'en';
  const finish = (answer) => {
    if (report[AI_REQ] !== req || report[RUN] !== run) return;
    setAi(report, answer ? aiAnswerHtml(answer) : noteHtml(TEXTS.aiFailed));
  };
  let request;
  try {
    request = win.fetch(AI_PATH, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ lang, report: text }),
    });
  } catch {
    request = Promise.reject(new Error('no fetch'));
  }
  Promise.resolve(request)
    .then((res) => res.text().then((body) => aiAnswerText(res.ok, body)))
    .catch(() => null)
    .then(finish);
}

function onAiClick(win) {
  return (ev) => {
    const t = ev.target;
    const btn = t && t.closest ? t.closest('#mega-ai-btn') : null;
    if (!btn || btn.disabled) return;
    try {
      askAi(win, btn);
    } catch {
      /* the button stays as it is */
    }
  };
}

function bind(win) {
  const doc = win.document;
  const go = doc.getElementById('mega-go');
  if (!go) return;
  const report = byId(scopeOf(go), 'mega-report');
  // The AI button is drawn anew on every pass: the report listens for it.
  bindOnce(report, AI_BOUND, onAiClick(win));
  if (go.hasAttribute(BOUND)) return;
  // Offline as the report opens: the AI request can only fail, so its
  // block stays hidden on every pass.
  if (report && win.navigator && win.navigator.onLine === false) report.setAttribute(OFFLINE, '');
  bindOnce(go, BOUND, (ev) => {
    ev.preventDefault();
    press(win, go);
  });
}

export function start(win) {
  startEngine('mega-report', () => bind(win));
}
