// BaZi chart: dictionaries, Shen Sha, the strength verdict, true solar time,
// the solar-term (Li Chun) correction through lunar-javascript and the
// two-person comparison. Expected values are worked out by hand from the
// tables, or taken from Swiss Ephemeris where noted.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import lunar from 'lunar-javascript';
import { BaziCalculator } from '../../web/src/bazi/index.js';
import {
  EL,
  EL_COLOUR,
  ANIMAL,
  BRANCH_ANIMAL,
  POLARITY,
  STRENGTH,
  PILLAR,
  GOD_GROUP,
  SPHERE,
  INTERACTION,
  LIFE_STAGE,
  NAYIN,
  DIR_SHORT,
  DIR_FULL,
  MANSION_ROLE,
  FOUR_STARS,
  lookup,
} from '../../web/src/bazi-chart/dict.js';
import { shenSha, voidPair, trineOf } from '../../web/src/bazi-chart/shensha.js';
import { strength, relative, favourableElements } from '../../web/src/bazi-chart/strength.js';
import {
  readWallClock,
  wallDate,
  longitudeMinutes,
  equationOfTime,
  solarCorrection,
  correctionHint,
} from '../../web/src/bazi-chart/solar-time.js';
import { fieldsOf } from '../../web/src/shared/dates.js';
import { applyLiChun, lunarChart, shiShen, elementCounts } from '../../web/src/bazi-chart/lichun.js';
import { buildChart, genderOf } from '../../web/src/bazi-chart/chart.js';
import { compareHtml } from '../../web/src/bazi-chart/compare.js';
import { luckHtml } from '../../web/src/bazi-chart/render.js';

const { Solar } = lunar;
const libs = { Calculator: BaziCalculator, Solar };
const gz = (p) => [p.year, p.month, p.day, p.time].map((x) => x && x.chinese);

test('dictionaries translate the engine vocabulary and give unknown keys back', () => {
  const cases = [
    [EL, 'METAL', 'Металл'],
    [EL_COLOUR, 'EARTH', '#d4a017'],
    [ANIMAL, 'Sheep', 'Коза'],
    [ANIMAL, 'Boar', 'Свинья'],
    [ANIMAL, 'Rooster', 'Петух'],
    [BRANCH_ANIMAL, '未', 'Коза'],
    [BRANCH_ANIMAL, '亥', 'Свинья'],
    [POLARITY, 'Yin', 'Инь'],
    [STRENGTH, 'Balanced', 'Сбалансированный'],
    [STRENGTH, 'Neutral', 'Нейтральный'],
    [PILLAR, 'time', 'Час'],
    [GOD_GROUP, 'Officer', 'Власть'],
    [GOD_GROUP, 'Friend', 'Соратник'],
    [GOD_GROUP, 'Output', 'Творчество'],
    [SPHERE, 'Wealth', 'Деньги, ресурсы, отец/жена'],
    [INTERACTION, 'Branch6Combo', 'Союз ветвей'],
    [INTERACTION, 'BranchPunishment', 'Наказание ветвей'],
    [LIFE_STAGE, 'Youth', 'Шапка и пояс'],
    [LIFE_STAGE, 'Nourishing', 'Вынашивание'],
    [NAYIN, 'Wax metal', 'Позолота'],
    [NAYIN, 'Jewellery metal', 'Золото браслета'],
    [NAYIN, 'Meadow wood', 'Луговая трава'],
    [DIR_SHORT, 'NW', 'СЗ'],
    [DIR_FULL, 'SE', 'Юго-восток'],
    [MANSION_ROLE, 'quarrels', 'Шесть убийц (Лю Ша)'],
    [MANSION_ROLE, 'totalLoss', 'Крах (Цзюэ Мин)'],
  ];
  for (const [dict, key, want] of cases) assert.equal(lookup(dict, key), want, key);
  assert.equal(Object.keys(NAYIN).length, 30);
  assert.equal(Object.keys(LIFE_STAGE).length, 12);
  assert.deepEqual(FOUR_STARS.skyHorse, { name: 'Небесная лошадь', meaning: 'путешествия, перемены' });
  for (const [dict, key] of [
    [EL, 'AIR'],
    [ANIMAL, 'Cat'],
    [NAYIN, 'Unknown'],
    [DIR_FULL, 'N/A'],
    [EL, 'toString'],
  ]) {
    assert.equal(lookup(dict, key), key);
  }
});

test('void pair of a pillar is the two branches its decade leaves out', () => {
  const cases = [
    ['甲', '子', '戌亥'],
    ['甲', '戌', '申酉'],
    ['甲', '午', '辰巳'],
    ['庚', '子', '辰巳'],
    ['甲', '辰', '寅卯'],
    ['癸', '亥', '子丑'],
    ['乙', '丑', '戌亥'],
    ['甲', '寅', '子丑'],
  ];
  for (const [s, b, want] of cases) assert.equal(voidPair(s, b), want, s + b);
  assert.equal(voidPair('X', '子'), '');
  assert.deepEqual(['寅', '子', '酉', '卯', '?'].map(trineOf), [0, 1, 2, 3, -1]);
});

