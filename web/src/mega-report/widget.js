// The combined report on the page: fills the hidden copies of the other
// calculators' forms, presses their buttons in table order, calls BaZi and
// numerology directly, and collects the result containers into the report
// every 400 ms until all eighteen are in (or 40 passes have gone).
//
// The calculator host runs this script again on every opening and
// re-announces the page-ready event each time: the page-ready and AI click
// listeners are added once per page (a flag on the window), and the report
// button is bound once per element (a flag on the element), so one press
// builds one report and one AI click sends one request.
import { showsError } from '../shared/html.js';
import {
  TOTAL, COLLECT_MS, COLLECT_MAX, SCROLL_MS, AI_PATH, TEXTS, SECTIONS,
  formValues, bayFills, pressesFor, baziMoment, baziTableHtml, numerologyHtml, reportHtml,
  noteHtml, reportText, aiAnswerHtml, aiAnswerText,
} from './report.js';

const PAGE_FLAG = '__velmoMegaReport';
const BOUND = 'data-mega-bound';
const OFFLINE = 'data-mega-offline';
export const DONE = 'data-mega-done';

// State kept on the report element, shared by the copies of this script
// that earlier openings left in the page.
const RUN = '__megaRun'; // press counter: a newer press stops older passes
const AI = '__megaAi'; // the AI block's content once a request was sent
const AI_REQ = '__megaAiReq';

// The block holding the form, the report and the bays.
const scopeOf = (el) => (el.closest && el.closest('[data-mega]')) || el.ownerDocument;
const byId = (scope, id) => scope.querySelector(`[id="${id}"]`);

// Text of an element with a space after every block-level part, white
// space made single ("Год" and "庚午" in two cells do not run together);
// pictures add no text.
const INLINE = new Set(['A', 'B', 'EM', 'I', 'SMALL', 'SPAN', 'STRONG', 'SUB', 'SUP', 'U', 'MARK', 'CODE']);
export function plainText(el) {
  const out = [];
  const walk = (node) => {
    for (const c of node.childNodes) {
      if (c.nodeType === 3) out.push(c.nodeValue);
      else if (c.nodeType === 1 && !/^(STYLE|SCRIPT|TEMPLATE|FIGURE|SVG)$/i.test(c.tagName)) {
        walk(c);
        if (!INLINE.has(c.tagName)) out.push(' ');
      }
    }
  };
  if (el) walk(el);
  return out.join('').replace(/\s+/g, ' ').trim();
}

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
  report.style.display = 'block';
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
    summary: plainText(sec.querySelector('summary')),
    body: plainText(sec.querySelector('.mega-body')),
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

function bind(win) {
  const doc = win.document;
  const go = doc.getElementById('mega-go');
  if (!go || go.hasAttribute(BOUND)) return;
  go.setAttribute(BOUND, '');
  // Offline as the report opens: the AI request can only fail, so its
  // block stays hidden on every pass.
  const report = byId(scopeOf(go), 'mega-report');
  if (report && win.navigator && win.navigator.onLine === false) report.setAttribute(OFFLINE, '');
  go.addEventListener('click', (ev) => {
    ev.preventDefault();
    press(win, go);
  });
}

export function start(win) {
  const doc = win.document;
  const ready = () => {
    try {
      bind(win);
    } catch {
      /* the form stays unbound */
    }
  };
  if (!win[PAGE_FLAG]) {
    win[PAGE_FLAG] = true;
    doc.addEventListener('DOMContentLoaded', ready);
    doc.addEventListener('click', (ev) => {
      const t = ev.target;
      const btn = t && t.closest ? t.closest('#mega-ai-btn') : null;
      if (!btn || btn.disabled) return;
      try {
        askAi(win, btn);
      } catch {
        /* the button stays as it is */
      }
    });
  }
  if (doc.readyState !== 'loading') ready();
}
