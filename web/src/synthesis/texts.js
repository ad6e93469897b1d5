// Texts of the synthesis of the combined report: the names of the systems,
// the trait vocabulary and which value of which system stands for which
// trait, the meanings of the elements and the numbers, the advice for now.
// Keys of the per-system tables are the values the engines compute (names
// of their table rows, type keys, numbers), so that a renamed row shows up
// in the tests as a value without traits.
import { ELEMENTS_RU } from '../shared/vocabulary.js';

export const TEXTS = {
  title: '✨ Сводный разбор',
  titleFor: '✨ Сводный разбор: ',
  waiting: 'Сводный разбор появится, когда соберутся все системы.',
  notEnough: 'Для сводного разбора нужны хотя бы три системы, а готово ',
  notEnoughTail: '. Проверьте дату рождения и соберите отчёт ещё раз.',
  headlineLead: 'Главное по ',
  systemsWord: ['системе', 'системам', 'системам'],
  headlineElement: 'ведущая стихия — ',
  headlineNumber: 'число ',
  headlineTraits: 'черты: ',
  missingLead: 'Нет данных: ',
  missingTail: '. Разбор собран из того, что есть.',
  hElements: 'Стихии',
  hNumbers: 'Числа',
  hTraits: 'Характер',
  hNow: 'Сейчас',
  tallyNone: 'ни одна система',
  dominantLead: 'Ведущая стихия: ',
  dominantTie: 'Поровну ведут: ',
  absentLead: 'Не называет ни одна система: ',
  noAbsent: 'Каждую из пяти стихий называет хотя бы одна система — природа у вас разносторонняя.',
  airNote: 'Воздух — стихия западной и ведической астрологии; в китайской пятёрке ему ближе всего Дерево и Металл.',
  favourableLead: 'БаЦзы советует опираться на стихии ',
  unfavourableLead: '; тяжелее для вас — ',
  drawLead: 'Как их добавить: ',
  dominantIsFavourable: 'Ваша ведущая стихия совпадает с благоприятной по БаЦзы — на неё можно опираться смело.',
  dominantIsUnfavourable: 'БаЦзы считает вашу ведущую стихию избыточной: уравновешивайте её благоприятными.',
  numbersNone: 'Ни одно число не повторяется в двух системах; ваше главное число — жизненный путь ',
  numbersNoneNoLife: 'Ни одно число не повторяется в двух системах.',
  traitsNone: 'Ни одну черту не называют три системы сразу — характер у вас многогранный; ближе всего к общему: ',
  traitsNoneAtAll: 'Системы не сходятся ни в одной черте.',
  traitsFew: 'Три системы и больше сходятся только в этом; остальные черты названы одной-двумя.',
  tensionLead: 'Системы расходятся: ',
  tensionVersus: '; но ',
  luckLead: 'Столп удачи ',
  luckYears: (from, to) => `(${from}–${to})`,
  luckElement: ': десятилетие стихии ',
  todayLead: 'Сегодня день ',
  personalYearLead: 'Личный год ',
  bioLead: 'Биоритмы сегодня: ',
  nowNone: 'Для «сейчас» нет данных: нужны БаЦзы, нумерология или биоритмы.',
  notMentioned: 'нет',
};

// Short names of the systems as the statements cite them, by section key.
export const SYSTEM_NAMES = {
  bazi: 'БаЦзы',
  gua: 'число Гуа',
  natal: 'натальная карта',
  jyotish: 'джйотиш',
  hd: 'Human Design',
  ziwei: 'Цзы Вэй',
  matrix: 'матрица судьбы',
  numerology: 'нумерология',
  soul: 'возраст души',
  bio: 'биоритмы',
  runes: 'руны',
  mayan: 'Цолькин',
  tibetan: 'Мева',
  slavic: 'Сварожий круг',
  kabbalah: 'каббала',
  druid: 'друиды',
  egyptian: 'египетский гороскоп',
  enneagram: 'эннеаграмма',
};

// What a system's value is, in the statements' parentheses.
export const WHAT = {
  dayMaster: 'Господин дня',
  year: 'год',
  lifePath: 'жизненный путь',
  personalYear: 'личный год',
  expression: 'выражение',
  soulNumber: 'душа',
  personality: 'личность',
  core: 'ядро личности',
  comet: 'Комета',
  tone: 'тон',
  sephira: 'сефира',
  type: 'тип',
  lifePalace: 'дворец Судьбы: ',
  moon: 'Луна',
  sun: 'Солнце',
  planets: (n, total) => `${n} из ${total} планет`,
};

