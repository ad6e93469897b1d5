// Human Design bodygraph: gate wheel and lines, the birth instant from the
// offset, the Design instant, and the reading of channels, centres, type,
// authority and profile from hand-built activations.
import test from 'node:test';
import assert from 'node:assert/strict';
import ephemeris from 'ephemeris';
import {
  activation,
  arcDiff,
  birthInstant,
  computeBodygraph,
  designInstant,
  meanNode,
  positions,
  readBodygraph,
} from '../../web/src/human-design/bodygraph.js';
import { CENTER_GATES, CH, GC, POINTS, WHEEL } from '../../web/src/human-design/tables.js';

const act = (gate, line = 1) => ({ gate, line });

// Activations with the given gates spread over the points of both sides
// (Personality first); the Sun lines make the profile.
function chart(gates, { sunP = 1, sunD = 3 } = {}) {
  assert.ok(gates.length <= 26, 'at most 26 activations');
  const pool = [...gates];
  const fill = (sunLine) => {
    const out = {};
    for (const k of POINTS) {
      const g = pool.length ? pool.shift() : null;
      out[k] = g === null ? null : act(g, k === 'sun' ? sunLine : 1);
    }
    return out;
  };
  const actP = fill(sunP);
  const actD = fill(sunD);
  // Points left over repeat a gate already given, so they add nothing.
  const first = gates[0];
  for (const side of [actP, actD]) {
    for (const k of POINTS) if (!side[k]) side[k] = act(first, k === 'sun' ? (side === actP ? sunP : sunD) : 1);
  }
  return readBodygraph(actP, actD);
}

test('gate wheel: boundaries of gates and lines', () => {
  const cases = [
    [302, 41, 1],
    [301.99, 60, 6],
    [302 + 0.9375, 41, 2],
    [302 + 5.625 - 1e-9, 41, 6],
    [302 + 5.625, 19, 1],
    [358.25, 25, 1],
    [359.999, 25, 2],
    [0, 25, 2],
    [3.875 - 1e-9, 25, 6],
    [3.875, 17, 1],
    [-0.5, 25, 2],
    [360, 25, 2],
    [720 + 3.875, 17, 1],
    [180, 46, 2], // 238° past 302: 42 whole gates (236.25°), then 1.75° → line 2
  ];
  for (const [lon, gate, line] of cases) {
    assert.deepEqual(activation(lon), { gate, line }, `longitude ${lon}`);
  }
  // Every gate starts where the wheel says, and its six lines follow.
  WHEEL.forEach((gate, i) => {
    for (let line = 1; line <= 6; line += 1) {
      const lon = 302 + i * 5.625 + (line - 1) * 0.9375 + 0.4;
      assert.deepEqual(activation(lon), { gate, line }, `gate ${gate} line ${line}`);
    }
  });
});

test('birth instant: the offset in the field is subtracted as given', () => {
  const utc = (s) => Date.parse(s);
  const cases = [
    ['1990-05-15', '12:00', 5.5, '1990-05-15T06:30:00Z'],
    ['1990-05-15', '12:00', 5.75, '1990-05-15T06:15:00Z'],
    ['1990-05-15', '12:00', 0, '1990-05-15T12:00:00Z'], // London: zero is an offset, not "missing"
    ['1990-05-15', '12:00', '0', '1990-05-15T12:00:00Z'],
    ['1990-05-15', '12:00', -5, '1990-05-15T17:00:00Z'],
    ['1990-05-15', '02:10', 3, '1990-05-14T23:10:00Z'],
    ['1990-05-15', '23:30', -10, '1990-05-16T09:30:00Z'],
    ['1990-05-15', '12:00', 14, '1990-05-14T22:00:00Z'],
    ['1990-05-15', '12:00', NaN, '1990-05-15T09:00:00Z'], // not a number: +3
    ['1990-05-15', '12:00', '', '1990-05-15T09:00:00Z'], // empty field: +3
    ['1990-05-15', '12:00', undefined, '1990-05-15T09:00:00Z'],
    ['1990-05-15', '12:00', 'abc', '1990-05-15T09:00:00Z'],
    ['1990-05-15', '', 3, '1990-05-15T09:00:00Z'], // empty time: 12:00
    ['1990-05-15', 'xx:30', 0, '1990-05-15T12:30:00Z'], // unreadable hours: noon, as in every form
    ['1920-01-01', '00:00', 3, '1919-12-31T21:00:00Z'],
    ['2035-12-31', '23:59', -12, '2036-01-01T11:59:00Z'],
  ];
  for (const [date, time, tz, iso] of cases) {
    assert.equal(birthInstant(date, time, tz), utc(iso), `${date} ${time} ${tz}`);
  }
});

