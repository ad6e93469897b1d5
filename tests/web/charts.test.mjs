// Chart pictures: every mark drawn where the calculator's numbers put it —
// natal wheel angles against the library's longitudes, bodygraph centres
// and channels against the reading, destiny matrix numbers, biorhythm
// curves against the bars — and pictures that stay whole or absent on bad
// input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildSync } from 'esbuild';
import { JSDOM } from 'jsdom';
import ephemeris from 'ephemeris';
import { correctedOrigin } from '../../web/src/natal-chart/origin.js';
import { natalHtml, natalInput, natalHoroscope, natalResult } from '../../web/src/natal-chart/chart.js';
import { POINTS as NATAL_NAMES } from '../../web/src/natal-chart/names.js';
import { natalWheelHtml, SIZE as WHEEL_SIZE } from '../../web/src/charts/natal-wheel.js';
import fs from 'node:fs';
import { numberPath, outlinePath, shapeText, spreadAngles } from '../../web/src/charts/svg.js';
import { LABEL_FONTS, outlinesModule } from '../../tools/glyph-outlines.mjs';
import { BOLD, REGULAR, SYMBOLS } from '../../web/src/charts/outlines.js';
import { computeBodygraph, readBodygraph } from '../../web/src/human-design/bodygraph.js';
import { resultHtml as hdResultHtml } from '../../web/src/human-design/render.js';
import { CH, POINTS as HD_POINTS } from '../../web/src/human-design/tables.js';
import { bodygraphHtml, compatBodygraphsHtml } from '../../web/src/charts/bodygraph.js';
import { classifyChannels, compatHtml } from '../../web/src/hd-compat/compat.js';
import { destinyMatrix, matrixHtml } from '../../web/src/destiny-matrix/matrix.js';
import { biorhythmHtml } from '../../web/src/small-calcs/widget.js';
import { RHYTHMS, rhythm } from '../../web/src/small-calcs/biorhythm.js';
import { SPAN, valueAt, xOf } from '../../web/src/charts/biorhythm-curves.js';

const require = createRequire(import.meta.url);
const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const lib = require('circular-natal-horoscope-js');
const tz = require('moment-timezone');
const Natal = {
  Origin: function Origin(r) {
    return correctedOrigin(lib.Origin, tz, r);
  },
  Horoscope: lib.Horoscope,
};

const parse = (html) => new JSDOM(`<!doctype html><body>${html}</body>`).window.document;
const norm = (x) => ((x % 360) + 360) % 360;
const angleDiff = (a, b) => Math.abs(((a - b + 540) % 360) - 180);
const nums = (el, ...names) => names.map((n) => Number(el.getAttribute(n)));

// Screen angle of a point of the wheel, counter-clockwise from the right
// (y grows downwards in SVG).
const C = WHEEL_SIZE / 2;
const screenAngle = (x, y) => norm((Math.atan2(C - y, x - C) * 180) / Math.PI);
// Where the wheel must draw a longitude: the Ascendant on the left,
// longitudes counter-clockwise.
const wanted = (lon, asc) => norm(180 + lon - asc);
const lonOf = (p) => p.ChartPosition.Ecliptic.DecimalDegrees;

const BIRTHS = [
  { date: '1990-05-15', time: '14:30', lat: '55.75', lon: '37.62' }, // Moscow
  { date: '1985-01-15', time: '08:00', lat: '40.71', lon: '-74.01' }, // New York
  { date: '1995-11-20', time: '23:40', lat: '-33.87', lon: '151.21' }, // Sydney
  { date: '1982-07-01', time: '12:00', lat: '68.97', lon: '33.07' }, // Murmansk, polar day
  { date: '2000-03-20', time: '07:35', lat: '51.48', lon: '0' }, // the Sun at 0° Aries
];

test('natal wheel: planets, cusps and axes at their longitudes within 0.5°, one aspect line per listed aspect', () => {
  for (const birth of BIRTHS) {
    const h = natalHoroscope(Natal, natalInput(birth).record);
    const doc = parse(natalWheelHtml(h));
    const asc = lonOf(h.Ascendant);
    const what = birth.date;
    // The fixed star and the Black Moon have names in the table but no glyph on the wheel.
    const onWheel = (label) => NATAL_NAMES[label] && !['Sirius', 'Lilith'].includes(label);
    const shown = [...h.CelestialBodies.all, ...h.CelestialPoints.all].filter((p) => onWheel(p.label));
    assert.equal(shown.length, 13, `${what}: eleven bodies and two nodes`);
    for (const p of shown) {
      const tick = doc.querySelector(`g[data-point="${p.label}"] line.vc-tick`);
      assert.ok(tick, `${what}: ${p.label} drawn`);
      const [x1, y1, x2, y2] = nums(tick, 'x1', 'y1', 'x2', 'y2');
      for (const a of [screenAngle(x1, y1), screenAngle(x2, y2)]) {
        assert.ok(
          angleDiff(a, wanted(lonOf(p), asc)) < 0.5,
          `${what}: ${p.label} at ${a}, wanted ${wanted(lonOf(p), asc)}`,
        );
      }
    }
    assert.equal(doc.querySelectorAll('g[data-point]').length, shown.length, `${what}: Sirius and Lilith stay off`);
    for (const house of h.Houses) {
      const cusp = doc.querySelector(`line[data-cusp="${house.id}"]`);
      const [x1, y1] = nums(cusp, 'x1', 'y1');
      const want = wanted(house.ChartPosition.StartPosition.Ecliptic.DecimalDegrees, asc);
      assert.ok(angleDiff(screenAngle(x1, y1), want) < 0.5, `${what}: cusp ${house.id}`);
    }
    for (const [axis, lon] of [
      ['Ascendant', asc],
      ['Midheaven', lonOf(h.Midheaven)],
    ]) {
      const [x1, y1] = nums(doc.querySelector(`line[data-axis="${axis}"]`), 'x1', 'y1');
      assert.ok(angleDiff(screenAngle(x1, y1), wanted(lon, asc)) < 0.5, `${what}: ${axis}`);
    }
    // Aspects: exactly those of the library between points the calculator names.
    const listed = h.Aspects.all.filter((a) => onWheel(a.point1Label) && onWheel(a.point2Label));
    const drawn = [...doc.querySelectorAll('line[data-aspect]')];
    assert.deepEqual(
      drawn.map((l) => l.getAttribute('data-aspect')).sort(),
      listed.map((a) => `${a.point1Label}|${a.aspectKey}|${a.point2Label}`).sort(),
      `${what}: aspect lines`,
    );
    assert.ok(
      listed.length > 5 && listed.length < h.Aspects.all.length,
      `${what}: a real list, with Sirius/Lilith aspects left out`,
    );
    const lonByLabel = new Map([
      ...shown.map((p) => [p.label, lonOf(p)]),
      ['Ascendant', asc],
      ['Midheaven', lonOf(h.Midheaven)],
    ]);
    for (const l of drawn) {
      const [p1, kind, p2] = l.getAttribute('data-aspect').split('|');
      assert.ok(l.classList.contains(`vc-${kind}`), 'coloured by kind');
      const [x1, y1, x2, y2] = nums(l, 'x1', 'y1', 'x2', 'y2');
      assert.ok(angleDiff(screenAngle(x1, y1), wanted(lonByLabel.get(p1), asc)) < 0.5, `${what}: ${p1} end`);
      assert.ok(angleDiff(screenAngle(x2, y2), wanted(lonByLabel.get(p2), asc)) < 0.5, `${what}: ${p2} end`);
    }
  }
});

