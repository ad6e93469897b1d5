// The natal wheel: the zodiac ring, the houses and the Ascendant–MC axes as
// the astrology library computed them, the planets at their longitudes
// (glyphs spread apart where they crowd, each with a tick at its exact
// place) and the aspects as lines in the middle, coloured by kind. Signs,
// points and numbers are shapes from outlines.js, not text.
import { ASPECTS, POINTS, SIGNS } from '../natal-chart/names.js';
import { circle, figure, legendKey, line, norm360, num, polar, shapeText as label, spreadAngles, svg } from './svg.js';
import { BOLD, REGULAR, SYMBOLS } from './outlines.js';

// Room outside the ring for the labels of the axes.
export const SIZE = 440;
const C = SIZE / 2;
const R_OUT = 192; // zodiac ring, outer edge
const R_SIGN = 162; // zodiac ring, inner edge
const R_HOUSE = 146; // house ring, inner edge: planets' ticks start here
const R_TICK = 139;
const R_GLYPH = 124;
const R_DEG = 104;
const R_ASP = 86; // aspect lines end on this circle
const GAP = 10.5; // degrees between neighbouring planets: room for their degree labels

const ORDER = Object.keys(SIGNS);

// Glyphs of the points the wheel shows. Sirius and Lilith have no name in
// the calculator's tables and stay off the wheel, as they stay out of its
// aspect list.
export const GLYPHS = {
  Sun: '☉',
  Moon: '☽',
  Mercury: '☿',
  Venus: '♀',
  Mars: '♂',
  Jupiter: '♃',
  Saturn: '♄',
  Uranus: '♅',
  Neptune: '♆',
  Pluto: '♇',
  Chiron: '⚷',
  'North Node': '☊',
  'South Node': '☋',
};
export const ANGLE_LABELS = { Ascendant: 'Асц', Midheaven: 'МС' };

const own = (t, k) => Object.prototype.hasOwnProperty.call(t, k);
const lonOf = (p) => {
  const v = p && p.ChartPosition && p.ChartPosition.Ecliptic && p.ChartPosition.Ecliptic.DecimalDegrees;
  if (!Number.isFinite(v)) throw new Error('no longitude');
  return norm360(v);
};

// What the wheel shows, read from the library's horoscope: the angles, the
// twelve house cusps, the points with their longitudes and the aspects
// between points that are on the wheel.
export function wheelModel(h) {
  const asc = lonOf(h.Ascendant);
  const mc = lonOf(h.Midheaven);
  const houses = (h.Houses || []).map((x) => ({
    id: x.id,
    lon: norm360(x.ChartPosition.StartPosition.Ecliptic.DecimalDegrees),
  }));
  const all = [
    ...((h.CelestialBodies && h.CelestialBodies.all) || []),
    ...((h.CelestialPoints && h.CelestialPoints.all) || []),
  ];
  const points = all
    .filter((p) => own(GLYPHS, p.label))
    .map((p) => ({
      label: p.label,
      name: POINTS[p.label],
      glyph: GLYPHS[p.label],
      lon: lonOf(p),
      sign: p.Sign && p.Sign.label,
    }));
  const on = new Set([...points.map((p) => p.label), 'Ascendant', 'Midheaven']);
  const aspects = ((h.Aspects && h.Aspects.all) || [])
    .filter((a) => on.has(a.point1Label) && on.has(a.point2Label) && own(ASPECTS, a.aspectKey))
    .map((a) => ({ p1: a.point1Label, p2: a.point2Label, kind: a.aspectKey }));
  return {
    asc,
    mc,
    houses,
    points,
    aspects,
    ascSign: h.Ascendant.Sign && h.Ascendant.Sign.label,
    mcSign: h.Midheaven.Sign && h.Midheaven.Sign.label,
  };
}

// On screen the Ascendant is on the left and longitudes run counter-clockwise.
export const screenAngle = (lon, asc) => norm360(180 + lon - asc);

const degIn = (lon) => Math.floor(norm360(lon) % 30);
const signOf = (lon) => ORDER[Math.floor(norm360(lon) / 30) % 12];
const signName = (label) => (own(SIGNS, label) ? SIGNS[label][0] : String(label ?? ''));

function summary(m) {
  const where = (lon, label) => `${signName(label || signOf(lon))} ${degIn(lon)}°`;
  const pts = m.points.map((p) => `${p.name} — ${where(p.lon, p.sign)}`).join('; ');
  return `Натальная карта: Асцендент ${where(m.asc, m.ascSign)}, МС ${where(m.mc, m.mcSign)}; ${pts}; аспектов: ${m.aspects.length}`;
}

const kinds = Object.keys(ASPECTS);
const aspectWord = (k) => ASPECTS[k].split(' ')[0];

