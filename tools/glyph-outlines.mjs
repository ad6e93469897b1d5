// Reads glyph outlines from TrueType fonts and writes them as a module of
// path data, so that the chart pictures draw their numbers, labels and
// symbols as shapes (one <path> each) instead of laying out <text>:
//
//   node tools/glyph-outlines.mjs > web/src/charts/outlines.js
//
// The natal wheel's signs and points come from Noto Sans Symbols; the
// labels from the regular and the bold face of the page's text font. Only
// what the drawing needs is read: the em size, the line's ascent and
// descent, advance widths and (quadratic) outlines.
import fs from 'node:fs';
import { SIGNS } from '../web/src/natal-chart/names.js';
import { ANGLE_LABELS, GLYPHS } from '../web/src/charts/natal-wheel.js';
import { PLACES } from '../web/src/charts/octagram.js';
import { TODAY } from '../web/src/charts/biorhythm-curves.js';

const NOTO = '/usr/share/fonts/truetype/noto';
export const LABEL_FONTS = {
  symbols: `${NOTO}/NotoSansSymbols-Regular.ttf`,
  regular: `${NOTO}/NotoSans-Regular.ttf`,
  bold: `${NOTO}/NotoSans-Bold.ttf`,
};
// What the pictures write with each font (each character once in the
// module), from their own tables: the wheel's zodiac signs and points;
// degrees, house numbers, the biorhythm axis and the matrix's captions;
// gate and arcana numbers, the wheel's axis labels and the biorhythm
// axis's "today".
export const LABEL_TEXTS = {
  symbols:
    Object.values(SIGNS)
      .map(([, glyph]) => glyph)
      .join('') + Object.values(GLYPHS).join(''),
  regular: `0123456789 °+−. ${Object.values(PLACES)
    .map((p) => p.caption)
    .join(' ')}`,
  bold: `0123456789 ${Object.values(ANGLE_LABELS).join(' ')} ${TODAY}`,
};
const charsOf = (text) => [...new Set(text.replace(/\s/g, ''))].join('');