test('birth instant: bad dates, times and offsets are refused with a reason', () => {
  const cases = [
    ['', '12:00', 3, /неверная дата/],
    ['1990-02-30', '12:00', 3, /неверная дата/],
    ['1990-13-01', '12:00', 3, /неверная дата/],
    ['15.05.1990', '12:00', 3, /неверная дата/],
    ['<b>x</b>', '12:00', 3, /неверная дата «<b>x<\/b>»/],
    ['0990-05-15', '12:00', 3, /год рождения/],
    ['1990-05-15', '24:00', 3, /неверное время/],
    ['1990-05-15', '12:60', 3, /неверное время/],
    ['1990-05-15', '12:00', 15, /часовой пояс/],
    ['1990-05-15', '12:00', -12.5, /часовой пояс/],
  ];
  for (const [date, time, tz, re] of cases) {
    assert.throws(() => birthInstant(date, time, tz), re, `${date} ${time} ${tz}`);
  }
  // An infinite offset is no number at all: the default applies.
  assert.equal(birthInstant('1990-05-15', '12:00', Infinity), Date.parse('1990-05-15T09:00:00Z'));
});

test('mean node: the polynomial at J2000 and its retrograde motion', () => {
  const j2000 = Date.parse('2000-01-01T12:00:00Z');
  assert.ok(Math.abs(meanNode(j2000) - 125.04452) < 1e-9);
  // About −19.34° per year, i.e. −0.0529539° a day.
  const perDay = arcDiff(meanNode(j2000), meanNode(j2000 + 86400000));
  assert.ok(Math.abs(perDay + 0.0529539) < 1e-6, String(perDay));
});

test('Design instant: the Sun stands 88° before its birth longitude, at both ends of the range', () => {
  for (const [date, time, tz] of [
    ['1920-01-01', '00:00', 3],
    ['2035-12-31', '23:59', -12],
    ['1990-05-15', '12:00', 3],
    ['1985-07-04', '06:00', 4],
  ]) {
    const birth = birthInstant(date, time, tz);
    const sunBirth = positions(ephemeris, birth).sun;
    const design = designInstant(ephemeris, birth, sunBirth);
    const sunDesign = positions(ephemeris, design).sun;
    const missArcsec = Math.abs(arcDiff(sunBirth - 88, sunDesign)) * 3600;
    assert.ok(missArcsec < 0.5, `${date}: Sun misses the 88° arc by ${missArcsec}″`);
    const days = (birth - design) / 86400000;
    assert.ok(days > 85 && days < 93, `${date}: ${days} days`);
  }
});

test('positions: Earth opposite the Sun, south node opposite the north node', () => {
  const p = positions(ephemeris, Date.parse('1990-05-15T09:00:00Z'));
  assert.ok(Math.abs(arcDiff(p.sun, p.earth)) > 179.999999);
  assert.ok(Math.abs(arcDiff(p.northnode, p.southnode)) > 179.999999);
  for (const k of POINTS) assert.ok(p[k] >= 0 && p[k] < 360, k);
});

test('channel table: 36 pairs, smaller gate first, each joining two centres', () => {
  assert.equal(CH.length, 36);
  const all = Object.values(CENTER_GATES).flat();
  assert.equal(new Set(all).size, 64);
  for (const [a, b] of CH) {
    assert.ok(a < b);
    assert.ok(GC[a] && GC[b] && GC[a] !== GC[b], `${a}-${b}`);
  }
});

