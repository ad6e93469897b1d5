// I Ching: the King Wen lookup by line pattern, the hexagram of the day and
// the three-coin cast with changing lines.
//
// A line pattern is six characters "0" (yin) / "1" (yang), line 1 (bottom)
// first; the lower trigram is lines 1–3, the upper lines 4–6.
import { DAY_ORDER, HEXAGRAM_TEXTS, KING_WEN_GRID, LINE_READINGS, TRIGRAMS, UPPER_ORDER } from './hexagrams.js';

// Line pattern → King Wen number, built from the trigram grid.
export const KING_WEN = (() => {
  const table = new Map();
  for (const [lower, numbers] of Object.entries(KING_WEN_GRID)) {
    numbers.forEach((n, i) => table.set(TRIGRAMS[lower] + TRIGRAMS[UPPER_ORDER[i]], n));
  }
  return table;
})();

// King Wen number → line pattern.
const PATTERN_OF = new Map([...KING_WEN].map(([p, n]) => [n, p]));

// The hexagram record of a line pattern.
export function hexagram(pattern) {
  const number = KING_WEN.get(pattern);
  if (!number) throw new Error(`not a line pattern: ${pattern}`);
  return {
    number,
    pattern,
    symbol: String.fromCodePoint(0x4dc0 + number - 1),
    name: HEXAGRAM_TEXTS[number].name,
    meaning: HEXAGRAM_TEXTS[number].meaning,
  };
}

export function hexagramByNumber(number) {
  return hexagram(PATTERN_OF.get(number));
}

// Seed of a date text: its digits folded as seed = (seed × 31 + d) mod 10^6.
// Null when the text holds no digit.
export function daySeed(text) {
  const digits = String(text ?? '').replace(/\D/g, '');
  if (!digits) return null;
  let seed = 0;
  for (const ch of digits) seed = (seed * 31 + Number(ch)) % 1000000;
  return seed;
}

// The hexagram of the day for a date text (only its digits count), or null
// when the text holds no digit.
export function dayHexagram(text) {
  const seed = daySeed(text);
  if (seed === null) return null;
  const index = seed % 64;
  return { seed, index, primary: hexagramByNumber(DAY_ORDER[index]), lines: [], changing: [] };
}

// One line of a cast: three coins, each 3 or 2 with equal chance, summed.
// `random` returns a number in [0, 1) like Math.random.
export function tossLine(random) {
  let sum = 0;
  for (let i = 0; i < 3; i += 1) sum += random() < 0.5 ? 3 : 2;
  return sum;
}

// Reading of line values (6, 7, 8, 9; bottom first): the primary hexagram,
// the changing lines and, when some change, the hexagram they lead to.
export function readLines(values) {
  const pattern = values.map((v) => (v === 7 || v === 9 ? '1' : '0')).join('');
  const changing = [];
  values.forEach((v, i) => {
    if (v === 6 || v === 9) {
      changing.push({ line: i + 1, yang: v === 9, reading: LINE_READINGS[i + 1] });
    }
  });
  const derivedPattern = values
    .map((v, i) => (v === 6 || v === 9 ? (pattern[i] === '1' ? '0' : '1') : pattern[i]))
    .join('');
  return {
    lines: values.slice(),
    primary: hexagram(pattern),
    changing,
    derived: changing.length ? hexagram(derivedPattern) : null,
  };
}

// A cast of six lines, bottom first. The random source is injectable.
export function castHexagram(random = Math.random) {
  const values = [];
  for (let i = 0; i < 6; i += 1) values.push(tossLine(random));
  return readLines(values);
}

// The question as shown above a cast: every "<" and ">" removed.
export function cleanQuestion(text) {
  return String(text ?? '')
    .replace(/[<>]/g, '')
    .trim();
}
