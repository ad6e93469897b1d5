// Registers BaziRender: the Russian vocabulary of the BaZi engine's English
// keys, the Shen Sha stars, the chart's own Day Master strength verdict and
// the relative of a ten-god group.
import {
  EL,
  EL_COLOUR,
  UNKNOWN_COLOUR,
  ANIMAL,
  BRANCH_ANIMAL,
  POLARITY,
  STRENGTH,
  PILLAR,
  GOD_GROUP,
  SPHERE,
  INTERACTION,
  LIFE_STAGE,
  NAYIN,
  DIR_SHORT,
  FOUR_STARS,
  lookup,
} from '../src/bazi-chart/dict.js';
import { shenSha } from '../src/bazi-chart/shensha.js';
import { strength, relative } from '../src/bazi-chart/strength.js';

const by = (dict) => (key) => lookup(dict, key);

window.BaziRender = Object.freeze({
  el: by(EL),
  an: by(ANIMAL),
  br: by(BRANCH_ANIMAL),
  nat: by(POLARITY),
  str: by(STRENGTH),
  pil: by(PILLAR),
  god: by(GOD_GROUP),
  sphere: by(SPHERE),
  itype: by(INTERACTION),
  cycle: by(LIFE_STAGE),
  nayin: by(NAYIN),
  dir: by(DIR_SHORT),
  elc: (key) => (Object.prototype.hasOwnProperty.call(EL_COLOUR, key) ? EL_COLOUR[key] : UNKNOWN_COLOUR),
  star: FOUR_STARS,
  shenSha,
  relative,
  strength,
});