test('bodygraph: type, authority and centres from hand-built activations', () => {
  const cases = [
    // [gates, type, authority, defined centres in discovery order, channels]
    [[1, 2, 3, 4, 5], 'refl', 'lunar', [], []],
    [
      [2, 14, 1, 8],
      'mg',
      'sac',
      ['G', 'Throat', 'Sacral'],
      [
        [1, 8],
        [2, 14],
      ],
    ],
    [
      [19, 49, 12, 22],
      'mani',
      'emo',
      ['Throat', 'SolarPlexus', 'Root'],
      [
        [12, 22],
        [19, 49],
      ],
    ],
    [[3, 60], 'gen', 'sac', ['Sacral', 'Root'], [[3, 60]]],
    [[5, 15], 'gen', 'sac', ['Sacral', 'G'], [[5, 15]]],
    [[34, 20], 'mg', 'sac', ['Throat', 'Sacral'], [[20, 34]]],
    [
      [6, 59, 35, 36],
      'mg',
      'emo',
      ['SolarPlexus', 'Sacral', 'Throat'],
      [
        [6, 59],
        [35, 36],
      ],
    ],
    [[21, 45], 'mani', 'ego', ['Heart', 'Throat'], [[21, 45]]],
    [
      [25, 51, 1, 8],
      'mani',
      'ego',
      ['G', 'Throat', 'Heart'],
      [
        [1, 8],
        [25, 51],
      ],
    ],
    [[26, 44], 'proj', 'spl', ['Heart', 'Spleen'], [[26, 44]]],
    [
      [26, 44, 16, 48],
      'mani',
      'spl',
      ['Throat', 'Spleen', 'Heart'],
      [
        [16, 48],
        [26, 44],
      ],
    ],
    [[10, 20], 'proj', 'self', ['G', 'Throat'], [[10, 20]]],
    [[4, 63], 'proj', 'mental', ['Ajna', 'Head'], [[4, 63]]],
    [
      [11, 56, 47, 64],
      'proj',
      'mental',
      ['Ajna', 'Throat', 'Head'],
      [
        [11, 56],
        [47, 64],
      ],
    ],
    [[30, 41], 'proj', 'emo', ['SolarPlexus', 'Root'], [[30, 41]]],
    [[18, 58], 'proj', 'spl', ['Spleen', 'Root'], [[18, 58]]],
    // Root and Solar Plexus defined, but nothing reaches the Throat.
    [
      [19, 49, 37, 40],
      'proj',
      'emo',
      ['Root', 'SolarPlexus', 'Heart'],
      [
        [19, 49],
        [37, 40],
      ],
    ],
    // Sacral with Root, the Throat defined apart through G: no motor path.
    [
      [3, 60, 1, 8],
      'gen',
      'sac',
      ['G', 'Throat', 'Sacral', 'Root'],
      [
        [1, 8],
        [3, 60],
      ],
    ],
    // Root reaches the Throat through Spleen (28-38, 20-57).
    [
      [28, 38, 20, 57],
      'mani',
      'spl',
      ['Throat', 'Spleen', 'Root'],
      [
        [20, 57],
        [28, 38],
      ],
    ],
    // Twelve gates, no two of them the ends of one channel.
    [[1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13], 'refl', 'lunar', [], []],
  ];
  for (const [gates, typeKey, authKey, centres, chans] of cases) {
    const r = chart(gates);
    const label = gates.join(',');
    assert.equal(r.typeKey, typeKey, `type of ${label}`);
    assert.equal(r.authKey, authKey, `authority of ${label}`);
    assert.deepEqual([...r.defC], centres, `centres of ${label}`);
    assert.deepEqual(r.chans, chans, `channels of ${label}`);
  }
});

