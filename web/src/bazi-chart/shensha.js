// Shen Sha: twelve symbolic stars found from the stems and branches of the
// four pillars. Every star is looked up twice, from the day pillar (`d`) and
// from the year pillar (`y`); the result is the branch (or branches) where
// the star sits, or the empty text.
import { STEMS } from '../bazi/stems.js';
import { BRANCHES } from '../bazi/branches.js';

// Trine group of a branch: 寅午戌 0, 申子辰 1, 巳酉丑 2, 亥卯未 3.
const TRINES = ['寅午戌', '申子辰', '巳酉丑', '亥卯未'];
export function trineOf(branch) {
  return TRINES.findIndex((t) => t.includes(branch));
}

const SHEN_SHA = Object.freeze([
  {
    n: 'Благородный человек',
    t: 'покровители, помощь',
    by: 'stem',
    table: {
      甲: '丑未',
      乙: '子申',
      丙: '亥酉',
      丁: '亥酉',
      戊: '丑未',
      己: '子申',
      庚: '丑未',
      辛: '寅午',
      壬: '卯巳',
      癸: '卯巳',
    },
  },
  {
    n: 'Звезда Академика',
    t: 'учёба, ум, экзамены',
    by: 'stem',
    table: { 甲: '巳', 乙: '午', 丙: '申', 丁: '酉', 戊: '申', 己: '酉', 庚: '亥', 辛: '子', 壬: '寅', 癸: '卯' },
  },
  { n: 'Цветок персика', t: 'романтика, обаяние', by: 'trine', table: { 0: '卯', 1: '酉', 2: '午', 3: '子' } },
  { n: 'Почтовая лошадь', t: 'путешествия, перемены', by: 'trine', table: { 0: '申', 1: '寅', 2: '亥', 3: '巳' } },
  {
    n: 'Цветущий Балдахин',
    t: 'одарённость, уединение, эзотерика',
    by: 'trine',
    table: { 0: '戌', 1: '辰', 2: '丑', 3: '未' },
  },
  { n: 'Демон Грабежа', t: 'неожиданные потери', by: 'trine', table: { 0: '亥', 1: '巳', 2: '寅', 3: '申' } },
  {
    n: 'Красный луань',
    t: 'брак, романтика',
    by: 'branch',
    table: {
      子: '卯',
      丑: '寅',
      寅: '丑',
      卯: '子',
      辰: '亥',
      巳: '戌',
      午: '酉',
      未: '申',
      申: '未',
      酉: '午',
      戌: '巳',
      亥: '辰',
    },
  },
  {
    n: 'Небесная Радость',
    t: 'радость, праздники',
    by: 'branch',
    table: {
      子: '酉',
      丑: '申',
      寅: '未',
      卯: '午',
      辰: '巳',
      巳: '辰',
      午: '卯',
      未: '寅',
      申: '丑',
      酉: '子',
      戌: '亥',
      亥: '戌',
    },
  },
  {
    n: 'Овечий нож',
    t: 'резкость, сила, риск',
    by: 'stem',
    table: { 甲: '卯', 乙: '寅', 丙: '午', 丁: '巳', 戊: '午', 己: '巳', 庚: '酉', 辛: '申', 壬: '子', 癸: '亥' },
  },
  {
    n: 'Золотая карета',
    t: 'достаток, статус',
    by: 'stem',
    table: { 甲: '辰', 乙: '巳', 丙: '未', 丁: '申', 戊: '未', 己: '申', 庚: '戌', 辛: '亥', 壬: '丑', 癸: '寅' },
  },
  {
    n: 'Демон Красной Красоты',
    t: 'влечение, страсть',
    by: 'stem',
    table: { 甲: '午', 乙: '午', 丙: '寅', 丁: '未', 戊: '辰', 己: '辰', 庚: '戌', 辛: '酉', 壬: '子', 癸: '申' },
  },
  { n: 'Пустота', t: 'пустые ветви, иллюзорность', by: 'void' },
]);

/**
 * The void pair (空亡) of a pillar: the two branches its decade of the
 * sexagenary cycle leaves out. 甲子 → 戌亥. Empty text for a non-pillar.
 */
export function voidPair(stem, branch) {
  const s = STEMS.findIndex((x) => x.character === stem);
  const b = BRANCHES.findIndex((x) => x.character === branch);
  if (s < 0 || b < 0) return '';
  const k = (((b - s) % 12) + 12) % 12;
  return BRANCHES[(k + 10) % 12].character + BRANCHES[(k + 11) % 12].character;
}

function starAt(star, stem, branch) {
  switch (star.by) {
    case 'stem':
      return star.table[stem] || '';
    case 'branch':
      return star.table[branch] || '';
    case 'trine': {
      const t = trineOf(branch);
      return t < 0 ? '' : star.table[t];
    }
    default:
      return voidPair(stem, branch);
  }
}

// 天德 by the month branch and 月德 by the month branch's trine.
const TIAN_DE = {
  寅: '丁',
  卯: '申',
  辰: '壬',
  巳: '辛',
  午: '亥',
  未: '甲',
  申: '癸',
  酉: '寅',
  戌: '丙',
  亥: '乙',
  子: '巳',
  丑: '庚',
};
const YUE_DE = ['丙', '壬', '庚', '甲']; // by trine index 0–3
const KUIGANG = ['庚辰', '庚戌', '壬辰', '戊戌'];

/**
 * Shen Sha of a chart. `pillars` is {year, month, day, hour}, each
 * {stem, branch} characters. Returns {stars: [{n, d, y, t}], tianDe, yueDe,
 * kuigangDay}.
 */
export function shenSha(pillars) {
  const p = pillars || {};
  const day = p.day || {};
  const year = p.year || {};
  const monthBranch = (p.month || {}).branch;
  const stars = SHEN_SHA.map((star) => ({
    n: star.n,
    d: starAt(star, day.stem, day.branch),
    y: starAt(star, year.stem, year.branch),
    t: star.t,
  }));
  const mt = trineOf(monthBranch);
  return {
    stars,
    tianDe: TIAN_DE[monthBranch] || '',
    yueDe: mt < 0 ? '' : YUE_DE[mt],
    kuigangDay: KUIGANG.includes(`${day.stem || ''}${day.branch || ''}`),
  };
}
