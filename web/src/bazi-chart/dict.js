// Russian vocabulary of the BaZi chart: translations of the engine's English
// keys, the Eight Mansions roles, the Na Yin sounds and the widget's texts.
// A lookup of an unknown key answers the key itself (see `lookup`).
import { ELEMENTS, POLARITY as SHARED_POLARITY } from '../bazi/elements.js';
import { BRANCHES } from '../bazi/branches.js';
import { ANIMAL_BY_BRANCH } from '../shared/vocabulary.js';

export const EL = Object.freeze(Object.fromEntries(ELEMENTS.map((e) => [e.key, e.ru])));
export const EL_COLOUR = Object.freeze({
  WOOD: '#3f9142',
  FIRE: '#c1121f',
  EARTH: '#d4a017',
  METAL: '#7d848c',
  WATER: '#2a6cb8',
});
export const ANIMAL = Object.freeze({
  ...Object.fromEntries(BRANCHES.map((b) => [b.animal, b.ru])),
  // The engine's other spellings of the Goat and the Pig.
  Sheep: ANIMAL_BY_BRANCH['未'],
  Boar: ANIMAL_BY_BRANCH['亥'],
});
export const BRANCH_ANIMAL = ANIMAL_BY_BRANCH;
export const POLARITY = SHARED_POLARITY;
export const STRENGTH = Object.freeze({
  Strong: 'Сильный',
  Weak: 'Слабый',
  Balanced: 'Сбалансированный',
  Neutral: 'Нейтральный',
});
export const PILLAR = Object.freeze({ year: 'Год', month: 'Месяц', day: 'День', time: 'Час', hour: 'Час' });
export const GOD_GROUP = Object.freeze({
  Resource: 'Ресурс',
  Output: 'Творчество',
  Companion: 'Соратник',
  Wealth: 'Богатство',
  Power: 'Власть',
  Control: 'Власть',
  Officer: 'Власть',
  Friend: 'Соратник',
});
export const SPHERE = Object.freeze({
  Resource: 'Поддержка, знания, мать',
  Companion: 'Союзники, соперники',
  Output: 'Таланты, дети, самовыражение',
  Wealth: 'Деньги, ресурсы, отец/жена',
  Control: 'Карьера, дисциплина, статус',
});
export const INTERACTION = Object.freeze({
  StemClash: 'Столкновение стволов',
  StemCombination: 'Союз стволов',
  Branch6Combo: 'Союз ветвей',
  BranchDestruction: 'Разрушение ветвей',
  TrinityCombo: 'Тройственный союз',
  DirectionalCombo: 'Направленный союз',
  BranchClash: 'Столкновение ветвей',
  BranchPunishment: 'Наказание ветвей',
  BranchHarm: 'Вред ветвей',
});
export const LIFE_STAGE = Object.freeze({
  Birth: 'Рождение',
  Bath: 'Купание',
  Youth: 'Шапка и пояс',
  Thriving: 'Расцвет',
  Prosperous: 'Процветание',
  Weakening: 'Ослабление',
  Sick: 'Болезнь',
  Death: 'Смерть',
  Grave: 'Могила',
  Extinction: 'Угасание',
  Conceived: 'Зачатие',
  Nourishing: 'Вынашивание',
});
export const DIR_SHORT = Object.freeze({ N: 'С', S: 'Ю', E: 'В', W: 'З', NE: 'СВ', NW: 'СЗ', SE: 'ЮВ', SW: 'ЮЗ' });
export const FOUR_STARS = Object.freeze({
  nobleman: Object.freeze({ name: 'Благородный человек', meaning: 'покровители и помощь' }),
  intelligence: Object.freeze({ name: 'Академическая звезда', meaning: 'учёба, ум' }),
  skyHorse: Object.freeze({ name: 'Небесная лошадь', meaning: 'путешествия, перемены' }),
  peachBlossom: Object.freeze({ name: 'Цветок персика', meaning: 'романтика, обаяние' }),
});
export const NAYIN = Object.freeze({
  'Adobe earth': 'Глинобитная земля',
  'Cave water': 'Родниковая вода',
  'Conifer wood': 'Хвойное дерево',
  'Desert earth': 'Земля пустыни',
  'Forest fire': 'Лесной огонь',
  'Forest wood': 'Лесное дерево',
  'Fortress earth': 'Земля крепостного вала',
  'Furnace fire': 'Огонь печи',
  'Highway earth': 'Земля большой дороги',
  'Jewellery metal': 'Золото браслета',
  'Lamp fire': 'Огонь лампы',
  'Lightning fire': 'Огонь молнии',
  'Meadow wood': 'Луговая трава',
  'Mulberry wood': 'Древесина шелковицы',
  'Ocean water': 'Океанская вода',
  'Pomegranate wood': 'Древесина граната',
  'Precious metal': 'Драгоценный металл',
  'Rapids water': 'Бурлящая вода',
  'River water': 'Речная вода',
  'Road earth': 'Земля дороги',
  'Roof tiles earth': 'Земля черепицы',
  'Sand metal': 'Металл в песке',
  'Sea metal': 'Морской металл',
  'Sky water': 'Небесная вода',
  'Stream water': 'Вода ручья',
  'Sun fire': 'Огонь солнца',
  'Sword metal': 'Металл меча',
  'Volcanic fire': 'Вулканический огонь',
  'Wax metal': 'Позолота',
  'Willow wood': 'Древесина ивы',
});
export const DIR_FULL = Object.freeze({
  N: 'Север',
  S: 'Юг',
  E: 'Восток',
  W: 'Запад',
  NE: 'Северо-восток',
  NW: 'Северо-запад',
  SE: 'Юго-восток',
  SW: 'Юго-запад',
});
export const MANSION_ROLE = Object.freeze({
  wealth: 'Богатство (Шэн Ци)',
  health: 'Здоровье (Тянь И)',
  romance: 'Любовь (Янь Нянь)',
  career: 'Стабильность (Фу Вэй)',
  obstacles: 'Неудачи (Хо Хай)',
  quarrels: 'Шесть убийц (Лю Ша)',
  setbacks: 'Пять призраков (У Гуй)',
  totalLoss: 'Крах (Цзюэ Мин)',
});