test('bodygraph: texts of type, strategy, authority and the profile from the Sun lines', () => {
  const r = chart([2, 14, 1, 8], { sunP: 3, sunD: 5 });
  assert.equal(r.type, 'Манифестирующий Генератор');
  assert.equal(r.strat, 'Откликаться, затем информировать и действовать');
  assert.equal(r.auth, 'Сакральный — отклик тела (угу/не-а) здесь и сейчас');
  assert.equal(r.profile, '3/5');
  const refl = chart([1]);
  assert.equal(refl.type, 'Рефлектор');
  assert.equal(refl.strat, 'Ждать полный лунный цикл (~28 дней)');
  assert.equal(refl.auth, 'Лунный — ждать полный цикл Луны перед решением');
  assert.equal(chart([4, 63], { sunP: 6, sunD: 2 }).profile, '6/2');
});

test('bodygraph: a channel closes with one gate from the Personality and one from the Design', () => {
  const actP = Object.fromEntries(POINTS.map((k) => [k, act(1, 4)]));
  const actD = Object.fromEntries(POINTS.map((k) => [k, act(8, 6)]));
  const r = readBodygraph(actP, actD);
  assert.deepEqual(r.chans, [[1, 8]]);
  assert.deepEqual(
    [...r.gates].sort((a, b) => a - b),
    [1, 8],
  );
  assert.equal(r.profile, '4/6');
  assert.equal(r.typeKey, 'proj');
  assert.equal(r.authKey, 'self');
});

test('compute: a whole reading from the ephemeris', () => {
  const r = computeBodygraph(ephemeris, '1990-05-15', '12:00', 3);
  assert.equal(r.birth.toISOString(), '1990-05-15T09:00:00.000Z');
  assert.equal(r.sunGate, r.actP.sun.gate);
  assert.equal(r.actP.sun.gate, activation(r.pers.sun).gate);
  // The Design Sun is 88° behind the Personality Sun: 88 / 5.625 ≈ 15.6 gates back.
  const sunIndex = (g) => WHEEL.indexOf(g);
  const back = (sunIndex(r.actP.sun.gate) - sunIndex(r.actD.sun.gate) + 64) % 64;
  assert.ok(back === 15 || back === 16, String(back));
  assert.equal(r.profile, `${r.actP.sun.line}/${r.actD.sun.line}`);
  assert.ok(r.gates instanceof Set && r.defC instanceof Set);
  for (const k of POINTS) assert.ok(r.gates.has(r.actP[k].gate) && r.gates.has(r.actD[k].gate));
  // The same wall-clock time under another offset is another instant.
  const r0 = computeBodygraph(ephemeris, '1990-05-15', '12:00', 0);
  assert.equal(r0.birth.toISOString(), '1990-05-15T12:00:00.000Z');
  assert.notEqual(r0.pers.moon, r.pers.moon);
  assert.throws(() => computeBodygraph(null, '1990-05-15', '12:00', 3), /эфемерид/);
});

test('compute: the ephemeris asked body by body gives the reading all its bodies at once give', () => {
  // An ephemeris that can only compute all of its bodies together.
  const allAtOnce = { getAllPlanets: (...args) => ephemeris.getAllPlanets(...args) };
  for (const [date, time, tz] of [
    ['1920-01-01', '00:00', 3],
    ['1990-05-15', '14:30', 4],
    ['2001-09-23', '04:05', -5],
    ['2035-12-31', '23:59', 14],
  ]) {
    const fast = computeBodygraph(ephemeris, date, time, tz);
    const whole = computeBodygraph(allAtOnce, date, time, tz);
    assert.equal(fast.design.getTime(), whole.design.getTime(), `${date}: the Design instant`);
    assert.deepEqual(fast.pers, whole.pers, `${date}: Personality longitudes`);
    assert.deepEqual(fast.des, whole.des, `${date}: Design longitudes`);
    assert.deepEqual([...fast.gates], [...whole.gates], `${date}: gates`);
  }
  // A body the ephemeris does not know is refused, whichever way it is asked.
  const blind = { getAllPlanets: () => ({ observed: {} }), getPlanet: () => ({ observed: {} }) };
  assert.throws(() => computeBodygraph(blind, '1990-05-15', '14:30', 4), /нет долготы: sun/);
});