test('natal wheel: the 0° Aries birth has the Sun a hair from the Aries cusp, and the text alternative says so', () => {
  const h = natalHoroscope(Natal, natalInput(BIRTHS[4]).record);
  const sun = lonOf(h.CelestialBodies.sun);
  assert.ok(sun < 0.2 || sun > 359.8, `the Sun at ${sun}`);
  const doc = parse(natalWheelHtml(h));
  const svg = doc.querySelector('svg');
  assert.equal(svg.getAttribute('role'), 'img');
  assert.equal(svg.querySelector('title'), null, 'no tooltip over the picture');
  assert.match(
    svg.getAttribute('aria-label'),
    /^Натальная карта: Асцендент [А-Яа-яё]+ \d+°, МС [А-Яа-яё]+ \d+°; Солнце — (Овен 0|Рыбы 29)°;/,
  );
});

// A horoscope with the fields the wheel reads, for placements no birth gives.
function fakeHoroscope({ asc = 15, mc = 285, planets, ascSign = 'Aries' }) {
  const pos = (lon) => ({ ChartPosition: { Ecliptic: { DecimalDegrees: lon } } });
  const bodies = planets.map(([label, lon]) => ({ label, ...pos(lon), Sign: { label: 'Aries' } }));
  return {
    Ascendant: { ...pos(asc), Sign: { label: ascSign } },
    Midheaven: { ...pos(mc), Sign: { label: 'Capricorn' } },
    Houses: Array.from({ length: 12 }, (_, i) => ({
      id: i + 1,
      ChartPosition: { StartPosition: { Ecliptic: { DecimalDegrees: i * 30 } } },
    })),
    CelestialBodies: { all: bodies.filter((b) => !/Node/.test(b.label)) },
    CelestialPoints: { all: bodies.filter((b) => /Node/.test(b.label)) },
    Aspects: { all: [] },
  };
}

// A label's ink box (pathBox, below) with its centre.
const inkBox = (d) => {
  const b = pathBox(d);
  return { ...b, cx: (b.x0 + b.x1) / 2, cy: (b.y0 + b.y1) / 2 };
};
const boxesMeet = (p, q) => p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1;

const NAMED = [
  'Sun',
  'Moon',
  'Mercury',
  'Venus',
  'Mars',
  'Jupiter',
  'Saturn',
  'Uranus',
  'Neptune',
  'Pluto',
  'Chiron',
  'North Node',
  'South Node',
];

test('natal wheel: crowded planets never overlap, and each tick stays at its own longitude', () => {
  const cases = [
    ['all thirteen at one degree', NAMED.map((p) => [p, 100])],
    ['a crowd across 0° Aries', NAMED.map((p, i) => [p, norm(359 + (i % 3) * 0.5)])],
    ['two crowds', NAMED.map((p, i) => [p, i < 7 ? 40.2 : 44.9])],
    ['a crowd on the Ascendant', NAMED.map((p) => [p, 15])],
  ];
  for (const [what, planets] of cases) {
    const doc = parse(natalWheelHtml(fakeHoroscope({ planets })));
    const glyphs = [...doc.querySelectorAll('g[data-point]')].map((g) => {
      const [glyph, deg] = [...g.querySelectorAll('path.vc-lbl')].map((el) => inkBox(drawnPath(el)));
      return { label: g.getAttribute('data-point'), glyph, deg, tick: g.querySelector('.vc-tick') };
    });
    assert.equal(glyphs.length, 13, what);
    for (let i = 0; i < glyphs.length; i += 1) {
      for (let j = i + 1; j < glyphs.length; j += 1) {
        const [a, b] = [glyphs[i], glyphs[j]];
        const d = Math.hypot(a.glyph.cx - b.glyph.cx, a.glyph.cy - b.glyph.cy);
        const dd = Math.hypot(a.deg.cx - b.deg.cx, a.deg.cy - b.deg.cy);
        assert.ok(d >= 17, `${what}: ${a.label} and ${b.label} glyphs ${d.toFixed(1)} apart`);
        assert.ok(dd >= 14, `${what}: ${a.label} and ${b.label} degrees ${dd.toFixed(1)} apart`);
        for (const p of [a.glyph, a.deg])
          for (const q of [b.glyph, b.deg])
            assert.ok(!boxesMeet(p, q), `${what}: ${a.label} and ${b.label} labels overlap`);
      }
    }
    for (const g of glyphs) {
      const lon = planets.find(([p]) => p === g.label)[1];
      const [x1, y1] = nums(g.tick, 'x1', 'y1');
      assert.ok(angleDiff(screenAngle(x1, y1), wanted(lon, 15)) < 0.5, `${what}: ${g.label} tick`);
    }
  }
});

