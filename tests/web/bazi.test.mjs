// BaZi engine: pillars at the boundaries that matter, the analysis of
// hand-checked charts, luck pillars, interactions, day reports and errors.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  BaziCalculator,
  stemByChar,
  branchByChar,
  NA_YIN,
  SEXAGENARY_CYCLE,
  tenGodOf,
  lifeStageOf,
} from '../../web/src/bazi/index.js';
import { fiveFactors } from '../../web/src/bazi/analysis.js';
import { findInteractions, InteractionRun } from '../../web/src/bazi/interactions.js';
import { UTCDate } from '../../web/src/bazi/utc-date.js';
import { addDays, addMonths, addYears } from 'date-fns';

const utc = (y, m, d, h = 12, mi = 0) => new Date(Date.UTC(y, m - 1, d, h, mi));
const chart = (y, m, d, h = 12, mi = 0, gender = 'male', known = true) =>
  new BaziCalculator(utc(y, m, d, h, mi), gender, 'UTC', known);
const pillarsOf = (c) => {
  const p = c.getInternalPillars();
  return p && [p.year, p.month, p.day, p.hour].map((x) => (x ? x.chinese : null));
};

// Runs fn with console.error/warn/log captured; returns [result, messages].
function quiet(fn) {
  const saved = { error: console.error, warn: console.warn, log: console.log };
  const seen = [];
  for (const k of Object.keys(saved)) console[k] = (...args) => seen.push([k, ...args]);
  try {
    return [fn(), seen];
  } finally {
    Object.assign(console, saved);
  }
}

test('pillars at the edges of years, months, days and hours', () => {
  const cases = [
    // [wall clock, year, month, day, hour]
    [[2024, 2, 6, 12, 0], '癸卯', '甲寅', '庚子', '壬午'], // after start_of_spring, before the New Year
    [[2024, 2, 10, 12, 0], '甲辰', '丙寅', '甲辰', '庚午'],
    [[2025, 1, 31, 12, 0], '乙巳', '己丑', '庚子', '壬午'], // after the New Year, before start_of_spring
    [[1990, 2, 1, 12, 0], '庚午', '己丑', '丁酉', '丙午'],
    [[1900, 1, 1, 12, 0], '己亥', '丙子', '甲戌', '庚午'], // the day epoch
    [[2000, 1, 1, 12, 0], '己卯', '丙子', '戊午', '戊午'],
    [[2000, 1, 1, 23, 30], '己卯', '丙子', '己未', '甲子'], // day changes at 23:00
    [[2000, 1, 1, 22, 59], '己卯', '丙子', '戊午', '癸亥'],
    [[2024, 2, 9, 23, 0], '甲辰', '丙寅', '甲辰', '甲子'], // New Year's eve from 23:00 is the new year
    [[2024, 2, 9, 22, 59], '癸卯', '甲寅', '癸卯', '癸亥'],
    [[2024, 2, 4, 8, 27], '癸卯', '乙丑', '戊戌', '丙辰'], // start_of_spring 2024 is 08:27:08 UTC
    [[2024, 2, 4, 9, 0], '癸卯', '甲寅', '戊戌', '丁巳'],
    [[2099, 12, 31, 23, 30], '己未', '丙子', '癸卯', '壬子'], // read one hour ahead: 2100-01-01 (N = 73049), still before its New Year
  ];
  for (const [wall, ...want] of cases) {
    assert.deepEqual(pillarsOf(chart(...wall)), want, wall.join('-'));
  }
});

test('the pillars do not depend on the zone the program runs in', () => {
  const moments = [
    [2024, 2, 4, 9, 0],
    [1900, 1, 1, 0, 30],
    [2099, 12, 31, 23, 30],
    [1990, 1, 26, 23, 10],
  ];
  const script = `
    import { BaziCalculator } from ${JSON.stringify(new URL('../../web/src/bazi/index.js', import.meta.url).href)};
    const out = ${JSON.stringify(moments)}.map(([y, m, d, h, mi]) =>
      String(new BaziCalculator(new Date(Date.UTC(y, m - 1, d, h, mi)), 'male')));
    // Luck start: birth + 8 months 15 days, across a daylight-saving change in most zones.
    const luck = new BaziCalculator(new Date(Date.UTC(2024, 1, 6, 12)), 'male').calculateLuckPillars();
    out.push(luck.pillars[1].startTime.toISOString(), luck.pillars[5].startTime.toISOString());
    console.log(JSON.stringify(out));`;
  const results = ['UTC', 'America/Los_Angeles', 'Asia/Tokyo', 'Pacific/Kiritimati'].map((zone) => {
    const r = spawnSync(process.execPath, ['--input-type=module', '-e', script], {
      env: { ...process.env, TZ: zone },
      encoding: 'utf8',
    });
    assert.equal(r.status, 0, r.stderr);
    return JSON.parse(r.stdout);
  });
  assert.deepEqual(results[0], [
    '癸卯年 甲寅月 戊戌日 丁巳時',
    '己亥年 丙子月 甲戌日 甲子時',
    '己未年 丙子月 癸卯日 壬子時',
    '庚午年 己丑月 壬辰日 庚子時',
    '2024-10-21T12:00:00.000Z',
    '2064-10-21T12:00:00.000Z',
  ]);
  for (const r of results.slice(1)) assert.deepEqual(r, results[0]);
});

