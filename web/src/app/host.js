// The widget host: opens a calculator fragment inside the frame, runs its
// engines, fills the widget from the profile, presses compute and logs the
// result.
import { errorHtml } from '../shared/html.js';
import { bindOnce, loadScript } from '../shared/widget.js';
import { NO_AUTO } from './catalog.js';
import { env } from './env.js';
import { logResult } from './calclog.js';
import { clearSummary, summarizeReport } from './megasummary.js';
import { birthOffset, zoneName } from './birth-offset.js';
import { FILLED_ATTR, ZONE_ATTR } from '../shared/offset-field.js';
import { addKeepBar } from '../keep/hook.js';
import { SPRING_ATTR } from '../gua/gua.js';
import { watchResults } from './announce.js';
import { pad2, parseTime, storedDate } from '../shared/dates.js';

export const FILL_RETRY_MS = 200;
export const FILL_MAX_TRIES = 15;
export const LOG_DELAY_MS = 1800;
export const REPORT_POLL_MS = 500;
export const REPORT_MAX_TRIES = 45;
export const LOAD_FAILED = 'Не удалось загрузить калькулятор.';

const MEGA = 'mega-kalkulyator';
// Day calendars and the I Ching's hexagram of the day default to today: only
// their place fields come from the profile.
const DAY_CALENDARS = new Set(['panchang', 'yoga-kalendar', 'i-czin']);

// ---------------------------------------------------------------- gender

const LETTER = 'a-zа-яё';
const wordsRe = (words) => new RegExp(`(?<![${LETTER}])(?:${words.join('|')})(?![${LETTER}])`);
const FEMALE = wordsRe(['f', 'fem', 'female', 'zhen', 'woman', 'women', 'ж', 'жен', 'жён']);
const MALE = wordsRe(['m', 'mal', 'male', 'muzh', 'man', 'men', 'м', 'муж']);

// "f", "m" or null for a label, value or id. Whole words only: "female"
// contains "male", and "male" contains "m". Female is tested first.
export function genderKind(text) {
  const t = ` ${String(text ?? '').toLowerCase()} `;
  if (t.includes('女') || FEMALE.test(t)) return 'f';
  if (t.includes('男') || MALE.test(t)) return 'm';
  return null;
}

// ---------------------------------------------------------------- filling

// Fields of a second person or the end of a range.
const SKIP = /(^|[^a-z])2$|y2|d2|cd2|cg2|hc-b|(^|-)b-|-to\b|partner|second|drug/;
const LNY_BOX = /lny|before|feb|nov|^gb$/;
const YEAR_ID = /year|god|yr|год|gy|gua|zvezd|annual/;
const NOT_FILLED = new Set(['button', 'submit', 'reset', 'image', 'file']);

function dispatch(el) {
  try {
    const Ev = el.ownerDocument.defaultView.Event;
    el.dispatchEvent(new Ev('input', { bubbles: true }));
    el.dispatchEvent(new Ev('change', { bubbles: true }));
  } catch {
    /* an engine's handler threw: the widget stays as it is */
  }
}

function labelText(el) {
  const lab = el.labels && el.labels[0];
  if (lab) return lab.textContent || '';
  return (el.parentElement && el.parentElement.textContent) || '';
}

const isYear = (n) => Number.isFinite(n) && n >= 1900 && n <= 2100;
const fin = (v) => (v === null || v === undefined || v === '' ? NaN : Number(v));

function profileValues(p) {
  const date = storedDate(p.date) ? p.date : '';
  const tm = parseTime(p.time);
  return {
    date,
    time: tm ? `${pad2(tm.h)}:${pad2(tm.mi)}` : '',
    birthYear: date ? Number(date.slice(0, 4)) : NaN,
    gender: p.gender === 'f' ? 'f' : 'm',
  };
}

