// Russian dictionaries of the Zi Wei chart, keyed by the Simplified Chinese
// names iztro returns with the language "zh-CN".
import { ANIMAL_BY_BRANCH, ELEMENT_CHARS, ELEMENTS_RU, STEM_CHARS, STEM_ELEMENT_RU } from '../shared/vocabulary.js';

// Palace names.
export const PALACES = {
  命宫: 'Судьба',
  兄弟: 'Братья и сёстры',
  夫妻: 'Брак',
  子女: 'Дети',
  财帛: 'Богатство',
  疾厄: 'Здоровье',
  迁移: 'Перемещения',
  仆役: 'Друзья и связи',
  奴仆: 'Друзья и связи',
  官禄: 'Карьера',
  田宅: 'Недвижимость',
  福德: 'Дух и благополучие',
  父母: 'Родители',
};

// Major stars: gloss shown after the characters.
export const MAJOR_STARS = {
  紫微: 'Император — благородство, лидерство',
  天机: 'Мудрость, стратегия, перемены',
  太阳: 'Солнце — активность, слава, отец',
  武曲: 'Финансы, действие, воля',
  天同: 'Благополучие, мягкость, удовольствие',
  廉贞: 'Страсть, дисциплина, противоречия',
  天府: 'Казна — стабильность, накопление',
  太阴: 'Луна — интуиция, богатство, мать',
  贪狼: 'Желания, обаяние, таланты',
  巨门: 'Слово, споры, скрытое',
  天相: 'Помощник — справедливость, статус',
  天梁: 'Защита, старшинство, здоровье',
  七杀: 'Генерал — сила, риск, независимость',
  破军: 'Разрушение и обновление, пионерство',
};

// Lords of Destiny (命主) and Body (身主).
export const LORDS = {
  紫微: 'Император',
  贪狼: 'Алчный волк — желания, таланты',
  巨门: 'Великие врата — слово, споры',
  禄存: 'Хранитель достатка',
  文曲: 'Звезда искусств (Вэньцюй)',
  文昌: 'Звезда учёности (Вэньчан)',
  廉贞: 'Честность — страсть, дисциплина',
  武曲: 'Воинская звезда — финансы, воля',
  破军: 'Разрушитель войск — обновление',
  火星: 'Марс — звезда Огня',
  天相: 'Небесный советник — статус',
  天梁: 'Небесная опора — защита',
  天同: 'Небесное согласие — благополучие',
  天机: 'Небесный механизм — мудрость',
};

// Five-elements classes (五行局): the element and the class number.
export const FIVE_ELEMENTS_CLASSES = Object.fromEntries(
  ['水二局', '木三局', '金四局', '土五局', '火六局'].map((k, i) => [
    k,
    `${ELEMENTS_RU[ELEMENT_CHARS.indexOf(k[0])]}, ${i + 2}`,
  ]),
);

// Heavenly stems: element and polarity.
export const STEMS = Object.fromEntries(
  [...STEM_CHARS].map((c, i) => [c, `${STEM_ELEMENT_RU[c]} ${i % 2 ? 'инь' : 'ян'}`]),
);

// Earthly branches: the animals.
export const BRANCHES = ANIMAL_BY_BRANCH;

export const MESSAGES = {
  noLibrary: 'Библиотека ещё загружается, повторите через секунду.',
  noDate: 'Укажите дату рождения.',
  libraryError: 'Не удалось построить карту: ',
  soul: 'Господин судьбы (命主): ',
  body: ' · Господин тела (身主): ',
  fiveElements: 'Класс стихий (五行局): ',
  empty: 'пусто',
  note: 'Дворец <b>Судьбы (命宫)</b> выделен — это ядро карты. Главные звёзды в дворцах определяют характер сфер жизни. Полная интерпретация Цзы Вэй учитывает трансформации (四化), вспомогательные звёзды и столпы удачи — это глубокая система, а расчёт выше даёт точную астролябию для разбора.',
};

// English texts, for pages whose language is not Russian.
export const PALACES_EN = {
  命宫: 'Life',
  兄弟: 'Siblings',
  夫妻: 'Spouse',
  子女: 'Children',
  财帛: 'Wealth',
  疾厄: 'Health',
  迁移: 'Travel',
  仆役: 'Friends',
  奴仆: 'Friends',
  官禄: 'Career',
  田宅: 'Property',
  福德: 'Wellbeing',
  父母: 'Parents',
};

export const MAJOR_STARS_EN = {
  紫微: 'Emperor — nobility, leadership',
  天机: 'Wisdom, strategy, change',
  太阳: 'Sun — activity, fame, father',
  武曲: 'Finance, action, will',
  天同: 'Wellbeing, gentleness, pleasure',
  廉贞: 'Passion, discipline, contradictions',
  天府: 'Treasury — stability, saving',
  太阴: 'Moon — intuition, wealth, mother',
  贪狼: 'Desires, charm, talents',
  巨门: 'Speech, disputes, the hidden',
  天相: 'Minister — fairness, status',
  天梁: 'Protection, seniority, health',
  七杀: 'General — strength, risk, independence',
  破军: 'Destruction and renewal, pioneering',
};

export const LORDS_EN = {
  紫微: 'Emperor',
  贪狼: 'Greedy Wolf — desires, talents',
  巨门: 'Great Gate — speech, disputes',
  禄存: 'Keeper of prosperity',
  文曲: 'Star of arts (Wenqu)',
  文昌: 'Star of learning (Wenchang)',
  廉贞: 'Integrity — passion, discipline',
  武曲: 'Military star — finance, will',
  破军: 'Army Breaker — renewal',
  火星: 'Mars — star of Fire',
  天相: 'Heavenly Minister — status',
  天梁: 'Heavenly Pillar — protection',
  天同: 'Heavenly Harmony — wellbeing',
  天机: 'Heavenly Mechanism — wisdom',
};

export const FIVE_ELEMENTS_CLASSES_EN = {
  水二局: 'Water, 2',
  木三局: 'Wood, 3',
  金四局: 'Metal, 4',
  土五局: 'Earth, 5',
  火六局: 'Fire, 6',
};

export const STEMS_EN = {
  甲: 'Yang Wood',
  乙: 'Yin Wood',
  丙: 'Yang Fire',
  丁: 'Yin Fire',
  戊: 'Yang Earth',
  己: 'Yin Earth',
  庚: 'Yang Metal',
  辛: 'Yin Metal',
  壬: 'Yang Water',
  癸: 'Yin Water',
};

export const BRANCHES_EN = {
  子: 'Rat',
  丑: 'Ox',
  寅: 'Tiger',
  卯: 'Rabbit',
  辰: 'Dragon',
  巳: 'Snake',
  午: 'Horse',
  未: 'Goat',
  申: 'Monkey',
  酉: 'Rooster',
  戌: 'Dog',
  亥: 'Pig',
};

export const MESSAGES_EN = {
  noLibrary: 'The library is still loading, try again in a second.',
  noDate: 'Enter the birth date.',
  libraryError: 'Could not build the chart: ',
  soul: 'Lord of Destiny (命主): ',
  body: ' · Lord of Body (身主): ',
  fiveElements: 'Five-elements class (五行局): ',
  empty: 'empty',
  note: 'The <b>Life palace (命宫)</b> is highlighted — it is the core of the chart. The major stars in the palaces set the character of each area of life. A full Zi Wei reading also weighs the transformations (四化), the minor stars and the luck pillars; the calculation above gives an exact astrolabe to work from.',
};
