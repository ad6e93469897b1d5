// The Today screen: the personal Four Pillars chart, the energy of the day
// against the element of the person's Gua number, and the day history.
import { esc } from '../shared/html.js';
import { env, dayKey } from './env.js';
import { KEYS, readList, readObject, writeJSON, loadBook } from './store.js';
import { pidOf } from '../people/people.js';
import { whoseHtml } from '../people/view.js';
import { MONTHS } from './profile-data.js';
import { storedDate } from '../shared/dates.js';
import { POLARITY } from '../bazi/elements.js';
import {
  ANIMAL_BY_BRANCH,
  CONTROLS_RU,
  ELEMENT_RU,
  ELEMENTS_RU,
  GENERATES_RU,
  STEM_ELEMENT_RU,
} from '../shared/vocabulary.js';
import { viewBackgroundSwitch } from './background-switch.js';

export const HISTORY_MAX = 60;

const WEEKDAYS = ['воскресенье', 'понедельник', 'вторник', 'среда', 'четверг', 'пятница', 'суббота'];

const RU_ELEMENTS = ELEMENTS_RU;

// Element key in any case, or a Russian name, to the Russian name.
export function ruEl(x) {
  if (x === null || x === undefined) return undefined;
  const s = String(x);
  if (RU_ELEMENTS.includes(s)) return s;
  return ELEMENT_RU[s.toUpperCase()];
}

// What a screen shows of one pillar of the engine.
export function pillarView(p) {
  const gz = (p && p.chinese) || '';
  const chars = Array.from(gz);
  return {
    gz,
    el: STEM_ELEMENT_RU[chars[0]] || ruEl(p && p.element) || '—',
    animal: ANIMAL_BY_BRANCH[chars[1]] || (p && p.animal) || '—',
  };
}

const GENERATES = GENERATES_RU;
const CONTROLS = CONTROLS_RU;

// Tone of the day for a person: the day's element against theirs.
export function relation(dayEl, meEl) {
  if (RU_ELEMENTS.includes(dayEl) && dayEl === meEl) {
    return { tone: 'ровно', note: `День в вашей стихии (${meEl}) — «своя» энергия. Хорошо для рутины.`, cls: 'ok' };
  }
  if (GENERATES[dayEl] && GENERATES[dayEl] === meEl) {
    return {
      tone: 'сильный',
      note: `Стихия дня (${dayEl}) питает вашу (${meEl}) — прилив сил. Отличный день для важных дел.`,
      cls: 'good',
    };
  }
  if (GENERATES[meEl] && GENERATES[meEl] === dayEl) {
    return {
      tone: 'отдача',
      note: `Ваша стихия (${meEl}) питает день (${dayEl}) — вы отдаёте энергию. День про заботу; берегите ресурс.`,
      cls: 'ok',
    };
  }
  if (CONTROLS[dayEl] && CONTROLS[dayEl] === meEl) {
    return {
      tone: 'вызов',
      note: `Стихия дня (${dayEl}) контролирует вашу (${meEl}) — действуйте мягко.`,
      cls: 'warn',
    };
  }
  if (CONTROLS[meEl] && CONTROLS[meEl] === dayEl) {
    return {
      tone: 'контроль',
      note: `Вы контролируете стихию дня (${dayEl}) — вы у руля. Проявите волю.`,
      cls: 'good',
    };
  }
  return { tone: 'нейтрально', note: 'Смешанная энергия дня.', cls: 'ok' };
}

const TONE_CLASS = { ровно: 'ok', сильный: 'good', отдача: 'ok', вызов: 'warn', контроль: 'good', нейтрально: 'ok' };
export function toneClass(tone) {
  return TONE_CLASS[tone] || 'ok';
}

// "понедельник, 14 декабря" as the Russian date formatting writes it.
export function dateLabel(date) {
  try {
    const s = date.toLocaleDateString('ru-RU', { weekday: 'long', day: 'numeric', month: 'long' }).toLowerCase();
    if (/[а-яё]/.test(s)) return s;
  } catch {
    /* no Russian formatting: the tables below */
  }
  return `${WEEKDAYS[date.getDay()]}, ${date.getDate()} ${MONTHS[date.getMonth()].toLowerCase()}`;
}

function engine() {
  const lib = globalThis.BaziLib;
  if (!lib || typeof lib.BaziCalculator !== 'function') throw new Error('BaZi engine is not loaded');
  return lib.BaziCalculator;
}