// An offset field filled from the birth zone names that zone (data-zone, for
// the widget's hint; data-zone-id, the zone itself, for forms that follow a
// change of the birth date) for as long as it holds the filled offset; a value the
// user types instead is used as typed and drops the name.
function markZone(el, value, name, zone) {
  el.setAttribute(FILLED_ATTR, String(value));
  el.setAttribute('data-zone', name);
  el.setAttribute(ZONE_ATTR, zone);
  const check = () => {
    const filled = Number(el.getAttribute(FILLED_ATTR));
    if (!(el.value.trim() !== '' && Number(el.value) === filled)) {
      el.removeAttribute('data-zone');
      el.removeAttribute(ZONE_ATTR);
      el.removeAttribute(FILLED_ATTR);
    }
  };
  if (bindOnce(el, 'data-zone-watch', check, 'input')) el.addEventListener('change', check);
}

// Fills the widget in `container` from the profile by the id naming rules,
// then presses its compute button unless the calculator is interactive.
// Returns the button it pressed (or null).
export function autofill(container, profile, calcId) {
  const p = profile || {};
  const v = profileValues(p);
  const interactive = NO_AUTO.has(calcId);
  const year = calcId === 'letyashchie-zvezdy' ? env.now().getFullYear() : v.birthYear;
  const controls = [...container.querySelectorAll('input, select, textarea')];

  const setValue = (el, value) => {
    if (value !== null && value !== undefined && value !== '') el.value = String(value);
  };
  const num = (x) => (Number.isFinite(fin(x)) ? fin(x) : null);
  // The offset in force at the birth moment and place (summer time and
  // historical changes included); the stored standard offset without a zone.
  let birth = null;
  const offsetField = (el) => {
    if (!birth) birth = birthOffset(p);
    const value = num(birth.offset);
    setValue(el, value);
    if (birth.source === 'zone' && value !== null) markZone(el, value, zoneName(birth), birth.zone);
  };

  for (const el of controls) {
    try {
      const id = (el.id || '').toLowerCase();
      // A field for the day of a reading (data-day) keeps its own day.
      if (SKIP.test(id) || el.hasAttribute('data-day')) continue;
      const tag = el.tagName.toLowerCase();
      const type = tag === 'input' ? (el.type || 'text').toLowerCase() : tag;

      if (type === 'checkbox') {
        // A box the widget sets from the birth date takes the profile's
        // choice either way; any other such box is only ticked.
        if (el.hasAttribute(SPRING_ATTR)) el.checked = !!p.lny;
        else if (LNY_BOX.test(id) && p.lny) el.checked = true;
        continue;
      }
      if (type === 'radio') {
        const g = genderKind(el.value) || genderKind(el.id) || genderKind(labelText(el));
        if (g) {
          el.checked = g === v.gender;
          dispatch(el);
        } else if (!interactive) {
          const group = controls.filter((r) => r.type === 'radio' && (el.name ? r.name === el.name : r === el));
          if (!group.some((r) => r.checked)) {
            el.checked = true;
            dispatch(el);
          }
        }
        continue;
      }
      if (tag === 'select') {
        const opts = [...el.options];
        const kind = (o) => genderKind(o.value) || genderKind(o.text);
        if (opts.some(kind)) {
          const i = opts.findIndex((o) => kind(o) === v.gender);
          if (i >= 0) el.selectedIndex = i;
        }
        dispatch(el);
        continue;
      }
      if (NOT_FILLED.has(type)) continue;

      // A date or time control never takes a coordinate or an offset
      // ("tzolkin-dob" holds "tz" but is a date).
      const dateTime = type === 'date' || type === 'time' || type === 'datetime-local';
      if (!dateTime && id.includes('lat')) setValue(el, num(p.lat));
      else if (!dateTime && /lon|lng/.test(id)) setValue(el, num(p.lon));
      else if (!dateTime && /tz|zone|pojas|utc/.test(id)) offsetField(el);
      else if (/city|gorod|город/.test(id)) el.value = p.city ? String(p.city) : '';
      else if (calcId === 'vybor-daty') {
        // Event dates keep their defaults; only the year-animal clash needs the birth date.
        if (id !== 'ds-birth') continue;
        setValue(el, v.date);
      } else if (DAY_CALENDARS.has(calcId)) continue;
      else if (type === 'date' || /date|dob|dat|bd|d1|rozhd/.test(id)) setValue(el, v.date);
      else if (type === 'time' || /time|hour|chas|bt/.test(id)) setValue(el, v.time);
      else if (type === 'number') {
        const yearField = YEAR_ID.test(id) || isYear(fin(el.getAttribute('max'))) || isYear(fin(el.value));
        if (yearField) el.value = String(Number.isFinite(year) ? year : 1990);
      } else if (/name|imya|fio|имя/.test(id)) el.value = p.name ? String(p.name) : '';
      dispatch(el);
    } catch {
      /* one odd control does not stop the rest */
    }
  }

  if (interactive) return null;
  const button = computeButton(container);
  if (button) button.click();
  return button;
}

