// Reads the outlines of the digits 0–9 from a TrueType font and writes them
// as a module of path data, so that a picture can draw numbers as shapes
// (one <path> each) instead of laying out a <text> element per number.
//
//   node tools/digit-outlines.mjs [font.ttf] > web/src/charts/digits.js
//
// Default font: the bold face of the page's text font. Only what the
// drawing needs is read: the em size, the line's ascent and descent, the
// digits' advance widths and their (simple, quadratic) outlines.
import fs from 'node:fs';

export const DEFAULT_FONT = '/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf';

// The digits of a TrueType font: { unitsPerEm, ascent, descent, digits: {
// '0': { advance, d }, … } }, `d` in font units with y up (M/L/Q/Z, absolute).
export function readDigits(buf) {
  const u16 = (o) => buf.readUInt16BE(o);
  const i16 = (o) => buf.readInt16BE(o);
  const u32 = (o) => buf.readUInt32BE(o);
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

  // A simple glyph's contours as SVG path data (font units, y up).
  const outline = (g) => {
    const at = tables.glyf + glyphStart(g);
    const contours = i16(at);
    if (contours < 0) throw new Error(`glyph ${g} is composite`);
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
    let d = '';
    let first = 0;
    for (const last of endPts) {
      const pts = [];
      for (let k = first; k <= last; k += 1) pts.push({ x: xs[k], y: ys[k], on: (flags[k] & 1) === 1 });
      first = last + 1;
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
      d += `M${start.x} ${start.y}`;
      let ctrl = null;
      for (let k = 0; k < pts.length; k += 1) {
        const q = pts[(s + k) % pts.length];
        if (q === start) break;
        if (q.on) {
          d += ctrl ? `Q${ctrl.x} ${ctrl.y} ${q.x} ${q.y}` : `L${q.x} ${q.y}`;
          ctrl = null;
        } else if (ctrl) {
          const mx = (ctrl.x + q.x) / 2;
          const my = (ctrl.y + q.y) / 2;
          d += `Q${ctrl.x} ${ctrl.y} ${mx} ${my}`;
          ctrl = q;
        } else ctrl = q;
      }
      if (ctrl) d += `Q${ctrl.x} ${ctrl.y} ${start.x} ${start.y}`;
      d += 'Z';
    }
    return d;
  };

  const digits = {};
  for (let k = 0; k <= 9; k += 1) {
    const g = glyphOf(0x30 + k);
    if (!g) throw new Error(`no glyph for the digit ${k}`);
    digits[String(k)] = { advance: advanceOf(g), d: outline(g) };
  }
  return { unitsPerEm, ascent, descent, digits };
}

// The module web/src/charts/digits.js for a font's digits.
export function digitsModule(font, source) {
  const body = Object.entries(font.digits)
    .map(([k, { advance, d }]) => `  ${k}: {\n    advance: ${advance},\n    d: '${d}',\n  },`)
    .join('\n');
  return (
    `// Outlines of the digits 0–9 of ${source}, in font units with y up,\n` +
    `// written by tools/digit-outlines.mjs: do not edit by hand.\n` +
    `export const UNITS_PER_EM = ${font.unitsPerEm};\n` +
    `export const ASCENT = ${font.ascent};\n` +
    `export const DESCENT = ${font.descent};\n` +
    `export const DIGITS = {\n${body}\n};\n`
  );
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const file = process.argv[2] || DEFAULT_FONT;
  process.stdout.write(digitsModule(readDigits(fs.readFileSync(file)), file.split('/').pop()));
}