test('Shen Sha of a chart worked out by hand (甲辰 丙寅 庚子 壬午)', () => {
  const p = (c) => ({ stem: c[0], branch: c[1] });
  const r = shenSha({ year: p('甲辰'), month: p('丙寅'), day: p('庚子'), hour: p('壬午') });
  const got = Object.fromEntries(r.stars.map((s) => [s.n, [s.d, s.y, s.t]]));
  assert.deepEqual(got, {
    'Благородный человек': ['丑未', '丑未', 'покровители, помощь'],
    'Звезда Академика': ['亥', '巳', 'учёба, ум, экзамены'],
    'Цветок персика': ['酉', '酉', 'романтика, обаяние'],
    'Почтовая лошадь': ['寅', '寅', 'путешествия, перемены'],
    'Цветущий Балдахин': ['辰', '辰', 'одарённость, уединение, эзотерика'],
    'Демон Грабежа': ['巳', '巳', 'неожиданные потери'],
    'Красный луань': ['卯', '亥', 'брак, романтика'],
    'Небесная Радость': ['酉', '巳', 'радость, праздники'],
    'Овечий нож': ['酉', '卯', 'резкость, сила, риск'],
    'Золотая карета': ['戌', '辰', 'достаток, статус'],
    'Демон Красной Красоты': ['戌', '午', 'влечение, страсть'],
    Пустота: ['辰巳', '寅卯', 'пустые ветви, иллюзорность'],
  });
  assert.equal(r.tianDe, '丁');
  assert.equal(r.yueDe, '丙');
  assert.equal(r.kuigangDay, false);

  // A second chart: 癸亥 year, 酉 month, 庚辰 day (a Kui Gang day).
  const r2 = shenSha({ year: p('癸亥'), month: p('辛酉'), day: p('庚辰'), hour: p('丙子') });
  const s2 = Object.fromEntries(r2.stars.map((s) => [s.n, [s.d, s.y]]));
  assert.deepEqual(s2['Благородный человек'], ['丑未', '卯巳']);
  assert.deepEqual(s2['Цветок персика'], ['酉', '子']);
  assert.deepEqual(s2['Почтовая лошадь'], ['寅', '巳']);
  assert.deepEqual(s2['Красный луань'], ['亥', '辰']);
  assert.deepEqual(s2['Демон Красной Красоты'], ['戌', '申']);
  assert.deepEqual(s2['Пустота'], ['申酉', '子丑']);
  assert.equal(r2.tianDe, '寅');
  assert.equal(r2.yueDe, '庚');
  assert.equal(r2.kuigangDay, true);
});

test('Day Master strength: verdicts and reasons', () => {
  const counts = (w, f, e, m, wa) => ({ WOOD: w, FIRE: f, EARTH: e, METAL: m, WATER: wa });
  const cases = [
    // 庚 in a 寅 month (2024-02-06): support 1 + 3, weaken 9.
    [
      'metal in spring',
      [
        'METAL',
        'WOOD',
        counts(3, 3, 3, 1, 3),
        ['WOOD', 'FIRE', 'METAL', 'WATER'],
        ['EARTH', 'WOOD', 'WATER', 'FIRE', 'EARTH'],
      ],
      {
        strength: 'Weak',
        deLing: false,
        deDi: true,
        deShi: true,
        support: 4,
        weaken: 9,
        resourceEl: 'EARTH',
        reason: 'опоры мало: не сезон',
      },
    ],
    [
      'all three factors',
      ['WOOD', 'WATER', counts(4, 1, 1, 1, 3), ['WOOD'], ['WATER']],
      { strength: 'Strong', support: 7, weaken: 3, reason: 'опора преобладает (сезон + корни + стволы-помощь)' },
    ],
    [
      'even, not all factors',
      ['FIRE', 'METAL', counts(2, 3, 2, 2, 1), ['FIRE'], ['WOOD']],
      { strength: 'Balanced', support: 5, weaken: 5, reason: 'опора и ослабление почти равны' },
    ],
    [
      'even but all factors',
      ['FIRE', 'WOOD', counts(2, 3, 2, 2, 1), ['FIRE'], ['WOOD']],
      { strength: 'Strong', reason: 'опора преобладает (сезон + корни + стволы-помощь)' },
    ],
    [
      'support alone',
      ['EARTH', 'WATER', counts(1, 2, 5, 1, 1), ['WATER'], ['WOOD']],
      { strength: 'Strong', deLing: false, deDi: false, deShi: false, reason: 'опора преобладает (перевес опоры)' },
    ],
    [
      'season but nothing else',
      ['WOOD', 'WOOD', counts(1, 0, 3, 5, 0), ['METAL'], ['METAL']],
      { strength: 'Weak', deLing: true, reason: 'опоры мало: слабые корни, нет помощи стволов' },
    ],
    [
      'nothing at all',
      ['WATER', 'FIRE', counts(3, 4, 2, 0, 1), ['FIRE'], ['EARTH']],
      { strength: 'Weak', reason: 'опоры мало: не сезон, слабые корни, нет помощи стволов' },
    ],
    [
      'empty counts',
      ['WATER', 'FIRE', {}, [], []],
      { strength: 'Balanced', support: 0, weaken: 0, reason: 'опора и ослабление почти равны' },
    ],
  ];
  for (const [name, args, want] of cases) {
    const got = strength(...args);
    for (const [k, v] of Object.entries(want)) assert.deepEqual(got[k], v, `${name}: ${k}`);
  }
  assert.throws(() => strength('AIR', 'WOOD', {}, [], []));
});

