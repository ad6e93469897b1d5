// Pythagorean numerology from text: Life Path, Birthday and Personal Year
// from the birth date "YYYY-MM-DD", Expression, Soul Urge and Personality
// from a name. No date object is built, so no result depends on a time zone.
import { TITLE, LP, ROLE, PY, UI } from './texts.js';
import { digitSum } from '../shared/digits.js';

const MASTERS = [11, 22, 33];

// Each alphabet numbered 1-9 cyclically in alphabet order (ё its own letter).
const LATIN = 'abcdefghijklmnopqrstuvwxyz';
const CYRILLIC = 'абвгдеёжзийклмнопрстуфхцчшщъыьэюя';
const VALUES = new Map();
for (const abc of [LATIN, CYRILLIC]) [...abc].forEach((ch, i) => VALUES.set(ch, (i % 9) + 1));
const VOWELS = new Set([...'aeiou', ...'аеёиоуыэюя']);

// Reduces n by digit sums while it exceeds 9; with keepMaster, 11, 22 and 33
// reached at any step are kept.
export function reduce(n, keepMaster) {
  let v = n;
  while (v > 9) {
    if (keepMaster && MASTERS.includes(v)) return v;
    v = digitSum(v);
  }
  return v;
}

const record = (raw, keepMaster) => ({ n: reduce(raw, keepMaster), raw });

// Value of one character of a name, and whether it is a vowel; null for a
// character of neither alphabet.
export function letter(ch) {
  const low = ch.toLowerCase();
  const value = VALUES.get(low);
  if (value === undefined) return null;
  return { value, vowel: VOWELS.has(low) };
}

function intAt(text, from, to) {
  const v = parseInt(text.slice(from, to), 10);
  return Number.isFinite(v) ? v : 0;
}

export function calc(dstr, name, curYear) {
  const date = String(dstr ?? '');
  let digits = 0;
  for (const ch of date) if (ch >= '0' && ch <= '9') digits += Number(ch);
  const day = intAt(date, 8, 10);
  const month = intAt(date, 5, 7);
  const out = {
    lifePath: record(digits, true),
    birthday: record(day, true),
  };
  if (Number.isInteger(curYear)) {
    const raw = reduce(day, false) + reduce(month, false) + reduce(Math.abs(curYear), false);
    out.personalYear = record(raw, false);
  } else {
    out.personalYear = { n: null, raw: null };
  }
  const text = String(name ?? '').normalize('NFC');
  if (/\S/.test(text)) {
    let all = 0;
    let vowels = 0;
    let consonants = 0;
    for (const ch of text) {
      const l = letter(ch);
      if (!l) continue;
      all += l.value;
      if (l.vowel) vowels += l.value;
      else consonants += l.value;
    }
    out.expression = record(all, true);
    out.soul = record(vowels, true);
    out.personality = record(consonants, true);
  }
  return out;
}

// A positive whole number, else null.
function whole(n) {
  const v = Number(n);
  return Number.isInteger(v) && v > 0 ? v : null;
}

export function title(n) {
  return Object.prototype.hasOwnProperty.call(TITLE, n) ? TITLE[n] : String(n);
}

export function lp(n) {
  const v = whole(n);
  if (v === null) return undefined;
  return LP[v] || LP[reduce(v, false)];
}

export function role(kind, n) {
  const v = whole(n);
  if (v === null) return '';
  const r = ROLE[v] || ROLE[reduce(v, false)];
  return (r && r[kind]) || '';
}

export function py(n) {
  const v = whole(n);
  if (v === null) return '';
  return PY[v] || PY[reduce(v, false)] || '';
}

export function ui(key) {
  return Object.prototype.hasOwnProperty.call(UI, key) ? UI[key] : key;
}
