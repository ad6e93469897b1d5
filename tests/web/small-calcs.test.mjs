// Computation of the five small calculators: tarot spread, eastern zodiac
// compatibility, period 9, biorhythms and name numerology.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

import { CALCS } from '../../web/src/small-calcs/frame.js';
import { DECK, POSITIONS, createSpread, drawIndex } from '../../web/src/small-calcs/tarot.js';
import { ANIMALS, animalIndex, ringDistance, compatibility, parseYear } from '../../web/src/small-calcs/zodiac.js';
import { P9_DIRECTIONS, p9Reading } from '../../web/src/small-calcs/period9.js';
import { rhythm, biorhythms, verdict, barWidth, parseDate, daysLived } from '../../web/src/small-calcs/biorhythm.js';
import { dayNumber, localToday } from '../../web/src/shared/dates.js';
import { LETTER_VALUES, nameNumbers, reduceNumber, describe } from '../../web/src/small-calcs/name-numerology.js';

// A scripted source of random numbers (repeats its list).
const scripted = (...values) => {
  let i = 0;
  return () => values[i++ % values.length];
};

test('the five calculators and their own mounts', () => {
  assert.deepEqual(
    CALCS.map((c) => [c.id, c.mount]),
    [
      ['kalkulyator-taro', 'taro-calc-root'],
      ['vostozhny-goroskop-sovmestimost', 'zodiac-compat-root'],
      ['bioritmy-raschet', 'biorhythm-root'],
      ['numerologiya-imeni', 'num-name-root'],
      ['period-9-fen-shui', 'p9-fen-shui-root'],
    ],
  );
});

test('tarot: the deck is the 22 Major Arcana in order', () => {
  assert.equal(DECK.length, 22);
  assert.deepEqual(DECK[0], {
    name: '0. Дурак (Шут)',
    reading: 'Новое начало, спонтанность, доверие Вселенной, свежие перспективы.',
  });
  assert.equal(DECK[10].name, 'X. Колесо Фортуны');
  assert.deepEqual(DECK[21], { name: 'XXI. Мир', reading: 'Завершение, целостность, гармония с миром, успех.' });
  assert.deepEqual(POSITIONS, ['Прошлое / Причина', 'Настоящее / Ситуация', 'Будущее / Совет']);
});

test('tarot: a scripted draw gives its cards in position order, redrawing used ones', () => {
  // 0.5 → XI, 0.5 again is used and redrawn, 0 → 0, 0.5/0 used, 0.999 → XXI.
  const spread = createSpread(scripted(0.5, 0.5, 0, 0.5, 0, 0.999));
  const a = spread.choose(7);
  const b = spread.choose(3);
  const c = spread.choose(20);
  assert.deepEqual(
    [a, b, c].map((p) => [p.position, p.card.name, p.slot]),
    [
      ['Прошлое / Причина', 'XI. Справедливость', 7],
      ['Настоящее / Ситуация', '0. Дурак (Шут)', 3],
      ['Будущее / Совет', 'XXI. Мир', 20],
    ],
  );
  assert.equal(spread.done, true);
});

test('tarot: a chosen slot and a fourth choice change nothing', () => {
  const spread = createSpread(scripted(0.1, 0.2, 0.3, 0.4));
  assert.ok(spread.choose(5));
  assert.equal(spread.choose(5), null, 'same slot twice');
  assert.equal(spread.picks.length, 1);
  spread.choose(6);
  spread.choose(7);
  assert.equal(spread.choose(8), null, 'fourth card');
  assert.deepEqual(
    spread.picks.map((p) => p.index),
    [2, 4, 6],
  );
});

test('tarot: many spreads never repeat a card, and out-of-range sources stay inside the deck', () => {
  let seed = 12345; // small LCG so the run is repeatable
  const lcg = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const seen = new Set();
  for (let k = 0; k < 500; k++) {
    const s = createSpread(lcg);
    for (let slot = 0; slot < 3; slot++) s.choose(slot);
    const idx = s.picks.map((p) => p.index);
    assert.equal(new Set(idx).size, 3, `spread ${k}: ${idx}`);
    idx.forEach((i) => seen.add(i));
  }
  assert.equal(seen.size, 22, 'every card can come out');
  assert.deepEqual(
    [1, 1.5, -0.2, NaN].map((r) => drawIndex(() => r)),
    [21, 21, 0, 0],
  );
});

