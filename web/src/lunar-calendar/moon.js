// The lunar day of a calendar date and what follows from it: phase,
// illumination, the next full or new moon, and the drawn Moon disc.
//
// The lunar day comes from lunar-javascript (the day of the Chinese lunar
// month, counted from the real new moon); without the library a mean
// synodic cycle from a reference new moon stands in.
import { ANIMALS, PHASES, RECOMMENDATIONS } from './texts.js';

export const SYNODIC_MONTH = 29.530588853;
// Reference new moon: 2000-01-06 18:14 UTC.
export const REFERENCE_NEW_MOON = Date.UTC(2000, 0, 6, 18, 14);

const DAY_MS = 86400000;

// Lunar day 1–30 by the mean cycle: local noon of the date, days since the
// reference new moon, reduced modulo the synodic month, whole part + 1.
export function meanCycleLunarDay({ y, m, d }) {
  const noon = new Date(2000, 0, 1, 12, 0, 0);
  noon.setFullYear(y, m - 1, d);
  const days = (noon.getTime() - REFERENCE_NEW_MOON) / DAY_MS;
  const age = ((days % SYNODIC_MONTH) + SYNODIC_MONTH) % SYNODIC_MONTH;
  return Math.min(30, Math.floor(age) + 1);
}

// Lunar day and year animal from lunar-javascript, when `lib.Solar.fromYmd`
// exists. Library errors are swallowed: { day: null }.
export function libraryLunarDay({ y, m, d }, lib) {
  const Solar = lib && lib.Solar;
  if (!Solar || typeof Solar.fromYmd !== 'function') return { day: null, animal: null };
  try {
    const lunar = Solar.fromYmd(y, m, d).getLunar();
    const day = lunar.getDay();
    let animal = null;
    try {
      animal = ANIMALS[lunar.getYearShengXiao()] || null;
    } catch {
      animal = null;
    }
    return { day, animal };
  } catch {
    return { day: null, animal: null };
  }
}

// The lunar day of a date: the library's when it gives one in 1–30, else the
// mean cycle (and then no year animal).
export function lunarDayOf(date, lib) {
  const fromLib = libraryLunarDay(date, lib);
  if (Number.isInteger(fromLib.day) && fromLib.day >= 1 && fromLib.day <= 30) {
    return { day: fromLib.day, animal: fromLib.animal, source: 'library' };
  }
  return { day: meanCycleLunarDay(date), animal: null, source: 'mean' };
}

export function phaseOf(day) {
  return PHASES.find((p) => day <= p.upTo) || PHASES[PHASES.length - 1];
}

// Illuminated fraction in per cent (unrounded) for a Moon `age` days old.
export function illuminationPercent(age) {
  return 50 * (1 - Math.cos((2 * Math.PI * age) / SYNODIC_MONTH));
}

// Everything the lunar calendar shows for one lunar day.
export function describeLunarDay(day) {
  const age = day - 1;
  const waxing = age < SYNODIC_MONTH / 2;
  const toNext = waxing ? SYNODIC_MONTH / 2 - age : SYNODIC_MONTH - age;
  const phase = phaseOf(day);
  return {
    day,
    phase: phase.name,
    symbol: phase.symbol,
    illumination: Math.round(illuminationPercent(age)),
    waxing,
    next: waxing
      ? { name: 'полнолуния', symbol: '🌕', days: Math.max(0, Math.floor(toNext + 0.5)) }
      : { name: 'новолуния', symbol: '🌑', days: Math.max(0, Math.floor(toNext + 0.5)) },
    recommendation: RECOMMENDATIONS[day - 1],
  };
}

// The full result for a calendar date { y, m, d }.
export function lunarCalendar(date, lib) {
  const { day, animal, source } = lunarDayOf(date, lib);
  return { ...describeLunarDay(day), animal, source };
}

// The lit part of the Moon disc as an SVG path on a 100 × 100 area (centre
// 50, 50, radius 46). The limb arc runs from the top point to the bottom
// point on the lit side (right while waxing, left while waning, as seen from
// the northern hemisphere); the terminator returns to the top along a
// half-ellipse with horizontal semi-axis R·|1 − 2f|. Below half lit the
// terminator bulges towards the limb (a crescent); from half lit on it
// bulges towards the dark side (a gibbous Moon).
export function litPath(illumination, waxing) {
  const R = 46;
  const f = Math.min(1, Math.max(0, illumination / 100));
  const rx = (R * Math.abs(1 - 2 * f)).toFixed(2);
  // Sweep 1 runs clockwise on screen: top → right → bottom.
  const limbSweep = waxing ? 1 : 0;
  const crescent = f < 0.5;
  // Back from bottom to top: on the limb's side is the reverse direction.
  const termSweep = crescent ? 1 - limbSweep : limbSweep;
  return `M 50 4 A ${R} ${R} 0 0 ${limbSweep} 50 96 A ${rx} ${R} 0 0 ${termSweep} 50 4 Z`;
}

let discCount = 0;

// The Moon disc picture: 120 × 120 on a 100 × 100 drawing area.
export function moonSvg(illumination, waxing) {
  discCount += 1;
  const dark = `mc-dark-${discCount}`;
  const lit = `mc-lit-${discCount}`;
  const pct = Math.round(illumination);
  return (
    `<svg class="mc-moon" width="120" height="120" viewBox="0 0 100 100" role="img" ` +
    `aria-label="Фаза Луны, освещённость ${pct}%" ` +
    `style="filter:drop-shadow(0 0 6px rgba(212,160,23,0.35))">` +
    `<defs>` +
    `<radialGradient id="${dark}"><stop offset="0%" stop-color="#332b52"/><stop offset="100%" stop-color="#231d3a"/></radialGradient>` +
    `<radialGradient id="${lit}" cx="40%" cy="38%" r="75%">` +
    `<stop offset="0%" stop-color="#fffdf3"/><stop offset="65%" stop-color="#fdf6e3"/><stop offset="100%" stop-color="#e8c874"/>` +
    `</radialGradient>` +
    `</defs>` +
    `<circle cx="50" cy="50" r="46" fill="url(#${dark})"/>` +
    `<path class="mc-lit" d="${litPath(illumination, waxing)}" fill="url(#${lit})"/>` +
    `<circle cx="50" cy="50" r="46" fill="none" stroke="rgba(212,160,23,0.55)" stroke-width="1.2"/>` +
    `</svg>`
  );
}