test('calendar fields are read in the calculator zone, terms compared as instants', () => {
  // 2024-02-04 10:00 UTC is 19:00 in Tokyo: after start_of_spring (08:27 UTC), day 戊戌, hour 戌.
  const c = new BaziCalculator(new Date(Date.UTC(2024, 1, 4, 10, 0)), 'male', 'Asia/Tokyo');
  assert.equal(String(c), '癸卯年 甲寅月 戊戌日 壬戌時');
  assert.equal(c.originalYear, 2024);
  // 2023-12-31 20:00 UTC is 2024-01-01 05:00 in Tokyo.
  const n = new BaziCalculator(new Date(Date.UTC(2023, 11, 31, 20, 0)), 'male', 'Asia/Tokyo');
  assert.equal(n.originalYear, 2024);
  assert.equal(n.getInternalPillars().year.year, 2024);
});

test('calendar additions in UTC clamp to the end of the month', () => {
  const iso = (d) => new Date(d.getTime()).toISOString();
  const at = (y, m, d) => new UTCDate(Date.UTC(y, m - 1, d, 12, 0));
  const cases = [
    [addMonths(at(2023, 1, 31), 1), '2023-02-28T12:00:00.000Z'],
    [addMonths(at(2024, 1, 31), 1), '2024-02-29T12:00:00.000Z'],
    [addMonths(at(2024, 10, 31), 4), '2025-02-28T12:00:00.000Z'],
    [addYears(at(2024, 2, 29), 1), '2025-02-28T12:00:00.000Z'],
    [addDays(at(2024, 3, 30), 2), '2024-04-01T12:00:00.000Z'],
    [addDays(addMonths(addYears(at(1999, 12, 31), 3), 8), 15), '2003-09-15T12:00:00.000Z'],
  ];
  for (const [got, want] of cases) assert.equal(iso(got), want);
});

test('outside 1900-2099 the analysis is null with the engine messages', () => {
  for (const wall of [
    [1899, 6, 1],
    [1899, 12, 31, 22, 0],
    [2100, 1, 1, 0, 30],
    [2100, 7, 1],
  ]) {
    const [c, logged] = quiet(() => chart(...wall));
    const [analysis, later] = quiet(() => c.getCompleteAnalysis());
    assert.equal(analysis, null, wall.join('-'));
    assert.equal(c.calculatePillars(), null);
    assert.equal(String(c), 'Error calculating pillars');
    const texts = logged.map((m) => String(m[1]));
    assert.ok(
      texts.includes(`Solar term data missing for year ${wall[0]} or adjacent years using the provided data source.`),
      texts.join('\n'),
    );
    const err = logged.find((m) => m[1] === '[BaziCalculator] Error calculating internal pillars:');
    assert.ok(err, texts.join('\n'));
    assert.equal(err[2].message, 'Could not determine solar term for month pillar calculation.');
    assert.deepEqual(
      later.map((m) => m[1]),
      ['Failed to calculate detailed pillars for complete analysis.'],
    );
    if (wall[0] === 1899 && wall[1] === 6) {
      assert.ok(
        texts.includes(
          '[BaziCalculator] Lunar New Year date not found for year 1899. Using solar year as fallback. This might be incorrect if the date is before the actual LNY.',
        ),
        texts.join('\n'),
      );
    }
  }
  // The first and last supported days work.
  assert.equal(chart(1900, 1, 1, 0, 0).getCompleteAnalysis().mainPillars.day.chinese, '甲戌');
  assert.ok(chart(2099, 12, 31, 23, 59).getCompleteAnalysis());
});

test('the constructor accepts only valid Date objects', () => {
  const bad = [new Date(NaN), '2024-01-01', 1700000000000, null, undefined, {}, { getTime: () => 0 }];
  for (const value of bad) {
    assert.throws(() => new BaziCalculator(value), {
      message: 'Invalid birthDateTime provided. Must be a valid Date object.',
    });
  }
  const tz = quiet(() => new BaziCalculator(utc(2024, 2, 6), 'male', 'Not/AZone'));
  assert.equal(quiet(() => tz[0].getCompleteAnalysis())[0], null);
  assert.ok(
    tz[1].some((m) => m[2] && m[2].message === 'Failed to parse year, month, or day components in timezone Not/AZone'),
  );
});

test('gender: "male" in any case is male, everything else female', () => {
  const dir = (g) => new BaziCalculator(utc(2024, 2, 6), g).calculateLuckPillars().incrementRule;
  assert.equal(dir('male'), -1);
  assert.equal(dir('MALE'), -1);
  assert.equal(dir('Male'), -1);
  for (const g of ['female', 'f', 'm', '', 'мужской', null]) assert.equal(dir(g), 1, String(g));
  assert.equal(new BaziCalculator(utc(2024, 2, 6)).gender, 'male'); // default
});

test('luck direction follows the year stem polarity and the gender', () => {
  // 2024-02-06: year 癸卯 (Yin); 2024-02-10: year 甲辰 (Yang).
  const cases = [
    [[2024, 2, 10], 'male', 1],
    [[2024, 2, 10], 'female', -1],
    [[2024, 2, 6], 'male', -1],
    [[2024, 2, 6], 'female', 1],
  ];
  for (const [d, g, want] of cases) {
    assert.equal(chart(...d, 12, 0, g).calculateLuckPillars().incrementRule, want, `${d} ${g}`);
  }
});