test('favourable elements by the ten-god rule from the Day Master and the verdict', () => {
  // Generating cycle Wood → Fire → Earth → Metal → Water → Wood, written out:
  // resource feeds the Day Master, output, wealth and power drain it.
  const cases = [
    ['METAL', { strength: 'Strong' }, ['WATER', 'WOOD', 'FIRE'], ['EARTH', 'METAL']],
    ['METAL', { strength: 'Weak' }, ['EARTH', 'METAL'], ['WATER', 'WOOD', 'FIRE']],
    ['WOOD', { strength: 'Strong' }, ['FIRE', 'EARTH', 'METAL'], ['WATER', 'WOOD']],
    ['FIRE', { strength: 'Weak' }, ['WOOD', 'FIRE'], ['EARTH', 'METAL', 'WATER']],
    ['WATER', { strength: 'Weak' }, ['METAL', 'WATER'], ['WOOD', 'FIRE', 'EARTH']],
    // Balanced: the side that offsets the slight tilt.
    ['METAL', { strength: 'Balanced', support: 10, weaken: 9 }, ['WATER', 'WOOD', 'FIRE'], ['EARTH', 'METAL']],
    ['METAL', { strength: 'Balanced', support: 9, weaken: 10 }, ['EARTH', 'METAL'], ['WATER', 'WOOD', 'FIRE']],
    ['EARTH', { strength: 'Balanced', support: 6, weaken: 6 }, ['FIRE', 'EARTH'], ['METAL', 'WATER', 'WOOD']],
    ['EARTH', { strength: 'Balanced' }, ['FIRE', 'EARTH'], ['METAL', 'WATER', 'WOOD']],
  ];
  for (const [dm, v, primary, unfavorable] of cases) {
    const got = favourableElements(dm, v);
    assert.deepEqual([got.primary, got.unfavorable], [primary, unfavorable], `${dm} ${JSON.stringify(v)}`);
  }
  assert.match(
    favourableElements('METAL', { strength: 'Balanced', support: 10, weaken: 9 }).why,
    /сбалансирован, но опора чуть перевешивает/,
  );
  assert.match(favourableElements('METAL', { strength: 'Strong' }).why, /^Сильному Господину дня/);
  assert.match(
    favourableElements('EARTH', { strength: 'Balanced', support: 6, weaken: 6 }).why,
    /^Господин дня сбалансирован: опора и ослабление равны/,
  );
  assert.match(
    favourableElements('EARTH', { strength: 'Balanced', support: 5, weaken: 6 }).why,
    /ослабление чуть перевешивает: /,
  );
  assert.throws(() => favourableElements('AIR', { strength: 'Weak' }));
});

test('seeded 1,500 births 1930–2030: the favourable elements shown agree with the verdict shown', () => {
  let seed = 20261215;
  const rand = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const RU = { Дерево: 0, Огонь: 1, Земля: 2, Металл: 3, Вода: 4 };
  const strip = (h) =>
    h
      .replace(/<[^>]+>/g, '')
      .replace(/\s+/g, ' ')
      .trim();
  const names = (list) => list.split(', ').map((w) => RU[w]);
  const from = Date.UTC(1930, 0, 1);
  const span = Date.UTC(2031, 0, 1) - from;
  const bad = [];
  for (let n = 0; n < 1500; n++) {
    const at = new Date(from + Math.floor(rand() * span));
    const date = at.toISOString().slice(0, 10);
    const time = at.toISOString().slice(11, 16);
    const zone = String(Math.floor(rand() * 12) - 2);
    const gender = rand() < 0.5 ? 'male' : 'female';
    const out = buildChart({ date, time, zone, lon: '', gender }, libs);
    assert.equal(out.error, undefined, date);
    // What the page shows: the Day Master's element and verdict, the lists.
    const dmText = strip(out.sections['bz-dm']);
    const [, dmWord, verdict] = dmText.match(/^Господин дня \(вы\): \S+ — (\S+) \(\S+\)\. Сила Господина дня: (\S+)/);
    const [listP, whyP] = out.sections['bz-fav'].split('</p>').map(strip);
    const [, good, poor] = listP.match(/^Благоприятные стихии: ([^.]+)\. Неблагоприятные: (.+)$/);
    const dm = RU[dmWord];
    const feed = [(dm + 4) % 5, dm].sort();
    const drain = [(dm + 1) % 5, (dm + 2) % 5, (dm + 3) % 5].sort();
    const g = names(good).sort();
    const p = names(poor).sort();
    let want;
    if (verdict === 'Сильный') want = drain;
    else if (verdict === 'Слабый') want = feed;
    else want = /опора чуть перевешивает/.test(whyP) ? drain : feed;
    const other = want === drain ? feed : drain;
    if (JSON.stringify(g) !== JSON.stringify(want) || JSON.stringify(p) !== JSON.stringify(other))
      bad.push(`${date} ${time} UTC${zone} ${gender}: ${dmText} | ${listP}`);
  }
  assert.deepEqual(bad.slice(0, 5), [], `${bad.length} of 1500 charts disagree`);
});