test('label spreading: room kept where there is room, a minimum gap everywhere, across 0° too', () => {
  const gapOk = (out, gap) => {
    const s = [...out].sort((a, b) => a - b);
    for (let i = 0; i < s.length; i += 1) {
      const next = i + 1 < s.length ? s[i + 1] : s[0] + 360;
      assert.ok(next - s[i] >= gap - 1e-6, `gap ${next - s[i]} in ${out}`);
    }
  };
  assert.deepEqual(spreadAngles([10, 100, 200], 9), [10, 100, 200]);
  const cases = [[50, 50], [355, 2, 1], [0, 0, 0, 0], [10, 12, 14, 300], Array.from({ length: 40 }, () => 123)];
  for (const t of cases) {
    const out = spreadAngles(t, 9);
    gapOk(out, 9);
    // A group is centred on what its members want.
    const mean = (xs) => xs.reduce((s, x) => s + x, 0) / xs.length;
    if (t.every((x) => x === t[0]))
      assert.ok(angleDiff(mean(out.map((x) => ((x - t[0] + 540) % 360) - 180)), 0) < 1e-6);
  }
  assert.throws(() => spreadAngles(Array(41).fill(0), 9), RangeError);
});

test('natal result: the wheel stands between the hero and the table; no picture without a chart', () => {
  const html = natalResult(Natal, BIRTHS[0]);
  const doc = parse(html);
  const fig = doc.querySelector('figure.vc-fig');
  assert.ok(fig);
  assert.equal(fig.previousElementSibling.className, 'nt-hero');
  assert.equal(fig.nextElementSibling.className, 'nt-sub');
  for (const fields of [{ date: '' }, { date: '1990-05-15', lat: '95' }]) {
    assert.ok(!natalResult(Natal, { time: '12:00', lon: '0', ...fields }).includes('<svg'), JSON.stringify(fields));
  }
  assert.ok(!natalResult(undefined, BIRTHS[0]).includes('<svg'));
  // A horoscope with a missing longitude: the text result without a picture.
  const broken = fakeHoroscope({ planets: [['Sun', NaN]] });
  broken.CelestialBodies.sun = broken.CelestialBodies.moon = { Sign: { label: 'Aries' } };
  broken.CelestialBodies.all[0].ChartPosition.Ecliptic.ArcDegreesFormatted30 = '1°';
  broken.Ascendant.ChartPosition.Ecliptic.ArcDegreesFormatted30 = '15°';
  const out = natalHtml(broken);
  assert.ok(out.includes('nt-hero') && !out.includes('<figure'));
});

test('natal wheel: a library label reaches the markup only escaped', () => {
  const html = natalWheelHtml(fakeHoroscope({ planets: [['Sun', 10]], ascSign: '<img src=x onerror=alert(1)>"' }));
  assert.ok(!html.includes('<img'));
  const label = parse(html).querySelector('svg').getAttribute('aria-label');
  assert.ok(label.includes('<img src=x onerror=alert(1)>"'), 'shown as text');
});

// ---- Bodygraph ---------------------------------------------------------------

const heldBy = (r) => {
  const gatesOf = (act) => new Set(HD_POINTS.map((k) => act[k] && act[k].gate).filter(Boolean));
  const p = gatesOf(r.actP);
  const d = gatesOf(r.actD);
  return (g) => (p.has(g) && d.has(g) ? 'pd' : p.has(g) ? 'p' : d.has(g) ? 'd' : null);
};

function checkBodygraph(svgEl, r, what, { numbers = true } = {}) {
  const filled = [...svgEl.querySelectorAll('polygon[data-centre]')]
    .filter((p) => p.classList.contains('vc-def'))
    .map((p) => p.getAttribute('data-centre'))
    .sort();
  assert.deepEqual(filled, [...r.defC].sort(), `${what}: filled centres`);
  assert.equal(svgEl.querySelectorAll('polygon[data-centre]').length, 9, `${what}: nine centres`);
  // A channel is drawn whole when both its halves are coloured.
  const whole = [...svgEl.querySelectorAll('g[data-channel]')]
    .filter((g) => g.querySelectorAll('line[data-gate]').length === 2)
    .map((g) => g.getAttribute('data-channel'));
  const active = r.chans.map(([a, b]) => `${a}-${b}`);
  assert.deepEqual(whole, active, `${what}: channels drawn whole`);
  assert.deepEqual(
    [...svgEl.querySelectorAll('g.vc-on')].map((g) => g.getAttribute('data-channel')),
    active,
    `${what}: channels marked`,
  );
  const who = heldBy(r);
  for (const half of svgEl.querySelectorAll('line[data-gate]')) {
    const g = Number(half.getAttribute('data-gate'));
    assert.equal(half.getAttribute('data-by'), who(g), `${what}: gate ${g} half`);
    assert.ok(half.classList.contains(`vc-${who(g)}`), `${what}: gate ${g} colour`);
  }
  // Every held gate of a channel has its half; gates held are marked.
  for (const [a, b] of CH) {
    for (const g of [a, b]) {
      const half = svgEl.querySelector(`g[data-channel="${a}-${b}"] line[data-gate="${g}"]`);
      assert.equal(!!half, !!who(g), `${what}: half of ${g} in ${a}-${b}`);
    }
  }
  const marked = [...svgEl.querySelectorAll('circle[data-gate]')]
    .map((c) => Number(c.getAttribute('data-gate')))
    .sort((x, y) => x - y);
  assert.deepEqual(
    marked,
    [...r.gates].sort((x, y) => x - y),
    `${what}: marked gates`,
  );
  if (numbers) checkGateNumbers(svgEl, what);
  else assert.equal(svgEl.querySelectorAll('.vc-gn').length, 0, `${what}: discs without numbers`);
}

// The ink box of path data made of absolute M/L/Q/Z commands (control
// points included: they hug the outline of a glyph).
function pathBox(d) {
  const v = (d.match(/-?\d+(?:\.\d+)?/g) || []).map(Number);
  const xs = v.filter((_, i) => i % 2 === 0);
  const ys = v.filter((_, i) => i % 2 === 1);
  return { x0: Math.min(...xs), x1: Math.max(...xs), y0: Math.min(...ys), y1: Math.max(...ys) };
}

// Path data made absolute (M/L/Q/Z, the relative commands of outlines.js
// and of the labels resolved) and moved by the matrix [a b c d e f].
function absolutePath(path, [a, b, c, d, e, f] = [1, 0, 0, 1, 0, 0]) {
  let at = [0, 0];
  let start = at;
  let out = '';
  for (const [, cmd, args] of path.matchAll(/([MmLlQqZz])([^MmLlQqZz]*)/g)) {
    const up = cmd.toUpperCase();
    out += up;
    if (up === 'Z') {
      at = start;
      continue;
    }
    const v = (args.match(/-?\d+(?:\.\d+)?/g) || []).map(Number);
    const pts = [];
    for (let i = 0; i < v.length; i += 2) pts.push(cmd === up ? [v[i], v[i + 1]] : [at[0] + v[i], at[1] + v[i + 1]]);
    at = pts[pts.length - 1];
    if (up === 'M') start = at;
    out += pts.map(([x, y]) => `${+(a * x + c * y + e).toFixed(4)} ${+(b * x + d * y + f).toFixed(4)}`).join(' ');
  }
  return out;
}

