// The personal Gua number of the Eight Mansions school and its eight sectors.
import {
  DIR_WORDS,
  GUA_DIRS,
  GUA_BAD,
  GOOD_STARS,
  BAD_STARS,
  GUA_PROFILES,
  EAST_GROUP,
  WEST_GROUP,
  PROFILE_STAR_NAMES,
} from './tables.js';

export const MIN_YEAR = 1920;
// Marks a form's "born before the start of spring" box: the calculator host
// writes the profile's choice into it, ticked or not. A form with a birth
// date, time and offset also sets it from them (gua/spring-box.js).
export const SPRING_ATTR = 'data-spring';

export const MAX_YEAR = 2035;

// Replaces n by the sum of its decimal digits while it exceeds 9.
export function digitReduce(n) {
  let v = Math.abs(Math.trunc(n));
  while (v > 9)
    v = String(v)
      .split('')
      .reduce((s, c) => s + Number(c), 0);
  return v;
}

// Gua number (1-4, 6-9) of a Chinese year for a man (male true) or a woman.
// `year` is the year the birth counts to, already moved back when the birth
// fell before the Chinese New Year.
export function guaNumber(year, male) {
  const d = digitReduce(((year % 100) + 100) % 100);
  let g;
  if (year < 2000) g = male ? 10 - d : 5 + d;
  else g = male ? 9 - d : 6 + d;
  g = digitReduce(g);
  if (g === 5) g = male ? 2 : 8;
  if (g === 0) g = 9;
  return g;
}

// Gua 1, 3, 4 and 9 form the East group, 2, 6, 7 and 8 the West group.
export function guaGroup(g) {
  return [1, 3, 4, 9].includes(g) ? EAST_GROUP : WEST_GROUP;
}

// The eight sectors of a Gua number in table order: four favourable, then
// four unfavourable, each with its direction and the star that rules it.
export function guaSectors(g) {
  const dirs = GUA_DIRS[g];
  if (!dirs) return [];
  return dirs.map((dir, i) => {
    const star = i < 4 ? GOOD_STARS[i] : BAD_STARS[GUA_BAD[g][i - 4]];
    return { dir, word: DIR_WORDS[dir], good: i < 4, star };
  });
}

// Everything the Gua calculator shows for a number.
export function guaReading(g) {
  const p = GUA_PROFILES[g];
  if (!p) return null;
  return { gua: g, group: guaGroup(g), ...p, sectors: guaSectors(g) };
}

// The Gua record kept with the profile: number, element and the four
// favourable directions with their star names. `gender` is "m" or "f";
// `beforeLNY` moves the birth to the previous Chinese year.
export function computeGua(year, gender, beforeLNY) {
  const y = Number(year) - (beforeLNY ? 1 : 0);
  const g = guaNumber(y, gender === 'm');
  return {
    gua: g,
    element: GUA_PROFILES[g].element,
    good: GUA_DIRS[g].slice(0, 4).map((dir, i) => ({ dir, star: PROFILE_STAR_NAMES[i] })),
  };
}