// The five elements in their generating order, named by the shared element
// vocabulary (the one import of it here), and the western fourth.
export const FIVE = [...ELEMENTS_RU];
export const AIR = 'Воздух';

// Words the engines use for elements, and the element each stands for.
export const ELEMENT_WORDS = {
  ...Object.fromEntries(FIVE.map((w) => [w, w])),
  Лед: 'Вода',
  Лёд: 'Вода',
  [AIR]: AIR,
};

// What each element means in a person, in practice; what it takes to add
// one that no system names; how to draw on a favourable one.
export const ELEMENTS = {
  Дерево: {
    strong:
      'Дерево — рост и замыслы: вы оживаете, когда учитесь и начинаете новое. Держите несколько долгих планов и не распыляйтесь на все сразу.',
    absent: 'Дерева не хватает: добавьте роста — растения дома, зелёный цвет, утренние прогулки, план на год вперёд.',
    draw: 'Дерево — зелёный цвет, восток, учёба и новые проекты',
  },
  Огонь: {
    strong:
      'Огонь — яркость и тепло: вы заряжаете людей и быстро загораетесь. Оставляйте время на отдых, чтобы не выгорать.',
    absent:
      'Огня не хватает: добавьте тепла и видимости — красный цвет, солнечный свет, выступления, встречи с людьми.',
    draw: 'Огонь — красный цвет, юг, общение и публичность',
  },
  Земля: {
    strong:
      'Земля — опора и терпение: на вас полагаются, вы доводите дела до конца. Не бойтесь перемен, когда старое уже не держит.',
    absent: 'Земли не хватает: добавьте опоры — режим дня, жёлтые и бежевые тона, порядок в доме, дела руками.',
    draw: 'Земля — жёлтые и бежевые тона, центр дома, порядок и режим',
  },
  Металл: {
    strong:
      'Металл — ясность и принципы: вы умеете решать, отсекать лишнее и держать слово. Смягчайте прямоту, когда рядом близкие.',
    absent:
      'Металла не хватает: добавьте структуры — белый и серебристый цвета, списки дел, чёткие сроки, честные «нет».',
    draw: 'Металл — белый и серебристый цвета, запад, чёткие планы и сроки',
  },
  Вода: {
    strong:
      'Вода — глубина и гибкость: вы чувствуете обстановку и находите обходные пути. Давайте себе тишину, чтобы не тонуть в чужих настроениях.',
    absent: 'Воды не хватает: добавьте глубины — синий и чёрный цвета, тишина, чтение, время наедине с собой.',
    draw: 'Вода — синий и чёрный цвета, север, учёба и размышления',
  },
};

// The signs of the zodiac (the astrology library's labels) and their
// elements, in order from Aries: the sidereal rashis follow the same order.
export const SIGN_KEYS = [
  'Aries',
  'Taurus',
  'Gemini',
  'Cancer',
  'Leo',
  'Virgo',
  'Libra',
  'Scorpio',
  'Sagittarius',
  'Capricorn',
  'Aquarius',
  'Pisces',
];
export const SIGN_ELEMENT = {
  Aries: 'Огонь',
  Leo: 'Огонь',
  Sagittarius: 'Огонь',
  Taurus: 'Земля',
  Virgo: 'Земля',
  Capricorn: 'Земля',
  Gemini: 'Воздух',
  Libra: 'Воздух',
  Aquarius: 'Воздух',
  Cancer: 'Вода',
  Scorpio: 'Вода',
  Pisces: 'Вода',
};
// The ten bodies the natal element balance counts.
export const BALANCE_BODIES = [
  'sun',
  'moon',
  'mercury',
  'venus',
  'mars',
  'jupiter',
  'saturn',
  'uranus',
  'neptune',
  'pluto',
];

