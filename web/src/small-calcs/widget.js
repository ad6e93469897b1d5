// Forms and results of the five small calculators. Each `draw*` function
// writes its whole form into a mount element and binds its controls there;
// `drawAll` finds the mounts of a page and draws each one once.
import { esc, errorHtml, noteHtml } from '../shared/html.js';
import { keepResultData } from '../shared/result-data.js';
import { CALCS } from './frame.js';
import { findMount } from '../shared/widget.js';
import { TAROT_TEXTS, DECK, createSpread } from './tarot.js';
import { ZODIAC_TEXTS, parseYear, compatibility } from './zodiac.js';
import { P9_TEXTS, P9_DIRECTIONS, p9Reading } from './period9.js';
import { BIO_TEXTS, PHASES, parseDate, daysLived, biorhythms, barWidth } from './biorhythm.js';
import { localToday, todayYmd } from '../shared/dates.js';
import { NAME_TEXTS, nameNumbers, describe } from './name-numerology.js';
import { biorhythmCurvesHtml } from '../charts/biorhythm-curves.js';
import { addChartStyle, safely } from '../charts/svg.js';

// Marks a mount that this script has drawn (value: the calculator id).
export const DRAWN_ATTR = 'data-small-calc';

const HIDDEN = 'display:none';

function box(title, subtitle, body) {
  return `<div class="calc-box"><h2>${esc(title)}</h2><p>${esc(subtitle)}</p>${body}</div>`;
}

function field(id, label, control) {
  return `<div class="calc-field"><label for="${esc(id)}">${esc(label)}</label>${control}</div>`;
}

function button(id, text) {
  return `<button type="button" id="${esc(id)}" class="calc-submit-btn">${esc(text)}</button>`;
}

function resultBlock(id) {
  return `<div id="${esc(id)}" class="calc-result" style="${HIDDEN}"></div>`;
}

function show(res, html, data = null) {
  res.innerHTML = html;
  keepResultData(res, data);
  res.style.display = '';
}

const byId = (mount, id) => mount.querySelector(`[id="${id}"]`);

// ---- Tarot ---------------------------------------------------------------

export function drawTarot(mount, { random = Math.random } = {}) {
  const backs = DECK.map(
    (_, i) =>
      `<div class="taro-card-back" data-pos="${i}" role="button" tabindex="0" aria-label="Карта ${i + 1}">🎴</div>`,
  ).join('');
  mount.innerHTML = box(
    TAROT_TEXTS.title,
    TAROT_TEXTS.subtitle,
    `<div id="taro-deck" class="taro-cards-grid">${backs}</div>` +
      `<div id="taro-result" class="calc-result" style="${HIDDEN}"></div>`,
  );
  const deck = byId(mount, 'taro-deck');
  const result = byId(mount, 'taro-result');
  const spread = createSpread(random);

  const choose = (card) => {
    const slot = Number(card.getAttribute('data-pos'));
    const pick = spread.choose(slot);
    if (!pick) return;
    card.classList.add('picked');
    card.textContent = '✨';
    card.setAttribute('aria-label', `Карта ${slot + 1}: ${pick.position || 'выбрана'}`);
    card.setAttribute('aria-disabled', 'true');
    if (!spread.done) return;
    const cards = spread.picks
      .map(
        (p) =>
          `<div class="taro-res-card"><b>${esc(p.position)}</b><h4>${esc(p.card.name)}</h4><p>${esc(p.card.reading)}</p></div>`,
      )
      .join('');
    show(result, `<h3 class="sub-h">${esc(TAROT_TEXTS.resultHeading)}</h3><div class="taro-res-grid">${cards}</div>`);
  };
  deck.addEventListener('click', (ev) => {
    const card = ev.target.closest && ev.target.closest('.taro-card-back');
    if (card && deck.contains(card)) choose(card);
  });
  deck.addEventListener('keydown', (ev) => {
    if (ev.key !== 'Enter' && ev.key !== ' ') return;
    const card = ev.target.closest && ev.target.closest('.taro-card-back');
    if (!card || !deck.contains(card)) return;
    ev.preventDefault();
    choose(card);
  });
}

