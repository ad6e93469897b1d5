// Registers BaziRender: the Russian vocabulary of the BaZi engine's English
// keys, the Shen Sha stars, the chart's own Day Master strength verdict and
// the relative of a ten-god group.
import * as dict from '../src/bazi-chart/dict.js';
import { shenSha } from '../src/bazi-chart/shensha.js';
import { strength, relative } from '../src/bazi-chart/strength.js';

const by = (table) => (key) => dict.lookup(table, key);

window.BaziRender = Object.freeze({
  el: by(dict.EL),
  an: by(dict.ANIMAL),
  br: by(dict.BRANCH_ANIMAL),
  nat: by(dict.POLARITY),
  str: by(dict.STRENGTH),
  pil: by(dict.PILLAR),
  god: by(dict.GOD_GROUP),
  sphere: by(dict.SPHERE),
  itype: by(dict.INTERACTION),
  cycle: by(dict.LIFE_STAGE),
  nayin: by(dict.NAYIN),
  dir: by(dict.DIR_SHORT),
  elc: (key) => (Object.prototype.hasOwnProperty.call(dict.EL_COLOUR, key) ? dict.EL_COLOUR[key] : dict.UNKNOWN_COLOUR),
  star: dict.FOUR_STARS,
  shenSha,
  relative,
  strength,
});
