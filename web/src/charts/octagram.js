// The destiny matrix octagram: the straight square (its corners left, top,
// right and bottom) with the four main points, the diagonal square turned by
// 45° over it, and the centre, each point with its arcanum number.
import { figure, circle, line, numberPath, poly, shapeText, svg } from './svg.js';
import { REGULAR } from './outlines.js';

export const SIZE = 320;
const C = SIZE / 2;
const R = 118; // centre to a corner of either square
const DOT = 21; // radius of a point's disc

// Where each point of the calculator sits, and its short caption.
export const PLACES = {
  p1: { at: [C - R, C], caption: 'Личность', dy: DOT + 13 },
  p2: { at: [C, C - R], caption: 'Таланты', dy: -(DOT + 7) },
  p3: { at: [C + R, C], caption: 'Род', dy: DOT + 13 },
  p4: { at: [C, C + R], caption: 'Отношения', dy: DOT + 15 },
  center: { at: [C, C], caption: 'Комета', dy: DOT + 16 },
};

const NAMES = { p1: 'личность', p2: 'таланты', p3: 'род', p4: 'отношения', center: 'центр (комета)' };

// The picture of a computed matrix ({p1, p2, p3, p4, center}, arcana 1–22).
export function octagramHtml(points) {
  for (const k of Object.keys(PLACES)) {
    const v = points[k];
    if (!Number.isInteger(v) || v < 1 || v > 22) throw new RangeError(`no arcanum at ${k}`);
  }
  const d = R / Math.SQRT2;
  const straight = [PLACES.p1.at, PLACES.p2.at, PLACES.p3.at, PLACES.p4.at];
  const diagonal = [
    [C - d, C - d],
    [C + d, C - d],
    [C + d, C + d],
    [C - d, C + d],
  ];
  let body = poly(diagonal, { class: 'vc-mline' }) + poly(straight, { class: 'vc-mline' });
  body += line(C - R, C, C + R, C, { class: 'vc-mline' }) + line(C, C - R, C, C + R, { class: 'vc-mline' });
  body +=
    line(C - d, C - d, C + d, C + d, { class: 'vc-mline' }) + line(C + d, C - d, C - d, C + d, { class: 'vc-mline' });
  for (const [x, y] of diagonal) body += circle(x, y, 7, { class: 'vc-corner' });
  for (const [k, place] of Object.entries(PLACES)) {
    const [x, y] = place.at;
    const big = k === 'center';
    body +=
      `<g class="vc-mp" data-point="${k}">` +
      circle(x, y, big ? DOT + 5 : DOT, { class: big ? 'vc-mpt vc-c' : 'vc-mpt' }) +
      `<path class="vc-lbl vc-mnum${big ? ' vc-c' : ''}" d="${numberPath(points[k], x, y, big ? 20 : 17)}"/>` +
      shapeText(REGULAR, place.caption, x, y + place.dy + (big ? 5 : 0), 11, 'vc-muted', { baseline: true }) +
      '</g>';
  }
  const label =
    'Матрица судьбы: ' +
    Object.keys(PLACES)
      .map((k) => `${NAMES[k]} — ${points[k]}`)
      .join(', ') +
    '.';
  return figure('dm', svg({ width: SIZE, height: SIZE, label, cls: 'vc-octagram', body }));
}
