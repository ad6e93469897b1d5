// Pure computations of the ethnic calculators: the three
// date-range horoscopes, Tzolkin, Mewa and the sum-modulo calculators.
import test from 'node:test';
import assert from 'node:assert/strict';
import { matchDateRange } from '../../web/src/ethnic/dates.js';
import { dayNumber, daysInMonth } from '../../web/src/shared/dates.js';
import {
  SVAROG_HALLS,
  SVAROG_RANGES,
  DRUID_TREES,
  DRUID_RANGES,
  EGYPT_GODS,
  EGYPT_RANGES,
  svarogHall,
  druidTree,
  egyptGod,
  rowForDay,
} from '../../web/src/ethnic/horoscopes.js';
import { SEALS, TONES, tzolkin, kinOf } from '../../web/src/ethnic/tzolkin.js';
import { MEWA, mewa, mewaNumber } from '../../web/src/ethnic/mewa.js';
import { RUNES, AETTS, SEPHIROT, ENNEAGRAM, runeOf, sephiraOf, enneagramOf } from '../../web/src/ethnic/sums.js';
import { CALCULATORS, resultHtml, formHtml } from '../../web/src/ethnic/calculators.js';

// Every day of the leap year 2024 as [month, day].
function leapYearDays() {
  const days = [];
  for (let m = 1; m <= 12; m++) for (let d = 1; d <= daysInMonth(2024, m); d++) days.push([m, d]);
  return days;
}

test('date-range matching: plain, wrapping and single-day ranges, no match', () => {
  const table = [
    [12, 16, 1, 9, 5],
    [3, 21, 3, 21, 7],
    [1, 10, 2, 2, 6],
  ];
  const cases = [
    [16, 12, 5],
    [31, 12, 5],
    [1, 1, 5],
    [9, 1, 5],
    [15, 12, -1],
    [10, 1, 6],
    [2, 2, 6],
    [21, 3, 7],
    [20, 3, -1],
    [22, 3, -1],
  ];
  for (const [d, m, want] of cases) assert.equal(matchDateRange(d, m, table), want, `${d}.${m}`);
  assert.equal(rowForDay(20, 3, table), 0, 'a day no range holds falls back to row 0');
});

const HOROSCOPES = [
  ['Svarog', SVAROG_RANGES, SVAROG_HALLS, 16],
  ['druid', DRUID_RANGES, DRUID_TREES, 22],
  ['Egyptian', EGYPT_RANGES, EGYPT_GODS, 12],
];

test('every day of a leap year falls in exactly one range of each horoscope', () => {
  for (const [name, ranges, rows, size] of HOROSCOPES) {
    assert.equal(rows.length, size, name);
    const used = new Set();
    for (const [m, d] of leapYearDays()) {
      const hits = ranges.filter((r) => matchDateRange(d, m, [r]) !== -1);
      assert.equal(hits.length, 1, `${name} ${d}.${m}: ${hits.length} ranges`);
      used.add(hits[0][4]);
    }
    assert.equal(used.size, size, `${name}: every row is reachable`);
  }
});

test('both boundary days of every range select its row', () => {
  for (const [name, ranges] of HOROSCOPES) {
    for (const [sm, sd, em, ed, row] of ranges) {
      assert.equal(rowForDay(sd, sm, ranges), row, `${name} start ${sd}.${sm}`);
      assert.equal(rowForDay(ed, em, ranges), row, `${name} end ${ed}.${em}`);
    }
  }
});