// The moment whose UTC fields are the wall-clock birth fields.
export function birthMoment(date, time) {
  const [y, mo, d] = String(date || '')
    .split('-')
    .map(Number);
  const [hs, ms] = String(time || '').split(':');
  const h = hs === undefined || hs === '' || !Number.isFinite(Number(hs)) ? 12 : Number(hs);
  const mi = ms === undefined || ms === '' || !Number.isFinite(Number(ms)) ? 0 : Number(ms);
  const t = new Date(Date.UTC(y, mo - 1, d, h, mi, 0));
  if (!Number.isFinite(y) || !Number.isFinite(mo) || !Number.isFinite(d) || Number.isNaN(t.getTime())) {
    throw new Error('unreadable birth date');
  }
  t.setUTCFullYear(y); // years below 100 are years, not 19xx
  return t;
}

export function baziOf(date, time, gender) {
  const Calc = engine();
  return new Calc(birthMoment(date, time), gender === 'm' ? 'male' : 'female').getCompleteAnalysis();
}

export function dayEnergy(date) {
  const Calc = engine();
  const moment = new Date(Date.UTC(date.getFullYear(), date.getMonth(), date.getDate(), 12, 0, 0));
  const a = new Calc(moment, 'male').getCompleteAnalysis();
  return pillarView(a.mainPillars.day);
}

// The day record of a local date for a profile; `day` is the day's pillar
// when it is known already.
export function buildDaily(profile, date, day = dayEnergy(date)) {
  const meEl = profile && profile.gua ? profile.gua.element : undefined;
  const r = relation(day.el, meEl);
  const good = (profile && profile.gua && Array.isArray(profile.gua.good) && profile.gua.good) || [];
  const pick = r.tone === 'сильный' || r.tone === 'контроль' ? good[0] : good[3];
  return {
    key: dayKey(date),
    dateLabel: dateLabel(date),
    day,
    tone: r.tone,
    note: r.note,
    sector: pick ? { dir: pick.dir, star: pick.star } : { dir: '—', star: '—' },
  };
}

export function loadHistory() {
  return readList(KEYS.history);
}

export function saveHistory(list) {
  writeJSON(KEYS.history, list.slice(0, HISTORY_MAX));
}

// Adds the record unless the same person's newest entry is already that day.
export function recordDay(rec) {
  const list = loadHistory();
  const newest = list.find((r) => r && pidOf(r) === pidOf(rec));
  if (newest && newest.key === rec.key) return false;
  list.unshift(rec);
  saveHistory(list);
  return true;
}

// "7 Марта 1985" from "1985-03-07".
export function birthDateText(date) {
  const p = storedDate(date);
  if (!p) return String(date || '');
  return `${p.d} ${MONTHS[p.m - 1]} ${String(p.y).padStart(4, '0')}`;
}

// What Today shows of the person's chart: the four pillars and the Day
// Master, as texts.
export function chartModel(profile) {
  const a = baziOf(profile.date, profile.time, profile.gender);
  const mp = a.mainPillars;
  const dm = a.basicAnalysis && a.basicAnalysis.dayMaster;
  if (!mp || !mp.year || !mp.month || !mp.day) throw new Error('no pillars');
  return {
    pillars: [mp.year, mp.month, mp.day, mp.time].map(pillarView),
    dm: dm
      ? {
          element: String(ruEl(dm.element) || dm.element),
          nature: dm.nature ? String(POLARITY[dm.nature] || dm.nature) : '',
        }
      : null,
  };
}

const PILLAR_HEADS = ['Год', 'Месяц', 'День', 'Час'];

function chartHtml(profile, model) {
  let line = profile.name ? `${esc(profile.name)} · ` : '';
  line += `${esc(birthDateText(profile.date))} · ${esc(profile.time)} · ${esc(profile.city)}`;
  const cols = model.pillars
    .map(
      (v, i) =>
        `<div class="pil"><div class="pil-h">${PILLAR_HEADS[i]}</div><div class="pil-gz">${esc(v.gz)}</div><div class="pil-s">${esc(v.el)}<br>${esc(v.animal)}</div></div>`,
    )
    .join('');
  let master = '';
  if (model.dm) {
    const gua = profile.gua || {};
    master =
      `<p class="muted">Господин дня (вы): <b>${esc(model.dm.element)}</b>` +
      (model.dm.nature ? ` (${esc(model.dm.nature)})` : '') +
      ` · Число Гуа: <b>${esc(gua.gua)}</b> (${esc(gua.element)})</p>`;
  }
  return (
    '<div class="card my-chart"><h2>Моя карта — 4 столпа судьбы (БаЦзы)</h2>' +
    `<p class="muted">${line}</p><div class="pillars">${cols}</div>${master}` +
    '<button class="btn ghost" data-calc="kalkulyator-bazi">Полный разбор БаЦзы →</button></div>'
  );
}

