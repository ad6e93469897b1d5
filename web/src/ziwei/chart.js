// Zi Wei Dou Shu chart: turns the form into an iztro call and the
// astrolabe into the Russian rendering of its twelve palaces.
import { esc } from '../shared/html.js';
import { parseYmd } from '../lunar-calendar/dates.js';
import {
  BRANCHES,
  FIVE_ELEMENTS_CLASSES,
  LORDS,
  MAJOR_STARS,
  MESSAGES,
  PALACES,
  STEMS,
} from './texts.js';

// iztro's two-hour time index of an hour 0–23: 00:00–00:59 is the early Rat
// hour (0), 01:00–02:59 gives 1, … 21:00–22:59 gives 11, and 23:00–23:59 is
// the late Rat hour (12), which iztro counts towards the next day.
export function timeIndexOfHour(hour) {
  if (hour === 23) return 12;
  return Math.floor((hour + 1) / 2) % 12;
}

// The hour of a time field "HH:MM": an empty field counts as 12:00, an hour
// that is not a number 0–23 as hour 12.
export function hourOf(timeText) {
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

export const genderChar = (gender) => (gender === 'm' ? '男' : '女');

// The iztro call for the form's values: [date, time index, gender, fix leap
// months, language].
export function astroArgs({ date, time, gender }) {
  return [String(date).trim(), timeIndexOf(time), genderChar(gender), true, 'zh-CN'];
}

export function starText(name) {
  return MAJOR_STARS[name] ? `${name} — ${MAJOR_STARS[name]}` : name;
}

export function lordText(name) {
  return LORDS[name] ? `${name} — ${LORDS[name]}` : name;
}

export function classText(name) {
  return FIVE_ELEMENTS_CLASSES[name] || name;
}

// "壬寅 — Вода ян · Тигр"; the two characters alone when either is unknown.
export function stemBranchText(stem, branch) {
  if (STEMS[stem] && BRANCHES[branch]) return `${stem}${branch} — ${STEMS[stem]} · ${BRANCHES[branch]}`;
  return `${stem}${branch}`;
}

// The plain model of an astrolabe, palaces in iztro's order (寅 first).
export function chartModel(astrolabe) {
  return {
    soul: lordText(astrolabe.soul),
    body: lordText(astrolabe.body),
    fiveElements: classText(astrolabe.fiveElementsClass),
    palaces: astrolabe.palaces.map((p) => ({
      key: p.name,
      name: PALACES[p.name] || p.name,
      life: p.name === '命宫',
      stemBranch: stemBranchText(p.heavenlyStem, p.earthlyBranch),
      stars: (p.majorStars || []).map((s) => starText(s.name)),
    })),
  };
}

export function chartHtml(model) {
  const cells = model.palaces
    .map(
      (p) =>
        `<div class="zw-cell${p.life ? ' zw-life' : ''}">` +
        `<div class="zw-pn">${esc(p.name)}</div>` +
        `<div class="zw-gz">${esc(p.stemBranch)}</div>` +
        '<div class="zw-stars">' +
        (p.stars.length
          ? p.stars.map(esc).join(' · ')
          : `<span class="zw-empty">${esc(MESSAGES.empty)}</span>`) +
        '</div></div>',
    )
    .join('');
  return (
    '<div class="zw-hero">' +
    `<div class="zw-t">${esc(MESSAGES.soul)}<b>${esc(model.soul)}</b>${esc(MESSAGES.body)}<b>${esc(model.body)}</b></div>` +
    `<div class="zw-s">${esc(MESSAGES.fiveElements)}${esc(model.fiveElements)}</div>` +
    '</div>' +
    `<div class="zw-grid">${cells}</div>` +
    // The closing note is the engine's own fixed markup.
    `<p class="zw-note">${MESSAGES.note}</p>`
  );
}

// Builds the chart for the form values with the iztro API object. Returns
// { html } or { error } (the error text for the red paragraph).
export function buildChart(values, Iztro) {
  if (!Iztro || !Iztro.astro || typeof Iztro.astro.bySolar !== 'function') {
    return { error: MESSAGES.noLibrary };
  }
  // An empty date, or text that is no calendar date (iztro would quietly
  // chart a made-up day for it), asks for the birth date.
  if (!parseYmd(values.date)) return { error: MESSAGES.noDate };
  let astrolabe;
  try {
    astrolabe = Iztro.astro.bySolar(...astroArgs(values));
    if (!astrolabe || !Array.isArray(astrolabe.palaces)) throw new Error('нет данных');
  } catch (e) {
    return { error: MESSAGES.libraryError + (e && e.message ? e.message : String(e)) };
  }
  const model = chartModel(astrolabe);
  return { html: chartHtml(model), model };
}