test('luck pillars of 2024-02-06 12:00 male: backward from 3093 minutes after start_of_spring', () => {
  const luck = chart(2024, 2, 6).getCompleteAnalysis().luckPillars;
  assert.equal(luck.isTimingKnown, true);
  assert.deepEqual([luck.startAgeYears, luck.startAgeMonths, luck.startAgeDays], [0, 8, 15]);
  const text = luck.pillars.map((p) => p.heavenlyStem.character + p.earthlyBranch.character);
  assert.deepEqual(text, [
    '甲寅',
    '癸丑',
    '壬子',
    '辛亥',
    '庚戌',
    '己酉',
    '戊申',
    '丁未',
    '丙午',
    '乙巳',
    '甲辰',
    '癸卯',
  ]);
  const [p0, p1, p2] = luck.pillars;
  assert.deepEqual([p0.number, p0.ageStart, p0.yearStart, p0.yearEnd], [0, 0, 2024, 2024]);
  assert.equal(p0.startTime.toISOString(), '2024-02-06T12:00:00.000Z');
  // birth + 0 y + 8 months + 15 days
  assert.equal(p1.startTime.toISOString(), '2024-10-21T12:00:00.000Z');
  assert.deepEqual([p1.ageStart, p1.yearStart, p1.yearEnd], [0, 2024, 2033]);
  assert.equal(p2.startTime.toISOString(), '2034-10-21T12:00:00.000Z');
  assert.deepEqual([p2.ageStart, p2.yearStart, p2.yearEnd], [10, 2034, 2043]);
  assert.deepEqual(p1.ganZhi, NA_YIN['Yin Water Ox']);
});

test('forward luck counts the minutes to the next month-start term', () => {
  // Female, 2024-02-06 12:00: awakening_of_insects 2024 is 2024-03-05 02:22:46.338 UTC (table),
  // 27 d 14 h 22.77 min later = 39743 min -> 9 y, floor(863/1440) = 0 -> 0 m, floor(863/60) = 14 -> 70 d.
  const luck = chart(2024, 2, 6, 12, 0, 'female').calculateLuckPillars();
  assert.equal(luck.incrementRule, 1);
  assert.deepEqual([luck.startAgeYears, luck.startAgeMonths, luck.startAgeDays], [9, 0, 70]);
  assert.equal(luck.pillars[1].startTime.toISOString(), '2033-04-17T12:00:00.000Z');
  assert.deepEqual(
    luck.pillars.slice(0, 3).map((p) => p.heavenlyStem.character + p.earthlyBranch.character),
    ['甲寅', '乙卯', '丙辰'],
  );
  assert.deepEqual([luck.pillars[0].yearEnd, luck.pillars[11].yearEnd], [2032, 2142]);
});

test('unknown birth time: no hour pillar, no luck timing', () => {
  const c = chart(2024, 2, 6, 12, 0, 'male', false);
  const [a, logged] = quiet(() => c.getCompleteAnalysis());
  assert.equal(a.mainPillars.time, null);
  assert.equal(a.detailedPillars.hour, null);
  assert.equal(String(c), '癸卯年 甲寅月 庚子日 ??時');
  assert.deepEqual(
    logged.map((m) => m[1]),
    ['Birth time is unknown, luck pillar timing will not be calculated.'],
  );
  const luck = a.luckPillars;
  assert.equal(luck.isTimingKnown, false);
  assert.deepEqual([luck.startAgeYears, luck.startAgeMonths, luck.startAgeDays], [null, null, null]);
  assert.equal(luck.pillars[0].yearEnd, null);
  assert.equal(luck.pillars[0].yearStart, 2024);
  for (const p of luck.pillars.slice(1))
    assert.deepEqual([p.startTime, p.ageStart, p.yearStart, p.yearEnd], [null, null, null, null]);
  assert.equal(c.getCurrentLuckPillar(utc(2030, 1, 1)), null);
  // Five factors still sum to 100 without the hour.
  assert.equal(
    Object.values(a.basicAnalysis.fiveFactors).reduce((x, y) => x + y, 0),
    100,
  );
});

test('the current luck pillar covers every moment from birth on, without gaps', () => {
  const c = chart(2024, 2, 6);
  const at = (...d) => c.getCurrentLuckPillar(utc(...d))?.number ?? null;
  assert.equal(at(2024, 2, 6, 11, 59), null); // before birth
  assert.equal(at(2024, 2, 6, 12, 0), 0);
  assert.equal(at(2024, 10, 21, 11, 59), 0);
  assert.equal(at(2024, 10, 21, 12, 0), 1); // pillar 1 from its start moment, though pillar 0 nominally ends with 2024
  assert.equal(at(2034, 1, 1, 0, 0), 1); // between 1 January of yearEnd + 1 and the next start
  assert.equal(at(2034, 10, 21, 12, 0), 2);
  assert.equal(at(2133, 12, 31, 23, 59), 11);
  assert.equal(at(2134, 1, 1, 0, 0), null);
  assert.equal(c.getCurrentLuckPillar('2030-01-01'), null);
});

