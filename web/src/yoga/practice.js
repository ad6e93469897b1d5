// The yoga practice of a calendar date: the lunar day (as the lunar
// calendar finds it), its phase and phase group, the illumination and the
// special days Ekadashi, Purnima and Amavasya.
import { lunarDayOf, illuminationPercent, phaseOf } from '../lunar-calendar/moon.js';
import { LABELS, LABELS_EN, PHASE_NAMES_EN, PRACTICES, PRACTICES_EN, SPECIAL_DAYS, SPECIAL_DAYS_EN } from './texts.js';

// The engine speaks Russian when the page's language begins with "ru" or
// its path has a "ru" segment, English otherwise.
export function languageOf(langAttr, pathname = '') {
  if (/^ru/i.test(String(langAttr || '').trim())) return 'ru';
  return /(^|\/)ru(\/|$)/i.test(String(pathname || '')) ? 'ru' : 'en';
}

export const labelsFor = (lang) => (lang === 'ru' ? LABELS : LABELS_EN);

// Phase group of a lunar day: new (1, 30), waxing (2–14), full (15–16),
// waning (17–29).
function groupOf(day) {
  if (day === 1 || day === 30) return 'new';
  if (day <= 14) return 'waxing';
  if (day <= 16) return 'full';
  return 'waning';
}

function specialDaysOf(day, lang = 'ru') {
  const hit = (lang === 'ru' ? SPECIAL_DAYS : SPECIAL_DAYS_EN).find((s) => s.days.includes(day));
  return hit ? [{ tag: hit.tag, text: hit.text }] : [];
}

export function practiceForLunarDay(day, lang = 'ru') {
  const phase = phaseOf(day);
  const group = groupOf(day);
  const ru = lang === 'ru';
  return {
    day,
    symbol: phase.symbol,
    phase: ru ? phase.name : PHASE_NAMES_EN[phase.name],
    group,
    illumination: Math.round(illuminationPercent(day - 1)),
    specials: specialDaysOf(day, lang),
    practice: (ru ? PRACTICES : PRACTICES_EN)[group],
  };
}

// The practice for a calendar date { y, m, d }; `lib` holds lunar-javascript's
// Solar when it is loaded.
export function yogaDay(date, lib, lang = 'ru') {
  const { day, source } = lunarDayOf(date, lib);
  return { ...practiceForLunarDay(day, lang), source };
}