// ---- Eastern zodiac compatibility -----------------------------------------

export function drawZodiac(mount) {
  const T = ZODIAC_TEXTS;
  mount.innerHTML = box(
    T.title,
    T.subtitle,
    '<div class="calc-inputs-row">' +
      field('zod-y1', T.label1, '<input type="number" id="zod-y1" value="1992" min="1920" max="2030">') +
      field('zod-y2', T.label2, '<input type="number" id="zod-y2" value="1995" min="1920" max="2030">') +
      '</div>' +
      button('zod-btn', T.button) +
      resultBlock('zod-res'),
  );
  const y1 = byId(mount, 'zod-y1');
  const y2 = byId(mount, 'zod-y2');
  const res = byId(mount, 'zod-res');
  byId(mount, 'zod-btn').addEventListener('click', () => {
    const a = parseYear(y1.value);
    const b = parseYear(y2.value);
    if (a === null || b === null) return show(res, errorHtml(T.missingYears));
    const r = compatibility(a, b);
    const partner = (p) => `<span>${esc(p.icon)} ${esc(p.name)} (${esc(p.year)})</span>`;
    show(
      res,
      '<div class="zod-res-box">' +
        `<div class="zod-pair">${partner(r.first)}<span>❤️</span>${partner(r.second)}</div>` +
        `<div class="zod-pct">${esc(T.scoreLabel)} <b>${esc(r.score)}%</b></div>` +
        `<p class="zod-desc">${esc(r.note)}</p></div>`,
    );
  });
}

// ---- Period 9 --------------------------------------------------------------

export function drawPeriod9(mount) {
  const T = P9_TEXTS;
  const options = P9_DIRECTIONS.map((d) => `<option value="${esc(d.value)}">${esc(d.option)}</option>`).join('');
  mount.innerHTML = box(
    T.title,
    T.subtitle,
    '<div class="calc-inputs-row">' +
      field('p9-dir', T.label, `<select id="p9-dir">${options}</select>`) +
      '</div>' +
      button('p9-btn', T.button) +
      resultBlock('p9-res'),
  );
  const select = byId(mount, 'p9-dir');
  const res = byId(mount, 'p9-res');
  byId(mount, 'p9-btn').addEventListener('click', () => {
    const reading = p9Reading(select.value) ?? P9_DIRECTIONS[0].reading;
    show(res, `<div class="p9-res-box"><h3 class="sub-h">${esc(T.resultHeading)}</h3><p>${esc(reading)}</p></div>`);
  });
}

// ---- Biorhythms ------------------------------------------------------------

// The result markup for day N (days lived); `today`, the calendar date of
// day N, dates the curves' axis; `isToday` false words the verdict for
// another day.
export function biorhythmHtml(n, today = null, isToday = true) {
  const { rows, verdict } = biorhythms(n, isToday);
  const items = rows
    .map(
      (r) =>
        '<div class="bio-item">' +
        `<div class="bio-line">${esc(r.label)} <b>${esc(r.v)}%</b> <i class="bio-phase">(${esc(PHASES[r.phase])})</i></div>` +
        `<div class="bio-bar"><div class="bio-fill" style="width:${barWidth(r.v)}%;background:${r.color}"></div></div>` +
        '</div>',
    )
    .join('');
  return (
    `<div class="bio-bars">${items}</div>` +
    `<p class="bio-overall"><b>${esc(BIO_TEXTS.verdictLabel)}</b> ${esc(verdict)}</p>` +
    safely(() => biorhythmCurvesHtml(n, today))
  );
}