// Meanings of the numbers 1–9 (a number above 9 counts by its digit sum).
export const NUMBERS = {
  1: 'начало и воля: действовать первым, полагаться на себя',
  2: 'партнёрство и чуткость: договариваться, замечать других',
  3: 'самовыражение и радость: говорить, творить, вдохновлять',
  4: 'труд и порядок: строить основательно, шаг за шагом',
  5: 'свобода и перемены: пробовать новое, не застревать',
  6: 'забота и ответственность: дом, семья, помощь близким',
  7: 'поиск смысла: анализ, тишина, доверие внутреннему голосу',
  8: 'сила и результат: деньги, власть, умение управлять',
  9: 'служение и завершение: щедрость, широкий взгляд, отпускание',
};

// The trait vocabulary.
export const TRAITS = {
  lead: 'лидерство',
  will: 'сила воли',
  create: 'творчество',
  social: 'общительность',
  mind: 'аналитический ум',
  intuit: 'интуиция',
  stable: 'надёжность',
  freedom: 'свобода и перемены',
  care: 'забота о людях',
  harmony: 'дипломатичность',
  justice: 'принципиальность',
  transform: 'умение обновляться',
};

// Pairs of traits that pull in opposite directions, with what to make of
// both being named.
export const TENSIONS = [
  {
    a: 'freedom',
    b: 'stable',
    text: 'вам нужна устойчивая база, из которой можно уходить в новое, — стройте её, а не выбирайте одно из двух.',
  },
  {
    a: 'lead',
    b: 'harmony',
    text: 'вы умеете и вести, и сглаживать углы — лучше всего у вас получается вести через согласие.',
  },
  { a: 'intuit', b: 'mind', text: 'в вас спорят чутьё и расчёт — проверяйте догадки фактами, а расчёты чутьём.' },
  { a: 'will', b: 'care', text: 'напор и забота уживаются, если помнить, ради кого вы стараетесь.' },
];