test('ten gods: the stem identical to the Day Master has none, the others by element and polarity', () => {
  const dm = stemByChar('甲');
  const want = {
    甲: null,
    乙: 'Jie Cai',
    丙: 'Shi Shen',
    丁: 'Shang Guan',
    戊: 'Pian Cai',
    己: 'Zheng Cai',
    庚: 'Qi Sha',
    辛: 'Zheng Guan',
    壬: 'Pian Yin',
    癸: 'Zheng Yin',
  };
  for (const [ch, name] of Object.entries(want)) assert.equal(tenGodOf(stemByChar(ch), dm)?.name ?? null, name, ch);
  assert.deepEqual(tenGodOf(stemByChar('癸'), dm), { name: 'Zheng Yin', chinese: '正印', relationship: 'Resource' });
  assert.deepEqual(tenGodOf(stemByChar('乙'), stemByChar('辛')), {
    name: 'Pian Cai',
    chinese: '偏財',
    relationship: 'Wealth',
  });

  // 2024-02-10 12:00: 甲辰 丙寅 甲辰 庚午 — the year stem equals the Day Master.
  const c = chart(2024, 2, 10);
  const p = c.getInternalPillars();
  assert.equal(p.year.heavenlyStemTenGod, null);
  assert.equal(p.day.heavenlyStemTenGod, null);
  assert.equal(p.month.heavenlyStemTenGod.name, 'Shi Shen');
  assert.equal(p.year.earthlyBranch.hiddenStems[0].tenGod.name, 'Pian Cai'); // 戊 in 辰
  assert.equal(p.month.earthlyBranch.hiddenStems[0].tenGod, null); // 甲 in 寅
  const notes = c.calculateBasicAnalysis().dayMasterStrength.notes;
  assert.ok(!notes.some((n) => n.startsWith('Stem Year')), notes.join('\n'));
  assert.ok(!notes.some((n) => n.includes('(甲 as')), notes.join('\n'));
  // The shared branch table is not touched by the copies.
  assert.equal('tenGod' in branchByChar('辰').hiddenStems[0], false);
});

test('life stages run forward for Yang and backward for Yin Day Masters', () => {
  const cases = [
    ['甲', '亥', 'Birth'],
    ['甲', '子', 'Bath'],
    ['甲', '卯', 'Prosperous'],
    ['甲', '未', 'Grave'],
    ['乙', '午', 'Birth'],
    ['乙', '巳', 'Bath'],
    ['乙', '寅', 'Prosperous'],
    ['乙', '亥', 'Death'],
    ['庚', '巳', 'Birth'],
    ['辛', '子', 'Birth'],
    ['癸', '卯', 'Birth'],
    ['癸', '子', 'Thriving'],
  ];
  for (const [s, b, want] of cases) assert.equal(lifeStageOf(stemByChar(s), branchByChar(b)), want, s + b);
  const p = chart(2024, 2, 6).getInternalPillars(); // Day Master 庚
  assert.deepEqual(
    [p.year, p.month, p.day, p.hour].map((x) => x.lifeCycle),
    ['Conceived', 'Extinction', 'Death', 'Bath'],
  );
});

test('basic analysis of 2025-01-31 12:00 male (乙巳 己丑 庚子 壬午)', () => {
  const a = chart(2025, 1, 31).getCompleteAnalysis().basicAnalysis;
  assert.deepEqual(a.dayMaster, { stem: '庚', nature: 'Yang', element: 'METAL' });
  assert.deepEqual(a.dayMasterStrength, {
    strength: 'Strong',
    score: 47,
    notes: [
      'Season (丑 EARTH): +55 (Strong Resource Season)',
      'Hidden Year (丙 as Qi Sha): -15.0',
      'Hidden Year (戊 as Pian Yin): +12.0', // 庚 in 巳 is the Day Master itself: no points
      'Hidden Month (己 as Zheng Yin): +12.0',
      'Hidden Month (癸 as Shang Guan): -10.0',
      'Hidden Month (辛 as Jie Cai): +18.0',
      'Hidden Day (癸 as Shang Guan): -15.0 (Weighted)',
      'Hidden Hour (丁 as Zheng Guan): -15.0',
      'Hidden Hour (己 as Zheng Yin): +12.0',
      'Stem Year (乙 as Zheng Cai): -12',
      'Stem Month (己 as Zheng Yin): +15',
      'Stem Hour (壬 as Shi Shen): -10',
    ],
  });
  assert.deepEqual(a.favorableElements, {
    primary: ['WATER', 'WOOD', 'FIRE'],
    unfavorable: ['EARTH', 'METAL'],
    notes: ['DM Strength: Strong (Score: 47.0)', 'Strong DM: Output, Wealth, Control favorable.'],
  });
  // Weights for a METAL Day Master: EARTH 3, METAL 2.5, WATER 2, WOOD 1.2, FIRE 1.2.
  // EARTH 己戊己己 = 12, METAL 庚庚辛 = 7.5, WATER 壬癸癸 = 6, WOOD 乙 = 1.2, FIRE 丙丁 = 2.4; sum 29.1.
  assert.deepEqual(a.fiveFactors, { WOOD: 4, FIRE: 8, EARTH: 41, METAL: 26, WATER: 21 });
  // 2025 -> 9, male 11 - 9 = 2.
  assert.equal(a.lifeGua, 2);
  assert.deepEqual(a.eightMansions, {
    group: 'West',
    lucky: { wealth: 'NE', health: 'W', romance: 'NW', career: 'SW' },
    unlucky: { obstacles: 'E', quarrels: 'S', setbacks: 'SE', totalLoss: 'N' },
  });
  assert.deepEqual([a.nobleman, a.intelligence, a.skyHorse, a.peachBlossom], [['丑', '未'], '亥', '亥', '午']);
});