// The path data of a drawn label in its picture's coordinates: its
// transform (a matrix) applied, so that the checks below read it as they
// read plain path data.
function drawnPath(el) {
  const t = el.getAttribute('transform');
  return absolutePath(el.getAttribute('d'), t ? t.match(/-?\d+(?:\.\d+)?/g).map(Number) : undefined);
}

// Each gate's disc carries one number, that gate's, centred on the disc
// and inside it (across, as a text line is centred: by the digits' advance
// widths, so "61" sits a little left); no number without its disc.
function checkGateNumbers(svgEl, what) {
  const discs = [...svgEl.querySelectorAll('circle[data-gate]')];
  const numbers = [...svgEl.querySelectorAll('.vc-gn')];
  assert.equal(numbers.length, discs.length, `${what}: one number per disc`);
  for (const disc of discs) {
    const g = disc.getAttribute('data-gate');
    const [cx, cy, r] = nums(disc, 'cx', 'cy', 'r');
    const drawn = svgEl.querySelectorAll(`.vc-gn[data-gate="${g}"]`);
    assert.equal(drawn.length, 1, `${what}: the number of gate ${g}`);
    const d = drawn[0].getAttribute('d');
    // The disc's centre is rounded in the markup: the number's points may
    // differ from those drawn there by that rounding.
    const want = numberPath(Number(g), cx, cy, 6.5);
    assert.equal(d.replace(/[^MLQZ]/g, ''), want.replace(/[^MLQZ]/g, ''), `${what}: gate ${g} reads ${g}`);
    const [got, exp] = [d, want].map((p) => (p.match(/-?\d+(?:\.\d+)?/g) || []).map(Number));
    assert.ok(
      got.length === exp.length && got.every((v, i) => Math.abs(v - exp[i]) <= 0.02),
      `${what}: gate ${g} reads ${g}`,
    );
    const box = pathBox(d);
    assert.ok(Math.abs((box.x0 + box.x1) / 2 - cx) < 0.75, `${what}: gate ${g} centred across its disc`);
    assert.ok(Math.abs((box.y0 + box.y1) / 2 - cy) < 0.4, `${what}: gate ${g} centred down its disc`);
    for (const [x, y] of [
      [box.x0, box.y0],
      [box.x1, box.y0],
      [box.x0, box.y1],
      [box.x1, box.y1],
    ])
      assert.ok(Math.hypot(x - cx, y - cy) < r, `${what}: gate ${g}'s number inside its disc`);
  }
}

const { unitsPerEm: UNITS_PER_EM, ascent: ASCENT, descent: DESCENT, glyphs: DIGITS } = BOLD;

test("numbers as shapes: the font's digits in order, a line's middle on y and centred on x", () => {
  const coords = (d) => (d.match(/-?\d+(?:\.\d+)?/g) || []).map(Number);
  for (const [n, x, y, size] of [
    [7, 0, 0, UNITS_PER_EM],
    [64, 0, 0, UNITS_PER_EM],
    [10, 100, 50, 6.5],
    [2026, -12.5, 300, 20],
    ['05', 3, 3, 10],
  ]) {
    const digits = String(n);
    const k = size / UNITS_PER_EM;
    const width = [...digits].reduce((s, c) => s + DIGITS[c].advance, 0) * k;
    let left = x - width / 2;
    const base = y + ((ASCENT - DESCENT) * k) / 2;
    let want = [];
    let commands = '';
    for (const c of digits) {
      const outline = absolutePath(DIGITS[c].d);
      const v = coords(outline);
      want = want.concat(v.map((u, i) => (i % 2 === 0 ? left + u * k : base - u * k)));
      commands += outline.replace(/[^MLQZ]/g, '');
      left += DIGITS[c].advance * k;
    }
    const d = numberPath(n, x, y, size);
    assert.equal(d.replace(/[^MLQZ]/g, ''), commands, `${n}: the digits' commands in order`);
    const got = coords(d);
    assert.equal(got.length, want.length, `${n}: as many points as the digits have`);
    got.forEach((v, i) => assert.ok(Math.abs(v - want[i]) <= 0.006, `${n}: point ${i} at ${v}, not ${want[i]}`));
  }
  for (const bad of [-3, 1.5, 'x', '', NaN]) assert.throws(() => numberPath(bad, 0, 0, 10), RangeError, String(bad));
});

test("the outlines are the fonts' own, and the ten digits of each face differ", (t) => {
  for (const font of [REGULAR, BOLD]) {
    const digits = '0123456789'.split('');
    assert.equal(new Set(digits.map((c) => font.glyphs[c].d)).size, 10);
  }
  const fonts = Object.values(LABEL_FONTS);
  if (!fonts.every((f) => fs.existsSync(f))) {
    t.skip(`${fonts.join(', ')} not installed`);
    return;
  }
  const text = fs.readFileSync(path.join(ROOT, 'web/src/charts/outlines.js'), 'utf8');
  assert.equal(text, outlinesModule());
});

// Whether path data `d` draws `text` in `font`: the same commands, and its
// points those of the text's outline moved and scaled as one.
function spells(d, font, text) {
  const ref = outlinePath(font, text, 0, 0, 100);
  if (d.replace(/[^MLQZ]/g, '') !== ref.replace(/[^MLQZ]/g, '')) return false;
  const [got, want] = [d, ref].map((p) => (p.match(/-?\d+(?:\.\d+)?/g) || []).map(Number));
  const [bg, bw] = [pathBox(d), pathBox(ref)];
  const k = (bg.x1 - bg.x0) / (bw.x1 - bw.x0);
  return got.every(
    (v, i) => Math.abs(v - (i % 2 ? bg.y0 + (want[i] - bw.y0) * k : bg.x0 + (want[i] - bw.x0) * k)) < 0.05,
  );
}