const COMPUTE_ID = /(^|[^a-z])(go|cast|calc|compute|build|submit)([^a-z]|$)/;
const COMPUTE_TEXT = /рассч|постро|собрать|узнать|получить|составить/i;

function buttonText(b) {
  return (b.tagName === 'INPUT' ? b.value : b.textContent) || '';
}

// The compute button: the first candidate recognised by class, id or text;
// failing that, the first candidate. Burger, search and close buttons are
// never candidates.
export function computeButton(container) {
  const cands = [...container.querySelectorAll('button, input[type="submit"], input[type="button"]')].filter(
    (b) => !/burger|search|close/i.test(b.getAttribute('class') || '') && !/поиск/i.test(buttonText(b)),
  );
  return (
    cands.find(
      (b) =>
        (b.getAttribute('class') || '').includes('calc-submit-btn') ||
        COMPUTE_ID.test((b.id || '').toLowerCase()) ||
        COMPUTE_TEXT.test(buttonText(b)),
    ) ||
    cands[0] ||
    null
  );
}

// Waits until the widget has drawn its form, then fills it once: the second
// person's side first (`second`, when given), then the profile's.
export function waitAndFill(container, profile, tries, calcId, live = () => true, second = null) {
  if (!live()) return;
  const ready =
    container.querySelector('button, input[type="submit"], .taro-card-back') ||
    (tries >= 2 && container.querySelector('input, select'));
  if (ready || tries >= FILL_MAX_TRIES) {
    try {
      if (second) second(container);
    } catch {
      /* the second side stays as the engine drew it */
    }
    try {
      autofill(container, profile, calcId);
    } catch {
      /* the widget stays as the engine left it */
    }
    return;
  }
  env.setTimeout(() => waitAndFill(container, profile, tries + 1, calcId, live, second), FILL_RETRY_MS);
}

// ---------------------------------------------------------------- log step

export function afterCompute(container, entry) {
  if (entry.id === MEGA) {
    try {
      summarizeReport(container);
    } catch {
      /* the report stays as it is */
    }
  }
  if (NO_AUTO.has(entry.id)) return null;
  return logResult(container, entry);
}

function scheduleAfterCompute(container, entry) {
  const run = () => {
    try {
      afterCompute(container, entry);
    } catch {
      /* nothing is logged */
    }
  };
  if (entry.id !== MEGA) {
    env.setTimeout(run, LOG_DELAY_MS);
    return;
  }
  // A report that numbers its runs is followed run by run (watchReport);
  // one that does not is waited for once.
  let tries = 0;
  const poll = () => {
    const report = container.querySelector('#mega-report');
    if (report && report.hasAttribute('data-mega-run')) return;
    if ((report && report.hasAttribute('data-mega-done')) || tries >= REPORT_MAX_TRIES) {
      run();
      return;
    }
    tries += 1;
    env.setTimeout(poll, REPORT_POLL_MS);
  };
  poll();
}