test('weak Day Master: 2024-02-06 12:00 male', () => {
  const a = chart(2024, 2, 6).calculateBasicAnalysis();
  assert.equal(a.dayMasterStrength.score, -117);
  assert.equal(a.dayMasterStrength.strength, 'Weak');
  assert.equal(a.dayMasterStrength.notes[0], 'Season (寅 WOOD): -40 (Wealth Season (Draining))');
  assert.deepEqual(a.favorableElements.primary, ['EARTH', 'METAL']);
  assert.deepEqual(a.favorableElements.unfavorable, ['WATER', 'WOOD', 'FIRE']);
  assert.equal(a.favorableElements.notes[1], 'Weak DM: Resource, Companion favorable.');
  assert.deepEqual(a.fiveFactors, { WOOD: 18, FIRE: 12, EARTH: 29, METAL: 12, WATER: 29 });
  assert.deepEqual([a.lifeGua, a.eightMansions.group, a.eightMansions.lucky.wealth], [3, 'East', 'S']);
  assert.deepEqual([a.nobleman, a.intelligence, a.skyHorse, a.peachBlossom], [['丑', '未'], '亥', '巳', '子']);
});

test('Life Gua by year digits and gender, 5 replaced', () => {
  const cases = [
    [1990, 'male', 1],
    [1990, 'female', 8],
    [1986, 'male', 2],
    [1986, 'female', 1],
    [1984, 'male', 7],
    [1984, 'female', 8],
    [2000, 'male', 9],
    [2000, 'female', 6],
  ];
  for (const [y, g, want] of cases) {
    assert.equal(new BaziCalculator(utc(y, 6, 1), g).calculateBasicAnalysis().lifeGua, want, `${y} ${g}`);
  }
});

test('five factors always sum to 100; the remainder lands on WATER', () => {
  // 乙巳 戊寅 己卯 丁卯 (1905-02-09 05:41): no WATER at all; the shares round to 19+35+39+8 = 101.
  const p = chart(1905, 2, 9, 5, 41).getInternalPillars();
  assert.deepEqual(
    [p.year, p.month, p.day, p.hour].map((x) => x.chinese),
    ['乙巳', '戊寅', '己卯', '丁卯'],
  );
  assert.deepEqual(fiveFactors(p), { WOOD: 19, FIRE: 35, EARTH: 38, METAL: 8, WATER: 0 });
  // A spread of charts over the whole range.
  for (let t = Date.UTC(1900, 0, 2); t < Date.UTC(2099, 11, 1); t += 173 * 3600e3 + 7 * 60e3) {
    const f = new BaziCalculator(new Date(t)).calculateBasicAnalysis().fiveFactors;
    const values = Object.values(f);
    assert.equal(
      values.reduce((a, b) => a + b, 0),
      100,
      new Date(t).toISOString(),
    );
    assert.ok(values.every((v) => Number.isInteger(v) && v >= 0));
  }
});

test('the shared vocabulary: cycle, Na Yin and lookups', () => {
  assert.equal(SEXAGENARY_CYCLE.length, 60);
  assert.equal(new Set(SEXAGENARY_CYCLE).size, 60);
  assert.deepEqual([SEXAGENARY_CYCLE[0], SEXAGENARY_CYCLE[1], SEXAGENARY_CYCLE[59]], ['甲子', '乙丑', '癸亥']);
  assert.equal(Object.keys(NA_YIN).length, 60);
  assert.deepEqual(NA_YIN['Yang Wood Rat'], { name: 'Sea metal', elementName: 'Metal', elementValue: 4 });
  assert.deepEqual(NA_YIN['Yang Fire Horse'], { name: 'Sky water', elementName: 'Water', elementValue: 1 });
  assert.deepEqual(NA_YIN['Yin Water Pig'], { name: 'Ocean water', elementName: 'Water', elementValue: 1 });
  const p = chart(2024, 2, 6).getInternalPillars();
  assert.deepEqual(p.day.ganZhi, NA_YIN['Yang Metal Rat']); // 庚子 Adobe earth
  assert.equal(p.day.ganZhi.name, 'Adobe earth');
});

// ---- interactions -----------------------------------------------------------

const natal = (text) => {
  const [y, m, d, h] = text.split(' ');
  const dm = stemByChar(d[0]);
  return [
    ['Year', y],
    ['Month', m],
    ['Day', d],
    ['Hour', h],
  ].map(([pillar, gz]) => ({
    pillar,
    source: 'Natal',
    stem: stemByChar(gz[0]),
    branch: branchByChar(gz[1]),
    stemTenGod: tenGodOf(stemByChar(gz[0]), dm),
  }));
};
const brief = (list) =>
  list.map((i) => [
    i.type,
    i.description,
    i.participants.map((p) => p.pillar + p.elementChar).join(' '),
    i.potentialTransformation,
  ]);