test('relative of a ten-god group by gender', () => {
  const cases = [
    ['Resource', 'male', 'Мать'],
    ['Resource', 'female', 'Мать'],
    ['Companion', 'female', 'Брат/сестра'],
    ['Output', 'male', 'Дочь'],
    ['Output', 'female', 'Дети'],
    ['Wealth', 'male', 'Отец, жена'],
    ['Wealth', 'female', 'Отец'],
    ['Control', 'male', 'Сын'],
    ['Control', 'female', 'Муж'],
    ['Power', 'male', ''],
    [undefined, 'male', ''],
  ];
  for (const [g, sex, want] of cases) assert.equal(relative(g, 'same', sex), want, `${g} ${sex}`);
});

test('true solar time: longitude part for known places', () => {
  const cases = [
    [60.6, 5, -58],
    [37.6, 3, -30],
    [37.6, 4, -90],
    [-74.0, -5, 4],
    [77.2, 5.5, -21],
    [0, 0, 0],
    [-0.13, 0, -1],
    [135.5, 9, 2],
  ];
  for (const [lon, zone, want] of cases) assert.equal(longitudeMinutes(lon, zone), want, `${lon} in ${zone}`);
});

test('equation of time agrees with Swiss Ephemeris within six seconds', () => {
  // swe_time_equ (Moshier), minutes, at the given UT.
  const cases = [
    [[2024, 2, 11, 12], -14.193],
    [[2024, 11, 3, 12], 16.45],
    [[2024, 7, 26, 12], -6.546],
    [[1985, 7, 1, 10], -3.775],
    [[1990, 2, 4, 9], -13.924],
    [[2000, 1, 1, 12], -3.285],
  ];
  for (const [[y, m, d, h], want] of cases) {
    const got = equationOfTime(Date.UTC(y, m - 1, d, h));
    assert.ok(Math.abs(got - want) < 0.1, `${y}-${m}-${d}: ${got} vs ${want}`);
  }
});

