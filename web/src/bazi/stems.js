// The ten heavenly stems.
import { deepFreeze } from './elements.js';

export const STEMS = deepFreeze([
  { name: 'Yang Wood', value: 1, character: '甲', spelling: 'jia', elementType: 'WOOD', yinYang: 'Yang' },
  { name: 'Yin Wood', value: 2, character: '乙', spelling: 'yi', elementType: 'WOOD', yinYang: 'Yin' },
  { name: 'Yang Fire', value: 3, character: '丙', spelling: 'bing', elementType: 'FIRE', yinYang: 'Yang' },
  { name: 'Yin Fire', value: 4, character: '丁', spelling: 'ding', elementType: 'FIRE', yinYang: 'Yin' },
  { name: 'Yang Earth', value: 5, character: '戊', spelling: 'wu', elementType: 'EARTH', yinYang: 'Yang' },
  { name: 'Yin Earth', value: 6, character: '己', spelling: 'ji', elementType: 'EARTH', yinYang: 'Yin' },
  { name: 'Yang Metal', value: 7, character: '庚', spelling: 'geng', elementType: 'METAL', yinYang: 'Yang' },
  { name: 'Yin Metal', value: 8, character: '辛', spelling: 'xin', elementType: 'METAL', yinYang: 'Yin' },
  { name: 'Yang Water', value: 9, character: '壬', spelling: 'ren', elementType: 'WATER', yinYang: 'Yang' },
  { name: 'Yin Water', value: 10, character: '癸', spelling: 'gui', elementType: 'WATER', yinYang: 'Yin' },
]);

const byChar = new Map(STEMS.map((s) => [s.character, s]));

/** Stem record of a value 1–10 (undefined outside). */
export const stemByValue = (value) => STEMS[value - 1];
/** Stem record of a character such as "甲" (undefined when not a stem). */
export const stemByChar = (ch) => byChar.get(ch);
