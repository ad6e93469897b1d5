// Shared pieces of the chart pictures: numbers and texts for SVG markup,
// angles on a circle, spreading crowded labels apart, the figure around a
// picture and the one style sheet of all pictures. Pure: every function
// returns a string or numbers; the engines put the markup into the page.
import { esc } from '../shared/html.js';
import { BOLD } from './outlines.js';

// A coordinate for markup: at most two decimals, no "-0", never NaN.
export function num(x) {
  if (!Number.isFinite(x)) throw new RangeError(`not a coordinate: ${x}`);
  const r = Math.round(x * 100) / 100;
  return String(r === 0 ? 0 : r);
}

export const norm360 = (x) => ((x % 360) + 360) % 360;

// The point at angle `deg` (counter-clockwise from the +x axis, as on paper
// with y up) and radius r around (cx, cy), in SVG coordinates (y down).
export function polar(cx, cy, r, deg) {
  const a = (deg * Math.PI) / 180;
  return [cx + r * Math.cos(a), cy - r * Math.sin(a)];
}

// The angle of point (x, y) seen from (cx, cy), in the convention of polar().
export function angleOf(cx, cy, x, y) {
  return norm360((Math.atan2(cy - y, x - cx) * 180) / Math.PI);
}

// Attributes from an object: names as given, values escaped and double-quoted;
// null/undefined/false values are left out.
export function attrs(a) {
  let out = '';
  for (const k in a) {
    const v = a[k];
    if (v === null || v === undefined || v === false) continue;
    out += ` ${k}="${typeof v === 'number' ? num(v) : esc(v)}"`;
  }
  return out;
}

// Shapes with their geometry written directly: the page's script engine
// runs without a JIT, and a picture writes a hundred of these.
export const line = (x1, y1, x2, y2, a) =>
  `<line x1="${num(x1)}" y1="${num(y1)}" x2="${num(x2)}" y2="${num(y2)}"${a ? attrs(a) : ''}/>`;
export const circle = (cx, cy, r, a) => `<circle cx="${num(cx)}" cy="${num(cy)}" r="${num(r)}"${a ? attrs(a) : ''}/>`;
export const poly = (points, a = {}) =>
  `<polygon${attrs({ points: points.map(([x, y]) => `${num(x)},${num(y)}`).join(' '), ...a })}/>`;

// The outer <svg>: scales with its container (viewBox) and is an image for
// screen readers with `label` as its name. No <title>: the web view shows
// a title as a tooltip, and this one, a long summary, would cover the
// picture under the pointer.
export function svg({ width, height, label, cls, body }) {
  return `<svg${attrs({
    class: `vc-svg ${cls}`,
    viewBox: `0 0 ${num(width)} ${num(height)}`,
    role: 'img',
    'aria-label': label,
    xmlns: 'http://www.w3.org/2000/svg',
    preserveAspectRatio: 'xMidYMid meet',
  })}>${body}</svg>`;
}

// Each font's glyphs as the pictures use them, read once per glyph: the
// advance and the box of its points in ems, its outline's first point and
// the rest of its path data (relative, as outlines.js writes it), and, for
// outlinePath alone, the outline as absolute commands in ems (y up).
const glyphs = new WeakMap();
function glyphOf(font, ch) {
  return perFont(glyphs, font, ch, () => {
    const src = Object.prototype.hasOwnProperty.call(font.glyphs, ch) ? font.glyphs[ch] : null;
    if (!src) throw new RangeError(`no outline for "${ch}"`);
    const u = font.unitsPerEm;
    const head = /^M(-?[\d.]+) (-?[\d.]+)/.exec(src.d);
    return {
      src,
      advance: src.advance / u,
      box: src.box ? src.box.map((v) => v / u) : [Infinity, Infinity, -Infinity, -Infinity],
      start: head && [Number(head[1]), Number(head[2])],
      rel: head ? src.d.slice(head[0].length) : '',
      cmds: null,
    };
  });
}

