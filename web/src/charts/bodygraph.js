// The Human Design bodygraph: the nine centres in their usual places and
// shapes (defined ones filled, open ones white), the 36 channels with each
// half coloured by who activates its gate, and the gates' numbers. One
// person's chart colours a half by Personality (black), Design (red) or
// both (striped); the composite of two people by partner A, partner B or
// both, with the electromagnetic channels underlaid. The held gates carry
// their numbers.
import { CENTERS_RU, CENTER_GATES, CH, GC, POINTS } from '../human-design/tables.js';
import { attrs, figure, legendKey, line, num, numberPath, poly, svg } from './svg.js';

export const WIDTH = 300;
export const HEIGHT = 476;

// Outline of each centre.
export const SHAPES = {
  Head: [
    [150, 12],
    [118, 62],
    [182, 62],
  ],
  Ajna: [
    [118, 80],
    [182, 80],
    [150, 132],
  ],
  Throat: [
    [112, 150],
    [188, 150],
    [188, 210],
    [112, 210],
  ],
  G: [
    [150, 230],
    [182, 262],
    [150, 294],
    [118, 262],
  ],
  Heart: [
    [196, 300],
    [234, 284],
    [230, 322],
  ],
  Spleen: [
    [16, 300],
    [74, 345],
    [16, 390],
  ],
  SolarPlexus: [
    [284, 300],
    [284, 390],
    [226, 345],
  ],
  Sacral: [
    [112, 332],
    [188, 332],
    [188, 392],
    [112, 392],
  ],
  Root: [
    [112, 412],
    [188, 412],
    [188, 468],
    [112, 468],
  ],
};

// Where each gate sits on its centre's outline: its channels start here.
const on = (a, b, t) => [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t];
const S = SHAPES;
export const GATE_AT = {
  64: [130, 62],
  61: [150, 62],
  63: [170, 62],
  47: [130, 80],
  24: [150, 80],
  4: [170, 80],
  17: on(S.Ajna[0], S.Ajna[2], 0.6),
  43: [150, 127],
  11: on(S.Ajna[1], S.Ajna[2], 0.6),
  62: [130, 150],
  23: [150, 150],
  56: [170, 150],
  16: [112, 165],
  20: [112, 190],
  35: [188, 165],
  12: [188, 184],
  45: [188, 202],
  31: [132, 210],
  8: [150, 210],
  33: [168, 210],
  7: on(S.G[3], S.G[0], 0.62),
  1: [150, 232],
  13: on(S.G[1], S.G[0], 0.62),
  10: [119, 262],
  25: [181, 262],
  15: on(S.G[3], S.G[2], 0.62),
  2: [150, 292],
  46: on(S.G[1], S.G[2], 0.62),
  21: on(S.Heart[0], S.Heart[1], 0.6),
  51: on(S.Heart[0], S.Heart[2], 0.1),
  26: on(S.Heart[0], S.Heart[2], 0.45),
  40: on(S.Heart[1], S.Heart[2], 0.7),
  48: on(S.Spleen[0], S.Spleen[1], 0.15),
  57: on(S.Spleen[0], S.Spleen[1], 0.4),
  44: on(S.Spleen[0], S.Spleen[1], 0.65),
  50: on(S.Spleen[0], S.Spleen[1], 0.9),
  32: on(S.Spleen[1], S.Spleen[2], 0.3),
  28: on(S.Spleen[1], S.Spleen[2], 0.55),
  18: on(S.Spleen[1], S.Spleen[2], 0.8),
  36: on(S.SolarPlexus[0], S.SolarPlexus[2], 0.15),
  22: on(S.SolarPlexus[0], S.SolarPlexus[2], 0.4),
  37: on(S.SolarPlexus[0], S.SolarPlexus[2], 0.65),
  6: on(S.SolarPlexus[0], S.SolarPlexus[2], 0.9),
  49: on(S.SolarPlexus[2], S.SolarPlexus[1], 0.3),
  55: on(S.SolarPlexus[2], S.SolarPlexus[1], 0.55),
  30: on(S.SolarPlexus[2], S.SolarPlexus[1], 0.8),
  5: [132, 332],
  14: [150, 332],
  29: [168, 332],
  34: [112, 345],
  27: [112, 372],
  59: [188, 372],
  42: [132, 392],
  3: [150, 392],
  9: [168, 392],
  53: [132, 412],
  60: [150, 412],
  52: [168, 412],
  54: [112, 425],
  38: [112, 440],
  58: [112, 455],
  19: [188, 425],
  39: [188, 440],
  41: [188, 455],
};

// The gate numbers' size: pixels to the em of the text font.
const GATE_NUMBER_PX = 6.5;

// Centroid of a centre's outline: the gate numbers are pulled towards it.
const centroid = (pts) => [
  pts.reduce((s, p) => s + p[0], 0) / pts.length,
  pts.reduce((s, p) => s + p[1], 0) / pts.length,
];

