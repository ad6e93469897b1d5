// Na Yin: the sound shared by each consecutive pair of the sexagenary cycle.
// Element codes: Water 1, Fire 2, Wood 3, Metal 4, Earth 5.
import { STEMS } from './stems.js';
import { BRANCHES } from './branches.js';

const ELEMENT_VALUE = { Water: 1, Fire: 2, Wood: 3, Metal: 4, Earth: 5 };

// One entry per pair of the cycle, 甲子乙丑 first.
const SOUNDS = [
  ['Sea metal', 'Metal'],
  ['Furnace fire', 'Fire'],
  ['Forest wood', 'Wood'],
  ['Road earth', 'Earth'],
  ['Sword metal', 'Metal'],
  ['Volcanic fire', 'Fire'],
  ['Cave water', 'Water'],
  ['Fortress earth', 'Earth'],
  ['Wax metal', 'Metal'],
  ['Willow wood', 'Wood'],
  ['Stream water', 'Water'],
  ['Roof tiles earth', 'Earth'],
  ['Lightning fire', 'Fire'],
  ['Conifer wood', 'Wood'],
  ['River water', 'Water'],
  ['Sand metal', 'Metal'],
  ['Forest fire', 'Fire'],
  ['Meadow wood', 'Wood'],
  ['Adobe earth', 'Earth'],
  ['Precious metal', 'Metal'],
  ['Lamp fire', 'Fire'],
  ['Sky water', 'Water'],
  ['Highway earth', 'Earth'],
  ['Jewellery metal', 'Metal'],
  ['Mulberry wood', 'Wood'],
  ['Rapids water', 'Water'],
  ['Desert earth', 'Earth'],
  ['Sun fire', 'Fire'],
  ['Pomegranate wood', 'Wood'],
  ['Ocean water', 'Water'],
];

/** Na Yin records keyed by "<stem name> <branch name>", e.g. "Yang Wood Rat". */
export const NA_YIN = (() => {
  const table = {};
  for (let i = 0; i < 60; i++) {
    const stem = STEMS[i % 10];
    const branch = BRANCHES[i % 12];
    const [name, elementName] = SOUNDS[i >> 1];
    table[`${stem.name} ${branch.name}`] = Object.freeze({
      name,
      elementName,
      elementValue: ELEMENT_VALUE[elementName],
    });
  }
  return Object.freeze(table);
})();

const UNKNOWN = Object.freeze({ name: 'Unknown', elementName: 'Unknown', elementValue: 0 });

/** Na Yin record of a stem and a branch record; "Unknown" when no such pair. */
export function naYinOf(stem, branch) {
  const hit = stem && branch ? NA_YIN[`${stem.name} ${branch.name}`] : undefined;
  return { ...(hit || UNKNOWN) };
}
