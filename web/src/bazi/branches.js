// The twelve earthly branches. `monthNumber` counts from the Tiger
// (寅 = 1 … 子 = 11, 丑 = 12) and drives the month- and year-pillar rules.
import { deepFreeze } from './elements.js';
import { stemByChar } from './stems.js';
import { ANIMALS_RU } from '../shared/vocabulary.js';

const row = (value, character, spelling, animal, elementType, yinYang, hidden, monthNumber) => ({
  name: animal,
  value,
  character,
  spelling,
  elementType,
  animal,
  ru: ANIMALS_RU[value - 1],
  hiddenStems: [...hidden].map(stemByChar),
  yinYang,
  monthNumber,
});

export const BRANCHES = deepFreeze([
  row(1, '子', 'zi', 'Rat', 'WATER', 'Yang', '癸', 11),
  row(2, '丑', 'chou', 'Ox', 'EARTH', 'Yin', '己癸辛', 12),
  row(3, '寅', 'yin', 'Tiger', 'WOOD', 'Yang', '甲丙戊', 1),
  row(4, '卯', 'mao', 'Rabbit', 'WOOD', 'Yin', '乙', 2),
  row(5, '辰', 'chen', 'Dragon', 'EARTH', 'Yang', '戊乙癸', 3),
  row(6, '巳', 'si', 'Snake', 'FIRE', 'Yin', '丙庚戊', 4),
  row(7, '午', 'wu', 'Horse', 'FIRE', 'Yang', '丁己', 5),
  row(8, '未', 'wei', 'Goat', 'EARTH', 'Yin', '己丁乙', 6),
  row(9, '申', 'shen', 'Monkey', 'METAL', 'Yang', '庚壬戊', 7),
  row(10, '酉', 'you', 'Rooster', 'METAL', 'Yin', '辛', 8),
  row(11, '戌', 'xu', 'Dog', 'EARTH', 'Yang', '戊辛丁', 9),
  row(12, '亥', 'hai', 'Pig', 'WATER', 'Yin', '壬甲', 10),
]);

const byChar = new Map(BRANCHES.map((b) => [b.character, b]));
const byMonth = new Map(BRANCHES.map((b) => [b.monthNumber, b]));

/** Branch record of a value 1–12 (undefined outside). */
export const branchByValue = (value) => BRANCHES[value - 1];
/** Branch record of a character such as "子". */
export const branchByChar = (ch) => byChar.get(ch);
/** Branch record of a month number (寅 = 1 … 丑 = 12). */
export const branchByMonthNumber = (n) => byMonth.get(n);