// The wheel of a library horoscope as markup (a figure with its legend).
export function natalWheelHtml(h) {
  const m = wheelModel(h);
  const at = (lon) => screenAngle(lon, m.asc);
  let body = circle(C, C, R_OUT, { class: 'vc-bg' });
  // Zodiac ring: twelve sectors from 0° Aries, a glyph in the middle of each.
  for (let i = 0; i < 12; i += 1) {
    const a0 = at(i * 30);
    const a1 = at(i * 30 + 30);
    const [x0, y0] = polar(C, C, R_OUT, a0);
    const [x1, y1] = polar(C, C, R_OUT, a1);
    const [x2, y2] = polar(C, C, R_SIGN, a1);
    const [x3, y3] = polar(C, C, R_SIGN, a0);
    // Longitudes grow counter-clockwise on screen: sweep flag 0.
    body +=
      `<path class="vc-band${i % 2 ? ' vc-alt' : ''}" d="M${num(x0)} ${num(y0)}A${R_OUT} ${R_OUT} 0 0 0 ${num(x1)} ${num(y1)}` +
      `L${num(x2)} ${num(y2)}A${R_SIGN} ${R_SIGN} 0 0 1 ${num(x3)} ${num(y3)}Z"/>`;
    const [gx, gy] = polar(C, C, (R_OUT + R_SIGN) / 2, at(i * 30 + 15));
    body += label(SYMBOLS, SIGNS[ORDER[i]][1], gx, gy, 17, 'vc-sign', { ink: true });
  }
  // Ticks every 5° (longer every 10°), one path.
  let ticks = '';
  for (let d = 5; d < 360; d += 5) {
    if (d % 30 === 0) continue;
    const [x0, y0] = polar(C, C, R_SIGN, at(d));
    const [x1, y1] = polar(C, C, R_SIGN - (d % 10 === 0 ? 5 : 3), at(d));
    ticks += `M${num(x0)} ${num(y0)}L${num(x1)} ${num(y1)}`;
  }
  body += `<path class="vc-fine" d="${ticks}"/>`;
  body += circle(C, C, R_SIGN, { class: 'vc-ring' });
  body += circle(C, C, R_HOUSE, { class: 'vc-rule' });
  body += circle(C, C, R_ASP, { class: 'vc-ring' });
  // House cusps with the house numbers in the ring between them.
  m.houses.forEach((hs, i) => {
    const next = m.houses[(i + 1) % m.houses.length];
    const [x0, y0] = polar(C, C, R_SIGN, at(hs.lon));
    const [x1, y1] = polar(C, C, R_ASP, at(hs.lon));
    body += line(x0, y0, x1, y1, { class: 'vc-rule', 'data-cusp': hs.id });
    const width = norm360(next.lon - hs.lon) || 30;
    const [nx, ny] = polar(C, C, R_HOUSE + 9, at(hs.lon + width / 2));
    body += label(REGULAR, String(hs.id), nx, ny, 9, 'vc-muted');
  });
  // Ascendant–Descendant and MC–IC axes, labelled at the Ascendant and the MC.
  for (const [key, lon] of [
    ['Ascendant', m.asc],
    ['Midheaven', m.mc],
  ]) {
    const [x0, y0] = polar(C, C, R_OUT, at(lon));
    const [x1, y1] = polar(C, C, R_OUT, at(lon + 180));
    body += line(x0, y0, x1, y1, { class: 'vc-axis', 'data-axis': key, 'stroke-opacity': 0.5 });
    const [lx, ly] = polar(C, C, R_OUT + 5, at(lon));
    const cos = Math.cos((at(lon) * Math.PI) / 180);
    body += label(BOLD, ANGLE_LABELS[key], lx, ly, 11, '', {
      anchor: cos < -0.35 ? 'end' : cos > 0.35 ? 'start' : 'middle',
    });
  }
  // Aspects first, so that the planets are drawn over their ends.
  const lonByLabel = new Map(m.points.map((p) => [p.label, p.lon]));
  lonByLabel.set('Ascendant', m.asc);
  lonByLabel.set('Midheaven', m.mc);
  for (const a of m.aspects) {
    const [x0, y0] = polar(C, C, R_ASP, at(lonByLabel.get(a.p1)));
    const [x1, y1] = polar(C, C, R_ASP, at(lonByLabel.get(a.p2)));
    body += line(x0, y0, x1, y1, { class: `vc-asp vc-${a.kind}`, 'data-aspect': `${a.p1}|${a.kind}|${a.p2}` });
  }
  // Planets: the exact place as a tick on the house ring, the glyph and the
  // degree within the sign at the spread angle, joined by a thin leader.
  const shown = spreadAngles(
    m.points.map((p) => at(p.lon)),
    GAP,
  );
  m.points.forEach((p, i) => {
    const exact = at(p.lon);
    const [tx0, ty0] = polar(C, C, R_HOUSE, exact);
    const [tx1, ty1] = polar(C, C, R_TICK, exact);
    const [gx, gy] = polar(C, C, R_GLYPH, shown[i]);
    const [dx, dy] = polar(C, C, R_DEG, shown[i]);
    const [ax, ay] = polar(C, C, R_ASP, exact);
    body +=
      `<g class="vc-pt" data-point="${p.label}">` +
      line(tx0, ty0, tx1, ty1, { class: 'vc-tick', 'data-lon': p.lon.toFixed(4) }) +
      line(tx1, ty1, ...polar(C, C, R_GLYPH + 8, shown[i]), { class: 'vc-lead' }) +
      circle(ax, ay, 1.6, { class: 'vc-dot', fill: 'currentColor' }) +
      label(SYMBOLS, p.glyph, gx, gy, 15, 'vc-glyph', { ink: true }) +
      label(REGULAR, `${degIn(p.lon)}°`, dx, dy, 10, 'vc-deg') +
      '</g>';
  });
  const legend = kinds.map((k) => legendKey(`vc-asp vc-${k}`, aspectWord(k))).join('');
  return figure('natal', svg({ width: SIZE, height: SIZE, label: summary(m), cls: 'vc-wheel', body }), legend);
}
