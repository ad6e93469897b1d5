// Chart analysis: ten gods, life stages, weighted element balance, Day
// Master strength, favourable elements, Life Gua with the Eight Mansions and
// the four symbolic stars.
import { ELEMENT_KEYS, elementIndex, relationship } from './elements.js';

const TEN_GOD_NAMES = {
  Resource: [
    ['Pian Yin', '偏印'],
    ['Zheng Yin', '正印'],
  ],
  Companion: [
    ['Bi Jian', '比肩'],
    ['Jie Cai', '劫財'],
  ],
  Output: [
    ['Shi Shen', '食神'],
    ['Shang Guan', '傷官'],
  ],
  Wealth: [
    ['Pian Cai', '偏財'],
    ['Zheng Cai', '正財'],
  ],
  Control: [
    ['Qi Sha', '七殺'],
    ['Zheng Guan', '正官'],
  ],
};

/**
 * Ten god of the stem `other` for the Day Master stem `dm`: {name, chinese,
 * relationship}, or null when the stems are the same (or either is missing).
 */
export function tenGodOf(other, dm) {
  if (!other || !dm || other.value === dm.value) return null;
  const rel = relationship(other.elementType, dm.elementType);
  const [name, chinese] = TEN_GOD_NAMES[rel][other.yinYang === dm.yinYang ? 0 : 1];
  return { name, chinese, relationship: rel };
}

export const LIFE_STAGES = Object.freeze([
  'Birth',
  'Bath',
  'Youth',
  'Thriving',
  'Prosperous',
  'Weakening',
  'Sick',
  'Death',
  'Grave',
  'Extinction',
  'Conceived',
  'Nourishing',
]);

// Branch value of the Birth stage for each Day Master stem value 1–10.
const BIRTH_BRANCH = [12, 7, 3, 10, 3, 10, 6, 1, 9, 4];

/** English life-stage name of `branch` for the Day Master stem `dm`. */
export function lifeStageOf(dm, branch) {
  const b = BIRTH_BRANCH[dm.value - 1];
  const n = dm.yinYang === 'Yang' ? branch.value - b : b - branch.value;
  return LIFE_STAGES[((n % 12) + 12) % 12];
}

const PILLAR_NAMES = [
  ['year', 'Year'],
  ['month', 'Month'],
  ['day', 'Day'],
  ['hour', 'Hour'],
];

/** The pillars present, as [key, label, pillar]. */
const present = (pillars) => PILLAR_NAMES.filter(([k]) => pillars[k]).map(([k, label]) => [k, label, pillars[k]]);

const FACTOR_WEIGHT = { Resource: 3, Companion: 2.5, Output: 2, Wealth: 1.2, Control: 1.2 };

/**
 * Weighted element balance: integer percentages per element summing to 100
 * (all 0 when nothing was counted). The rounding remainder goes to WATER;
 * if WATER cannot absorb it, the largest share gives up the rest.
 */
export function fiveFactors(pillars) {
  const dm = pillars.day.heavenlyStem;
  const stems = [];
  for (const [, , p] of present(pillars)) stems.push(p.heavenlyStem);
  for (const [, , p] of present(pillars)) stems.push(...p.earthlyBranch.hiddenStems);
  const totals = Object.fromEntries(ELEMENT_KEYS.map((k) => [k, 0]));
  for (const s of stems) totals[s.elementType] += FACTOR_WEIGHT[relationship(s.elementType, dm.elementType)];
  const sum = ELEMENT_KEYS.reduce((a, k) => a + totals[k], 0);
  const out = Object.fromEntries(ELEMENT_KEYS.map((k) => [k, 0]));
  if (sum === 0) return out;
  for (const k of ELEMENT_KEYS) out[k] = Math.round((totals[k] / sum) * 100);
  let diff = 100 - ELEMENT_KEYS.reduce((a, k) => a + out[k], 0);
  const water = Math.min(100, Math.max(0, out.WATER + diff));
  diff -= water - out.WATER;
  out.WATER = water;
  while (diff !== 0) {
    // Only reachable when WATER had nothing to give: take from (or add to) the largest.
    const k = ELEMENT_KEYS.reduce((best, e) => (out[e] > out[best] ? e : best), 'WOOD');
    const step = Math.sign(diff);
    out[k] += step;
    diff -= step;
  }
  return out;
}

const signed = (x, digits) => (x > 0 ? '+' : '') + (digits === undefined ? String(x) : x.toFixed(digits));

const SEASON = {
  Resource: [55, 'Strong Resource Season'],
  Companion: [50, 'Strong Companion Season'],
  Output: [-35, 'Output Season (Draining)'],
  Wealth: [-40, 'Wealth Season (Draining)'],
  Control: [-50, 'Control Season (Weakening)'],
};
const HIDDEN_SCORE = { Resource: 12, Companion: 18, Output: -10, Wealth: -12, Control: -15 };
const STEM_SCORE = { Resource: 15, Companion: 18, Output: -10, Wealth: -12, Control: -18 };

/**
 * Day Master strength from the season, the hidden stems (day branch
 * weighted 1.5) and the year, month and hour stems. Needs the ten gods.
 */