// What every bodygraph draws alike, made once per page (the page's script
// engine runs without a JIT, so markup made anew each time is slow): the
// path of all channel tracks; for each channel its key, its underlay and
// the coordinates of each gate's half; for each centre its outline, open
// and defined; for each gate (in the order of the centres) the start of its
// disc, a little inside the outline towards the centre's middle, and the
// shape of its number there.
let parts = null;
function shared() {
  if (parts) return parts;
  const track = `<path class="vc-track" d="${CH.map(([g1, g2]) => `M${GATE_AT[g1].map(num).join(' ')}L${GATE_AT[g2].map(num).join(' ')}`).join('')}"/>`;
  const channels = CH.map(([g1, g2]) => {
    const [x1, y1] = GATE_AT[g1];
    const [x2, y2] = GATE_AT[g2];
    const mx = (x1 + x2) / 2;
    const my = (y1 + y2) / 2;
    return {
      key: `${g1}-${g2}`,
      em: line(x1, y1, x2, y2, { class: 'vc-em' }),
      halves: [
        [g1, attrs({ x1, y1, x2: mx, y2: my })],
        [g2, attrs({ x1: x2, y1: y2, x2: mx, y2: my })],
      ],
    };
  });
  const centres = Object.entries(SHAPES).map(([c, pts]) => [
    c,
    [false, true].map((def) =>
      poly(pts, { class: def ? 'vc-centre vc-def' : 'vc-centre', 'data-centre': c, 'stroke-linejoin': 'round' }),
    ),
  ]);
  const gates = [];
  for (const [c, list] of Object.entries(CENTER_GATES)) {
    const [cx, cy] = centroid(SHAPES[c]);
    for (const g of list) {
      const [x, y] = GATE_AT[g];
      const d = Math.hypot(cx - x, cy - y) || 1;
      const pull = Math.min(8, d * 0.45);
      const tx = x + ((cx - x) / d) * pull;
      const ty = y + ((cy - y) / d) * pull;
      gates.push({
        g,
        disc: `<circle${attrs({ cx: tx, cy: ty, r: 5 })} class="vc-gate vc-g`,
        close: `"${attrs({ 'data-gate': g })}/>`,
        number: `<path class="vc-gn" data-gate="${g}" d="${numberPath(g, tx, ty, GATE_NUMBER_PX)}"/>`,
      });
    }
  }
  parts = { track, channels, centres, gates };
  return parts;
}

// Who holds each gate: 'p' Personality, 'd' Design, 'pd' both (or, for a
// composite, 'a', 'b', 'ab').
export function gateHolders(first, second, [one, two, both]) {
  const has = (set, g) => (set instanceof Set ? set.has(g) : Array.isArray(set) ? set.includes(g) : false);
  const out = new Map();
  for (let g = 1; g <= 64; g += 1) {
    const x = has(first, g);
    const y = has(second, g);
    if (x || y) out.set(g, x && y ? both : x ? one : two);
  }
  return out;
}

const CLS = { p: 'vc-p', d: 'vc-d', pd: 'vc-pd', a: 'vc-a', b: 'vc-b', ab: 'vc-ab' };

// One bodygraph. `holders`: gate → 'p'/'d'/'pd'/'a'/'b'/'ab'; `defined`:
// the defined centre keys; `active`: the active channels as gate pairs;
// `em`: channels to underlay as electromagnetic; `label`: the text
// alternative; `numbers`: whether the gates' discs carry their numbers.
export function bodygraphSvg({ holders, defined, active, em = [], label, numbers = true }) {
  const { track, channels, centres, gates } = shared();
  const isDefined = (c) => (defined instanceof Set ? defined.has(c) : defined.includes(c));
  const key = ([a, b]) => `${a}-${b}`;
  const activeKeys = new Set(active.map(key));
  const emKeys = new Set(em.map(key));
  // Channels under the centres: all empty tracks as one path (fewer
  // elements lay out faster), then each half held; a channel no one
  // holds a gate of has nothing more to draw and no element of its own.
  let body = track;
  for (const ch of channels) {
    const isEm = emKeys.has(ch.key);
    let g = isEm ? ch.em : '';
    for (const [gate, at] of ch.halves) {
      const who = holders.get(gate);
      if (!who) continue;
      // Striped: the second colour under dashes of the first.
      if (who === 'pd' || who === 'ab') g += `<line${at} class="vc-half ${who === 'pd' ? 'vc-d' : 'vc-a'}"/>`;
      g += `<line${at} class="vc-half ${CLS[who]}" data-gate="${gate}" data-by="${who}"/>`;
    }
    if (!g) continue;
    const on = activeKeys.has(ch.key);
    body += `<g class="${on ? 'vc-ch vc-on' : 'vc-ch'}" data-channel="${ch.key}"${isEm ? ' data-em="1"' : ''}>${g}</g>`;
  }
  for (const [c, [open, def]] of centres) body += isDefined(c) ? def : open;
  // The numbers of the held gates on a disc just inside the outline; each
  // number a shape, the gate in its data-gate.
  for (const { g, disc, close, number } of gates) {
    const who = holders.get(g);
    if (who) body += `${disc}${who}${close}${numbers ? number : ''}`;
  }
  return svg({ width: WIDTH, height: HEIGHT, label, cls: 'vc-body', body });
}