// Every label drawn as shapes spells the text its data-text gives, in one
// of the faces; their texts in order.
function labelTexts(doc, what) {
  return [...doc.querySelectorAll('svg path.vc-lbl[data-text]')].map((el) => {
    const [d, text] = [drawnPath(el), el.getAttribute('data-text')];
    assert.ok(
      [REGULAR, BOLD, SYMBOLS].some((f) => [...text].every((c) => Object.hasOwn(f.glyphs, c)) && spells(d, f, text)),
      `${what}: "${text}" drawn as it says`,
    );
    return text;
  });
}

test('labels as shapes: anchored at their start, middle or end, or centred by their ink, placed by a transform', () => {
  // "12°" of the regular face at 10 px to the em: its advance, and where the
  // drawn shapes lie within it.
  const size = 10;
  const advance = ([...'12°'].reduce((s, c) => s + REGULAR.glyphs[c].advance, 0) / REGULAR.unitsPerEm) * size;
  const at = (opts) => pathBox(outlinePath(REGULAR, '12°', 100, 50, size, opts));
  const middle = at({});
  for (const [anchor, shift] of [
    ['start', advance / 2],
    ['end', -advance / 2],
  ]) {
    const box = at({ anchor });
    assert.ok(Math.abs(box.x0 - (middle.x0 + shift)) < 0.02, `${anchor}: moved by half the advance`);
    assert.ok(Math.abs(box.y0 - middle.y0) < 0.02, `${anchor}: same line`);
  }
  assert.ok(Math.abs((middle.x0 + middle.x1) / 2 - 100) < advance * 0.15, 'middle: about centred');
  // Symbols are centred by their ink, whatever the font's line says.
  for (const ch of ['♈', '♐', '☉', '☽', '⚷']) {
    const box = pathBox(outlinePath(SYMBOLS, ch, 100, 50, 15, { ink: true }));
    assert.ok(Math.abs((box.x0 + box.x1) / 2 - 100) < 0.02 && Math.abs((box.y0 + box.y1) / 2 - 50) < 0.02, ch);
    assert.ok(box.y1 - box.y0 > 6 && box.y1 - box.y0 < 15, `${ch}: ${box.y1 - box.y0} px tall at 15 px to the em`);
  }
  assert.throws(() => outlinePath(BOLD, 'Асцендент', 0, 0, 10), RangeError, 'a letter without an outline');
  // A label's path, its outline in font units placed by a transform, lands
  // on the points outlinePath computes, glyph after glyph.
  const coords = (d) => (d.match(/-?\d+(?:\.\d+)?/g) || []).map(Number);
  for (const [font, str, x, y, px, opts] of [
    [REGULAR, '12°', 100, 50, 10, {}],
    [REGULAR, '−50', 30, 120.5, 9, { anchor: 'end' }],
    [BOLD, 'сегодня', 180, 195, 10, { baseline: true }],
    [BOLD, 'Асц', 12, 220, 11, { anchor: 'start' }],
    [SYMBOLS, '♑', 300, 80, 17, { ink: true }],
    [SYMBOLS, '☉', 60, 60, 15, { ink: true }],
  ]) {
    const el = parse(`<svg>${shapeText(font, str, x, y, px, 'vc-muted', opts)}</svg>`).querySelector('path');
    assert.equal(el.getAttribute('class'), 'vc-lbl vc-muted');
    assert.equal(el.getAttribute('data-text'), str);
    const [got, want] = [drawnPath(el), outlinePath(font, str, x, y, px, opts)];
    assert.equal(got.replace(/[^MLQZ]/g, ''), want.replace(/[^MLQZ]/g, ''), `${str}: the same commands`);
    const [g, w] = [coords(got), coords(want)];
    assert.equal(g.length, w.length, `${str}: as many points`);
    g.forEach((v, i) => assert.ok(Math.abs(v - w[i]) <= 0.011, `${str}: point ${i} at ${v}, not ${w[i]}`));
  }
});

test('the wheel draws only shapes: every sign, point, degree and label spells what it says', () => {
  const h = natalHoroscope(Natal, natalInput(BIRTHS[0]).record);
  const doc = parse(natalWheelHtml(h));
  assert.equal(doc.querySelectorAll('text').length, 0);
  // 12 signs, 13 points with their degrees, 12 house numbers, 2 axis labels.
  assert.equal(doc.querySelectorAll('path.vc-lbl').length, 12 + 26 + 12 + 2);
  assert.equal(doc.querySelectorAll('path.vc-lbl.vc-sign').length, 12);
  const texts = labelTexts(doc, 'wheel');
  for (const p of [...h.CelestialBodies.all, ...h.CelestialPoints.all].filter((x) => NATAL_NAMES[x.label])) {
    const g = doc.querySelector(`g[data-point="${p.label}"]`);
    if (!g) continue;
    const [glyph, deg] = [...g.querySelectorAll('path.vc-lbl')].map((el) => el.getAttribute('data-text'));
    assert.equal(deg, `${Math.floor(norm(lonOf(p)) % 30)}°`, `${p.label}: its degree within the sign`);
    assert.ok(spells(drawnPath(g.querySelector('path.vc-lbl')), SYMBOLS, glyph), p.label);
  }
  assert.deepEqual(texts.slice(0, 12), ['♈', '♉', '♊', '♋', '♌', '♍', '♎', '♏', '♐', '♑', '♒', '♓']);
  assert.ok(!spells(drawnPath(doc.querySelector('path.vc-sign')), SYMBOLS, '♉'), 'Aries is not Taurus');
});

test("bodygraph of real births: filled centres, whole channels and coloured halves are the reading's", () => {
  for (const [date, time, offset] of [
    ['1990-05-15', '14:30', 4],
    ['1985-12-29', '03:10', 3],
    ['2000-03-20', '07:35', 0],
    ['1961-08-04', '19:24', -10],
  ]) {
    const r = computeBodygraph(ephemeris, date, time, offset);
    const doc = parse(bodygraphHtml(r));
    checkBodygraph(doc.querySelector('svg'), r, date);
    assert.match(
      doc.querySelector('svg').getAttribute('aria-label'),
      new RegExp(`^Бодиграф: ${r.type}\\. Определённые центры: `),
    );
  }
});

// A reading from hand-picked Personality and Design gates.
function chartOf(pGates, dGates) {
  const side = (gates) => Object.fromEntries(HD_POINTS.map((k, i) => [k, { gate: gates[i % gates.length], line: 1 }]));
  const actP = side(pGates);
  const actD = side(dGates);
  return { ...readBodygraph(actP, actD), actP, actD };
}