export function dayMasterStrength(pillars) {
  const dm = pillars.day.heavenlyStem;
  const notes = [];
  const monthBranch = pillars.month.earthlyBranch;
  const m = monthBranch.elementType;
  const [seasonPoints, reason] = SEASON[relationship(m, dm.elementType)];
  notes.push(`Season (${monthBranch.character} ${m}): ${signed(seasonPoints)} (${reason})`);
  let score = seasonPoints;

  for (const [key, label, p] of present(pillars)) {
    for (const h of p.earthlyBranch.hiddenStems) {
      if (!h.tenGod) continue;
      let s = HIDDEN_SCORE[h.tenGod.relationship];
      if (key === 'day') s *= 1.5;
      if (s === 0) continue;
      score += s;
      notes.push(
        `Hidden ${label} (${h.character} as ${h.tenGod.name}): ${signed(s, 1)}${key === 'day' ? ' (Weighted)' : ''}`,
      );
    }
  }
  for (const [key, label, p] of present(pillars)) {
    if (key === 'day') continue;
    const god = p.heavenlyStemTenGod;
    if (p.heavenlyStem.value === dm.value || !god) continue;
    const s = STEM_SCORE[god.relationship];
    score += s;
    notes.push(`Stem ${label} (${p.heavenlyStem.character} as ${god.name}): ${signed(s)}`);
  }
  const strength = score > 25 ? 'Strong' : score < -25 ? 'Weak' : 'Balanced';
  return { strength, score, notes };
}

/** Favourable and unfavourable elements for a Day Master element and its strength. */
export function favorableElements(dmElement, strength) {
  const i = elementIndex(dmElement);
  const at = (k) => ELEMENT_KEYS[(i + k) % 5];
  const resource = at(4),
    companion = at(0),
    output = at(1),
    wealth = at(2),
    control = at(3);
  const notes = [`DM Strength: ${strength.strength} (Score: ${strength.score.toFixed(1)})`];
  if (strength.strength === 'Strong') {
    notes.push('Strong DM: Output, Wealth, Control favorable.');
    return { primary: [output, wealth, control], unfavorable: [resource, companion], notes };
  }
  notes.push(
    strength.strength === 'Weak'
      ? 'Weak DM: Resource, Companion favorable.'
      : 'Balanced DM: Resource/Companion slightly favored.',
  );
  return { primary: [resource, companion], unfavorable: [output, wealth, control], notes };
}

/** Life Gua from the Gregorian year of the wall clock and the gender. */
export function lifeGua(year, isMale) {
  const digits = String(Math.abs(Math.trunc(year)))
    .split('')
    .reduce((a, c) => a + Number(c), 0);
  let n = digits % 9;
  if (n === 0) n = 9;
  const x = isMale ? 11 - n : n + 4;
  let gua = ((((x - 1) % 9) + 9) % 9) + 1;
  if (gua === 5) gua = isMale ? 2 : 8;
  return gua;
}

// Directions per Gua: wealth, health, romance, career | obstacles, quarrels, setbacks, totalLoss.
const MANSIONS = {
  1: ['East', 'SE E S N', 'W NW NE SW'],
  2: ['West', 'NE W NW SW', 'E S SE N'],
  3: ['East', 'S N SE E', 'SW NE NW W'],
  4: ['East', 'N S E SE', 'NW W SW NE'],
  6: ['West', 'W NE SW NW', 'SE N E S'],
  7: ['West', 'NW SW NE W', 'N SE S E'],
  8: ['West', 'SW NW W NE', 'S E N SE'],
  9: ['East', 'E SE N S', 'NE SW W NW'],
};

/** Eight Mansions directions of a Gua number. */
export function eightMansions(gua) {
  const row = MANSIONS[gua];
  const [group, good, bad] = row || ['East', 'N/A N/A N/A N/A', 'N/A N/A N/A N/A'];
  const [wealth, health, romance, career] = good.split(' ');
  const [obstacles, quarrels, setbacks, totalLoss] = bad.split(' ');
  return { group, lucky: { wealth, health, romance, career }, unlucky: { obstacles, quarrels, setbacks, totalLoss } };
}

const NOBLEMAN = {
  甲: '丑未',
  戊: '丑未',
  庚: '丑未',
  乙: '子申',
  己: '子申',
  丙: '亥酉',
  丁: '亥酉',
  辛: '寅午',
  壬: '巳卯',
  癸: '巳卯',
};
const INTELLIGENCE = {
  甲: '巳',
  乙: '午',
  丙: '申',
  丁: '酉',
  戊: '申',
  己: '酉',
  庚: '亥',
  辛: '子',
  壬: '寅',
  癸: '卯',
};
// By the trine of the year branch: sky horse, peach blossom.
const TRINE_STARS = [
  ['亥卯未', '巳', '子'],
  ['巳酉丑', '亥', '午'],
  ['寅午戌', '申', '卯'],
  ['申子辰', '寅', '酉'],
];

/** The four symbolic stars from the Day Master stem and the year branch characters. */
export function symbolicStars(dmChar, yearBranchChar) {
  const trine = TRINE_STARS.find(([set]) => set.includes(yearBranchChar));
  return {
    nobleman: NOBLEMAN[dmChar] ? [...NOBLEMAN[dmChar]] : ['N/A', 'N/A'],
    intelligence: INTELLIGENCE[dmChar] || 'N/A',
    skyHorse: trine ? trine[1] : 'N/A',
    peachBlossom: trine ? trine[2] : 'N/A',
  };
}
