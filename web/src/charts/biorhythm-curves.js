// Biorhythm curves: the three rhythms over the fifteen days before and
// after the day of the reading, that day marked, the critical zone shaded
// and every critical day a dot on its curve, in the calculator's colours.
import { RHYTHMS, rhythm, wave } from '../small-calcs/biorhythm.js';
import { dayNumber } from '../shared/dates.js';
import { circle, figure, legendKey, line, num, shapeText, svg } from './svg.js';
import { BOLD, REGULAR } from './outlines.js';

export const SPAN = 15;
export const WIDTH = 360;
export const HEIGHT = 210;
const LEFT = 34;
const RIGHT = WIDTH - 10;
const TOP = 14;
const BOTTOM = HEIGHT - 30;
const CRITICAL = 15; // |value| under this is a critical day (the calculator's rule)
const STEPS = 4; // curve samples per day

export const xOf = (k) => LEFT + ((k + SPAN) / (2 * SPAN)) * (RIGHT - LEFT);
export const yOf = (v) => TOP + ((100 - v) / 200) * (BOTTOM - TOP);
// Back from the picture: the value a height stands for.
export const valueAt = (y) => 100 - ((y - TOP) / (BOTTOM - TOP)) * 200;

// The axis's word for the day of the reading.
export const TODAY = 'сегодня';

const DASH = { physical: null, emotional: '6 3', intellectual: '2 3' };
const NAMES = { physical: 'физический', emotional: 'эмоциональный', intellectual: 'интеллектуальный' };

// "d.m" of the day k days from `today` ({y, m, d}).
function dayLabel(today, k) {
  const n = dayNumber(today.y, today.m, today.d) + k;
  const dt = new Date(n * 86400000);
  return `${dt.getUTCDate()}.${String(dt.getUTCMonth() + 1).padStart(2, '0')}`;
}

// The picture for day N of life (days lived), `today` the calendar date of
// that day for the axis labels (day offsets without it).
export function biorhythmCurvesHtml(n, today = null) {
  if (!Number.isInteger(n) || n < 0) throw new RangeError(`no day ${n}`);
  let body = `<rect class="vc-zone" x="${LEFT}" y="${num(yOf(CRITICAL))}" width="${RIGHT - LEFT}" height="${num(yOf(-CRITICAL) - yOf(CRITICAL))}"/>`;
  for (const v of [100, 50, 0, -50, -100]) {
    body += line(LEFT, yOf(v), RIGHT, yOf(v), { class: v === 0 ? 'vc-ring' : 'vc-rule' });
    body += shapeText(REGULAR, v > 0 ? `+${v}` : v < 0 ? `−${-v}` : '0', LEFT - 4, yOf(v), 9, 'vc-muted', {
      anchor: 'end',
    });
  }
  for (let k = -SPAN; k <= SPAN; k += 5) {
    body += line(xOf(k), BOTTOM, xOf(k), BOTTOM + 4, { class: 'vc-fine' });
    const word = k === 0 ? TODAY : today ? dayLabel(today, k) : k > 0 ? `+${k}` : `−${-k}`;
    body += shapeText(k === 0 ? BOLD : REGULAR, word, xOf(k), BOTTOM + 15, 10, k === 0 ? '' : 'vc-muted', {
      baseline: true,
    });
  }
  body += line(xOf(0), TOP - 6, xOf(0), BOTTOM, { class: 'vc-today' });
  const today0 = [];
  for (const r of RHYTHMS) {
    const pts = [];
    // Nothing before the day of birth.
    for (let s = Math.max(-SPAN, -n) * STEPS; s <= SPAN * STEPS; s += 1) {
      const k = s / STEPS;
      pts.push(`${num(xOf(k))},${num(yOf(wave(n + k, r.period)))}`);
    }
    body += `<polyline class="vc-curve" data-rhythm="${r.key}" style="stroke:${r.color}"${DASH[r.key] ? ` stroke-dasharray="${DASH[r.key]}"` : ''} points="${pts.join(' ')}"/>`;
    for (let k = -SPAN; k <= SPAN; k += 1) {
      if (n + k < 0) continue;
      if (rhythm(n + k, r.period).phase === 'critical') {
        body += circle(xOf(k), yOf(wave(n + k, r.period)), 3.2, {
          class: 'vc-crit',
          style: `fill:${r.color}`,
          'data-critical': `${r.key} ${k}`,
        });
      }
    }
    const now = rhythm(n, r.period);
    today0.push(`${NAMES[r.key]} ${now.v}%`);
    body += circle(xOf(0), yOf(now.t), 4.5, {
      class: 'vc-crit',
      style: `fill:${r.color}`,
      'data-today': r.key,
      'data-v': now.v,
    });
  }
  const label =
    `Биоритмы за ${SPAN} дней до и после сегодняшнего дня. Сегодня: ${today0.join(', ')}. ` +
    'Точки на кривых — критические дни.';
  const legend = RHYTHMS.map((r) =>
    legendKey(
      'vc-curve',
      NAMES[r.key][0].toUpperCase() + NAMES[r.key].slice(1),
      `stroke:${r.color}${DASH[r.key] ? `;stroke-dasharray:${DASH[r.key]}` : ''}`,
    ),
  ).join('');
  return figure('bio', svg({ width: WIDTH, height: HEIGHT, label, cls: 'vc-bio', body }), legend);
}