// What `make` gives for `key` of `font`, made once and kept in `caches`.
function perFont(caches, font, key, make) {
  let known = caches.get(font);
  if (!known) caches.set(font, (known = new Map()));
  if (!known.has(key)) known.set(key, make());
  return known.get(key);
}

// The outline of glyph `g` as absolute commands in ems, read when first asked for.
function commandsOf(font, g) {
  if (g.cmds) return g.cmds;
  let at = [0, 0];
  let contour = at;
  g.cmds = [...g.src.d.matchAll(/([MmLlQqZz])([^MmLlQqZz]*)/g)].map(([, cmd, args]) => {
    const up = cmd.toUpperCase();
    if (up === 'Z') {
      at = contour;
      return ['Z', []];
    }
    const v = args.trim().split(/[ ,]+/).map(Number);
    const pts = [];
    for (let i = 0; i < v.length; i += 2) pts.push(cmd === up ? [v[i], v[i + 1]] : [at[0] + v[i], at[1] + v[i + 1]]);
    at = pts[pts.length - 1];
    if (up === 'M') contour = at;
    return [up, pts.flat().map((t) => t / font.unitsPerEm)];
  });
  return g.cmds;
}

// Where the string of `glyphs` starts and where its baseline lies, for a
// placement as outlinePath describes it.
function placement(font, glyphs, x, y, size, { anchor = 'middle', ink = false, baseline = false } = {}) {
  if (ink) {
    let [x0, y0, x1, y1] = [Infinity, Infinity, -Infinity, -Infinity];
    let pen = 0;
    for (const g of glyphs) {
      x0 = Math.min(x0, pen + g.box[0]);
      x1 = Math.max(x1, pen + g.box[2]);
      y0 = Math.min(y0, g.box[1]);
      y1 = Math.max(y1, g.box[3]);
      pen += g.advance;
    }
    return { left: x - ((x0 + x1) / 2) * size, base: y + ((y0 + y1) / 2) * size };
  }
  const width = glyphs.reduce((s, g) => s + g.advance, 0);
  return {
    left: x - width * size * (anchor === 'start' ? 0 : anchor === 'end' ? 1 : 0.5),
    base: baseline ? y : y + ((font.ascent - font.descent) / font.unitsPerEm / 2) * size,
  };
}

// Path data of the text `str` drawn with the outlines of `font` (outlines.js),
// `size` pixels to the em, placed as a <text> would be: x the start, middle
// or end of its advance as `anchor` says; y the middle of its line, as with
// dominant-baseline="central", or with `baseline` its baseline. With `ink`,
// the box of the drawn shapes is centred on (x, y) instead: for symbols,
// whose font's line says little about where they sit.
export function outlinePath(font, str, x, y, size, opts = {}) {
  const glyphs = [...String(str)].map((ch) => glyphOf(font, ch));
  let { left, base } = placement(font, glyphs, x, y, size, opts);
  let d = '';
  for (const g of glyphs) {
    for (const [cmd, v] of commandsOf(font, g)) {
      d += cmd;
      for (let i = 0; i < v.length; i += 2)
        d += `${i ? ' ' : ''}${num(left + v[i] * size)} ${num(base - v[i + 1] * size)}`;
    }
    left += g.advance * size;
  }
  return d;
}

// Path data of the whole number `n` in the text font's bold digits, `size`
// pixels to the em, centred on x and with its line's middle on y.
export function numberPath(n, x, y, size) {
  const digits = String(n);
  if (!/^\d+$/.test(digits)) throw new RangeError(`not a whole number: ${n}`);
  return outlinePath(BOLD, digits, x, y, size);
}