// Traits by system and value.
export const SYSTEM_TRAITS = {
  // The Day Master's element.
  bazi: {
    Дерево: ['create', 'care'],
    Огонь: ['social', 'lead'],
    Земля: ['stable', 'care'],
    Металл: ['justice', 'will'],
    Вода: ['mind', 'intuit'],
  },
  // The Gua number.
  gua: {
    1: ['harmony', 'intuit'],
    2: ['care', 'stable'],
    3: ['will', 'freedom'],
    4: ['harmony', 'create'],
    6: ['lead', 'justice'],
    7: ['social'],
    8: ['stable', 'mind'],
    9: ['social', 'lead'],
  },
  // The Sun's sign (natal chart) and the Moon's sign (Jyotish), by the western label.
  signs: {
    Aries: ['lead', 'will'],
    Taurus: ['stable'],
    Gemini: ['social', 'mind'],
    Cancer: ['care', 'intuit'],
    Leo: ['lead', 'create'],
    Virgo: ['mind', 'stable'],
    Libra: ['harmony', 'justice'],
    Scorpio: ['transform', 'will'],
    Sagittarius: ['freedom'],
    Capricorn: ['will', 'stable'],
    Aquarius: ['freedom', 'mind'],
    Pisces: ['intuit', 'create'],
  },
  // The Human Design type key.
  hd: {
    mani: ['lead', 'freedom'],
    gen: ['stable', 'will'],
    mg: ['will', 'freedom'],
    proj: ['mind', 'lead'],
    refl: ['intuit', 'harmony'],
  },
  // The major stars of the destiny palace.
  ziwei: {
    紫微: ['lead'],
    天机: ['mind', 'freedom'],
    太阳: ['social', 'lead'],
    武曲: ['will'],
    天同: ['harmony'],
    廉贞: ['will', 'justice'],
    天府: ['stable'],
    太阴: ['intuit', 'care'],
    贪狼: ['social', 'create'],
    巨门: ['mind'],
    天相: ['justice', 'care'],
    天梁: ['care'],
    七杀: ['will', 'freedom'],
    破军: ['transform', 'freedom'],
  },
  // The arcanum of the core of the personality (1–22).
  matrix: {
    1: ['will', 'create'],
    2: ['intuit'],
    3: ['create', 'care'],
    4: ['lead', 'stable'],
    5: ['justice', 'mind'],
    6: ['harmony'],
    7: ['will'],
    8: ['will', 'care'],
    9: ['mind'],
    10: ['freedom'],
    11: ['justice'],
    12: ['intuit'],
    13: ['transform'],
    14: ['harmony'],
    15: ['will'],
    16: ['transform'],
    17: ['create', 'intuit'],
    18: ['intuit'],
    19: ['social', 'lead'],
    20: ['transform'],
    21: ['harmony'],
    22: ['freedom'],
  },
  // The life path number.
  numerology: {
    1: ['lead', 'will'],
    2: ['harmony', 'care'],
    3: ['create', 'social'],
    4: ['stable'],
    5: ['freedom'],
    6: ['care'],
    7: ['mind', 'intuit'],
    8: ['will', 'lead'],
    9: ['care', 'justice'],
    11: ['intuit', 'create'],
    22: ['stable', 'lead'],
    33: ['care'],
  },
  runes: {
    'Феху (Fehu)': ['create'],
    'Уруз (Uruz)': ['will'],
    'Турисаз (Thurisaz)': ['transform', 'will'],
    'Ансуз (Ansuz)': ['social'],
    'Райдо (Raidho)': ['freedom'],
    'Кеназ (Kenaz)': ['create'],
    'Гебо (Gebo)': ['harmony'],
    'Вуньо (Wunjo)': ['social'],
    'Хагалаз (Hagalaz)': ['transform'],
    'Наутиз (Nauthiz)': ['will'],
    'Иса (Isa)': ['stable'],
    'Йера (Jera)': ['stable'],
    'Эйваз (Eihwaz)': ['will'],
    'Перт (Perthro)': ['intuit'],
    'Альгиз (Algiz)': ['care'],
    'Соулу (Sowilo)': ['lead'],
    'Тюр (Tiwaz)': ['justice'],
    'Беркана (Berkana)': ['care'],
    'Эваз (Ehwaz)': ['harmony'],
    'Манназ (Mannaz)': ['mind'],
    'Лагуз (Laguz)': ['intuit'],
    'Ингуз (Ingwaz)': ['create'],
    'Отал (Othala)': ['stable', 'care'],
    'Дагаз (Dagaz)': ['transform'],
  },
  // The solar seal.
  mayan: {
    'Красный Дракон (Imix)': ['create', 'care'],
    'Белый Ветер (Ik)': ['social'],
    'Синяя Ночь (Akbal)': ['intuit'],
    'Желтое Семя (Kan)': ['create'],
    'Красный Змей (Chicchan)': ['will'],
    'Белый Соединитель Миров (Cimi)': ['transform'],
    'Синяя Рука (Manik)': ['care'],
    'Желтая Звезда (Lamat)': ['create', 'harmony'],
    'Красная Луна (Muluc)': ['intuit'],
    'Белая Собака (Oc)': ['care', 'stable'],
    'Синяя Обезьяна (Chuen)': ['create', 'social'],
    'Желтый Человек (Eb)': ['mind', 'freedom'],
    'Красный Небесный Странник (Ben)': ['freedom'],
    'Белый Волшебник (Ix)': ['intuit'],
    'Синий Орел (Men)': ['mind'],
    'Желтый Воин (Cib)': ['justice', 'will'],
    'Красная Земля (Caban)': ['harmony'],
    'Белое Зеркало (Etznab)': ['justice'],
    'Синяя Буря (Cauac)': ['transform'],
    'Желтое Солнце (Ahau)': ['lead', 'care'],
  },
  // The Mewa number.
  tibetan: {
    1: ['intuit'],
    2: ['will'],
    3: ['create', 'freedom'],
    4: ['harmony', 'social'],
    5: ['stable', 'justice'],
    6: ['justice'],
    7: ['social', 'lead'],
    8: ['mind', 'stable'],
    9: ['will', 'freedom'],
  },
  slavic: {
    'Чертог Девы': ['create', 'care'],
    'Чертог Вепря': ['justice', 'stable'],
    'Чертог Щуки': ['harmony'],
    'Чертог Лебедя': ['intuit'],
    'Чертог Змея': ['transform'],
    'Чертог Ворона': ['mind', 'freedom'],
    'Чертог Медведя': ['will', 'create'],
    'Чертог Бусла (Аиста)': ['care', 'stable'],
    'Чертог Волка': ['freedom', 'intuit'],
    'Чертог Лисы': ['transform', 'mind'],
    'Чертог Тура': ['stable', 'will'],
    'Чертог Лося': ['care', 'harmony'],
    'Чертог Финиста': ['freedom', 'intuit'],
    'Чертог Коня': ['lead', 'social'],
    'Чертог Орла': ['will', 'care'],
    'Чертог Раса (Белого Леопарда)': ['mind'],
  },
  // The sephira's number on the tree.
  kabbalah: {
    1: ['lead'],
    2: ['intuit', 'create'],
    3: ['mind'],
    4: ['care'],
    5: ['will', 'justice'],
    6: ['harmony', 'create'],
    7: ['create'],
    8: ['mind', 'social'],
    9: ['intuit'],
    10: ['stable'],
  },
  druid: {
    'Яблоня (Apple Tree)': ['care', 'harmony'],
    'Пихта / Ель (Fir Tree)': ['intuit'],
    'Вяз (Elm Tree)': ['justice', 'stable'],
    'Кипарис (Cypress Tree)': ['stable'],
    'Тополь (Poplar Tree)': ['intuit', 'freedom'],
    'Кедр (Cedar Tree)': ['lead', 'create'],
    'Сосна (Pine Tree)': ['will', 'mind'],
    'Ива (Willow Tree)': ['intuit', 'create'],
    'Липа (Linden Tree)': ['harmony', 'care'],
    'Орешник / Лещина (Hazel Tree)': ['mind'],
    'Рябина (Rowan Tree)': ['care', 'intuit'],
    'Клен (Maple Tree)': ['freedom', 'mind'],
    'Орех (Walnut Tree)': ['will', 'transform'],
    'Жасмин (Jasmine Tree)': ['social'],
    'Каштан (Chestnut Tree)': ['justice'],
    'Ясень (Ash Tree)': ['create'],
    'Граб (Hornbeam Tree)': ['stable'],
    'Инжир (Fig Tree)': ['care', 'stable'],
    'Дуб (Oak Tree)': ['lead', 'will'],
    'Береза (Birch Tree)': ['transform', 'create'],
    'Маслина / Олива (Olive Tree)': ['harmony', 'mind'],
    'Бук (Beech Tree)': ['stable', 'mind'],
  },
  egyptian: {
    'Амон-Ра (Amun-Ra)': ['lead', 'create'],
    'Анубис (Anubis)': ['intuit'],
    'Бастет (Bastet)': ['intuit', 'care'],
    'Геб (Geb)': ['stable'],
    'Гор (Horus)': ['lead', 'justice'],
    'Исида (Isis)': ['care'],
    'Мут (Mut)': ['mind', 'stable'],
    'Осирис (Osiris)': ['transform'],
    'Сехмет (Sekhmet)': ['will', 'transform'],
    'Сет (Seth)': ['freedom', 'transform'],
    'Тот (Thoth)': ['mind'],
    'Нил (Nile)': ['intuit', 'care'],
  },
  // The enneagram type number.
  enneagram: {
    1: ['justice', 'stable'],
    2: ['care'],
    3: ['will', 'lead'],
    4: ['create', 'intuit'],
    5: ['mind'],
    6: ['stable'],
    7: ['freedom', 'social'],
    8: ['lead', 'will'],
    9: ['harmony'],
  },
};