// Glyphs of a TrueType font: { unitsPerEm, ascent, descent, glyphs: {
// char: { advance, d }, … } } for each character of `chars`, `d` in font
// units with y up (M/L/Q/Z, absolute). Composite glyphs are resolved into
// their components' outlines.
export function readGlyphs(buf, chars) {
  const u16 = (o) => buf.readUInt16BE(o);
  const i16 = (o) => buf.readInt16BE(o);
  const u32 = (o) => buf.readUInt32BE(o);
  const f2dot14 = (o) => i16(o) / 16384;
  const tables = {};
  for (let i = 0, n = u16(4); i < n; i += 1) {
    const rec = 12 + i * 16;
    tables[buf.toString('latin1', rec, rec + 4)] = u32(rec + 8);
  }
  for (const t of ['head', 'hhea', 'maxp', 'cmap', 'loca', 'glyf', 'hmtx'])
    if (tables[t] === undefined) throw new Error(`not a TrueType outline font: no ${t} table`);
  const unitsPerEm = u16(tables.head + 18);
  const longLoca = i16(tables.head + 50) === 1;
  const ascent = i16(tables.hhea + 4);
  const descent = -i16(tables.hhea + 6);
  const numHMetrics = u16(tables.hhea + 34);

  // Character → glyph through the Unicode BMP subtable (format 4).
  let cmap4 = -1;
  for (let i = 0, n = u16(tables.cmap + 2); i < n; i += 1) {
    const rec = tables.cmap + 4 + i * 8;
    const off = tables.cmap + u32(rec + 4);
    if (u16(off) === 4 && (u16(rec) === 3 || u16(rec) === 0)) cmap4 = off;
  }
  if (cmap4 < 0) throw new Error('no Unicode character map (format 4)');
  const glyphOf = (code) => {
    const segs = u16(cmap4 + 6) / 2;
    const ends = cmap4 + 14;
    const starts = ends + segs * 2 + 2;
    const deltas = starts + segs * 2;
    const ranges = deltas + segs * 2;
    for (let s = 0; s < segs; s += 1) {
      if (code > u16(ends + s * 2)) continue;
      const start = u16(starts + s * 2);
      if (code < start) return 0;
      const ro = u16(ranges + s * 2);
      if (ro === 0) return (code + i16(deltas + s * 2)) & 0xffff;
      const g = u16(ranges + s * 2 + ro + (code - start) * 2);
      return g === 0 ? 0 : (g + i16(deltas + s * 2)) & 0xffff;
    }
    return 0;
  };
  const glyphStart = (g) => (longLoca ? u32(tables.loca + g * 4) : u16(tables.loca + g * 2) * 2);
  const advanceOf = (g) => u16(tables.hmtx + Math.min(g, numHMetrics - 1) * 4);

  // A glyph's contours: lists of points { x, y, on }, font units, y up.
  const contoursOf = (g, depth = 0) => {
    if (depth > 8) throw new Error(`glyph ${g}: components nested too deep`);
    const at = tables.glyf + glyphStart(g);
    if (glyphStart(g + 1) === glyphStart(g)) return [];
    const contours = i16(at);
    if (contours < 0) return compositeOf(at + 10, depth);
    const endPts = [];
    for (let c = 0; c < contours; c += 1) endPts.push(u16(at + 10 + c * 2));
    const count = contours ? endPts[contours - 1] + 1 : 0;
    let p = at + 10 + contours * 2;
    p += 2 + u16(p);
    const flags = [];
    while (flags.length < count) {
      const f = buf[p++];
      flags.push(f);
      if (f & 8) for (let r = buf[p++]; r > 0; r -= 1) flags.push(f);
    }
    const coords = (short, same) => {
      const out = [];
      let v = 0;
      for (const f of flags) {
        if (f & short) {
          const d = buf[p++];
          v += f & same ? d : -d;
        } else if (!(f & same)) {
          v += i16(p);
          p += 2;
        }
        out.push(v);
      }
      return out;
    };
    const xs = coords(2, 16);
    const ys = coords(4, 32);
    const out = [];
    let first = 0;
    for (const last of endPts) {
      const pts = [];
      for (let k = first; k <= last; k += 1) pts.push({ x: xs[k], y: ys[k], on: (flags[k] & 1) === 1 });
      first = last + 1;
      out.push(pts);
    }
    return out;
  };
  // The components of a composite glyph, each moved (and scaled) into place.
  const compositeOf = (p, depth) => {
    const out = [];
    for (;;) {
      const flags = u16(p);
      const g = u16(p + 2);
      p += 4;
      let dx;
      let dy;
      if (flags & 1) {
        dx = i16(p);
        dy = i16(p + 2);
        p += 4;
      } else {
        dx = buf.readInt8(p);
        dy = buf.readInt8(p + 1);
        p += 2;
      }
      if (!(flags & 2)) throw new Error(`glyph ${g}: components placed by points are not read`);
      let [a, b, c, d] = [1, 0, 0, 1];
      if (flags & 8) {
        a = d = f2dot14(p);
        p += 2;
      } else if (flags & 0x40) {
        a = f2dot14(p);
        d = f2dot14(p + 2);
        p += 4;
      } else if (flags & 0x80) {
        [a, b, c, d] = [f2dot14(p), f2dot14(p + 2), f2dot14(p + 4), f2dot14(p + 6)];
        p += 8;
      }
      for (const pts of contoursOf(g, depth + 1))
        out.push(pts.map((q) => ({ x: a * q.x + c * q.y + dx, y: b * q.x + d * q.y + dy, on: q.on })));
      if (!(flags & 0x20)) return out;
    }
  };
  const n = (v) => String(Math.round(v * 2) / 2);
  // Contours as SVG path data.
  const outline = (g) => {
    let d = '';
    for (const pts of contoursOf(g)) {
      if (pts.length < 2) continue;
      // Start on a point on the curve: a real one, or the midpoint of two
      // control points.
      let s = pts.findIndex((q) => q.on);
      let start;
      if (s < 0) {
        start = { x: (pts[0].x + pts[1].x) / 2, y: (pts[0].y + pts[1].y) / 2, on: true };
        s = 0;
      } else {
        start = pts[s];
        s += 1;
      }
      d += `M${n(start.x)} ${n(start.y)}`;
      let ctrl = null;
      for (let k = 0; k < pts.length; k += 1) {
        const q = pts[(s + k) % pts.length];
        if (q === start) break;
        if (q.on) {
          d += ctrl ? `Q${n(ctrl.x)} ${n(ctrl.y)} ${n(q.x)} ${n(q.y)}` : `L${n(q.x)} ${n(q.y)}`;
          ctrl = null;
        } else if (ctrl) {
          d += `Q${n(ctrl.x)} ${n(ctrl.y)} ${n((ctrl.x + q.x) / 2)} ${n((ctrl.y + q.y) / 2)}`;
          ctrl = q;
        } else ctrl = q;
      }
      if (ctrl) d += `Q${n(ctrl.x)} ${n(ctrl.y)} ${n(start.x)} ${n(start.y)}`;
      d += 'Z';
    }
    return d;
  };

  const glyphs = {};
  for (const ch of chars) {
    const g = glyphOf(ch.codePointAt(0));
    if (!g) throw new Error(`no glyph for ${ch} (U+${ch.codePointAt(0).toString(16).toUpperCase()})`);
    glyphs[ch] = { advance: advanceOf(g), d: outline(g) };
  }
  return { unitsPerEm, ascent, descent, glyphs };
}