// The outline of a string in font units, y up, its first glyph at 0: the
// glyphs' own path data joined; kept per font and string, since pictures
// write the same few labels again and again.
const strings = new WeakMap();
function stringOutline(font, str) {
  return perFont(strings, font, str, () => {
    const drawn = [...str].map((ch) => glyphOf(font, ch));
    let d = '';
    let pen = 0;
    let at = null;
    for (const g of drawn) {
      if (g.start) {
        const [sx, sy] = [pen + g.start[0], g.start[1]];
        d += at ? `m${sx - at[0]} ${sy - at[1]}${g.rel}` : `M${sx} ${sy}${g.rel}`;
        at = [pen + g.src.end[0], g.src.end[1]];
      }
      pen += g.src.advance;
    }
    return { glyphs: drawn, d };
  });
}

// A scale for markup: six decimals, enough for a glyph's far corner to land
// within a hundredth of a pixel.
const scale = (k) => String(Math.round(k * 1e6) / 1e6);

// A label of a picture drawn as shapes rather than text: the pictures look
// the same whatever fonts the machine has, and the web view paints shapes
// as fast after it has let go of its glyph caches, which it does when a
// page holds much (the combined report). One <path> of the class vc-lbl
// (and `cls`), the text it spells in data-text: the outline in font units,
// placed (as outlinePath places it) by its transform, so that a label costs
// the page no arithmetic per point.
export function shapeText(font, str, x, y, size, cls = '', opts = {}) {
  const text = String(str);
  const { glyphs, d } = stringOutline(font, text);
  const { left, base } = placement(font, glyphs, x, y, size, opts);
  const k = scale(size / font.unitsPerEm);
  // The outline and the transform are numbers and command letters: nothing
  // in them to escape.
  return (
    `<path class="vc-lbl${cls ? ` ${esc(cls)}` : ''}" data-text="${esc(text)}"` +
    ` transform="matrix(${k} 0 0 -${k} ${num(left)} ${num(base)})" d="${d}"/>`
  );
}

// A legend entry: a swatch (a short line of the class `swatch`, with an
// inline `style` where the colour is not a class's) and a word.
export const legendKey = (swatch, word, style = null) =>
  `<span class="vc-key"><svg class="vc-sw" viewBox="0 0 22 8" aria-hidden="true">` +
  `${line(1, 4, 21, 4, { class: swatch, style })}</svg>${esc(word)}</span>`;

// The figure that holds one or more pictures and their legend.
export function figure(kind, inner, caption = '') {
  return (
    `<figure class="vc-fig vc-${esc(kind)}">${inner}` +
    (caption ? `<figcaption class="vc-cap">${caption}</figcaption>` : '') +
    '</figure>'
  );
}

// Display angles for labels wanted at the angles `targets` (degrees) so that
// any two are at least `gap` degrees apart on the circle. Crowded labels are
// spread evenly around the mean of their wanted angles; labels with room
// keep their angle. Returns the angles in the order of `targets`.
export function spreadAngles(targets, gap) {
  const n = targets.length;
  if (n < 2) return targets.map(norm360);
  if (n * gap > 360) throw new RangeError('labels do not fit on the circle');
  const order = targets.map((t, i) => ({ i, t: norm360(t) })).sort((a, b) => a.t - b.t || a.i - b.i);
  // Unroll the circle at the widest empty arc between wanted angles, so
  // that no group of crowded labels starts out cut in two.
  let cut = 0;
  let widest = -1;
  for (let k = 0; k < n; k += 1) {
    const next = k + 1 < n ? order[k + 1].t : order[0].t + 360;
    if (next - order[k].t > widest) {
      widest = next - order[k].t;
      cut = (k + 1) % n;
    }
  }
  const base = order[cut].t;
  const items = [];
  for (let k = 0; k < n; k += 1) {
    const o = order[(cut + k) % n];
    items.push({ i: o.i, want: o.t - base + (o.t < base ? 360 : 0) });
  }
  // Groups: runs of labels closer than `gap`, each laid out evenly around
  // the mean of what its members want; merging goes on until no two
  // neighbouring groups overlap.
  let groups = items.map((it) => ({ members: [it], start: it.want }));
  const span = (g) => (g.members.length - 1) * gap;
  let merged = true;
  while (merged) {
    merged = false;
    for (let k = 0; k + 1 < groups.length; k += 1) {
      const a = groups[k];
      const b = groups[k + 1];
      if (a.start + span(a) + gap > b.start + 1e-9) {
        const members = [...a.members, ...b.members];
        const mean = members.reduce((s, m) => s + m.want, 0) / members.length;
        groups.splice(k, 2, { members, start: mean - ((members.length - 1) * gap) / 2 });
        merged = true;
        break;
      }
    }
    // The first and the last group meet again across the cut.
    if (!merged && groups.length > 1) {
      const first = groups[0];
      const last = groups[groups.length - 1];
      if (last.start + span(last) + gap > first.start + 360 + 1e-9) {
        const shifted = first.members.map((m) => ({ ...m, want: m.want + 360 }));
        const members = [...last.members, ...shifted];
        const mean = members.reduce((s, m) => s + m.want, 0) / members.length;
        groups = [...groups.slice(1, -1), { members, start: mean - ((members.length - 1) * gap) / 2 }];
        merged = true;
      }
    }
  }
  const out = new Array(n);
  for (const g of groups)
    g.members.forEach((m, k) => {
      out[m.i] = norm360(base + g.start + k * gap);
    });
  return out;
}

