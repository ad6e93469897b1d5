// One BaZi chart from the form's values: validation, the true-solar-time
// correction, the engine, the solar-term correction and the eight sections.
import { T } from './dict.js';
import { readNumber, readWallClock, wallDate, solarCorrection, correctionHint } from './solar-time.js';
import { applyLiChun } from './lichun.js';
import { fieldsOf } from '../shared/dates.js';
import { chartSections } from './render.js';
import { eightMansions } from '../bazi/analysis.js';
import { guaNumber } from '../gua/gua.js';
import { guaYearAt } from '../gua/spring.js';

const MIN_DATE = '1900-01-01';
const MAX_DATE = '2035-12-31';
const ERR_DATE = 'Не удалось прочитать дату или время рождения.';
export const ERR_RANGE = 'Дата рождения должна быть в пределах от 1900-01-01 до 2035-12-31.';
const ERR_ZONE = 'Часовой пояс должен быть числом от -12 до 14.';
const ERR_LON = 'Долгота должна быть числом от -180 до 180.';
const ERR_ENGINE = 'Не удалось построить карту БаЦзы для этой даты.';

/** "female" or "f" is a woman; anything else a man. */
export const genderOf = (v) => (v === 'female' || v === 'f' ? 'female' : 'male');

const pad = (n) => String(n).padStart(2, '0');

/**
 * The Eight Mansions of the Gua number of the birth's solar year: the year
 * before the calendar one when `before` (the form's box) says so, else when
 * the entered wall clock at `zone` fell before that year's start of spring.
 * `basicAnalysis.guaYear` keeps { gua, year, rule, before } for the page.
 */
export function withGuaYear(analysis, civil, zone, male, before) {
  const rule = guaYearAt({
    date: `${civil.y}-${pad(civil.m)}-${pad(civil.d)}`,
    time: `${pad(civil.h)}:${pad(civil.mi)}`,
    offset: zone,
  });
  if (!analysis || !rule) return analysis;
  const moved = typeof before === 'boolean' ? before : rule.before;
  const year = moved ? civil.y - 1 : civil.y;
  const gua = guaNumber(year, male);
  return {
    ...analysis,
    basicAnalysis: {
      ...(analysis.basicAnalysis || {}),
      lifeGua: gua,
      eightMansions: eightMansions(gua),
      guaYear: { gua, year, rule, before: moved },
    },
  };
}

/**
 * form: {date, time, zone, lon, gender, zoneName, before} as the form holds them
 * (texts; `before` the box's state, or undefined for the rule). libs: {Calculator, Solar}. Answers {hint, error} or {hint,
 * sections, analysis}; `hint` is null when the form was not read that far.
 */
export function buildChart(form, libs) {
  const date = String(form.date || '').trim();
  if (!date) return { hint: null, error: T.noDate };
  const civil = readWallClock(date, form.time);
  if (!civil) return { hint: null, error: ERR_DATE };
  const key = `${civil.y}-${pad(civil.m)}-${pad(civil.d)}`;
  if (key < MIN_DATE || key > MAX_DATE) return { hint: null, error: ERR_RANGE };
  const zoneRaw = String(form.zone ?? '').trim();
  const zone = readNumber(zoneRaw);
  if (zoneRaw !== '' && (zone === null || zone < -12 || zone > 14)) return { hint: null, error: ERR_ZONE };
  const lonRaw = String(form.lon ?? '').trim();
  const lon = readNumber(lonRaw);
  if (lonRaw !== '' && (lon === null || lon < -180 || lon > 180)) return { hint: null, error: ERR_LON };

  const corr = solarCorrection(civil, lon, zone);
  const hint = correctionHint(corr, form.zoneName || '');
  try {
    const moment = wallDate(civil, corr.minutes);
    const gender = genderOf(form.gender);
    const analysis0 = new libs.Calculator(moment, gender).getCompleteAnalysis();
    if (!analysis0) return { hint, error: ERR_ENGINE };
    const lichun = applyLiChun(analysis0, libs.Solar, civil, corr.zone, fieldsOf(moment), gender === 'male');
    const analysis = withGuaYear(lichun, civil, corr.zone, gender === 'male', form.before);
    const sections = chartSections(analysis);
    if (!sections['bz-pillars']) return { hint, error: ERR_ENGINE };
    return { hint, sections, analysis, correction: corr };
  } catch (err) {
    return { hint, error: (err && err.message) || ERR_ENGINE };
  }
}
