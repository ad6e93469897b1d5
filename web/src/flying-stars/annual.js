// Annual flying stars of the Xuan Kong school: the Lo Shu square of a
// calendar year, and the year's Tai Sui and Three Killings sectors.
import { ANIMALS_RU } from '../shared/vocabulary.js';
import { digitSum } from '../shared/digits.js';

// Grid positions read row by row with the south at the top.
export const SECTORS = [
  'Юго-восток',
  'Юг',
  'Юго-запад',
  'Восток',
  'Центр',
  'Запад',
  'Северо-восток',
  'Север',
  'Северо-запад',
];
export const CENTER = 4;

// The Lo Shu base square (centre 5), in grid order.
const BASE = [4, 9, 2, 3, 5, 7, 8, 1, 6];

// Grid position of each compass abbreviation.
const DIR_POSITION = { ЮВ: 0, Ю: 1, ЮЗ: 2, В: 3, З: 5, СВ: 6, С: 7, СЗ: 8 };

// The nine stars: name, meaning and verdict (good, bad, worst, best).
export const STARS = {
  1: { name: '1 Белая', verdict: 'good', meaning: 'Карьера, новые начинания, слава и признание.' },
  2: {
    name: '2 Чёрная',
    verdict: 'bad',
    meaning: 'Звезда болезней — берегите здоровье, не размещайте здесь спальню больного.',
  },
  3: { name: '3 Нефритовая', verdict: 'bad', meaning: 'Конфликты, ссоры, суды — держите эмоции под контролем.' },
  4: {
    name: '4 Зелёная',
    verdict: 'good',
    meaning: 'Учёба, творчество, романтика — благоприятна для развития и отношений.',
  },
  5: {
    name: '5 Жёлтая',
    verdict: 'worst',
    meaning: 'Самая опасная: потери, препятствия, несчастья. Не тревожьте сектор ремонтом, шумом, огнём.',
  },
  6: { name: '6 Белая', verdict: 'good', meaning: 'Покровители, наставники, неожиданные доходы, авторитет.' },
  7: { name: '7 Красная', verdict: 'bad', meaning: 'Ограбления, обман, потери, ссоры — берегите финансы и контракты.' },
  8: {
    name: '8 Белая',
    verdict: 'best',
    meaning: 'Богатство и процветание — самая благоприятная. Активируйте достаток.',
  },
  9: { name: '9 Пурпурная', verdict: 'good', meaning: 'Слава, будущее процветание, деньги, завершение дел, радость.' },
};

// Year branches from the Rat: animal, Tai Sui sector, Three Killings sector.
export const BRANCHES = [
  ['Север', 'Юг'],
  ['Северо-восток', 'Восток'],
  ['Северо-восток', 'Север'],
  ['Восток', 'Запад'],
  ['Юго-восток', 'Юг'],
  ['Юго-восток', 'Восток'],
  ['Юг', 'Север'],
  ['Юго-запад', 'Запад'],
  ['Юго-запад', 'Юг'],
  ['Запад', 'Восток'],
  ['Северо-запад', 'Север'],
  ['Северо-запад', 'Запад'],
].map(([taiSui, threeKillings], i) => ({ animal: ANIMALS_RU[i], taiSui, threeKillings }));

export const MIN_YEAR = 1900;
export const MAX_YEAR = 2100;

// The digit sum folded to one digit.
function digitRoot(n) {
  let v = Math.abs(Math.trunc(n));
  while (v > 9) v = digitSum(v);
  return v;
}

// The star in the centre of a calendar year's chart (the whole calendar year
// has one chart: no spring or New Year boundary).
export function centreStar(year) {
  let c = 11 - digitRoot(year);
  if (c > 9) c -= 9;
  if (c < 1) c += 9;
  return c;
}

// The nine stars in grid order for a centre star: the Lo Shu square with
// every star moved by centre − 5 in the cycle 1…9.
export function flyGrid(centre) {
  const shift = centre - 5;
  return BASE.map((b) => ((((b - 1 + shift) % 9) + 9) % 9) + 1);
}

// Branch index of a year, 0 for the Rat.
function branchIndex(year) {
  return (((year - 4) % 12) + 12) % 12;
}

// The whole chart of a year.
export function annualChart(year) {
  const centre = centreStar(year);
  const b = branchIndex(year);
  return { year, centre, grid: flyGrid(centre), branch: b, ...BRANCHES[b] };
}

// The star that occupies a compass sector (abbreviation such as "ЮВ") in a year.
export function annualStarAt(year, dir) {
  const pos = DIR_POSITION[dir];
  if (pos === undefined) return null;
  return flyGrid(centreStar(year))[pos];
}