test('horoscope rows of the days that matter', () => {
  const cases = [
    [svarogHall, 29, 8, 'Чертог Раса (Белого Леопарда)'],
    [svarogHall, 30, 8, 'Чертог Девы'],
    [svarogHall, 15, 12, 'Чертог Змея'],
    [svarogHall, 16, 12, 'Чертог Ворона'],
    [svarogHall, 31, 12, 'Чертог Ворона'],
    [svarogHall, 1, 1, 'Чертог Ворона'],
    [svarogHall, 9, 1, 'Чертог Ворона'],
    [svarogHall, 10, 1, 'Чертог Медведя'],
    [svarogHall, 27, 2, 'Чертог Бусла (Аиста)'],
    [svarogHall, 28, 2, 'Чертог Волка'],
    [svarogHall, 29, 2, 'Чертог Волка'],
    [svarogHall, 22, 7, 'Чертог Орла'],
    [druidTree, 20, 3, 'Липа (Linden Tree)'],
    [druidTree, 21, 3, 'Дуб (Oak Tree)'],
    [druidTree, 22, 3, 'Орешник / Лещина (Hazel Tree)'],
    [druidTree, 23, 6, 'Инжир (Fig Tree)'],
    [druidTree, 24, 6, 'Береза (Birch Tree)'],
    [druidTree, 25, 6, 'Яблоня (Apple Tree)'],
    [druidTree, 22, 9, 'Липа (Linden Tree)'],
    [druidTree, 23, 9, 'Маслина / Олива (Olive Tree)'],
    [druidTree, 24, 9, 'Орешник / Лещина (Hazel Tree)'],
    [druidTree, 20, 12, 'Инжир (Fig Tree)'],
    [druidTree, 21, 12, 'Бук (Beech Tree)'],
    [druidTree, 22, 12, 'Бук (Beech Tree)'],
    [druidTree, 23, 12, 'Яблоня (Apple Tree)'],
    [druidTree, 1, 1, 'Яблоня (Apple Tree)'],
    [druidTree, 29, 2, 'Сосна (Pine Tree)'],
    [druidTree, 1, 3, 'Ива (Willow Tree)'],
    [druidTree, 12, 4, 'Клен (Maple Tree)'],
    [egyptGod, 1, 1, 'Нил (Nile)'],
    [egyptGod, 7, 1, 'Нил (Nile)'],
    [egyptGod, 8, 1, 'Амон-Ра (Amun-Ra)'],
    [egyptGod, 11, 2, 'Амон-Ра (Amun-Ra)'],
    [egyptGod, 12, 2, 'Геб (Geb)'],
    [egyptGod, 29, 2, 'Геб (Geb)'],
    [egyptGod, 1, 3, 'Осирис (Osiris)'],
    [egyptGod, 23, 9, 'Бастет (Bastet)'],
    [egyptGod, 27, 9, 'Бастет (Bastet)'],
    [egyptGod, 28, 9, 'Сет (Seth)'],
    [egyptGod, 3, 10, 'Бастет (Bastet)'],
    [egyptGod, 18, 12, 'Осирис (Osiris)'],
    [egyptGod, 19, 12, 'Исида (Isis)'],
    [egyptGod, 31, 12, 'Исида (Isis)'],
    [egyptGod, 8, 9, 'Мут (Mut)'],
  ];
  for (const [fn, d, m, want] of cases) assert.equal(fn(d, m).name, want, `${fn.name} ${d}.${m}`);
});

test('Tzolkin kin, seal and tone of the worked dates', () => {
  const cases = [
    [[1980, 1, 1], 119, 'Синяя Буря (Cauac)', '2. Лунный (Вызов и Полярность)'],
    [[1979, 9, 5], 1, 'Красный Дракон (Imix)', '1. Магнитный (Цель и Единение)'],
    [[1979, 12, 31], 118, 'Белое Зеркало (Etznab)', '1. Магнитный (Цель и Единение)'],
    [[1990, 8, 24], 107, 'Синяя Рука (Manik)', '3. Электрический (Служение и Движение)'],
    [[2000, 1, 1], 144, 'Желтое Семя (Kan)', '1. Магнитный (Цель и Единение)'],
    [[2012, 12, 21], 202, 'Белый Ветер (Ik)', '7. Резонансный (Вдохновение и Настройка)'],
    // Before 1970: 7305 and 29219 days before 1980-01-01.
    [[1960, 1, 1], 94, 'Белый Волшебник (Ix)', '3. Электрический (Служение и Движение)'],
    [[1900, 1, 1], 20, 'Желтое Солнце (Ahau)', '7. Резонансный (Вдохновение и Настройка)'],
  ];
  for (const [date, kin, seal, tone] of cases) {
    const r = tzolkin(...date);
    assert.deepEqual([r.kin, r.seal.name, r.tone.name], [kin, seal, tone], date.join('-'));
  }
});