test('bodygraph edge cases: a reflector, 2–14 with 1–8, 19–49 with 12–22, a gate held by both sides', () => {
  const cases = [
    ['reflector: gates without a whole channel', chartOf([1, 3, 5], [13, 42, 64]), [], []],
    [
      '2–14 with 1–8 (Sacral to Throat through G)',
      chartOf([2, 14, 1], [8]),
      ['G', 'Sacral', 'Throat'],
      ['2-14', '1-8'],
    ],
    [
      '19–49 with 12–22 (Root, Solar Plexus, Throat)',
      chartOf([19, 12], [49, 22]),
      ['Root', 'SolarPlexus', 'Throat'],
      ['12-22', '19-49'],
    ],
    [
      'one gate on both sides',
      chartOf([34, 20], [34, 57]),
      ['Sacral', 'Spleen', 'Throat'],
      ['20-34', '20-57', '34-57'],
    ],
  ];
  for (const [what, r, centres, chans] of cases) {
    assert.deepEqual([...r.defC].sort(), centres, `${what}: the reading`);
    assert.deepEqual(r.chans.map(([a, b]) => `${a}-${b}`).sort(), chans.sort(), `${what}: the reading's channels`);
    const doc = parse(bodygraphHtml(r));
    checkBodygraph(doc.querySelector('svg'), r, what);
  }
  const refl = parse(bodygraphHtml(chartOf([1, 3, 5], [13, 42, 64])));
  assert.match(
    refl.querySelector('svg').getAttribute('aria-label'),
    /Определённые центры: нет\. Активные каналы: нет\./,
  );
  const both = parse(bodygraphHtml(chartOf([34, 20], [34, 57])));
  assert.equal(both.querySelector('g[data-channel="34-57"] line[data-gate="34"]').getAttribute('data-by'), 'pd');
});

test('Human Design result: the bodygraph follows the channels cell, the activation table stays', () => {
  const r = computeBodygraph(ephemeris, '1990-05-15', '14:30', 4);
  const doc = parse(hdResultHtml(r));
  const fig = doc.querySelector('figure.vc-hd');
  assert.ok(fig);
  assert.match(fig.previousElementSibling.querySelector('h2').textContent, /^Активные каналы/);
  assert.equal(fig.nextElementSibling.className, 'hd-act');
});

test("compatibility: each partner's bodygraph and the composite with the electromagnetic channels", () => {
  const a = computeBodygraph(ephemeris, '1990-05-15', '12:00', 3);
  const b = computeBodygraph(ephemeris, '1992-08-20', '18:30', 3);
  const { em } = classifyChannels(a.gates, b.gates, CH);
  assert.ok(em.length > 0, 'the sample pair has electromagnetic channels');
  const doc = parse(compatHtml(a, b, CH));
  const svgs = doc.querySelectorAll('figure.vc-hc svg.vc-body');
  assert.equal(svgs.length, 3);
  // Side by side the partners' pictures are too small for numbers; the
  // composite numbers every gate of both.
  checkBodygraph(svgs[0], a, 'partner A', { numbers: false });
  checkBodygraph(svgs[1], b, 'partner B', { numbers: false });
  const composite = svgs[2];
  checkGateNumbers(composite, 'composite');
  const union = new Set([...a.gates, ...b.gates]);
  const together = CH.filter(([x, y]) => union.has(x) && union.has(y)).map(([x, y]) => `${x}-${y}`);
  assert.deepEqual(
    [...composite.querySelectorAll('g.vc-on')].map((g) => g.getAttribute('data-channel')),
    together,
  );
  assert.deepEqual(
    [...composite.querySelectorAll('g[data-em]')].map((g) => g.getAttribute('data-channel')),
    em.map(([x, y]) => `${x}-${y}`),
  );
  for (const half of composite.querySelectorAll('line[data-gate]')) {
    const g = Number(half.getAttribute('data-gate'));
    const want = a.gates.has(g) && b.gates.has(g) ? 'ab' : a.gates.has(g) ? 'a' : 'b';
    assert.equal(half.getAttribute('data-by'), want, `composite gate ${g}`);
  }
  assert.match(composite.getAttribute('aria-label'), /Электромагнитные каналы: \d+–\d+/);
  // Identical births: no electromagnetic channel underlaid.
  const same = parse(compatBodygraphsHtml(a, a, []));
  assert.equal(same.querySelectorAll('g[data-em]').length, 0);
});

// ---- Destiny matrix -----------------------------------------------------------

test("destiny matrix: each point of the octagram carries the calculator's number", () => {
  for (const date of ['1990-05-15', '1985-12-29', '2000-01-01', '1977-11-30', '1999-12-22', '1988-08-23']) {
    const points = destinyMatrix(date);
    const doc = parse(matrixHtml(points));
    for (const k of ['p1', 'p2', 'p3', 'p4', 'center']) {
      const n = doc.querySelector(`figure.vc-dm g[data-point="${k}"] path.vc-mnum`).getAttribute('d');
      assert.ok(spells(n, BOLD, String(points[k])), `${date} ${k}: ${points[k]}`);
      assert.ok(!spells(n, BOLD, String((points[k] % 22) + 1)), `${date} ${k}: not another number`);
      assert.equal(
        doc.querySelector(`.dm-item[data-pos="${k}"] .dm-num`).textContent,
        String(points[k]),
        `${date} ${k} in the list`,
      );
    }
    assert.match(
      doc.querySelector('figure.vc-dm svg').getAttribute('aria-label'),
      new RegExp(
        `^Матрица судьбы: личность — ${points.p1}, таланты — ${points.p2}, род — ${points.p3}, отношения — ${points.p4}, центр \\(комета\\) — ${points.center}\\.$`,
      ),
    );
    assert.equal(doc.querySelectorAll('[data-pos]').length, 5, 'the list keeps its five positions alone');
    assert.deepEqual(labelTexts(doc, date), ['Личность', 'Таланты', 'Род', 'Отношения', 'Комета']);
  }
});

// ---- Biorhythms -----------------------------------------------------------------

// The curve's value at day offset k, read back from its drawn points.
function curveValue(poly, k) {
  const pts = poly
    .getAttribute('points')
    .split(' ')
    .map((p) => p.split(',').map(Number));
  const x = xOf(k);
  const hit = pts.find(([px]) => Math.abs(px - x) < 0.01);
  return hit ? valueAt(hit[1]) : null;
}

