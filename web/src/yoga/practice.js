// The yoga practice of a calendar date: the lunar day (as the lunar
// calendar finds it), its phase and phase group, the illumination and the
// special days Ekadashi, Purnima and Amavasya.
import { lunarDayOf, illuminationPercent, phaseOf } from '../lunar-calendar/moon.js';
import { PRACTICES, SPECIAL_DAYS } from './texts.js';

// Phase group of a lunar day: new (1, 30), waxing (2–14), full (15–16),
// waning (17–29).
export function groupOf(day) {
  if (day === 1 || day === 30) return 'new';
  if (day <= 14) return 'waxing';
  if (day <= 16) return 'full';
  return 'waning';
}

export function specialDaysOf(day) {
  const hit = SPECIAL_DAYS.find((s) => s.days.includes(day));
  return hit ? [{ tag: hit.tag, text: hit.text }] : [];
}

export function practiceForLunarDay(day) {
  const phase = phaseOf(day);
  const group = groupOf(day);
  return {
    day,
    symbol: phase.symbol,
    phase: phase.name,
    group,
    illumination: Math.round(illuminationPercent(day - 1)),
    specials: specialDaysOf(day),
    practice: PRACTICES[group],
  };
}

// The practice for a calendar date { y, m, d }; `lib` holds lunar-javascript's
// Solar when it is loaded.
export function yogaDay(date, lib) {
  const { day, source } = lunarDayOf(date, lib);
  return { ...practiceForLunarDay(day), source };
}