test('Tzolkin counts every day once: +1 a day, the same kin 260 days later', () => {
  // From 1895 to 2030: year ends, 29 February of leap years, 1900 and 2000.
  let prev = null;
  for (let n = dayNumber(1895, 1, 1); n <= dayNumber(2030, 12, 31); n++) {
    const d = new Date(n * 86400000);
    const kin = kinOf(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
    assert.ok(kin >= 1 && kin <= 260);
    if (prev !== null) assert.equal(kin, (prev % 260) + 1, d.toISOString().slice(0, 10));
    prev = kin;
  }
  const pairs = [
    [
      [2023, 12, 1],
      [2024, 8, 17],
    ], // across a year end and 29.02.2024
    [
      [1969, 6, 1],
      [1970, 2, 16],
    ],
    [
      [1899, 11, 1],
      [1900, 7, 19],
    ], // 1900 has no 29 February
  ];
  for (const [a, b] of pairs) {
    assert.equal(dayNumber(...b) - dayNumber(...a), 260);
    assert.equal(kinOf(...a), kinOf(...b));
  }
  const feb28 = kinOf(2024, 2, 28);
  assert.equal(kinOf(2024, 2, 29), (feb28 % 260) + 1);
  assert.equal(kinOf(2024, 3, 1), ((feb28 + 1) % 260) + 1);
  assert.equal(kinOf(2023, 3, 1), (kinOf(2023, 2, 28) % 260) + 1);
  assert.ok(kinOf(1, 1, 1) >= 1 && kinOf(1, 1, 1) <= 260);
});

test('Mewa: the year begins on 5 February', () => {
  const cases = [
    [[1994, 5, 18], 6, '6 Белая Мева'],
    [[1994, 2, 4], 7, '7 Красная Мева'],
    [[1994, 2, 5], 6, '6 Белая Мева'],
    [[1994, 1, 31], 7, '7 Красная Мева'],
    [[1990, 1, 15], 2, '2 Черная Мева'],
    [[1999, 7, 7], 1, '1 Белая Мева'],
    [[2026, 3, 1], 1, '1 Белая Мева'],
    [[2000, 6, 1], 9, '9 Багряная Мева'],
    [[2001, 2, 4], 9, '9 Багряная Мева'],
    [[2001, 2, 5], 8, '8 Белая Мева'],
  ];
  for (const [date, number, name] of cases) {
    const r = mewa(...date);
    assert.deepEqual([r.number, r.row.name], [number, name], date.join('-'));
  }
  // Falls by one each year and wraps from 1 to 9.
  for (let y = 1; y <= 2100; y++) {
    const n = mewaNumber(y);
    assert.equal(mewaNumber(y + 1), n === 1 ? 9 : n - 1, String(y));
  }
});

test('runic code: day + month + two-digit year modulo 24, and its aett', () => {
  const [FREYA, HEIMDALL, TYR] = AETTS;
  const cases = [
    [[1992, 6, 15], 17, 'Беркана (Berkana)', TYR],
    [[2000, 1, 1], 2, 'Турисаз (Thurisaz)', FREYA],
    [[1985, 12, 29], 6, 'Гебо (Gebo)', FREYA],
    [[1999, 12, 31], 22, 'Отал (Othala)', TYR],
    [[2000, 1, 6], 7, 'Вуньо (Wunjo)', FREYA],
    [[2000, 1, 7], 8, 'Хагалаз (Hagalaz)', HEIMDALL],
    [[2000, 1, 14], 15, 'Соулу (Sowilo)', HEIMDALL],
    [[2000, 1, 15], 16, 'Тюр (Tiwaz)', TYR],
    [[2000, 12, 11], 23, 'Дагаз (Dagaz)', TYR], // the last row
    [[2000, 12, 12], 0, 'Феху (Fehu)', FREYA], // sum 24
    [[1900, 12, 11], 23, 'Дагаз (Dagaz)', TYR], // year 1900 counts as 0
  ];
  for (const [date, index, name, aett] of cases) {
    const r = runeOf(...date);
    assert.deepEqual([r.index, r.rune.name, r.aett], [index, name, aett], date.join('-'));
  }
  assert.equal(AETTS[1], 'Атт Хеймдалля (Трансформация и Испытание)');
});

test('Kabbalah tree and enneagram: full-date sum modulo 10 and 9', () => {
  const seph = [
    [[1991, 11, 11], 3, 'Бина (Понимание)', 3],
    [[1990, 5, 15], 0, 'Малкут (Царство)', 10],
    [[2000, 1, 1], 2, 'Хокма (Мудрость)', 2],
    [[1990, 5, 14], 9, 'Есод (Основание)', 9], // the last row
  ];
  for (const [date, index, name, number] of seph) {
    const r = sephiraOf(...date);
    assert.deepEqual([r.index, r.sephira.name, r.sephira.number], [index, name, number], date.join('-'));
  }
  const ennea = [
    [[1988, 3, 15], 8, 'Тип 9: Миротворец / Посредник'], // the last row
    [[1990, 5, 15], 3, 'Тип 4: Индивидуалист / Романтик'],
    [[1989, 9, 9], 0, 'Тип 1: Перфекционист / Реформатор'], // 2007, divisible by 9
  ];
  for (const [date, index, title] of ennea) {
    const r = enneagramOf(...date);
    assert.deepEqual([r.index, r.type.title], [index, title], date.join('-'));
  }
});

test('texts are transcribed exactly', () => {
  assert.deepEqual(
    [SEALS.length, TONES.length, MEWA.length, RUNES.length, SEPHIROT.length, ENNEAGRAM.length],
    [20, 13, 9, 24, 10, 9],
  );
  assert.equal(SVAROG_HALLS[15].god, 'Тарх (Даждьбог)');
  assert.equal(SVAROG_HALLS[3].text, 'Богиня Макошь — покровительница судьбы, вы обладаете интуицией.');
  assert.equal(
    DRUID_TREES[21].text,
    'Бук (22 декабря, зимнее солнцестояние) символизирует организованность, вкус и стратегическое мышление. Вы практичны, дисциплинированны, умеете планировать и рационально распоряжаться ресурсами. Ваша карма — научиться проявлять теплоту и щедрость, не сводя жизнь к голому расчёту. Теневой аспект: педантизм, скупость, стремление всё контролировать.',
  );
  assert.equal(EGYPT_GODS[11].name, 'Нил (Nile)');
  // the colour agrees with a feminine seal
  assert.deepEqual([SEALS[9].name, SEALS[10].name], ['Белая Собака (Oc)', 'Синяя Обезьяна (Chuen)']);
  assert.equal(
    SEALS[8].text,
    'Мулук — память крови, эмоции и космические воды. Вы крайне чувствительны и эмпатичны, способны «считывать» настроение толпы. Ваша задача — давать эмоциям течь свободно, не подавляя их, и стать проводником чистого потока для других. Теневой аспект: истерия, обиды и эмоциональные качели.',
  );
  assert.deepEqual(SEALS.map((s) => s.color).slice(0, 4), ['#ff4d4d', '#e6e6e6', '#3366ff', '#ffcc00']);
  assert.equal(TONES[12].name, '13. Космический (Присутствие и Полет)');
  assert.equal(MEWA[8].element, 'Огонь / Багряный');
  assert.deepEqual(RUNES.map((r) => r.symbol).join(''), 'ᚠᚢᚦᚨᚱᚲᚷᚹᚺᚾᛁᛃᛇᛈᛉᛋᛏᛒᛖᛗᛚᛝᛟᛞ');
  assert.equal(
    SEPHIROT[6].text.slice(-40),
    'избегание необходимой борьбы, гордыня собственной «святостью».'.slice(-40),
  );
  assert.equal(ENNEAGRAM[3].fear, 'Не иметь своего «Я», быть заурядным');
  assert.deepEqual(
    [1, 7, 9].map((n) => ENNEAGRAM[n - 1].text),
    [
      'Вы честны, ответственны и обладаете сильным внутренним критиком.',
      'Вы оптимистичны, энергичны и умеете видеть возможности.',
      'Вы открыты людям, добры и умеете сглаживать углы.',
    ],
  );
  const titles = Object.fromEntries(CALCULATORS.map((c) => [c.key, [c.title, c.buttonText]]));
  assert.deepEqual(titles, {
    rune: ['ᚠ Скандинавский Рунический Код и Руна Рождения', 'Рассчитать Рунический Код →'],
    tzolkin: ['☀️ Майя Цолькин — Кинь и Солнечная Печать', 'Рассчитать Кинь Майя →'],
    ennea: ['🧠 Эннеаграмма Личности — 9 Психотипов', 'Определить Психотип →'],
    meva: ['☸️ Тибетская Нумерология — 9 Мева', 'Рассчитать Тибетскую Мева →'],
    slavic: ['☀️ Славянский Сварожий Круг — 16 Чертогов', 'Определить Славянский Чертог →'],
    kabbalah: ['🌳 Каббалистическое Древо Жизни (Сефироты)', 'Рассчитать Сефиру →'],
    druid: ['🌿 Гороскоп Друидов (Кельтский Гороскоп Деревьев)', 'Определить Дерево Друидов →'],
    egypt: ['📿 Древнеегипетский Гороскоп Богов', 'Определить Египетского Бога →'],
  });
});

test('a press shows the card, or the red paragraph for an empty or impossible date', () => {
  const byKey = Object.fromEntries(CALCULATORS.map((c) => [c.key, c]));
  const cases = [
    [
      'slavic',
      '1991-08-29',
      ['slavic-res-box', 'Чертог Раса (Белого Леопарда)', 'Бог-Покровитель: <b>Тарх (Даждьбог)</b>'],
    ],
    ['tzolkin', '1990-08-24', ['tzolkin-res-box', 'Кинь № 107', 'Синяя Рука (Manik)', 'border-left:4px solid #3366ff']],
    ['meva', '1994-02-04', ['meva-res-box', '7 Красная Мева', 'Стихия / Цвет: <b>Огонь / Красный</b>']],
    ['rune', '1992-06-15', ['rune-res-box', 'ᛒ', 'Атт Тюра (Духовный Закон и Победа)']],
    ['kabbalah', '1990-05-15', ['kabbalah-res-box', 'Малкут (Царство)', 'Номер на Древе: <b>10</b>']],
    ['ennea', '1988-03-15', ['ennea-res-box', 'Базовый Страх:', 'Утратить связь, быть в конфликте']],
    ['druid', '2024-02-29', ['druid-res-box', 'Сосна (Pine Tree)']],
    ['egypt', '1995-09-08', ['egypt-res-box', 'Архетип: <b style="color:#d4a017">Мудрость и Выносливость</b>']],
  ];
  for (const [key, text, parts] of cases) {
    const r = resultHtml(byKey[key], text);
    assert.equal(r.ok, true, key);
    for (const p of parts) assert.ok(r.html.includes(p), `${key}: ${p}`);
  }
  for (const calc of CALCULATORS) {
    for (const [text, message] of [
      ['', 'Укажите дату рождения.'],
      ['1990-02-30', 'Некорректная дата рождения'],
      ['15.05.1990', 'Некорректная дата рождения'],
    ]) {
      const r = resultHtml(calc, text);
      assert.equal(r.ok, false);
      assert.match(r.html, /^<p class="calc-error" style="color:#c1121f">/);
      assert.ok(r.html.includes(message), `${calc.key} ${text}`);
    }
  }
});

test('the form carries the ids, the default date and the compute button class', () => {
  const html = formHtml(CALCULATORS.find((c) => c.key === 'tzolkin'));
  for (const part of [
    '<div class="calc-box">',
    '<h2>☀️ Майя Цолькин — Кинь и Солнечная Печать</h2>',
    '<div class="calc-inputs-row">',
    '<label for="tzolkin-dob">Дата рождения:</label>',
    '<input type="date" id="tzolkin-dob" value="1990-08-24">',
    '<button type="button" id="tzolkin-btn" class="calc-submit-btn">Рассчитать Кинь Майя →</button>',
    '<div id="tzolkin-res" style="display:none;margin-top:20px;"></div>',
  ])
    assert.ok(html.includes(part), part);
});

test('each card puts the right value under each label', () => {
  const byKey = Object.fromEntries(CALCULATORS.map((c) => [c.key, c]));
  // "Label: <b …>value</b>" pairs and the heading of a card, tags dropped.
  const shown = (key, text) => {
    const { html } = resultHtml(byKey[key], text);
    const pairs = [...html.matchAll(/([^<>]+:)\s*<b[^>]*>([^<]*)<\/b>/g)].map((m) => [m[1].trim(), m[2]]);
    return { heading: /<h3[^>]*>([^<]*)<\/h3>/.exec(html)[1], pairs: Object.fromEntries(pairs) };
  };
  // Blue Hand: knows, healing, accomplishment; Berkano is a feminine rune of Earth.
  assert.deepEqual(shown('tzolkin', '1990-08-24').pairs, {
    'Действие:': 'Знает',
    'Сила:': 'Исцеления',
    'Сущность:': 'Свершение',
    'Галактический Тон:': '3. Электрический (Служение и Движение)',
  });
  assert.deepEqual(shown('rune', '1992-06-15').pairs, {
    'Стихия / Элемент:': 'Земля',
    'Полярность:': 'Женская (Магнетическая)',
  });
  // The three pillars of the Tree: Кетер, Тиферет, Есод and Малкут on the middle
  // one, Хокма, Хесед and Нецах on Mercy, Бина, Гвура and Ход on Severity.
  // 1990-05-d sums to 1995 + d, so d = 5…14 walks the rows 0…9.
  const MID = 'Ось Равновесия (Средняя)',
    MERCY = 'Ось Милосердия (Мужская)',
    SEVERITY = 'Ось Суда (Женская)';
  const tree = [
    ['Малкут (Царство)', '10', MID],
    ['Кетер (Корона)', '1', MID],
    ['Хокма (Мудрость)', '2', MERCY],
    ['Бина (Понимание)', '3', SEVERITY],
    ['Хесед (Милосердие)', '4', MERCY],
    ['Гвура (Строгость)', '5', SEVERITY],
    ['Тиферет (Красота)', '6', MID],
    ['Нецах (Победа)', '7', MERCY],
    ['Ход (Слава)', '8', SEVERITY],
    ['Есод (Основание)', '9', MID],
  ];
  tree.forEach(([name, number, pillar], i) => {
    const c = shown('kabbalah', `1990-05-${String(5 + i).padStart(2, '0')}`);
    assert.deepEqual([c.heading, c.pairs['Номер на Древе:'], c.pairs['Ось:']], [name, number, pillar], name);
  });
  // The Egyptian gods' days: Тот 1–19 April and 8–17 November, Сет 28 May–18 June
  // and 28 September–2 October, Амон-Ра 8–21 January and 1–11 February.
  const gods = [
    ['1990-04-01', 'Тот (Thoth)'],
    ['1990-04-19', 'Тот (Thoth)'],
    ['1990-11-12', 'Тот (Thoth)'],
    ['1990-06-01', 'Сет (Seth)'],
    ['1990-09-30', 'Сет (Seth)'],
    ['1990-01-15', 'Амон-Ра (Amun-Ra)'],
    ['1990-02-05', 'Амон-Ра (Amun-Ra)'],
  ];
  for (const [date, god] of gods) assert.equal(shown('egypt', date).heading, god, date);
});
