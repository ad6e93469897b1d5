#!/usr/bin/env node
// How much the profile's standard UTC offset moves summer Human Design
// charts: for 1 July at 12:00 of every year 1980-2010 in four cities, the
// chart computed with the city's standard offset (what the profile keeps)
// against the one computed with the offset in force on that date (daylight
// saving and historical zone changes, from the ICU time-zone rules of Node's
// Intl). Prints per city the years whose offset differs, the charts that
// change and the activations (of 26 per chart) that change.
//
//   node tests/tools/hd-swisseph/dst-effect.mjs
import ephemeris from 'ephemeris';
import { computeBodygraph } from '../../../web/src/human-design/bodygraph.js';
import { POINTS } from '../../../web/src/human-design/tables.js';

const CITIES = [
  ['Москва', 'Europe/Moscow', 3],
  ['Киев', 'Europe/Kiev', 2],
  ['Берлин', 'Europe/Berlin', 1],
  ['Нью-Йорк', 'America/New_York', -5],
];

// UTC offset in hours of `zone` at the instant `ms`.
function offsetAt(zone, ms) {
  const name = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'longOffset' })
    .formatToParts(new Date(ms))
    .find((p) => p.type === 'timeZoneName').value;
  const m = /GMT(?:([+-])(\d{2}):(\d{2}))?/.exec(name);
  return m && m[1] ? (m[1] === '-' ? -1 : 1) * (Number(m[2]) + Number(m[3]) / 60) : 0;
}

// The offset in force at a local wall-clock time (12:00 in July is never in
// a skipped or repeated hour).
function localOffset(zone, y, mo, d, h, mi, guess) {
  const wall = Date.UTC(y, mo - 1, d, h, mi);
  let off = guess;
  for (let i = 0; i < 3; i++) off = offsetAt(zone, wall - off * 3600000);
  return off;
}

const acts = (r) =>
  POINTS.flatMap((k) => [`${r.actP[k].gate}.${r.actP[k].line}`, `${r.actD[k].gate}.${r.actD[k].line}`]);

let total = { births: 0, offsetDiffers: 0, charts: 0, activations: 0 };
for (const [city, zone, std] of CITIES) {
  const row = { years: 0, offsetDiffers: 0, charts: 0, activations: 0, offsets: new Set(), points: {} };
  for (let y = 1980; y <= 2010; y++) {
    row.years += 1;
    const date = `${y}-07-01`;
    const off = localOffset(zone, y, 7, 1, 12, 0, std);
    row.offsets.add(off);
    if (off === std) continue;
    row.offsetDiffers += 1;
    const a = computeBodygraph(ephemeris, date, '12:00', std);
    const b = computeBodygraph(ephemeris, date, '12:00', off);
    const [x, z] = [acts(a), acts(b)];
    const changed = x.filter((v, i) => v !== z[i]).length;
    if (changed) row.charts += 1;
    row.activations += changed;
    x.forEach((v, i) => {
      if (v !== z[i]) {
        const key = `${POINTS[i >> 1]}${i % 2 ? ' (Дизайн)' : ''}`;
        row.points[key] = (row.points[key] || 0) + 1;
      }
    });
  }
  total.births += row.years;
  total.offsetDiffers += row.offsetDiffers;
  total.charts += row.charts;
  total.activations += row.activations;
  console.log(
    `${city} (${zone}, standard ${std >= 0 ? '+' : ''}${std}): offsets in force ${[...row.offsets].sort((p, q) => p - q).join(', ')}; ` +
      `${row.offsetDiffers} of ${row.years} years differ from the standard offset; ` +
      `${row.charts} charts change, ${row.activations} of ${row.years * 26} activations; by point: ${JSON.stringify(row.points)}`,
  );
}
console.log(
  `all four: ${total.offsetDiffers} of ${total.births} births with another offset in force; ` +
    `${total.charts} charts change; ${total.activations} of ${total.births * 26} activations`,
);