test('zodiac: animal index of a year, across the Gregorian year boundary and before year 4', () => {
  const cases = [
    [1984, 0, 'Крыса'],
    [1996, 0, 'Крыса'],
    [1992, 8, 'Обезьяна'],
    [1995, 11, 'Свинья'],
    [2020, 0, 'Крыса'],
    [2023, 3, 'Кролик'],
    [2024, 4, 'Дракон'],
    [1920, 8, 'Обезьяна'],
    [2030, 10, 'Собака'],
    [3, 11, 'Свинья'],
    [1, 9, 'Петух'],
  ];
  for (const [year, index, name] of cases) {
    assert.equal(animalIndex(year), index, String(year));
    assert.equal(ANIMALS[index].name, name, String(year));
  }
  assert.deepEqual(ANIMALS.map((a) => a.icon).join(''), '🐀🐂🐅🐇🐉🐍🐎🐐🐒🐓🐕🐖');
});

test('zodiac: score by ring distance 0–6, both directions round the ring', () => {
  const notes = {
    45: 'Столкновение знаков (Шэ). Требуется взаимное терпение и мудрость.',
    95: 'Тройной союз (Тай Хэ)! Идеальное взаимопонимание и энергетическая поддержка.',
    70: 'Хороший нейтральный союз, способный развиваться при общих интересах.',
    85: 'Отличная гармония и взаимное дополнение качеств!',
  };
  const cases = [
    // year1, year2, d, score
    [2000, 2000, 0, 85],
    [2000, 2001, 1, 70],
    [1995, 1996, 1, 70], // Свинья → Крыса across the ring's end
    [1984, 1986, 2, 85],
    [1992, 1995, 3, 85],
    [1988, 1992, 4, 95],
    [1984, 1993, 3, 85], // |0 − 9| = 9 → 12 − 9
    [1984, 1989, 5, 70],
    [1984, 1991, 5, 70], // 7 → 5
    [1990, 1996, 6, 45],
    [1996, 1990, 6, 45],
    [1984, 1992, 4, 95], // 8 → 4
  ];
  for (const [y1, y2, d, score] of cases) {
    const r = compatibility(y1, y2);
    assert.equal(r.d, d, `${y1}/${y2}`);
    assert.equal(r.score, score, `${y1}/${y2}`);
    assert.equal(r.note, notes[score]);
  }
  for (let i = 0; i < 12; i++)
    for (let j = 0; j < 12; j++) {
      assert.equal(ringDistance(i, j), ringDistance(j, i));
      assert.ok(ringDistance(i, j) >= 0 && ringDistance(i, j) <= 6);
    }
  const r = compatibility(1992, 1995);
  assert.deepEqual(
    [r.first, r.second],
    [
      { year: 1992, name: 'Обезьяна', icon: '🐒' },
      { year: 1995, name: 'Свинья', icon: '🐖' },
    ],
  );
});

test('zodiac: year fields read as integers from the start of the text', () => {
  const cases = [
    ['1992', 1992],
    [' 1995 ', 1995],
    ['1992.7', 1992],
    ['2000abc', 2000],
    ['', null],
    ['0', null],
    ['abc', null],
    ['-5', null],
    [undefined, null],
  ];
  for (const [text, want] of cases) assert.equal(parseYear(text), want, JSON.stringify(text));
});

test('period 9: the eight directions in order, each with its reading', () => {
  assert.deepEqual(
    P9_DIRECTIONS.map((d) => d.value),
    ['S', 'N', 'E', 'SE', 'SW', 'W', 'NW', 'NE'],
  );
  const starts = {
    S: 'Южный фасад находится в прямом резонансе',
    N: 'Северный фасад балансирует',
    E: 'Восточный фасад подпитывает',
    SE: 'Юго-Восточный фасад приносит',
    SW: 'Юго-Западный фасад активизирует',
    W: 'Западный фасад требует',
    NW: 'Северо-Западный фасад укрепляет',
    NE: 'Северо-Восточный фасад способствует',
  };
  for (const [value, start] of Object.entries(starts)) assert.ok(p9Reading(value).startsWith(start), value);
  assert.equal(new Set(P9_DIRECTIONS.map((d) => d.reading)).size, 8);
  assert.equal(P9_DIRECTIONS[0].option, 'Юг (Огонь) — Главный фактор 9 Периода');
  assert.equal(
    p9Reading('SE'),
    'Юго-Восточный фасад приносит стабильный рост финансовых потоков и процветания через поддерживающую энергию Дерева.',
  );
  assert.equal(p9Reading('X'), null);
});

