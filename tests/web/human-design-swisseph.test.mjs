// Accuracy of the Human Design engine against Swiss Ephemeris: 200 births
// spread over 1920-2035 (tests/tools/hd-swisseph/births.json, written by the
// velmo-hd-swisseph tool in Moshier mode with the engine's conventions: no
// Delta T, mean node, the Design instant where the Sun stood 88° earlier,
// solved exactly). Every one of the 26 activations of every birth must be
// the same gate and line; the longitudes must agree to a few arc-seconds.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import ephemeris from 'ephemeris';
import { computeBodygraph } from '../../web/src/human-design/bodygraph.js';
import { LINE_SPAN, POINTS, WHEEL_START } from '../../web/src/human-design/tables.js';

const reference = JSON.parse(fs.readFileSync(new URL('../tools/hd-swisseph/births.json', import.meta.url), 'utf8'));

// Largest differences seen between the page's Moshier port and Swiss
// Ephemeris are ~3.3″ (Moon) and ~2.8″ (Pluto); the rest stay under 1.1″.
const TOLERANCE_ARCSEC = { moon: 5, pluto: 4 };
const tolerance = (k) => TOLERANCE_ARCSEC[k] ?? 2;
const arcsec = (a, b) => Math.abs(((b - a + 540) % 360) - 180) * 3600;
// Distance of a longitude to the nearest line boundary, in arc-seconds.
const toBoundary = (lon) => {
  const x = (((lon - WHEEL_START) % LINE_SPAN) + LINE_SPAN) % LINE_SPAN;
  return Math.min(x, LINE_SPAN - x) * 3600;
};

test('reference: 200 births from 1920 to 2035 with fractional and zero offsets', () => {
  const births = reference.births;
  assert.equal(births.length, 200);
  assert.deepEqual(reference.points, POINTS);
  assert.equal(births[0].date, '1920-01-01');
  assert.equal(births.at(-1).date, '2035-12-31');
  const tzs = new Set(births.map((b) => b.tz));
  for (const tz of [0, 5.5, 5.75, -3.5, 14, -12]) assert.ok(tzs.has(tz), `offset ${tz}`);
});

test('every activation equals the one from Swiss Ephemeris longitudes', (t) => {
  const differing = [];
  const worst = {};
  let designWorstMs = 0;
  for (const b of reference.births) {
    const r = computeBodygraph(ephemeris, b.date, b.time, b.tz);
    const label = `${b.date} ${b.time} UTC${b.tz >= 0 ? '+' : ''}${b.tz}`;
    assert.equal(r.birth.toISOString(), b.birth, `birth instant of ${label}`);
    designWorstMs = Math.max(designWorstMs, Math.abs(r.design.getTime() - Date.parse(b.design)));
    POINTS.forEach((k, i) => {
      for (const [side, lon, refLon, a, refAct] of [
        ['Личность', r.pers[k], b.pers[i], r.actP[k], b.actP[i]],
        ['Дизайн', r.des[k], b.des[i], r.actD[k], b.actD[i]],
      ]) {
        const d = arcsec(lon, refLon);
        worst[k] = Math.max(worst[k] ?? 0, d);
        assert.ok(d <= tolerance(k), `${label} ${side} ${k}: ${d.toFixed(2)}″ from Swiss Ephemeris`);
        if (`${a.gate}.${a.line}` !== refAct) {
          differing.push(
            `${label} ${side} ${k}: ${a.gate}.${a.line} vs ${refAct}, ${toBoundary(refLon).toFixed(2)}″ from a line boundary`,
          );
        }
      }
    });
  }
  t.diagnostic(
    `largest longitude differences (″): ${Object.entries(worst)
      .map(([k, v]) => `${k} ${v.toFixed(2)}`)
      .join(', ')}`,
  );
  t.diagnostic(`largest Design instant difference: ${designWorstMs} ms`);
  assert.deepEqual(differing, [], 'activations that differ from Swiss Ephemeris');
  // The Sun moves ~0.04″ a second: a few seconds of difference in the
  // Design instant is far below any line.
  assert.ok(designWorstMs < 5000, `Design instant off by ${designWorstMs} ms`);
});