// The style of every picture, added once per page. Colours are the page's
// style tokens, so that a dark theme repaints the pictures too; printed,
// the pictures are black lines and text on white.
export const STYLE_ID = 'vc-style';
export const STYLE = `
.vc-fig { margin: 14px auto; max-width: 420px; padding: 0; }
.vc-fig .vc-svg { display: block; width: 100%; height: auto; margin: 0 auto; overflow: visible; }
.vc-pair { display: flex; gap: 8px; justify-content: center; }
.vc-pair > div { flex: 1 1 0; min-width: 0; text-align: center; font-size: 13px; font-weight: 700; color: var(--ink, #3a3027); }
.vc-cap { display: flex; flex-wrap: wrap; gap: 4px 12px; justify-content: center; margin-top: 6px;
  font-size: 12.5px; line-height: 1.5; color: var(--muted, #8a7d6a); }
.vc-key { display: inline-flex; align-items: center; gap: 5px; white-space: nowrap; }
.vc-sw { width: 22px; height: 8px; overflow: visible; }
.vc-svg .vc-lbl { fill: var(--ink, #3a3027); stroke: none; }
.vc-svg .vc-muted { fill: var(--muted, #8a7d6a); }
.vc-bg { fill: var(--card, #fffdf9); stroke: var(--line, #ece3d6); }
.vc-rule { stroke: var(--line, #ece3d6); stroke-width: 1; fill: none; }
.vc-ring { stroke: var(--ink, #3a3027); stroke-width: .8; fill: none; }
.vc-fine { stroke: var(--ink, #3a3027); stroke-width: .6; fill: none; }
.vc-band { fill: var(--cream, #fdf8ef); stroke: var(--muted, #8a7d6a); stroke-width: .6; }
.vc-band.vc-alt { fill: var(--card, #fffdf9); }
.vc-sign { fill: var(--red-ink, #c1121f) !important; }
.vc-axis { stroke: var(--red, #c1121f); stroke-width: 1.6; }
.vc-tick { stroke: var(--ink, #3a3027); stroke-width: 1.2; }
.vc-lead { stroke: var(--muted, #8a7d6a); stroke-width: .6; }
.vc-asp { stroke-width: 1.1; fill: none; }
.vc-conjunction { stroke: var(--gold, #d4a017); }
.vc-opposition { stroke: var(--red, #c1121f); }
.vc-square { stroke: var(--red, #c1121f); stroke-dasharray: 5 3; }
.vc-trine { stroke: var(--good, #2e7d5b); }
.vc-sextile { stroke: var(--good, #2e7d5b); stroke-dasharray: 2 2; }
.vc-centre { fill: var(--card, #fffdf9); stroke: var(--ink, #3a3027); stroke-width: 1.2; }
.vc-centre.vc-def { fill: var(--gold, #d4a017); }
.vc-track { stroke: var(--line, #ece3d6); stroke-width: 6; stroke-linecap: butt; fill: none; }
.vc-half { stroke-width: 4; stroke-linecap: butt; }
.vc-p { stroke: var(--ink, #3a3027); }
.vc-d { stroke: var(--red, #c1121f); }
.vc-pd { stroke: var(--ink, #3a3027); stroke-dasharray: 3 3; }
.vc-a { stroke: var(--ink, #3a3027); }
.vc-b { stroke: var(--good, #2e7d5b); }
.vc-ab { stroke: var(--good, #2e7d5b); stroke-dasharray: 3 3; }
/* Opaque: a translucent wide stroke costs the web view far more to lay out. */
.vc-em { stroke: #f0c4c4; stroke: color-mix(in srgb, var(--red, #c1121f) 28%, var(--card, #fffdf9)); stroke-width: 12; stroke-linecap: round; }
/* In a legend's swatch the wide underlay keeps within its 22 × 8 box. */
.vc-sw .vc-em { stroke-width: 8; stroke-linecap: butt; }
.vc-gate { fill: var(--card, #fffdf9); stroke: var(--ink, #3a3027); stroke-width: .8; }
.vc-gate.vc-gd { stroke: var(--red, #c1121f); }
.vc-gate.vc-gb { stroke: var(--good, #2e7d5b); }
.vc-svg .vc-gn { fill: var(--ink, #3a3027); stroke: none; }
.vc-hd .vc-svg, .vc-comp .vc-svg { max-width: 340px; }
.vc-mline { stroke: var(--muted, #8a7d6a); stroke-width: 1; fill: none; }
.vc-mpt { fill: var(--red, #c1121f); stroke: var(--card, #fffdf9); stroke-width: 2; }
.vc-mpt.vc-c { fill: var(--gold, #d4a017); }
.vc-svg .vc-mnum { fill: var(--on-brand, #fff); }
.vc-svg .vc-mnum.vc-c { fill: var(--on-gold, #2a1c04); }
.vc-corner { fill: var(--card, #fffdf9); stroke: var(--muted, #8a7d6a); stroke-width: 1; }
.vc-zone { fill: var(--line, #ece3d6); opacity: .6; }
.vc-today { stroke: var(--ink, #3a3027); stroke-width: 1.2; stroke-dasharray: 3 2; }
.vc-curve { fill: none; stroke-width: 2; }
.vc-crit { stroke: var(--card, #fffdf9); stroke-width: 1; }
@media print {
  .vc-fig { break-inside: avoid; }
  .vc-svg .vc-lbl, .vc-svg .vc-muted, .vc-svg .vc-gn { fill: #000 !important; }
  .vc-cap, .vc-pair > div { color: #000; }
  .vc-bg, .vc-band, .vc-band.vc-alt, .vc-centre, .vc-gate, .vc-corner { fill: #fff; stroke: #000; }
  .vc-centre.vc-def { fill: #bbb; }
  .vc-rule, .vc-track, .vc-zone { stroke: #999; }
  .vc-ring, .vc-fine, .vc-tick, .vc-lead, .vc-mline, .vc-today { stroke: #000; }
  .vc-svg .vc-mnum { fill: #000 !important; }
  .vc-mpt, .vc-mpt.vc-c { fill: #fff; stroke: #000; stroke-width: 1.5; }
}
`;

// Adds the style sheet to a document once.
export function addChartStyle(doc) {
  if (!doc || doc.getElementById(STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = STYLE_ID;
  style.textContent = STYLE;
  (doc.head || doc.documentElement).appendChild(style);
}

// The markup of a picture, or '' when drawing it fails: a result without
// its picture is still a result, a broken picture is not.
export function safely(draw) {
  try {
    return draw() || '';
  } catch {
    return '';
  }
}