test('biorhythms: values and phases for known day counts', () => {
  const P = 'rising',
    F = 'falling',
    C = 'critical';
  const cases = [
    // N, [v phys, emo, intel], [phases]
    [0, [0, 0, 0], [C, C, C]],
    [6, [100, 97, 91], [P, P, P]],
    [7, [94, 100, 97], [F, P, P]], // emotional quarter period: the peak, still "подъём"
    [10, [40, 78, 95], [F, F, F]], // intellectual 94.5001 rounds up
    [14, [-63, 0, 46], [F, C, F]], // emotional half period
    [15, [-82, -22, 28], [F, C, F]], // yesterday exactly 0 counts as non-negative: a crossing
    [21, [-52, -100, -76], [P, F, F]], // emotional three quarters
    [23, [0, -90, -95], [C, P, F]], // a full physical period; -94.5001 rounds to -95
    [29, [100, 22, -69], [P, P, P]], // yesterday 0, today positive: no crossing
    [34, [14, 97, 19], [C, P, P]], // intellectual 19 after an exact zero: rising, not critical
  ];
  for (const [n, values, phases] of cases) {
    const { rows } = biorhythms(n);
    assert.deepEqual(
      rows.map((r) => r.v),
      values,
      `N=${n}`,
    );
    assert.deepEqual(
      rows.map((r) => r.phase),
      phases,
      `N=${n}`,
    );
  }
  const intel = rhythm(10, 33);
  assert.ok(intel.t > 94.5 && intel.t < 94.51, String(intel.t));
  assert.equal(Object.is(rhythm(14, 28).v, -0), false, 'no negative zero in the output');
  // long lives: the same phase of the cycle gives the same value
  assert.deepEqual(rhythm(10 + 33 * 1000, 33), rhythm(10, 33));
});

test('biorhythms: the verdict and its thresholds', () => {
  const rows = (...vs) => vs.map((v) => ({ v, phase: 'rising' }));
  const crit = (r, i) => r.map((x, k) => (k === i ? { ...x, phase: 'critical' } : x));
  const cases = [
    [rows(15, 15, 15), 'В целом благоприятный день — энергия и настрой на подъёме.'],
    [rows(15, 15, 14), 'Сбалансированный, нейтральный день.'],
    [rows(-15, -15, -15), 'День восстановления — не перегружайтесь, больше отдыха.'],
    [rows(-15, -15, -14), 'Сбалансированный, нейтральный день.'],
    [
      crit(rows(90, 90, 90), 1),
      'Внимание: 1 ритм(а/ов) в критической фазе — сегодня осторожнее с нагрузкой и решениями.',
    ],
  ];
  for (const [r, want] of cases) assert.equal(verdict(r), want);
  assert.equal(
    biorhythms(0).verdict,
    'Внимание: 3 ритм(а/ов) в критической фазе — сегодня осторожнее с нагрузкой и решениями.',
  );
  assert.equal(biorhythms(10).verdict, 'В целом благоприятный день — энергия и настрой на подъёме.');
  assert.deepEqual([-100, -91, -90, 0, 100].map(barWidth), [5, 5, 5, 50, 100]);
});

test('biorhythms: dates split by their parts, days counted by calendar date', () => {
  assert.deepEqual(parseDate('1995-05-15'), { y: 1995, m: 5, d: 15 });
  for (const bad of ['', '1995-5-15', '2023-02-29', '2024-13-01', '2024-04-31', '15.05.1995', '0000-01-01'])
    assert.equal(parseDate(bad), null, bad);
  assert.deepEqual(parseDate('2024-02-29'), { y: 2024, m: 2, d: 29 });
  assert.equal(dayNumber(1970, 1, 1), 0);
  assert.equal(dayNumber(2000, 3, 1) - dayNumber(2000, 2, 28), 2);
  assert.equal(dayNumber(1900, 3, 1) - dayNumber(1900, 2, 28), 1);
  const leap = { y: 2000, m: 2, d: 29 };
  const cases = [
    [leap, { y: 2000, m: 2, d: 29 }, 0],
    [leap, { y: 2000, m: 3, d: 1 }, 1],
    [leap, { y: 2001, m: 2, d: 28 }, 365],
    [leap, { y: 2001, m: 3, d: 1 }, 366],
    [leap, { y: 2004, m: 2, d: 29 }, 1461],
    [{ y: 1995, m: 5, d: 15 }, { y: 2026, m: 12, d: 15 }, 11537],
    [{ y: 2026, m: 12, d: 16 }, { y: 2026, m: 12, d: 15 }, -1],
  ];
  for (const [birth, today, n] of cases) assert.equal(daysLived(birth, today), n, JSON.stringify([birth, today]));
  assert.deepEqual(localToday(new Date(2026, 11, 15, 0, 5)), { y: 2026, m: 12, d: 15 });
});