/** Element colour of an element key; unknown keys are dark grey. */
export const UNKNOWN_COLOUR = '#333';

/** Translates a key by a dictionary; an unknown key comes back unchanged. */
export function lookup(dict, key) {
  return Object.prototype.hasOwnProperty.call(dict, key) ? dict[key] : key;
}

export const T = Object.freeze({
  lead: 'Рассчитайте карту БаЦзы по дате рождения. Определите свой Элемент Личности, 10 Богов и Полезного Бога.',
  labelDate: 'Дата рождения',
  labelTime: 'Время рождения',
  timeHint: '(не знаете — оставьте 12:00)',
  labelTz: 'Часовой пояс (UTC)',
  lonPlaceholder: 'напр. 60.6 — Екатеринбург',
  labelLon: 'Долгота места, °в.д.',
  lonHint: '(точнее час)',
  male: 'Мужской',
  female: 'Женский',
  labelGender: 'Пол',
  compute: 'Построить карту БаЦзы',
  cmpDate1: 'Первый — дата',
  cmpDate2: 'Второй — дата',
  cmpGender1: 'Первый — пол',
  cmpGender2: 'Второй — пол',
  cmpCompute: 'Проверить совместимость',
  disclosure: 'Уточнить час точнее (часовой пояс и долгота места)',
  hFive: 'Пять стихий: баланс и роли',
  hMansions: 'Восемь дворцов · благоприятные направления',
  hStars: 'Скрытые звёзды',
  hInter: 'Взаимодействия столпов',
  hLuck: 'Столпы удачи · 大運 (10-летние периоды)',
  hCmp: 'Совместимость двух людей',
  cmpText:
    'Быстрое сравнение по Господам дня (столп дня) обоих людей — базовый показатель совместимости стихий. Введите даты рождения и пол каждого.',
  noDate: 'Укажите дату рождения.',
  dmLead: 'Господин дня (вы): ',
  dmStrength: 'Сила Господина дня: ',
  favLead: 'Благоприятные стихии: ',
  unfavLead: 'Неблагоприятные: ',
  groupLead: 'Группа триграмм: ',
  // The engine names the group in English; the page is Russian.
  groups: { East: 'Восточная', West: 'Западная' },
  goodDirs: 'Благоприятные направления',
  badDirs: 'Неблагоприятные направления',
  starNobleman: 'Благородный человек (покровители)',
  starPeach: 'Цветок персика (романтика)',
  starIntel: 'Звезда Академика (文昌)',
  starHorse: 'Небесная лошадь (перемены)',
  shenShaHead: 'Шэнь-ша — полная таблица звёзд',
  dayCaption: 'Господин дня (вы)',
  hidden: 'Скрытые стволы',
  inChart: 'есть в карте',
  agePrefix: 'с ',
  noDates: 'Введите обе даты.',
  cmpLead: 'Господа дня: ',
  noLongitude: 'Укажите долготу для точного часа (истинное солнечное время).',
  shenShaNote: '● — звезда присутствует в вашей карте (ветвь совпала).',
});