test('interactions of a WATER trinity chart with a repeated 辰 (甲辰 丙子 壬申 甲辰)', () => {
  const fav = { primary: ['WATER', 'METAL'], unfavorable: ['FIRE', 'EARTH', 'WOOD'] };
  const list = findInteractions(natal('甲辰 丙子 壬申 甲辰'), fav, true);
  assert.deepEqual(brief(list), [
    ['StemClash', 'StemClash (NatalMonth(丙)-NatalDay(壬))', 'Month丙 Day壬', null],
    [
      'TrinityCombo',
      'TrinityCombo (NatalYear(辰)-NatalMonth(子)-NatalDay(申)) -> WATER',
      'Year辰 Month子 Day申',
      'WATER',
    ],
    [
      'TrinityCombo',
      'TrinityCombo (NatalMonth(子)-NatalDay(申)-NatalHour(辰)) -> WATER',
      'Month子 Day申 Hour辰',
      'WATER',
    ],
    ['TrinityCombo', 'Half WATER Trinity', 'Month子 Day申', null],
    ['TrinityCombo', 'Half WATER Trinity', 'Year辰 Month子', null],
    ['TrinityCombo', 'Half WATER Trinity', 'Month子 Hour辰', null],
    ['TrinityCombo', 'Half WATER Trinity', 'Year辰 Day申', null],
    ['TrinityCombo', 'Half WATER Trinity', 'Day申 Hour辰', null],
    ['BranchPunishment', 'Self Punishment (Requires 辰+辰)', 'Year辰 Hour辰', null],
  ]);
  assert.deepEqual(list[0], {
    type: 'StemClash',
    participants: [
      { pillar: 'Month', source: 'Natal', elementChar: '丙', elementType: 'Stem' },
      { pillar: 'Day', source: 'Natal', elementChar: '壬', elementType: 'Stem' },
    ],
    potentialTransformation: null,
    location: 'Natal',
    description: 'StemClash (NatalMonth(丙)-NatalDay(壬))',
    involvesFavorableElement: true,
    involvesUnfavorableElement: true,
    affectedPillarStemsTenGods: [{ name: 'Pian Cai', chinese: '偏財', relationship: 'Wealth' }],
    consequenceNotes: [
      'Involves unfavorable element FIRE from Natal Month.',
      'Interaction involves Natal Month Stem (Pian Cai).',
      'Involves favorable element WATER from Natal Day.',
    ],
  });
  assert.deepEqual(list[1].consequenceNotes, [
    'Involves unfavorable element EARTH from Natal Year.',
    'Interaction involves Natal Year Stem (Shi Shen).',
    'Involves favorable element WATER from Natal Month.',
    'Interaction involves Natal Month Stem (Pian Cai).',
    'Involves favorable element METAL from Natal Day.',
    'Potential transformation to favorable element WATER.',
  ]);
});

test('interactions with the Ungrateful punishment (己丑 甲戌 辛未 丙申)', () => {
  const list = findInteractions(natal('己丑 甲戌 辛未 丙申'), { primary: [], unfavorable: [] }, true);
  assert.deepEqual(brief(list), [
    ['StemCombination', 'StemCombination (NatalYear(己)-NatalMonth(甲)) -> EARTH', 'Year己 Month甲', 'EARTH'],
    ['BranchClash', 'BranchClash (NatalYear(丑)-NatalDay(未))', 'Year丑 Day未', null],
    ['BranchDestruction', 'BranchDestruction (NatalMonth(戌)-NatalDay(未))', 'Month戌 Day未', null],
    ['StemCombination', 'StemCombination (NatalDay(辛)-NatalHour(丙)) -> WATER', 'Day辛 Hour丙', 'WATER'],
    ['DirectionalCombo', 'Half METAL Directional', 'Month戌 Hour申', null],
    ['BranchPunishment', 'Ungrateful Punishment (Full)', 'Year丑 Month戌 Day未', null],
    ['BranchPunishment', 'Ungrateful Punishment (Partial)', 'Year丑 Month戌', null],
    ['BranchPunishment', 'Ungrateful Punishment (Partial)', 'Year丑 Day未', null],
    ['BranchPunishment', 'Ungrateful Punishment (Partial)', 'Month戌 Day未', null],
  ]);
  // Without favourable elements and with the Day Master's own pillar only, no notes at all.
  assert.equal('consequenceNotes' in list[0], true);
  const dayOnly = list.find((i) => i.description.startsWith('BranchDestruction'));
  assert.deepEqual(dayOnly.consequenceNotes, ['Interaction involves Natal Month Stem (Zheng Cai).']);
});

test('interactions with the Uncivilized and Bullying punishments (甲子 丁卯 壬寅 乙巳)', () => {
  const list = findInteractions(natal('甲子 丁卯 壬寅 乙巳'), { primary: [], unfavorable: [] }, true);
  assert.deepEqual(brief(list), [
    ['BranchPunishment', 'Uncivilized Punishment (Requires 子+卯)', 'Year子 Month卯', null],
    ['StemCombination', 'StemCombination (NatalMonth(丁)-NatalDay(壬)) -> WOOD', 'Month丁 Day壬', 'WOOD'],
    ['BranchHarm', 'BranchHarm (NatalDay(寅)-NatalHour(巳))', 'Day寅 Hour巳', null],
    ['DirectionalCombo', 'Half WOOD Directional', 'Month卯 Day寅', null],
    ['BranchPunishment', 'Bullying Punishment (Partial)', 'Day寅 Hour巳', null],
  ]);
  const none = findInteractions(natal('壬子 壬子 壬子 壬子'), { primary: [], unfavorable: [] }, true);
  assert.deepEqual(none, []); // same stems and branches interact with nothing (子 is not self-punishing)
});

test('natal interactions of a real chart: 子 and 丑 combine to EARTH (2025-01-31 12:00)', () => {
  const list = chart(2025, 1, 31).getCompleteAnalysis().interactions;
  assert.deepEqual(
    list.map((i) => i.description),
    [
      'StemCombination (NatalYear(乙)-NatalDay(庚)) -> METAL',
      'Branch6Combo (NatalMonth(丑)-NatalDay(子)) -> EARTH',
      'BranchHarm (NatalMonth(丑)-NatalHour(午))',
      'BranchClash (NatalDay(子)-NatalHour(午))',
      'Half METAL Trinity',
      'Half FIRE Directional',
      'Half WATER Directional',
    ],
  );
  const combo = list[1];
  assert.equal(combo.type, 'Branch6Combo');
  assert.equal(combo.potentialTransformation, 'EARTH');
  assert.equal(combo.location, 'Natal');
  assert.deepEqual(combo.consequenceNotes, [
    'Involves unfavorable element EARTH from Natal Month.',
    'Interaction involves Natal Month Stem (Zheng Yin).',
    'Involves favorable element WATER from Natal Day.',
    'Potential transformation to unfavorable element EARTH.',
  ]);
  assert.deepEqual(
    combo.affectedPillarStemsTenGods.map((g) => g.name),
    ['Zheng Yin'],
  );
  assert.deepEqual([combo.involvesFavorableElement, combo.involvesUnfavorableElement], [true, true]);
  assert.deepEqual(
    list[6].participants.map((p) => p.pillar + p.elementChar),
    ['Month丑', 'Day子'],
  );
});