test("biorhythm curves: the value at today is the bar's, critical days are the calculator's", () => {
  for (const n of [0, 5, 6, 10, 23 * 28, 12345, 40000]) {
    const doc = parse(biorhythmHtml(n, { y: 2025, m: 3, d: 1 }));
    const from = Math.max(-SPAN, -n) + 0; // the day of birth, or fifteen days back
    const bars = [...doc.querySelectorAll('.bio-item b')].map((b) => Number(b.textContent.replace('%', '')));
    RHYTHMS.forEach((r, i) => {
      const poly = doc.querySelector(`polyline[data-rhythm="${r.key}"]`);
      assert.ok(
        Math.abs(curveValue(poly, 0) - bars[i]) <= 0.5 + 0.02,
        `day ${n} ${r.key}: curve ${curveValue(poly, 0)}, bar ${bars[i]}`,
      );
      assert.equal(Number(doc.querySelector(`circle[data-today="${r.key}"]`).getAttribute('data-v')), bars[i]);
      // Whole days on the curve are the calculator's values (unrounded).
      for (let k = from; k <= SPAN; k += 1) {
        assert.ok(Math.abs(curveValue(poly, k) - rhythm(n + k, r.period).t) < 0.02, `day ${n}+${k} ${r.key}`);
      }
      // Nothing drawn before the day of birth.
      const first = Number(poly.getAttribute('points').split(' ')[0].split(',')[0]);
      assert.ok(Math.abs(first - xOf(from)) < 0.01, `day ${n}: the curve starts at birth or 15 days back`);
      const crit = [...doc.querySelectorAll(`circle[data-critical^="${r.key} "]`)].map((c) =>
        Number(c.getAttribute('data-critical').split(' ')[1]),
      );
      const want = [];
      for (let k = from; k <= SPAN; k += 1) if (rhythm(n + k, r.period).phase === 'critical') want.push(k);
      assert.deepEqual(crit, want, `day ${n} ${r.key}: critical days`);
    });
    assert.ok(doc.querySelector('figure.vc-bio').previousElementSibling.classList.contains('bio-overall'));
  }
});

test("biorhythm axis: dates around today in the year's turn; offsets without a date", () => {
  const dated = parse(biorhythmHtml(100, { y: 2024, m: 12, d: 31 }));
  const words = labelTexts(dated, 'dated');
  assert.ok(
    ['16.12', '21.12', '26.12', 'сегодня', '5.01', '10.01', '15.01'].every((w) => words.includes(w)),
    words.join(' '),
  );
  const plain = parse(biorhythmHtml(100));
  assert.ok(['−15', '+15', 'сегодня', '+100', '−50', '0'].every((w) => labelTexts(plain, 'plain').includes(w)));
});

// ---- In the page ------------------------------------------------------------------

test('each calculator page draws its picture with one style sheet, and the log text leaves the picture out', async () => {
  const { page, run, ready } = await import('./support/widget.mjs');
  const { resultText } = await import('../../web/src/app/calclog.js');
  const mount = (engine) => `<div id="velmo-calc" data-engine="${engine}"><div id="velmo-app-root"></div></div>`;
  const cases = [
    [
      'natalnaya-karta',
      '<div id="velmo-calc"><div id="velmo-app-root"></div></div><input id="nt-date" value="1990-05-15"><input id="nt-time" value="14:30">' +
        '<input id="nt-lat" value="55.75"><input id="nt-lon" value="37.62"><button id="nt-go"></button><div id="nt-res"></div>',
      ['engines/natal.js', 'engines/natal-chart.js'],
      'nt-go',
      'nt-res',
      'vc-natal',
      'Асцендент',
    ],
    [
      'human-design',
      mount('human-design'),
      ['engines/ephemeris.js', 'engines/human-design.js'],
      'hd-go',
      'hd-res',
      'vc-hd',
      'Профиль',
    ],
    [
      'matrica-sudby',
      mount('destiny-matrix'),
      ['engines/destiny-matrix.js'],
      'dm-go',
      'dm-res',
      'vc-dm',
      'Главная задача души',
    ],
    [
      'bioritmy-raschet',
      '<div id="biorhythm-root"></div>',
      ['engines/new-calcs.js'],
      'bio-btn',
      'bio-res',
      'vc-bio',
      'Физический',
    ],
  ];
  for (const [id, body, engines, go, resId, kind, lead] of cases) {
    const dom = page(body, { url: `velmo://app/${id}/` });
    run(dom, ...engines);
    ready(dom);
    const doc = dom.window.document;
    doc.getElementById(go).click();
    doc.getElementById(go).click();
    const res = doc.getElementById(resId);
    assert.equal(
      res.querySelectorAll(`figure.${kind} svg[role="img"][aria-label]`).length >= 1,
      true,
      `${id}: the picture`,
    );
    assert.equal(doc.querySelectorAll('#vc-style').length, 1, `${id}: one style sheet`);
    const text = resultText(res);
    assert.ok(text.includes(lead), `${id}: ${text.slice(0, 60)}`);
    assert.ok(
      !/Натальная карта:|Бодиграф:|Матрица судьбы:|Биоритмы за|сегодня|☉/.test(text),
      `${id}: no picture text in "${text.slice(0, 200)}"`,
    );
  }
});

// ---- Bad input --------------------------------------------------------------------