const CHART_FAILED =
  '<div class="card my-chart"><h2>Моя карта — 4 столпа судьбы</h2>' +
  '<p class="muted">Не удалось построить карту БаЦзы по этим данным. Проверьте дату и время рождения в профиле.</p>' +
  '<button class="btn ghost" data-tab="profile">Открыть профиль</button></div>';

// The chart card, computed by the engine.
export function myChart(profile) {
  try {
    return chartHtml(profile, chartModel(profile));
  } catch {
    return CHART_FAILED;
  }
}

// ---------------------------------------------------------------- stored reading

// The chart depends on these fields of the profile and nothing else.
const birthKey = (p) => [p.date, p.time, p.gender].map((x) => String(x ?? '')).join('|');
const isText = (x) => typeof x === 'string';
const isPillar = (v) => !!v && isText(v.gz) && isText(v.el) && isText(v.animal);
const isChart = (c) =>
  !!c &&
  Array.isArray(c.pillars) &&
  c.pillars.length === 4 &&
  c.pillars.every(isPillar) &&
  (c.dm === null || (!!c.dm && isText(c.dm.element) && isText(c.dm.nature)));

// Today's chart and day pillar as the engine last computed them for this
// birth and this local day, or null. The stored value is outside input:
// anything of another shape reads as nothing stored.
export function cachedToday(profile, now) {
  const c = readObject(KEYS.todayCache);
  if (!c || !profile || c.birth !== birthKey(profile) || !isChart(c.chart)) return null;
  if (!isPillar(c.day) || c.day.key !== dayKey(now)) return null;
  const { gz, el, animal } = c.day;
  return { chart: c.chart, day: { gz, el, animal } };
}

// Computes Today's day pillar and chart with the engine (each null when the
// engine cannot), and stores them when it could do both.
export function computeToday(profile, now) {
  const t = { chart: null, day: null };
  try {
    t.day = dayEnergy(now);
  } catch {
    /* no day pillar */
  }
  try {
    t.chart = chartModel(profile);
  } catch {
    /* no chart */
  }
  if (t.day && t.chart)
    writeJSON(KEYS.todayCache, { birth: birthKey(profile), chart: t.chart, day: { key: dayKey(now), ...t.day } });
  return t;
}

function dayCard(rec) {
  return (
    `<div class="today ${toneClass(rec.tone)}">` +
    `<div class="t-date">⚡ Энергия сегодня · ${esc(rec.dateLabel)}</div>` +
    `<div class="t-energy"><span class="gz">${esc(rec.day.gz)}</span> · ${esc(rec.day.el)} · ${esc(rec.day.animal)}</div>` +
    `<div class="t-tone">Тон дня для вас: <b>${esc(rec.tone)}</b></div>` +
    `<div class="t-note">${esc(rec.note)}</div>` +
    `<div class="t-sector">Сектор дня: <b>${esc(rec.sector.dir)}</b> — ${esc(rec.sector.star)}.</div>` +
    '</div>'
  );
}

// Whether the Today last drawn came from the stored reading: only such a
// screen needs the engine's second look once it has loaded.
let fromStored = false;
export const todayDrawnFromStored = () => fromStored;

// Today's screen; `known` is the stored reading to draw from, else the
// engine computes it.
export function viewToday(profile, known = null) {
  fromStored = !!known;
  const now = env.now();
  const book = loadBook();
  const t = known || computeToday(profile, now);
  let rec;
  try {
    if (!t.day) throw new Error('no day pillar');
    rec = buildDaily(profile, now, t.day);
    if (book.chosen) rec.pid = book.chosen.id;
    recordDay(rec);
  } catch {
    /* without the engine the day card shows dashes and the day is not recorded */
    const r = relation('—', undefined);
    rec = {
      key: dayKey(now),
      dateLabel: dateLabel(now),
      day: { gz: '—', el: '—', animal: '—' },
      tone: r.tone,
      note: r.note,
      sector: { dir: '—', star: '—' },
    };
  }
  return (
    whoseHtml(book) +
    (t.chart ? chartHtml(profile, t.chart) : CHART_FAILED) +
    dayCard(rec) +
    '<button class="btn mega-btn" data-calc="mega-kalkulyator">✨ Полный разбор по всем системам</button>' +
    '<p class="muted center">Один расчёт по всем 18 системам из вашего профиля — БаЦзы, Гуа, нумерология, натал, HD и другие.</p>' +
    '<div class="card notice"><b>🔔 Утренний пуш</b>' +
    '<p class="muted">Пока приложение открыто или свёрнуто — в 7:00 придёт уведомление с разбором дня.</p>' +
    viewBackgroundSwitch('today') +
    '<button class="btn ghost" id="notify">Проверить уведомление</button></div>'
  );
}