// The combined report runs again on every press of its button. As a run
// begins, the cards of the previous one go and the report comes back into
// view; when the run is done (or the polls run out) the cards are built
// from it. A newer run, or another opening, stops the polls of an older one.
function watchReport(container, entry, live) {
  const block = container.querySelector('[data-mega]');
  if (!block) return;
  block.addEventListener('mega-run', (ev) => {
    const report = ev.target;
    if (!live() || !report || !report.getAttribute) return;
    const run = report.getAttribute('data-mega-run');
    try {
      clearSummary(container);
    } catch {
      /* the old cards stay until the new ones come */
    }
    let tries = 0;
    const poll = () => {
      if (!live() || report.getAttribute('data-mega-run') !== run) return;
      if (report.hasAttribute('data-mega-done') || tries >= REPORT_MAX_TRIES) {
        try {
          afterCompute(container, entry);
        } catch {
          /* nothing is logged */
        }
        return;
      }
      tries += 1;
      env.setTimeout(poll, REPORT_POLL_MS);
    };
    env.setTimeout(poll, 0);
  });
}

// ---------------------------------------------------------------- opening

// Every opening supersedes the previous one: its script chain and fill
// retries stop as soon as another screen is drawn.
let generation = 0;
export function supersede() {
  generation += 1;
}

// The shell answers a path it does not have with the start page; a fragment
// is never a whole document.
export function isFragmentText(text) {
  if (typeof text !== 'string' || !text.trim()) return false;
  if (/<!doctype\s+html|<html[\s>]|<body[\s>]/i.test(text)) return false;
  if (/<script[^>]+src=["']?\/app\.js/i.test(text)) return false;
  return true;
}

const JS_TYPE = /^(|text\/javascript|application\/javascript|module)$/i;

// Opens calculator `entry` inside `mount` (the frame has drawn it already).
// Resolves once the fragment's scripts have run and the page-ready event has
// been sent; the fill, the log step and the report polls go on from timers.
// `second` fills a compatibility calculator's second side (see people/second.js).
export async function hostCalc(mount, entry, profile, second = null) {
  supersede();
  const token = generation;
  const live = () => token === generation && mount.isConnected;
  const doc = mount.ownerDocument;
  const win = doc.defaultView;
  const stamp = () => String(Date.now());

  let text;
  try {
    const res = await win.fetch(`/calc-widgets/${entry.id}.html?t=${stamp()}`);
    text = res.ok ? await res.text() : null;
  } catch {
    text = null;
  }
  if (!live()) return false;
  if (!isFragmentText(text)) {
    mount.innerHTML = errorHtml(LOAD_FAILED);
    return false;
  }
  try {
    win.history.replaceState(win.history.state, '', `/${entry.id}/`);
  } catch {
    /* the address stays */
  }
  mount.innerHTML = text;
  addKeepBar(mount, entry.n, profile);
  const scripts = [...mount.querySelectorAll('script')];
  for (const s of scripts) s.remove();
  for (const rc of mount.querySelectorAll('.rich-content')) {
    if (!rc.querySelector('input, button, select, textarea, #velmo-app-root')) rc.remove();
  }

  for (const s of scripts) {
    if (!live()) return false;
    if (!JS_TYPE.test((s.getAttribute('type') || '').trim())) continue;
    const src = s.getAttribute('src');
    if (src) {
      await loadScript(doc, `${src.split('?')[0]}?t=${stamp()}`);
    } else {
      try {
        win.eval(s.textContent); // indirect: runs in global scope
      } catch {
        /* a broken inline script does not stop the next */
      }
    }
  }
  if (!live()) return false;
  try {
    doc.dispatchEvent(new win.Event('DOMContentLoaded', { bubbles: true }));
  } catch {
    /* listeners of other openings may throw */
  }
  if (entry.id === MEGA) watchReport(mount, entry, live);
  watchResults(mount, live);
  waitAndFill(mount, profile, 0, entry.id, live, second);
  scheduleAfterCompute(mount, entry);
  return true;
}
