// The twelve earthly branches. `monthNumber` counts from the Tiger
// (寅 = 1 … 子 = 11, 丑 = 12) and drives the month- and year-pillar rules.
import { deepFreeze } from './elements.js';
import { stemByChar } from './stems.js';

const row = (value, character, spelling, animal, ru, elementType, yinYang, hidden, monthNumber) => ({
  name: animal,
  value,
  character,
  spelling,
  elementType,
  animal,
  ru,
  hiddenStems: [...hidden].map(stemByChar),
  yinYang,
  monthNumber,
});

export const BRANCHES = deepFreeze([
  row(1, '子', 'zi', 'Rat', 'Крыса', 'WATER', 'Yang', '癸', 11),
  row(2, '丑', 'chou', 'Ox', 'Бык', 'EARTH', 'Yin', '己癸辛', 12),
  row(3, '寅', 'yin', 'Tiger', 'Тигр', 'WOOD', 'Yang', '甲丙戊', 1),
  row(4, '卯', 'mao', 'Rabbit', 'Кролик', 'WOOD', 'Yin', '乙', 2),
  row(5, '辰', 'chen', 'Dragon', 'Дракон', 'EARTH', 'Yang', '戊乙癸', 3),
  row(6, '巳', 'si', 'Snake', 'Змея', 'FIRE', 'Yin', '丙庚戊', 4),
  row(7, '午', 'wu', 'Horse', 'Лошадь', 'FIRE', 'Yang', '丁己', 5),
  row(8, '未', 'wei', 'Goat', 'Коза', 'EARTH', 'Yin', '己丁乙', 6),
  row(9, '申', 'shen', 'Monkey', 'Обезьяна', 'METAL', 'Yang', '庚壬戊', 7),
  row(10, '酉', 'you', 'Rooster', 'Петух', 'METAL', 'Yin', '辛', 8),
  row(11, '戌', 'xu', 'Dog', 'Собака', 'EARTH', 'Yang', '戊辛丁', 9),
  row(12, '亥', 'hai', 'Pig', 'Свинья', 'WATER', 'Yin', '壬甲', 10),
]);

const byChar = new Map(BRANCHES.map((b) => [b.character, b]));
const byMonth = new Map(BRANCHES.map((b) => [b.monthNumber, b]));

/** Branch record of a value 1–12 (undefined outside). */
export const branchByValue = (value) => BRANCHES[value - 1];
/** Branch record of a character such as "子". */
export const branchByChar = (ch) => byChar.get(ch);
/** Branch record of a month number (寅 = 1 … 丑 = 12). */
export const branchByMonthNumber = (n) => byMonth.get(n);
