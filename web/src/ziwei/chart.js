// Zi Wei Dou Shu chart: turns the form into an iztro call and the
// astrolabe into the Russian rendering of its twelve palaces.
import { esc } from '../shared/html.js';
import { parseDate } from '../shared/dates.js';
import * as T from './texts.js';

// Dictionaries by language: Russian, or English on a page that is not Russian.
const DICTS = {
  ru: {
    palaces: T.PALACES,
    stars: T.MAJOR_STARS,
    lords: T.LORDS,
    classes: T.FIVE_ELEMENTS_CLASSES,
    stems: T.STEMS,
    branches: T.BRANCHES,
    messages: T.MESSAGES,
  },
  en: {
    palaces: T.PALACES_EN,
    stars: T.MAJOR_STARS_EN,
    lords: T.LORDS_EN,
    classes: T.FIVE_ELEMENTS_CLASSES_EN,
    stems: T.STEMS_EN,
    branches: T.BRANCHES_EN,
    messages: T.MESSAGES_EN,
  },
};
const dict = (lang) => DICTS[lang] || DICTS.ru;

// Russian when the page's language begins with "ru", English otherwise.
export function languageOf(langAttr) {
  return /^ru/i.test(String(langAttr || '').trim()) ? 'ru' : 'en';
}

// iztro's two-hour time index of an hour 0–23: 00:00–00:59 is the early Rat
// hour (0), 01:00–02:59 gives 1, … 21:00–22:59 gives 11, and 23:00–23:59 is
// the late Rat hour (12), which iztro counts towards the next day.
function timeIndexOfHour(hour) {
  if (hour === 23) return 12;
  return Math.floor((hour + 1) / 2) % 12;
}

// The hour of a time field "HH:MM": an empty field counts as 12:00, an hour
// that is not a number 0–23 as hour 12.
function hourOf(timeText) {
  const text = String(timeText ?? '').trim();
  if (!text) return 12;
  const part = text.split(':')[0].trim();
  if (!/^\d{1,2}$/.test(part)) return 12;
  const h = Number(part);
  return h >= 0 && h <= 23 ? h : 12;
}

export function timeIndexOf(timeText) {
  return timeIndexOfHour(hourOf(timeText));
}

const genderChar = (gender) => (gender === 'm' ? '男' : '女');

// The iztro call for the form's values: [date, time index, gender, fix leap
// months, language].
export function astroArgs({ date, time, gender }) {
  return [String(date).trim(), timeIndexOf(time), genderChar(gender), true, 'zh-CN'];
}

function starText(name, lang = 'ru') {
  const stars = dict(lang).stars;
  return stars[name] ? `${name} — ${stars[name]}` : name;
}

function lordText(name, lang = 'ru') {
  const lords = dict(lang).lords;
  return lords[name] ? `${name} — ${lords[name]}` : name;
}

function classText(name, lang = 'ru') {
  return dict(lang).classes[name] || name;
}

// "壬寅 — Вода ян · Тигр"; the two characters alone when either is unknown.
function stemBranchText(stem, branch, lang = 'ru') {
  const { stems, branches } = dict(lang);
  if (stems[stem] && branches[branch]) return `${stem}${branch} — ${stems[stem]} · ${branches[branch]}`;
  return `${stem}${branch}`;
}

// The plain model of an astrolabe, palaces in iztro's order (寅 first).
function chartModel(astrolabe, lang = 'ru') {
  const { palaces } = dict(lang);
  return {
    soul: lordText(astrolabe.soul, lang),
    body: lordText(astrolabe.body, lang),
    fiveElements: classText(astrolabe.fiveElementsClass, lang),
    palaces: astrolabe.palaces.map((p) => ({
      key: p.name,
      name: palaces[p.name] || p.name,
      life: p.name === '命宫',
      stemBranch: stemBranchText(p.heavenlyStem, p.earthlyBranch, lang),
      stars: (p.majorStars || []).map((s) => starText(s.name, lang)),
    })),
  };
}

export function chartHtml(model, lang = 'ru') {
  const messages = dict(lang).messages;
  const cells = model.palaces
    .map(
      (p) =>
        `<div class="zw-cell${p.life ? ' zw-life' : ''}">` +
        `<div class="zw-pn">${esc(p.name)}</div>` +
        `<div class="zw-gz">${esc(p.stemBranch)}</div>` +
        '<div class="zw-stars">' +
        (p.stars.length ? p.stars.map(esc).join(' · ') : `<span class="zw-empty">${esc(messages.empty)}</span>`) +
        '</div></div>',
    )
    .join('');
  return (
    '<div class="zw-hero">' +
    `<div class="zw-t">${esc(messages.soul)}<b>${esc(model.soul)}</b>${esc(messages.body)}<b>${esc(model.body)}</b></div>` +
    `<div class="zw-s">${esc(messages.fiveElements)}${esc(model.fiveElements)}</div>` +
    '</div>' +
    `<div class="zw-grid">${cells}</div>` +
    // The closing note is the engine's own fixed markup.
    `<p class="zw-note">${messages.note}</p>`
  );
}

// The chart's values as iztro names them: the major stars of the destiny
// palace (命宫) and the five-elements class (水二局 …).
export function chartData(astrolabe) {
  const life = astrolabe.palaces.find((p) => p.name === '命宫');
  return {
    lifeStars: life ? (life.majorStars || []).map((s) => s.name) : [],
    fiveElementsClass: astrolabe.fiveElementsClass,
  };
}

// Builds the chart for the form values with the iztro API object. Returns
// { html, model, data } or { error } (the error text for the red paragraph).
export function buildChart(values, Iztro, lang = 'ru') {
  const messages = dict(lang).messages;
  if (!Iztro || !Iztro.astro || typeof Iztro.astro.bySolar !== 'function') {
    return { error: messages.noLibrary };
  }
  // An empty date, or text that is no calendar date (iztro would quietly
  // chart a made-up day for it), asks for the birth date.
  if (!parseDate(values.date)) return { error: messages.noDate };
  let astrolabe;
  try {
    astrolabe = Iztro.astro.bySolar(...astroArgs(values));
    if (!astrolabe || !Array.isArray(astrolabe.palaces)) throw new Error('нет данных');
  } catch (e) {
    return { error: messages.libraryError + (e && e.message ? e.message : String(e)) };
  }
  const model = chartModel(astrolabe, lang);
  return { html: chartHtml(model, lang), model, data: chartData(astrolabe) };
}
