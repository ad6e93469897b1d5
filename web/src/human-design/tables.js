// Fixed tables of the bodygraph: points, the gate wheel, centres, channels,
// types and authorities, with their Russian names.

// Points in the order of computing and display.
export const POINTS = [
  'sun',
  'earth',
  'moon',
  'northnode',
  'southnode',
  'mercury',
  'venus',
  'mars',
  'jupiter',
  'saturn',
  'uranus',
  'neptune',
  'pluto',
];

export const POINT_RU = {
  sun: 'Солнце',
  earth: 'Земля',
  moon: 'Луна',
  northnode: 'Сев. Узел',
  southnode: 'Юж. Узел',
  mercury: 'Меркурий',
  venus: 'Венера',
  mars: 'Марс',
  jupiter: 'Юпитер',
  saturn: 'Сатурн',
  uranus: 'Уран',
  neptune: 'Нептун',
  pluto: 'Плутон',
};

// Bodies read from the ephemeris (the Earth and the nodes are derived).
export const BODIES = ['sun', 'moon', 'mercury', 'venus', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune', 'pluto'];

// The 64 gates in increasing tropical longitude, the first beginning at
// WHEEL_START degrees; each spans GATE_SPAN degrees in six lines.
export const WHEEL = [
  41, 19, 13, 49, 30, 55, 37, 63, 22, 36, 25, 17, 21, 51, 42, 3, 27, 24, 2, 23, 8, 20, 16, 35, 45, 12, 15, 52, 39, 53,
  62, 56, 31, 33, 7, 4, 29, 59, 40, 64, 47, 6, 46, 18, 48, 57, 32, 50, 28, 44, 1, 43, 14, 34, 9, 5, 26, 11, 10, 58, 38,
  54, 61, 60,
];
export const WHEEL_START = 302;
export const GATE_SPAN = 5.625;
export const LINE_SPAN = 0.9375;

export const CENTER_GATES = {
  Head: [64, 61, 63],
  Ajna: [47, 24, 4, 17, 43, 11],
  Throat: [62, 23, 56, 16, 20, 31, 8, 33, 35, 12, 45],
  G: [1, 13, 25, 46, 2, 15, 10, 7],
  Heart: [21, 26, 51, 40],
  Sacral: [34, 5, 14, 29, 59, 9, 3, 42, 27],
  Spleen: [48, 57, 44, 50, 32, 28, 18],
  SolarPlexus: [36, 22, 37, 6, 49, 55, 30],
  Root: [58, 38, 54, 53, 60, 52, 19, 39, 41],
};

export const CENTERS_RU = {
  Head: 'Голова (Теменной)',
  Ajna: 'Аджна (Ум)',
  Throat: 'Горло',
  G: 'G (Идентичность)',
  Heart: 'Сердце (Эго)',
  Sacral: 'Сакрал',
  Spleen: 'Селезёнка',
  SolarPlexus: 'Солнечное сплетение',
  Root: 'Корень',
};

export const MOTORS = ['Sacral', 'Heart', 'SolarPlexus', 'Root'];

// Gate number → centre key.
export const GC = Object.freeze(
  Object.fromEntries(Object.entries(CENTER_GATES).flatMap(([centre, gates]) => gates.map((g) => [g, centre]))),
);

// The 36 channels, smaller gate first, in the order of display and of
// centre discovery.
export const CH = [
  [1, 8],
  [2, 14],
  [3, 60],
  [4, 63],
  [5, 15],
  [6, 59],
  [7, 31],
  [9, 52],
  [10, 20],
  [10, 34],
  [10, 57],
  [11, 56],
  [12, 22],
  [13, 33],
  [16, 48],
  [17, 62],
  [18, 58],
  [19, 49],
  [20, 34],
  [20, 57],
  [21, 45],
  [23, 43],
  [24, 61],
  [25, 51],
  [26, 44],
  [27, 50],
  [28, 38],
  [29, 46],
  [30, 41],
  [32, 54],
  [34, 57],
  [35, 36],
  [37, 40],
  [39, 55],
  [42, 53],
  [47, 64],
];

export const TYPES = {
  mg: { name: 'Манифестирующий Генератор', strat: 'Откликаться, затем информировать и действовать' },
  gen: { name: 'Генератор', strat: 'Ждать отклик (реагировать на жизнь)' },
  mani: { name: 'Манифестор', strat: 'Информировать перед действием, затем действовать' },
  proj: { name: 'Проектор', strat: 'Ждать приглашения (признания)' },
  refl: { name: 'Рефлектор', strat: 'Ждать полный лунный цикл (~28 дней)' },
};

export const AUTHORITIES = {
  emo: 'Эмоциональный (Солнечное сплетение) — решать на волне, не в моменте',
  sac: 'Сакральный — отклик тела (угу/не-а) здесь и сейчас',
  spl: 'Селезёночный — мгновенная интуиция, слушать первый импульс',
  ego: 'Эго (Сердце) — из желания и воли: «хочу / не хочу»',
  self: 'Самоспроецированный (G) — через речь, слушая себя вслух',
  lunar: 'Лунный — ждать полный цикл Луны перед решением',
  mental: 'Ментальный / средовой — решать в диалоге и правильном окружении',
};