test('solar correction and its hint', () => {
  const w = readWallClock('1985-07-01', '14:30');
  // Москва in summer time (UTC+4): −90 min of longitude, −4 of the equation of time.
  const msk = solarCorrection(w, 37.6, 4);
  assert.deepEqual(msk, { minutes: -94, lonMinutes: -90, eotMinutes: -4, lon: 37.6, zone: 4 });
  assert.equal(
    correctionHint(msk),
    'Поправка на истинное солнечное время: -94 мин (долгота 37.6°, пояс UTC+4: -90 мин; уравнение времени: -4 мин)',
  );
  assert.match(correctionHint(msk, 'Europe/Moscow'), /пояс UTC\+4 \(Europe\/Moscow\): -90 мин/);
  // Winter, standard time: the zone's correction differs by an hour.
  assert.equal(solarCorrection(readWallClock('1985-01-15', '14:30'), 37.6, 3).lonMinutes, -30);
  // Екатеринбург on a day the equation of time is nil.
  const ekb = solarCorrection(readWallClock('2024-04-15', '00:30'), 60.6, 5);
  assert.equal(ekb.minutes, -58);
  assert.match(
    correctionHint(ekb),
    /^Поправка на истинное солнечное время: -58 мин \(долгота 60\.6°, пояс UTC\+5: -58 мин/,
  );
  // Early November: the sundial runs 16 minutes ahead.
  const nov = solarCorrection(readWallClock('2024-11-03', '12:00'), 30, 2);
  assert.deepEqual([nov.lonMinutes, nov.eotMinutes, nov.minutes], [0, 16, 16]);
  assert.match(correctionHint(nov), /: \+16 мин .*пояс UTC\+2: \+0 мин; уравнение времени: \+16 мин/);
  assert.match(correctionHint(solarCorrection(w, 77.2, 5.5)), /пояс UTC\+5\.5/);
  assert.match(correctionHint(solarCorrection(w, -74, -5)), /пояс UTC-5/);
  // No longitude: nothing moves and the hint asks for it; no zone counts as UTC+0.
  assert.deepEqual(solarCorrection(w, null, 3).minutes, 0);
  assert.equal(
    correctionHint(solarCorrection(w, null, 3)),
    'Укажите долготу для точного часа (истинное солнечное время).',
  );
  assert.equal(solarCorrection(w, 15, null).lonMinutes, 60);
});

test('wall clock fields: defaults, carry over midnight and over the year', () => {
  assert.deepEqual(readWallClock('2024-02-06', ''), { y: 2024, m: 2, d: 6, h: 12, mi: 0 });
  assert.deepEqual(readWallClock('2024-02-06', '07:05'), { y: 2024, m: 2, d: 6, h: 7, mi: 5 });
  assert.deepEqual(readWallClock('2024-02-06', ':15'), { y: 2024, m: 2, d: 6, h: 12, mi: 15 });
  for (const bad of ['', '2024-02-30', '2023-02-29', '06.02.2024', '2024-13-01'])
    assert.equal(readWallClock(bad, '12:00'), null, bad);
  assert.equal(readWallClock('2024-02-06', '25:00'), null);
  assert.deepEqual(fieldsOf(wallDate(readWallClock('2024-04-15', '00:30'), -58)), {
    y: 2024,
    m: 4,
    d: 14,
    h: 23,
    mi: 32,
  });
  assert.deepEqual(fieldsOf(wallDate(readWallClock('1900-01-01', '00:10'), -30)), {
    y: 1899,
    m: 12,
    d: 31,
    h: 23,
    mi: 40,
  });
  assert.deepEqual(fieldsOf(wallDate(readWallClock('0099-12-31', '23:50'), 20)), { y: 100, m: 1, d: 1, h: 0, mi: 10 });
});

test('lunar-javascript ten-god names follow the element relation and polarity', () => {
  // Cross-check against the library's own names over many charts.
  for (let i = 0; i < 300; i++) {
    const t = Date.UTC(1901, 0, 1) + i * 1234567 * 60000;
    const d = new Date(t);
    const e = Solar.fromYmdHms(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate(), d.getUTCHours(), 0, 0)
      .getLunar()
      .getEightChar();
    const day = e.getDayGan();
    assert.equal(shiShen(day, e.getYearGan()), e.getYearShiShenGan());
    assert.equal(shiShen(day, e.getMonthGan()), e.getMonthShiShenGan());
    assert.equal(shiShen(day, e.getTimeGan()), e.getTimeShiShenGan());
    assert.deepEqual(
      e.getMonthHideGan().map((g) => shiShen(day, g)),
      e.getMonthShiShenZhi(),
    );
  }
  assert.equal(shiShen('甲', '甲'), '比肩');
  assert.equal(shiShen('甲', '庚'), '七杀');
});

test('Li Chun: year and month change at the exact instant of the term, in any zone', () => {
  // start_of_spring 2024 falls at 08:27:07 UTC.
  const at = (date, time, zone) => {
    const civil = readWallClock(date, time);
    return lunarChart(Solar, civil, zone, civil, true).pillars;
  };
  const cases = [
    ['2024-02-04', '11:26', 3, '癸卯', '乙丑'],
    ['2024-02-04', '11:28', 3, '甲辰', '丙寅'],
    ['2024-02-04', '14:00', 3, '甲辰', '丙寅'], // already spring in Москва, still 16:27 is hours away in Beijing's clock
    ['2024-02-04', '16:26', 8, '癸卯', '乙丑'],
    ['2024-02-04', '16:28', 8, '甲辰', '丙寅'],
    ['2024-02-04', '03:26', -5, '癸卯', '乙丑'],
    ['2024-02-04', '03:28', -5, '甲辰', '丙寅'],
    ['2024-02-03', '23:00', -10, '甲辰', '丙寅'], // the previous calendar day in Hawaii is already spring
    ['2024-02-04', '08:26', 0, '癸卯', '乙丑'],
    ['2024-02-04', '08:28', 0, '甲辰', '丙寅'],
  ];
  for (const [date, time, zone, year, month] of cases) {
    const p = at(date, time, zone);
    assert.deepEqual([p.year.chinese, p.month.chinese], [year, month], `${date} ${time} UTC${zone}`);
  }
  // The day and hour come from the birth's own clock, not from Beijing's.
  const hi = at('2024-02-03', '23:00', -10);
  assert.equal(
    hi.day.chinese,
    lunarChart(Solar, readWallClock('2024-02-03', '12:00'), 0, readWallClock('2024-02-03', '12:00'), true).pillars.day
      .chinese,
  );
});

test('the corrected chart of 2024-02-06 12:00 (after Li Chun, before the New Year)', () => {
  const out = buildChart({ date: '2024-02-06', time: '12:00', zone: '3', lon: '', gender: 'male' }, libs);
  assert.equal(out.error, undefined);
  assert.equal(out.hint, 'Укажите долготу для точного часа (истинное солнечное время).');
  const a = out.analysis;
  assert.deepEqual(gz(a.mainPillars), ['甲辰', '丙寅', '庚子', '壬午']);
  assert.deepEqual(
    ['year', 'month', 'day', 'hour'].map((k) => a.detailedPillars[k].chinese),
    ['甲辰', '丙寅', '庚子', '壬午'],
  );
  // Stems: 甲 丙 庚 壬; hidden: 戊乙癸, 甲丙戊, 癸, 丁己.
  assert.deepEqual(a.basicAnalysis.fiveFactors, { WOOD: 3, FIRE: 3, EARTH: 3, METAL: 1, WATER: 3 });
  assert.deepEqual(a.basicAnalysis.dayMaster, { stem: '庚', element: 'METAL', nature: 'Yang' });
  const y = a.detailedPillars.year;
  assert.deepEqual(y.heavenlyStem.tenGod, { relationship: 'Wealth', chinese: '偏财' });
  assert.deepEqual(
    y.earthlyBranch.hiddenStems.map((h) => [h.character, h.tenGod.relationship]),
    [
      ['戊', 'Resource'],
      ['乙', 'Wealth'],
      ['癸', 'Output'],
    ],
  );
  assert.deepEqual(a.detailedPillars.month.heavenlyStem.tenGod, { relationship: 'Power', chinese: '七杀' });
  assert.equal(a.detailedPillars.day.heavenlyStem.tenGod, null);
  // Stars and interactions follow the pillars shown (year 辰, not the engine's 卯).
  assert.equal(a.basicAnalysis.skyHorse, '寅');
  assert.equal(a.basicAnalysis.peachBlossom, '酉');
  const descr = a.interactions.map((i) => i.description);
  assert.ok(descr.includes('StemClash (NatalYear(甲)-NatalDay(庚))'), descr.join('; '));
  assert.ok(!descr.some((d) => d.includes('卯')), descr.join('; '));
  // Yang year, male: forward from 丙寅, ages by ten.
  assert.deepEqual(
    a.luckPillars.pillars.slice(0, 3).map((p) => p.heavenlyStem.character + p.earthlyBranch.character),
    ['丁卯', '戊辰', '己巳'],
  );
  assert.equal(a.luckPillars.startAgeYears, 10);
  const female = buildChart({ date: '2024-02-06', time: '12:00', zone: '3', lon: '', gender: 'female' }, libs).analysis;
  assert.deepEqual(
    female.luckPillars.pillars.slice(0, 2).map((p) => p.heavenlyStem.character + p.earthlyBranch.character),
    ['乙丑', '甲子'],
  );
  // The engine alone would have said 癸卯 / 甲寅.
  assert.deepEqual(
    gz(new BaziCalculator(new Date(Date.UTC(2024, 1, 6, 12)), 'male').getCompleteAnalysis().mainPillars).slice(0, 2),
    ['癸卯', '甲寅'],
  );
});

test('a correction across midnight: previous day pillar, 子 hour with the entered day stem; 23:30 keeps its own day', () => {
  const out = buildChart({ date: '2024-04-15', time: '00:30', zone: '5', lon: '60.6', gender: 'male' }, libs);
  assert.match(out.hint, /^Поправка на истинное солнечное время: -58 мин/);
  // 2024-04-14 is 戊申, 2024-04-15 己酉; 己 days open with 甲子.
  assert.deepEqual(gz(out.analysis.mainPillars).slice(2), ['戊申', '甲子']);
  const late = buildChart({ date: '2024-04-14', time: '23:30', zone: '5', lon: '', gender: 'male' }, libs).analysis;
  assert.deepEqual(gz(late.mainPillars).slice(2), ['戊申', '甲子']);
  assert.deepEqual(late.basicAnalysis.dayMaster, { stem: '戊', element: 'EARTH', nature: 'Yang' });
});

test('the correction is all or nothing', () => {
  const a0 = new BaziCalculator(new Date(Date.UTC(2024, 1, 6, 12)), 'male').getCompleteAnalysis();
  const civil = readWallClock('2024-02-06', '12:00');
  assert.equal(applyLiChun(a0, undefined, civil, 3, civil, true), a0);
  assert.equal(applyLiChun(a0, {}, civil, 3, civil, true), a0);
  // The hour fails after the year and month were read: nothing is replaced.
  const broken = {
    fromYmdHms: (...args) => {
      const s = Solar.fromYmdHms(...args);
      return {
        getLunar: () => {
          const ec = s.getLunar().getEightChar();
          return {
            getEightChar: () =>
              Object.assign(Object.create(ec), {
                getTimeGan: () => {
                  throw new Error('x');
                },
              }),
          };
        },
      };
    },
  };
  const kept = applyLiChun(a0, broken, civil, 3, civil, true);
  assert.deepEqual(gz(kept.mainPillars), ['癸卯', '甲寅', '庚子', '壬午']);
  assert.equal(kept.basicAnalysis, a0.basicAnalysis);
  // Luck periods failing alone keep the engine's.
  const noYun = {
    fromYmdHms: (...args) => {
      const s = Solar.fromYmdHms(...args);
      return {
        getLunar: () => {
          const ec = s.getLunar().getEightChar();
          return {
            getEightChar: () =>
              Object.assign(Object.create(ec), {
                getYun: () => {
                  throw new Error('x');
                },
              }),
          };
        },
      };
    },
  };
  const partly = applyLiChun(a0, noYun, civil, 3, civil, true);
  assert.deepEqual(gz(partly.mainPillars), ['甲辰', '丙寅', '庚子', '壬午']);
  assert.equal(partly.luckPillars, a0.luckPillars);
  assert.deepEqual(elementCounts(partly.detailedPillars), partly.basicAnalysis.fiveFactors);
});

test('bad input gives the red message, not a chart', () => {
  const cases = [
    [{ date: '' }, 'Укажите дату рождения.'],
    [{ date: '1899-12-31' }, /1900-01-01 до 2035-12-31/],
    [{ date: '2036-01-01' }, /1900-01-01 до 2035-12-31/],
    [{ date: '2024-02-30' }, /дату или время/],
    [{ date: '2024-02-06', zone: '15' }, /Часовой пояс/],
    [{ date: '2024-02-06', zone: 'abc' }, /Часовой пояс/],
    [{ date: '2024-02-06', lon: '200' }, /Долгота/],
  ];
  for (const [form, want] of cases) {
    const out = buildChart({ time: '12:00', zone: '3', lon: '', gender: 'male', ...form }, libs);
    assert.equal(out.sections, undefined);
    if (typeof want === 'string') assert.equal(out.error, want);
    else assert.match(out.error, want);
  }
  // An engine failure reaches the user as its message.
  const Throwing = class {
    constructor() {
      throw new Error('<b>engine</b> failed');
    }
  };
  assert.equal(
    buildChart({ date: '2024-02-06', zone: '3' }, { Calculator: Throwing, Solar }).error,
    '<b>engine</b> failed',
  );
  const Empty = class {
    getCompleteAnalysis() {
      return null;
    }
  };
  assert.match(
    buildChart({ date: '2024-02-06', zone: '3' }, { Calculator: Empty, Solar }).error,
    /Не удалось построить/,
  );
  assert.deepEqual(['female', 'f', 'male', 'm', ''].map(genderOf), ['female', 'female', 'male', 'male', 'male']);
});

test('comparison of two people by their day pillars at noon', () => {
  const calls = [];
  class Spy extends BaziCalculator {
    constructor(moment, gender) {
      super(moment, gender);
      calls.push([moment.toISOString(), gender]);
    }
  }
  // 1900-01-01 is 甲戌, 2000-01-01 戊午.
  assert.equal(
    compareHtml(Spy, '1900-01-01', 'male', '2000-01-01', 'female'),
    '<p>Господа дня: <b class="bz-cn">甲戌</b> (Дерево) · <b class="bz-cn">戊午</b> (Земля)</p>',
  );
  assert.deepEqual(calls, [
    ['1900-01-01T12:00:00.000Z', 'male'],
    ['2000-01-01T12:00:00.000Z', 'female'],
  ]);
  // Defaults (nothing chosen) are a man and a woman; each choice is honoured.
  calls.length = 0;
  compareHtml(Spy, '2000-01-01', '', '2000-01-02', '');
  compareHtml(Spy, '2000-01-01', 'female', '2000-01-02', 'male');
  assert.deepEqual(
    calls.map((c) => c[1]),
    ['male', 'female', 'female', 'male'],
  );
  assert.throws(() => compareHtml(Spy, '1850-01-01', 'male', '2000-01-01', 'female'), /1900–2099/);
  assert.throws(() => compareHtml(Spy, 'x<img>', 'male', '2000-01-01', 'female'), /x<img>/);
});

test("without lunar-javascript the engine's chart and luck periods are shown, ages from its first period", () => {
  const out = buildChart(
    { date: '2024-02-06', time: '12:00', zone: '3', lon: '', gender: 'male' },
    { Calculator: BaziCalculator },
  );
  assert.deepEqual(gz(out.analysis.mainPillars), ['癸卯', '甲寅', '庚子', '壬午']);
  // Backward from 甲寅, starting at 0 years 8 months: 癸丑 from 0, 壬子 from 10 …
  const luck = luckHtml(out.analysis);
  const items = [...luck.matchAll(/bz-luck-age">([^<]*)<\/div><div class="bz-cn">([^<]*)</g)].map(
    (m) => m[1] + ' ' + m[2],
  );
  assert.deepEqual(items.slice(0, 3), ['с 0 癸丑', 'с 10 壬子', 'с 20 辛亥']);
  assert.equal(items.length, 8);
  assert.equal(luckHtml({ luckPillars: { pillars: [], startAgeYears: 3 } }), null);
});

test('every interaction the engine can produce reads in Russian, the characters kept', async () => {
  const { findInteractions } = await import('../../web/src/bazi/interactions.js');
  const { tenGodOf } = await import('../../web/src/bazi/analysis.js');
  const { STEMS } = await import('../../web/src/bazi/stems.js');
  const { BRANCHES } = await import('../../web/src/bazi/branches.js');
  const { interactionRu } = await import('../../web/src/bazi-chart/interactions-ru.js');
  const KEYS = ['WOOD', 'FIRE', 'EARTH', 'METAL', 'WATER'];
  // The sixty pillars; every pair of them as year and month, day and hour
  // drawn by a seeded generator, the favourable lists turning with the run.
  const jiazi = Array.from({ length: 60 }, (_, i) => [STEMS[i % 10], BRANCHES[i % 12]]);
  let seed = 20;
  const rnd = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const types = new Set();
  const kinds = new Set();
  let transformations = 0;
  let notes = 0;
  let runs = 0;
  for (const y of jiazi) {
    for (const m of jiazi) {
      const chosen = [y, m, jiazi[rnd(60)], jiazi[rnd(60)]];
      const dm = chosen[2][0];
      const parts = ['Year', 'Month', 'Day', 'Hour'].map((pillar, k) => ({
        pillar,
        source: 'Natal',
        stem: chosen[k][0],
        branch: chosen[k][1],
        stemTenGod: pillar === 'Day' ? null : tenGodOf(chosen[k][0], dm),
      }));
      const favorable = {
        primary: [KEYS[runs % 5], KEYS[(runs + 1) % 5]],
        unfavorable: [KEYS[(runs + 2) % 5], KEYS[(runs + 3) % 5]],
      };
      runs += 1;
      for (const rec of findInteractions(parts, favorable, true)) {
        const r = interactionRu(rec);
        const shown = `${r.head} ${r.who} ${r.notes.join(' ')}`;
        assert.doesNotMatch(
          shown,
          /[A-Za-z]/,
          `${rec.description} | ${(rec.consequenceNotes || []).join(' ')} → ${shown}`,
        );
        assert.equal(r.notes.length, (rec.consequenceNotes || []).length, `every note told: ${rec.consequenceNotes}`);
        for (const p of rec.participants) assert.ok(r.who.includes(`(${p.elementChar})`), shown);
        types.add(rec.type);
        kinds.add(
          rec.description
            .replace(/\(.*$|^(Half \w+ \w+).*$/, '$1')
            .replace(/[^\x20-\x7e]/g, '')
            .trim(),
        );
        if (rec.potentialTransformation) transformations += 1;
        notes += r.notes.length;
      }
    }
  }
  assert.deepEqual([...types].sort(), Object.keys(INTERACTION).sort(), 'every interaction type was produced');
  for (const k of [
    'Ungrateful Punishment',
    'Bullying Punishment',
    'Uncivilized Punishment',
    'Self Punishment',
    'Half WATER Trinity',
    'Half FIRE Directional',
  ]) {
    assert.ok(
      kinds.has(k),
      `${k} was produced: ${[...kinds].filter((x) => !/^[A-Z][a-z]+[A-Z0-9]/.test(x)).join('; ')}`,
    );
  }
  assert.ok(transformations > 0 && notes > 0);
});

test('one interaction told in full', async () => {
  const { interactionRu } = await import('../../web/src/bazi-chart/interactions-ru.js');
  const r = interactionRu({
    type: 'BranchHarm',
    participants: [
      { pillar: 'Year', source: 'Natal', elementChar: '丑' },
      { pillar: 'Month', source: 'Natal', elementChar: '午' },
    ],
    description: 'BranchHarm (NatalYear(丑)-NatalMonth(午))',
    consequenceNotes: [
      'Involves favorable element EARTH from Natal Year.',
      'Interaction involves Natal Month Stem (Zheng Cai).',
    ],
  });
  assert.deepEqual(r, {
    head: 'Вред ветвей',
    who: 'Год (丑) — Месяц (午)',
    notes: ['Благоприятная стихия Земля — в столпе года.', 'Затронут ствол столпа месяца: Прямое богатство (正財).'],
  });
  const combo = interactionRu({
    type: 'BranchPunishment',
    participants: [],
    description: 'Ungrateful Punishment (Full)',
    potentialTransformation: null,
    consequenceNotes: ['Potential transformation to unfavorable element FIRE.', 'Something new.'],
  });
  assert.equal(combo.head, 'Наказание ветвей: наказание неблагодарности, полное');
  assert.deepEqual(
    combo.notes,
    ['Может превратиться в неблагоприятную стихию Огонь.'],
    'an unknown sentence is left out',
  );
});

test('Day Master strength: "Balanced" only while support and weakening differ by less than 12 % of their sum', () => {
  // Wood out of season (Metal month), no roots or helping stems: support is Wood + Water.
  const verdict = (support, weaken) =>
    strength('WOOD', 'METAL', { WOOD: support, WATER: 0, FIRE: weaken, EARTH: 0, METAL: 0 }, [], []).strength;
  const cases = [
    [12, 14, 'Balanced'],
    [14, 12, 'Balanced'],
    [11, 14, 'Weak'],
    [14, 11, 'Strong'],
    [6, 4, 'Strong'],
    [4, 6, 'Weak'],
  ];
  for (const [s, w, want] of cases) assert.equal(verdict(s, w), want, `${s} against ${w}`);
});