test('compatibility of reflectors: open centres alone, and a channel only the pair completes', () => {
  const a = chartOf([1, 3, 5], [13, 42, 64]);
  const cases = [
    ['two reflectors with no channel between them', chartOf([2, 4, 6], [7, 9, 10]), [], []],
    ['a reflector and a partner with the other gate of 1–8', chartOf([8, 2, 4], [6, 7, 9]), ['G', 'Throat'], ['1-8']],
  ];
  for (const [what, b, centres, chans] of cases) {
    assert.equal(a.typeKey, 'refl');
    assert.equal(b.typeKey, 'refl', `${what}: the second is a reflector too`);
    const { em } = classifyChannels(a.gates, b.gates, CH);
    assert.deepEqual(
      em.map(([x, y]) => `${x}-${y}`),
      chans,
      `${what}: the channels the pair completes are electromagnetic`,
    );
    const doc = parse(compatBodygraphsHtml(a, b, em));
    const [svgA, svgB, composite] = doc.querySelectorAll('svg.vc-body');
    checkBodygraph(svgA, a, `${what}: partner A`, { numbers: false });
    checkBodygraph(svgB, b, `${what}: partner B`, { numbers: false });
    for (const s of [svgA, svgB])
      assert.match(s.getAttribute('aria-label'), /Определённые центры: нет\. Активные каналы: нет\./);
    const filled = [...composite.querySelectorAll('polygon.vc-def')].map((p) => p.getAttribute('data-centre')).sort();
    assert.deepEqual(filled, centres, `${what}: the composite's filled centres`);
    assert.equal(composite.querySelectorAll('polygon[data-centre]').length, 9);
    const ids = (sel) => [...composite.querySelectorAll(sel)].map((g) => g.getAttribute('data-channel'));
    assert.deepEqual(ids('g.vc-on'), chans, `${what}: the composite's channels`);
    assert.deepEqual(ids('g[data-em]'), chans, `${what}: underlaid`);
    const marked = [...composite.querySelectorAll('circle[data-gate]')].map((c) => Number(c.getAttribute('data-gate')));
    assert.deepEqual(
      marked.sort((x, y) => x - y),
      [...new Set([...a.gates, ...b.gates])].sort((x, y) => x - y),
      `${what}: every held gate marked once`,
    );
    assert.match(
      composite.getAttribute('aria-label'),
      chans.length
        ? /Определённые центры: Горло, G \(Идентичность\)\. Каналы пары: 1–8\. Электромагнитные каналы: 1–8\.$/
        : /Определённые центры: нет\. Каналы пары: нет\. Электромагнитные каналы: нет\.$/,
    );
  }
});

test('a calculator that answers with an error shows its message and no picture', async () => {
  const { page, run, ready } = await import('./support/widget.mjs');
  const mount = (engine) => `<div id="velmo-calc" data-engine="${engine}"><div id="velmo-app-root"></div></div>`;
  const NO_DATE = 'Укажите дату рождения.';
  const cases = [
    [
      'natalnaya-karta',
      '<div id="velmo-calc"><div id="velmo-app-root"></div></div><input id="nt-date" value="1990-05-15"><input id="nt-time" value="14:30">' +
        '<input id="nt-lat" value="55.75"><input id="nt-lon" value="37.62"><button id="nt-go"></button><div id="nt-res"></div>',
      ['engines/natal.js', 'engines/natal-chart.js'],
      ['nt-date', 'nt-go', 'nt-res'],
      [
        ['', NO_DATE],
        ['1990-13-45', NO_DATE],
      ],
    ],
    [
      'human-design',
      mount('human-design'),
      ['engines/ephemeris.js', 'engines/human-design.js'],
      ['hd-date', 'hd-go', 'hd-res'],
      [
        ['', NO_DATE],
        ['1990-13-45', NO_DATE],
      ],
    ],
    [
      'matrica-sudby',
      mount('destiny-matrix'),
      ['engines/destiny-matrix.js'],
      ['dm-date', 'dm-go', 'dm-res'],
      [
        ['', NO_DATE],
        ['1990-13-45', NO_DATE],
      ],
    ],
    [
      'bioritmy-raschet',
      '<div id="biorhythm-root"></div>',
      ['engines/new-calcs.js'],
      ['bio-dob', 'bio-btn', 'bio-res'],
      [
        ['', NO_DATE],
        ['1990-13-45', NO_DATE],
        ['2999-01-01', 'Дата рождения ещё не наступила.'],
      ],
    ],
  ];
  for (const [id, body, engines, [field, go, resId], inputs] of cases) {
    const dom = page(body, { url: `velmo://app/${id}/` });
    run(dom, ...engines);
    ready(dom);
    const doc = dom.window.document;
    // A good answer first: its picture must not outlive the error after it.
    doc.getElementById(go).click();
    assert.equal(doc.getElementById(resId).querySelectorAll('figure.vc-fig').length, 1, `${id}: the picture`);
    for (const [value, message] of inputs) {
      doc.getElementById(field).value = value;
      doc.getElementById(go).click();
      const res = doc.getElementById(resId);
      assert.equal(res.textContent.trim(), message, `${id} "${value}"`);
      assert.equal(res.querySelectorAll('svg, figure').length, 0, `${id} "${value}": no picture`);
    }
  }
});

// ---- Start-up ----------------------------------------------------------------------

// The source files whose code esbuild puts into a served script, bundled as
// the build bundles it.
function sourcesOf(pathname) {
  const out = buildSync({
    entryPoints: [path.join(ROOT, 'web', pathname)],
    bundle: true,
    format: 'iife',
    platform: 'browser',
    write: false,
    metafile: true,
    logLevel: 'silent',
    define: { 'process.env.NODE_ENV': '"production"' },
  });
  const [bundled] = Object.values(out.metafile.outputs);
  return Object.entries(bundled.inputs)
    .filter(([, use]) => use.bytesInOutput > 0)
    .map(([file]) => file);
}
const chartSources = (pathname) => sourcesOf(pathname).filter((f) => f.startsWith('web/src/charts/'));

test('start-up loads no chart code: Today drawn from scripts that hold none, and no picture style', async () => {
  const { appPage, until, sleep } = await import('./support/frame.mjs');
  // The check sees chart code where it is: a calculator's engine holds it.
  assert.ok(chartSources('engines/destiny-matrix.js').includes('web/src/charts/octagram.js'));
  const profile = {
    name: 'Иван',
    date: '1990-06-15',
    time: '12:00',
    city: 'Москва',
    lat: 55.75,
    lon: 37.62,
    tz: 3,
    gender: 'm',
  };
  const dom = await appPage({ profile });
  try {
    const doc = dom.window.document;
    await until(() => doc.querySelector('#app[data-screen="today"] .mega-btn'), 'Today');
    await sleep(300); // whatever the start page loads once it is up
    const scripts = [...new Set(dom.scriptsRequested.map((u) => new URL(u).pathname))];
    assert.ok(scripts.includes('/app.js'), scripts.join(' '));
    for (const s of scripts) assert.deepEqual(chartSources(s.slice(1)), [], `${s} holds chart code`);
    assert.equal(doc.getElementById('vc-style'), null);
    assert.equal(doc.querySelector('.vc-fig, svg.vc-svg'), null);
    assert.deepEqual(dom.errors, []);
  } finally {
    dom.window.close();
  }
});