export function drawBiorhythm(mount, { now = () => new Date() } = {}) {
  const T = BIO_TEXTS;
  mount.innerHTML = box(
    T.title,
    T.subtitle,
    '<div class="calc-inputs-row">' +
      field('bio-dob', T.label, '<input type="date" id="bio-dob" value="1995-05-15">') +
      // The day of the reading: today unless the user picks another; the
      // host leaves a data-day field alone.
      field('bio-day', T.dayLabel, `<input type="date" id="bio-day" data-day value="${esc(todayYmd(now()))}">`) +
      '</div>' +
      button('bio-btn', T.button) +
      resultBlock('bio-res'),
  );
  const input = byId(mount, 'bio-dob');
  const dayInput = byId(mount, 'bio-day');
  const res = byId(mount, 'bio-res');
  byId(mount, 'bio-btn').addEventListener('click', () => {
    const text = String(input.value || '').trim();
    if (!text) return show(res, errorHtml(T.missingDate));
    const birth = parseDate(text);
    if (!birth) return show(res, errorHtml(T.badDate));
    const today = localToday(now());
    const dayText = String(dayInput.value || '').trim();
    const day = dayText ? parseDate(dayText) : today;
    if (!day) return show(res, errorHtml(T.badDay));
    const isToday = daysLived(today, day) === 0;
    const n = daysLived(birth, day);
    if (n < 0) return show(res, errorHtml(isToday ? T.futureDate : T.dayBeforeBirth));
    addChartStyle(mount.ownerDocument);
    show(res, biorhythmHtml(n, day, isToday), { today: day, ...biorhythms(n, isToday) });
  });
}

// ---- Name numerology -------------------------------------------------------

export function drawNameNumerology(mount) {
  const T = NAME_TEXTS;
  mount.innerHTML = box(
    T.title,
    T.subtitle,
    '<div class="calc-inputs-row">' +
      field('num-name-input', T.label, `<input type="text" id="num-name-input" placeholder="${esc(T.placeholder)}">`) +
      '</div>' +
      button('num-name-btn', T.button) +
      resultBlock('num-name-res'),
  );
  const input = byId(mount, 'num-name-input');
  const res = byId(mount, 'num-name-res');
  byId(mount, 'num-name-btn').addEventListener('click', () => {
    const name = String(input.value || '').trim();
    if (!name) return show(res, noteHtml(T.missingName));
    const r = nameNumbers(name);
    if (!r.letters) return show(res, errorHtml(T.noLetters));
    const line = (label, n) =>
      `<div class="num-line"><h3 class="sub-h">${esc(label)} <span class="num-badge">${esc(n)}</span></h3><p>${esc(describe(n))}</p></div>`;
    show(
      res,
      '<div class="num-res-box">' +
        line(T.soul, r.soul) +
        line(T.personality, r.personality) +
        line(T.expression, r.expression) +
        '</div>',
    );
  });
}

// ---- Page ------------------------------------------------------------------

const DRAWERS = {
  'kalkulyator-taro': drawTarot,
  'vostozhny-goroskop-sovmestimost': drawZodiac,
  'bioritmy-raschet': drawBiorhythm,
  'numerologiya-imeni': drawNameNumerology,
  'period-9-fen-shui': drawPeriod9,
};

// Draws every calculator whose mount the page holds and that is not drawn
// yet, in the order of CALCS. A mount is drawn and bound only once, however
// often the page-ready event comes. Returns the ids drawn now.
export function drawAll(doc, pathname, options = {}) {
  const drawn = [];
  for (const calc of CALCS) {
    const mount = findMount({ own: calc.mount, page: calc.id, standalone: false }, doc, pathname);
    if (!mount || mount.hasAttribute(DRAWN_ATTR)) continue;
    mount.setAttribute(DRAWN_ATTR, calc.id);
    try {
      DRAWERS[calc.id](mount, options);
      drawn.push(calc.id);
    } catch (err) {
      mount.innerHTML = errorHtml('Не удалось построить калькулятор.');
    }
  }
  return drawn;
}