test('biorhythms: "today" is the local calendar date, east and west of Greenwich', () => {
  const url = new URL('../../web/src/small-calcs/biorhythm.js', import.meta.url).href;
  const dates = new URL('../../web/src/shared/dates.js', import.meta.url).href;
  const code = `
    import { daysLived, biorhythms } from ${JSON.stringify(url)};
    import { localToday } from ${JSON.stringify(dates)};
    const now = new Date(process.argv[1]);
    const today = localToday(now);
    const n = daysLived({ y: 2026, m: 12, d: 5 }, today);
    console.log(JSON.stringify({ today, n, v: biorhythms(n).rows.map((r) => r.v) }));`;
  const cases = [
    // zone, instant, local date, days since 2026-12-05
    ['Asia/Vladivostok', '2026-12-14T15:30:00Z', { y: 2026, m: 12, d: 15 }, 10], // 01:30 local, UTC still the 14th
    ['America/Los_Angeles', '2026-12-15T06:30:00Z', { y: 2026, m: 12, d: 14 }, 9], // 22:30 local, UTC already the 15th
    ['UTC', '2026-12-15T00:00:00Z', { y: 2026, m: 12, d: 15 }, 10],
  ];
  for (const [tz, instant, today, n] of cases) {
    const out = spawnSync(process.execPath, ['--input-type=module', '-e', code, instant], {
      env: { ...process.env, TZ: tz },
      encoding: 'utf8',
    });
    assert.equal(out.status, 0, out.stderr);
    const got = JSON.parse(out.stdout);
    assert.deepEqual(got.today, today, tz);
    assert.equal(got.n, n, tz);
    if (n === 10) assert.deepEqual(got.v, [40, 78, 95], tz);
  }
});

test('name numerology: letter values of both alphabets, ё after е', () => {
  const cases = {
    а: 1,
    е: 6,
    ё: 7,
    ж: 8,
    з: 9,
    и: 1,
    й: 2,
    р: 9,
    с: 1,
    щ: 9,
    ъ: 1,
    ь: 3,
    э: 4,
    ю: 5,
    я: 6,
    a: 1,
    e: 5,
    i: 9,
    j: 1,
    r: 9,
    s: 1,
    y: 7,
    z: 8,
  };
  for (const [ch, v] of Object.entries(cases)) assert.equal(LETTER_VALUES[ch], v, ch);
  assert.equal(Object.keys(LETTER_VALUES).length, 33 + 26);
});

test('name numerology: soul, personality and expression of names', () => {
  const cases = [
    // name, [soul, personality, expression], [raw sums]
    ['Анна', [2, 3, 5], [2, 12, 14]],
    ['Ivan', [1, 9, 1], [10, 9, 19]],
    ['  IVAN ', [1, 9, 1], [10, 9, 19]],
    ['ййй', [0, 6, 6], [0, 6, 6]],
    ['Алёна', [9, 1, 1], [9, 10, 19]], // ё 7, а 1, а 1
    ['Алена', [8, 1, 9], [8, 10, 18]], // е 6: ё is its own letter
    ['Але\u0308на', [9, 1, 1], [9, 10, 19]], // decomposed ё counts as ё
    ['Анна-Мария Ли', [11, 3, 5], [11, 30, 41]], // hyphen and space ignored; soul 11 kept
    ['Анна Ivan', [3, 3, 33], [12, 21, 33]], // mixed alphabets; 33 stays 33
    ['Ян 2-й', [6, 8, 5], [6, 8, 14]], // digits ignored, й a consonant
    ['Yury', [3, 5, 8], [3, 23, 26]], // y is a consonant
  ];
  for (const [name, numbers, sums] of cases) {
    const r = nameNumbers(name);
    assert.deepEqual([r.soul, r.personality, r.expression], numbers, name);
    assert.deepEqual([r.sums.soul, r.sums.personality, r.sums.expression], sums, name);
  }
  assert.equal(nameNumbers('').letters, 0);
  assert.equal(nameNumbers('王 123 — !').letters, 0);
});

test('name numerology: reduction keeps 11, 22 and 33 and zero', () => {
  const cases = [
    [0, 0],
    [9, 9],
    [10, 1],
    [11, 11],
    [19, 1],
    [22, 22],
    [29, 11],
    [33, 33],
    [38, 11],
    [44, 8],
    [99, 9],
    [299, 2],
    [128, 11],
    [48, 3],
  ];
  for (const [n, want] of cases) assert.equal(reduceNumber(n), want, String(n));
  assert.equal(describe(0), 'Уникальная вибрационная характеристика имени.');
  assert.equal(describe(11), 'Управляющее число: Высшая интуиция, прозрение и лидерство вдохновения.');
  assert.equal(describe(5), 'Свобода, приключения, гибкость, адаптивность к переменам, путешествия.');
});