const listOr = (items, none) => (items.length ? items.join(', ') : none);
const chanText = ([a, b]) => `${a}–${b}`;

function centresText(defined) {
  const keys = Object.keys(SHAPES).filter((c) => (defined instanceof Set ? defined.has(c) : defined.includes(c)));
  return listOr(
    keys.map((c) => CENTERS_RU[c]),
    'нет',
  );
}

// The gates each side activates, from a HumanDesign.compute record.
const sideGates = (act) => new Set(POINTS.map((k) => act && act[k] && act[k].gate).filter(Boolean));

// The picture of one HumanDesign.compute record, with its legend.
export function bodygraphHtml(r) {
  const holders = gateHolders(sideGates(r.actP), sideGates(r.actD), ['p', 'd', 'pd']);
  const label =
    `Бодиграф: ${r.type}. Определённые центры: ${centresText(r.defC)}. ` +
    `Активные каналы: ${listOr(r.chans.map(chanText), 'нет')}. Активных ворот: ${holders.size}.`;
  const legend =
    legendKey('vc-half vc-p', 'Личность') +
    legendKey('vc-half vc-d', 'Дизайн') +
    `<span class="vc-key"><svg class="vc-sw" viewBox="0 0 22 8" aria-hidden="true">` +
    `<line class="vc-half vc-d" x1="1" y1="4" x2="21" y2="4"/><line class="vc-half vc-pd" x1="1" y1="4" x2="21" y2="4"/></svg>обе</span>`;
  return figure('hd', bodygraphSvg({ holders, defined: r.defC, active: r.chans, label }), legend);
}

// Channels both gates of which are held by either of two gate sets, in the
// channel table's order, and the centres they define.
export function composite(gatesA, gatesB) {
  const has = (set, g) => (set instanceof Set ? set.has(g) : set.includes(g));
  const chans = CH.filter(([x, y]) => (has(gatesA, x) || has(gatesB, x)) && (has(gatesA, y) || has(gatesB, y)));
  const defC = new Set();
  for (const [x, y] of chans) {
    defC.add(GC[x]);
    defC.add(GC[y]);
  }
  return { chans, defC };
}

// The compatibility pictures: each partner's bodygraph side by side, and
// below them their composite with the electromagnetic channels underlaid.
// `a`, `b`: HumanDesign.compute records; `em`: the electromagnetic channels.
// Side by side a partner's picture is some 190 px wide, where a gate number
// would be 3 px tall: there the discs mark the gates without numbers, and
// the composite, drawn at full width, numbers every gate of both.
// (Specks no one can read would cost as much as numbers: about a fifth of
// the figure's drawing time.)
export function compatBodygraphsHtml(a, b, em) {
  const one = (r, who) => {
    const holders = gateHolders(sideGates(r.actP), sideGates(r.actD), ['p', 'd', 'pd']);
    const label =
      `Бодиграф партнёра ${who}: ${r.type}. Определённые центры: ${centresText(r.defC)}. ` +
      `Активные каналы: ${listOr(r.chans.map(chanText), 'нет')}.`;
    return `<div>Партнёр ${who}${bodygraphSvg({ holders, defined: r.defC, active: r.chans, label, numbers: false })}</div>`;
  };
  const comp = composite(a.gates, b.gates);
  const holders = gateHolders(a.gates, b.gates, ['a', 'b', 'ab']);
  const label =
    `Композит пары. Определённые центры: ${centresText(comp.defC)}. ` +
    `Каналы пары: ${listOr(comp.chans.map(chanText), 'нет')}. ` +
    `Электромагнитные каналы: ${listOr(em.map(chanText), 'нет')}.`;
  const personal = legendKey('vc-half vc-p', 'Личность') + legendKey('vc-half vc-d', 'Дизайн');
  const pair =
    legendKey('vc-half vc-a', 'партнёр A') +
    legendKey('vc-half vc-b', 'партнёр B') +
    legendKey('vc-em', 'электромагнитный канал');
  return figure(
    'hc',
    `<div class="vc-pair">${one(a, 'A')}${one(b, 'B')}</div><div class="vc-cap">${personal}</div>` +
      `<div class="vc-pair vc-comp"><div>Композит${bodygraphSvg({ holders, defined: comp.defC, active: comp.chans, em, label })}</div></div>`,
    pair,
  );
}