// A circle as four quadratic arcs per quarter (within 0.03 % of the radius),
// clockwise or counter-clockwise, in font units.
function circleOutline(cx, cy, r, clockwise) {
  const n = 16;
  const k = r / Math.cos(Math.PI / n);
  const at = (rad, i) => {
    const a = ((clockwise ? -1 : 1) * i * Math.PI) / (n / 2);
    return `${Math.round(cx + rad * Math.cos(a))} ${Math.round(cy + rad * Math.sin(a))}`;
  };
  let d = `M${at(r, 0)}`;
  for (let i = 0; i < n; i += 1) d += `Q${at(k, i + 0.5)} ${at(r, i + 1)}`;
  return `${d}Z`;
}

// The Sun, which Noto Sans Symbols lacks: a ring with a dot in the middle,
// as tall as the symbol font's Moon and with its stroke.
export function sunGlyph() {
  const [cx, cy, r, stroke, dot] = [330, 310, 300, 58, 78];
  return {
    advance: 660,
    d: circleOutline(cx, cy, r, false) + circleOutline(cx, cy, r - stroke, true) + circleOutline(cx, cy, dot, false),
  };
}

// A font's outlines as an object literal, laid out as Prettier lays it out.
// The minus sign, which Noto Sans lacks: the bar of its plus sign, so that
// "−50" and "+50" line up.
export function minusGlyph(plus) {
  const pts = [...plus.d.matchAll(/(-?[\d.]+) (-?[\d.]+)/g)].map(([, x, y]) => [Number(x), Number(y)]);
  const left = Math.min(...pts.map(([x]) => x));
  const right = Math.max(...pts.map(([x]) => x));
  const bar = pts.filter(([x]) => x === left).map(([, y]) => y);
  const [lo, hi] = [Math.min(...bar), Math.max(...bar)];
  return { advance: plus.advance, d: `M${left} ${hi}L${right} ${hi}L${right} ${lo}L${left} ${lo}Z` };
}