test('an interaction key added twice in one run is kept once, participants sorted', () => {
  const [y, , d] = natal('甲子 丙寅 己巳 庚午');
  const run = new InteractionRun({ primary: ['EARTH'], unfavorable: ['WOOD'] }, true);
  const ref = (p) => ({ p, type: 'Stem', char: p.stem.character });
  const first = run.add('StemCombination', [ref(d), ref(y)], 'EARTH');
  assert.equal(first.description, 'StemCombination (NatalYear(甲)-NatalDay(己)) -> EARTH');
  assert.equal(run.add('StemCombination', [ref(y), ref(d)], 'EARTH'), null);
  assert.equal(run.records.length, 1);
  // Another type on the same participants is a different key.
  assert.ok(run.add('StemClash', [ref(y), ref(d)]));
  assert.equal(run.records.length, 2);
  assert.deepEqual(first.consequenceNotes, [
    'Involves unfavorable element WOOD from Natal Year.',
    'Interaction involves Natal Year Stem (Zheng Guan).',
    'Involves favorable element EARTH from Natal Day.',
    'Potential transformation to favorable element EARTH.',
  ]);
});

test('timed analysis adds the luck, annual, monthly and daily pillars with their locations', () => {
  const c = chart(2024, 2, 6); // 癸卯 甲寅 庚子 壬午, luck 癸丑 from 2024-10-21
  const r = c.getTimedAnalysis(utc(2026, 12, 22), 'UTC'); // 丙午 year, 庚子 month, 庚午 day
  assert.deepEqual(
    ['year', 'month', 'day', 'hour'].map((k) => r.targetPillars[k].chinese),
    ['丙午', '庚子', '庚午', '壬午'],
  );
  assert.equal(r.currentLuckPillar.number, 1);
  const has = (description, location) =>
    r.interactions.some((i) => i.description === description && i.location === location);
  assert.ok(has('Branch6Combo (NatalDay(子)-LuckDay(丑)) -> EARTH', 'Natal-Luck'));
  assert.ok(has('BranchClash (NatalDay(子)-AnnualYear(午))', 'Natal-Annual'));
  assert.ok(has('BranchClash (AnnualYear(午)-MonthlyMonth(子))', 'Luck-Annual'));
  assert.ok(has('BranchClash (NatalDay(子)-NatalHour(午))', 'Natal'));
  assert.ok(has('Self Punishment (Requires 午+午)', 'Natal-Annual'));
  assert.ok(has('BranchHarm (LuckDay(丑)-AnnualYear(午))', 'Luck-Annual'));
  const sourcesToLocation = (sources) => {
    const s = new Set(sources);
    if (s.size === 1 && s.has('Natal')) return 'Natal';
    const timed = ['Annual', 'Monthly', 'Daily'].some((x) => s.has(x));
    if (s.has('Natal')) return timed ? 'Natal-Annual' : 'Natal-Luck';
    return 'Luck-Annual';
  };
  const keys = new Set();
  for (const i of r.interactions) {
    assert.equal(i.location, sourcesToLocation(i.participants.map((p) => p.source)), i.description);
    const key = i.location + i.type + JSON.stringify(i.participants);
    assert.ok(!keys.has(key), `duplicate ${i.description}`);
    keys.add(key);
  }
  const luckNote = r.interactions.find((i) => i.description.startsWith('Branch6Combo (NatalDay(子)-LuckDay'));
  assert.ok(luckNote.consequenceNotes.includes('Interaction involves Luck Day Stem (Shang Guan).'));
  // The natal run is not disturbed by a timed run.
  assert.equal(
    c.calculateInteractions().every((i) => i.location === 'Natal'),
    true,
  );
});