// Advice for now.
export const NOW = {
  // The luck pillar's or today's element against the favourable ones.
  luck: {
    good: 'благоприятной для вас: время расширяться — браться за крупные цели, учиться, менять масштаб.',
    bad: 'которую БаЦзы считает для вас тяжёлой: укрепляйте базу, не рискуйте лишним, опирайтесь на благоприятные стихии.',
    neutral: 'нейтральной для вас: ровный период — хорошо доводить начатое и копить силы.',
  },
  today: {
    good: ' — стихии, благоприятной для вас: хороший день для важных разговоров и начинаний.',
    bad: ' — стихии, тяжёлой для вас: сегодня лучше доделывать, чем начинать.',
    neutral: ' — нейтральной для вас стихии: обычный рабочий день.',
  },
  bio: {
    critical: 'есть критический ритм — берегите силы и не спешите с решениями.',
    up: 'ритмы на подъёме — день для нагрузки и смелых шагов.',
    down: 'ритмы на спаде — день для восстановления и спокойной работы.',
    mixed: 'ритмы разнонаправлены — чередуйте нагрузку и отдых.',
  },
  bioNames: { physical: 'физический', emotional: 'эмоциональный', intellectual: 'интеллектуальный' },
  phases: { rising: 'подъём', falling: 'спад', critical: 'критический день' },
};