// A glyph as the pictures read it, from its outline in absolute M/L/Q/Z
// commands: the same outline with its first point absolute and every later
// one relative to the point before (so that the glyphs of a string are
// joined by moving only each one's first point), where the pen stands when
// the outline is done (the start of its last contour: a relative move
// after a close starts from there) and the box of its points; all in font
// units, which come in halves, so that the differences are exact.
export function pictureGlyph({ advance, d }) {
  let rel = '';
  let at = null;
  let contour = null;
  const box = [Infinity, Infinity, -Infinity, -Infinity];
  for (const [, cmd, args] of d.matchAll(/([MLQZ])([^MLQZ]*)/g)) {
    if (cmd === 'Z') {
      rel += 'z';
      at = contour;
      continue;
    }
    const v = args.trim().split(/[ ,]+/).map(Number);
    for (let i = 0; i < v.length; i += 2) {
      box[0] = Math.min(box[0], v[i]);
      box[1] = Math.min(box[1], v[i + 1]);
      box[2] = Math.max(box[2], v[i]);
      box[3] = Math.max(box[3], v[i + 1]);
    }
    if (!at) rel += `M${v[0]} ${v[1]}`;
    else {
      rel += cmd.toLowerCase();
      for (let i = 0; i < v.length; i += 2) rel += `${i ? ' ' : ''}${v[i] - at[0]} ${v[i + 1] - at[1]}`;
    }
    at = [v[v.length - 2], v[v.length - 1]];
    if (cmd === 'M') contour = at;
  }
  return at ? { advance, box, end: at, d: rel } : { advance, d: '' };
}

const fontLiteral = (font) => {
  const key = (k) => (/^(?:[\p{ID_Start}$_][\p{ID_Continue}$]*|\d+)$/u.test(k) ? k : `'${k}'`);
  const field = (name, v) => (v === undefined ? '' : `      ${name}: ${Array.isArray(v) ? `[${v.join(', ')}]` : v},\n`);
  const glyphs = Object.entries(font.glyphs)
    .map(([k, g]) => {
      const { advance, box, end, d } = pictureGlyph(g);
      return `    ${key(k)}: {\n${field('advance', advance)}${field('box', box)}${field('end', end)}      d: '${d}',\n    },`;
    })
    .join('\n');
  return (
    `{\n  unitsPerEm: ${font.unitsPerEm},\n  ascent: ${font.ascent},\n  descent: ${font.descent},\n` +
    `  glyphs: {\n${glyphs}\n  },\n}`
  );
};

// The module web/src/charts/outlines.js from the fonts' files.
export function outlinesModule(files = LABEL_FONTS) {
  const read = (k) => readGlyphs(fs.readFileSync(files[k]), charsOf(LABEL_TEXTS[k]).replace(/[☉−]/g, ''));
  const symbols = read('symbols');
  symbols.glyphs['☉'] = sunGlyph();
  const regular = read('regular');
  regular.glyphs['−'] = minusGlyph(regular.glyphs['+']);
  const name = (k) => files[k].split('/').pop();
  return (
    `// Outlines of the chart pictures' symbols and labels, in font units with\n` +
    `// y up, written by tools/glyph-outlines.mjs: do not edit by hand. Each\n` +
    `// outline's first point is absolute, the later ones relative; \`end\` is\n` +
    `// where its last contour starts, \`box\` the box of its points.\n` +
    `// The natal wheel's signs and points: ${name('symbols')}; the Sun, which it lacks, a ring and a dot.\n` +
    `export const SYMBOLS = ${fontLiteral(symbols)};\n` +
    `// ${name('regular')}; the minus sign, which it lacks, the bar of its plus.\n` +
    `export const REGULAR = ${fontLiteral(regular)};\n` +
    `// ${name('bold')}.\n` +
    `export const BOLD = ${fontLiteral(read('bold'))};\n`
  );
}

if (import.meta.url === `file://${process.argv[1]}`) process.stdout.write(outlinesModule());
