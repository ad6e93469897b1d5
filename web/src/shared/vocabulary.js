// The Russian words of Chinese metaphysics that several engines show: the
// twelve animals and the five elements with their two cycles. Every engine
// takes them from here (the BaZi engine's branch and element tables too), so
// a name is spelled the same on every screen.

// The animals in branch order, from the Rat (子).
export const ANIMALS_RU = Object.freeze([
  'Крыса',
  'Бык',
  'Тигр',
  'Кролик',
  'Дракон',
  'Змея',
  'Лошадь',
  'Коза',
  'Обезьяна',
  'Петух',
  'Собака',
  'Свинья',
]);

// The earthly branches, and the year animals as lunar-javascript writes
// them (simplified characters), both in the same order.
const BRANCH_CHARS = '子丑寅卯辰巳午未申酉戌亥';
const ZODIAC_CHARS = '鼠牛虎兔龙蛇马羊猴鸡狗猪';

const byChars = (chars, names) => Object.freeze(Object.fromEntries([...chars].map((c, i) => [c, names[i]])));

/** Animal of a branch character ("子" → "Крыса"). */
export const ANIMAL_BY_BRANCH = byChars(BRANCH_CHARS, ANIMALS_RU);
/** Animal of a lunar-javascript year animal ("鼠" → "Крыса"). */
export const ANIMAL_BY_ZODIAC = byChars(ZODIAC_CHARS, ANIMALS_RU);

// The elements in generating order: element i generates (i + 1) mod 5 and
// controls (i + 2) mod 5.
export const ELEMENT_KEYS = Object.freeze(['WOOD', 'FIRE', 'EARTH', 'METAL', 'WATER']);
export const ELEMENTS_RU = Object.freeze(['Дерево', 'Огонь', 'Земля', 'Металл', 'Вода']);
export const ELEMENT_CHARS = '木火土金水';

/** Russian name of an element key ("WOOD" → "Дерево"). */
export const ELEMENT_RU = Object.freeze(Object.fromEntries(ELEMENT_KEYS.map((k, i) => [k, ELEMENTS_RU[i]])));

// The heavenly stems: two of each element, yang first.
export const STEM_CHARS = '甲乙丙丁戊己庚辛壬癸';
/** Element (Russian) of a stem character ("甲" → "Дерево"). */
export const STEM_ELEMENT_RU = Object.freeze(
  Object.fromEntries([...STEM_CHARS].map((c, i) => [c, ELEMENTS_RU[Math.floor(i / 2)]])),
);

const cycle = (step) => Object.freeze(Object.fromEntries(ELEMENTS_RU.map((e, i) => [e, ELEMENTS_RU[(i + step) % 5]])));
/** The element each element generates, by Russian name. */
export const GENERATES_RU = cycle(1);
/** The element each element controls, by Russian name. */
export const CONTROLS_RU = cycle(2);

// Month names in the genitive, as in "4 февраля".
export const MONTHS_GENITIVE_RU = Object.freeze([
  'января',
  'февраля',
  'марта',
  'апреля',
  'мая',
  'июня',
  'июля',
  'августа',
  'сентября',
  'октября',
  'ноября',
  'декабря',
]);