test('day reports: general, personalized, invalid option and date ranges', () => {
  const c = chart(2024, 2, 6);
  const g = c.getAnalysisForDate(utc(2026, 12, 22), 'UTC', { type: 'general' });
  assert.equal(g.date, '2026-12-22');
  assert.equal(g.type, 'general');
  assert.deepEqual(
    { ...g.dayPillar, naYin: undefined, tenGods: undefined },
    {
      stemChar: '庚',
      branchChar: '午',
      stemFullName: 'Yang METAL',
      branchFullName: 'Horse FIRE',
      stemElement: 'METAL',
      branchElement: 'FIRE',
      stemYinYang: 'Yang',
      branchYinYang: 'Yang',
      naYin: undefined,
      tenGods: undefined,
    },
  );
  assert.equal(g.dayPillar.naYin.name, 'Road earth');
  assert.equal(g.dayPillar.tenGods.vsMonthStem, null); // 庚 month stem = 庚 day stem
  assert.equal(g.dayPillar.tenGods.vsYearStem.name, 'Qi Sha'); // 丙 over 庚
  assert.equal(g.elementalDynamicDescription, 'Yang METAL over Horse FIRE');
  assert.equal(g.annualPillarContext.stemChar + g.annualPillarContext.branchChar, '丙午');
  assert.equal(g.monthlyPillarContext.stemChar + g.monthlyPillarContext.branchChar, '庚子');
  assert.deepEqual(
    g.keyInteractions.map((k) => k.description),
    ['BranchClash between 午 and 子 (clashes)'],
  );
  assert.deepEqual(g.specialNotes, ['Clash Day with Annual or Monthly Pillar.', 'Horse Day']);
  assert.equal(g.dayBranchAnimal, 'Horse');

  // Annual context is the plain Gregorian year: 2025-01-20 is still 甲辰 by the New Year but 乙巳 here.
  const jan = c.getAnalysisForDate(utc(2025, 1, 20), 'UTC', { type: 'general' });
  assert.equal(jan.annualPillarContext.stemChar + jan.annualPillarContext.branchChar, '乙巳');
  const combo = c.getAnalysisForDate(utc(2025, 1, 19), 'UTC', { type: 'general' }); // day 戊子 in the 丁丑 month of 甲辰
  assert.deepEqual(
    combo.keyInteractions.map((k) => k.description),
    ['Branch6Combo between 子 and 丑 (potentially transforms to EARTH)'],
  );

  const p = c.getAnalysisForDate(utc(2026, 12, 22), 'UTC', { type: 'personalized' });
  assert.equal(p.type, 'personalized');
  assert.equal(p.dayPillar.tenGodVsNatalDayMaster, null); // 庚 day = natal Day Master 庚
  assert.equal(p.currentLuckPillarSnap.stemChar + p.currentLuckPillarSnap.branchChar, '癸丑');
  assert.equal(p.currentLuckPillarSnap.tenGodVsNatalDayMaster.name, 'Shang Guan');
  assert.ok(p.interactions.some((i) => i.location === 'Natal-Luck'));

  const [bad, logged] = quiet(() => c.getAnalysisForDate(utc(2026, 12, 22), 'UTC', { type: 'weekly' }));
  assert.equal(bad, null);
  assert.deepEqual(
    logged.map((m) => m[1]),
    ['Invalid analysis option provided.'],
  );

  const range = c.getAnalysisForDateRange(utc(2026, 12, 30, 18), utc(2027, 1, 2, 6), 'UTC', { type: 'general' });
  assert.deepEqual(
    range.map((r) => r.date),
    ['2026-12-30', '2026-12-31', '2027-01-01', '2027-01-02'],
  );
  assert.deepEqual(
    range.map((r) => r.dayPillar.stemChar + r.dayPillar.branchChar),
    ['戊寅', '己卯', '庚辰', '辛巳'],
  );
  assert.equal(c.getAnalysisForDateRange(utc(2027, 1, 2), utc(2027, 1, 1), 'UTC', { type: 'general' }), null);
  assert.equal(quiet(() => c.getAnalysisForDateRange(utc(2027, 1, 1), utc(2027, 1, 2), 'UTC', { type: 'x' }))[0], null);
});

test('annual pillar by the year formula and pillars of another moment', () => {
  const c = chart(2024, 2, 6);
  assert.equal(c.getAnnualPillar(1984).chinese, '甲子');
  assert.equal(c.getAnnualPillar(2024).chinese, '甲辰');
  assert.equal(c.getAnnualPillar(2026).heavenlyStemTenGod.name, 'Qi Sha');
  assert.equal(c.getAnnualPillar('x'), null);
  const p = c.getPillarsForDate(utc(2000, 1, 1, 23, 30), 'UTC');
  assert.deepEqual(
    ['year', 'month', 'day', 'hour'].map((k) => p[k].chinese),
    ['己卯', '丙子', '己未', '甲子'],
  );
  assert.deepEqual(p.hour.hour, { hour: 23, minute: 30 });
  assert.equal(quiet(() => c.getPillarsForDate(utc(2100, 6, 1), 'UTC'))[0], null);
  // An hour-less chart still gets the hour of another moment.
  assert.equal(
    chart(2024, 2, 6, 12, 0, 'male', false).getPillarsForDate(utc(2000, 1, 1, 12), 'UTC').hour.chinese,
    '戊午',
  );
});

test('complete analysis shape as the pages read it', () => {
  const a = chart(2024, 2, 6).getCompleteAnalysis();
  assert.deepEqual(Object.keys(a), ['mainPillars', 'basicAnalysis', 'detailedPillars', 'luckPillars', 'interactions']);
  assert.deepEqual(a.mainPillars.year, {
    chinese: '癸卯',
    element: 'WATER',
    animal: 'Rabbit',
    branch: { element: 'WOOD' },
  });
  assert.deepEqual(a.mainPillars.time, {
    chinese: '壬午',
    element: 'WATER',
    animal: 'Horse',
    branch: { element: 'FIRE' },
  });
  const d = a.detailedPillars;
  assert.deepEqual([d.year.year, d.month.month, d.day.day, d.hour.hour], [2024, 2, 6, { hour: 12, minute: 0 }]);
  assert.equal(d.day.earthlyBranch.hiddenStems[0].tenGod.name, 'Shang Guan');
  // Repeated calls return the same computed parts.
  const c = chart(1990, 2, 1);
  assert.equal(c.calculateLuckPillars(), c.calculateLuckPillars());
  assert.equal(c.calculateInteractions(), c.calculateInteractions());
  assert.equal(String(c), '庚午年 己丑月 丁酉日 丙午時');
});
