#!/usr/bin/env node
// Benchmark: the birth-place search as the user types. 1,000 keystrokes —
// the first one to five letters of 200 place names, Russian and Latin,
// spread over the whole table — each searched over the whole table; the
// median time per keystroke against the 5 ms budget, and beside it, in the
// same run, a plain substring filter over the Russian names (the least a
// search over the table can cost). Also the one-time cost of reading the
// table when a place field is first used.
//
//   node bench/places.mjs
import fs from 'node:fs';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import { parsePlaces, withListedCities } from '../web/src/places/table.js';
import { buildSearch, searchPlaces } from '../web/src/places/search.js';
import { CITIES } from '../web/src/city-picker/cities.js';

const BUDGET_MS = 5;
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const text = fs.readFileSync(path.join(root, 'web', 'data', 'places.txt'), 'utf8');

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};

// One-time load: read, lay the built-in cities over, index.
const loads = [];
let index = null;
for (let i = 0; i < 5; i += 1) {
  const t0 = performance.now();
  index = buildSearch(withListedCities(parsePlaces(text), CITIES));
  loads.push(performance.now() - t0);
}
const places = index.places;

// Places spread over the whole table (a prime stride), seven in ten typed
// in Russian.
const keystrokes = [];
for (let i = 1; keystrokes.length < 1000; i += 1) {
  const p = places[(i * 7919) % places.length];
  const name = i % 10 < 7 ? p.name : p.latin;
  if (!name) continue;
  for (let n = 1; n <= 5 && n <= name.length && keystrokes.length < 1000; n += 1) keystrokes.push(name.slice(0, n));
}

let sink = 0;
const plainNames = places.map((p) => p.name.toLowerCase());
const plain = (q) => {
  const k = q.toLowerCase();
  let n = 0;
  for (const s of plainNames) if (s.includes(k)) n += 1;
  return n;
};

// Warm both, then alternate them keystroke by keystroke.
for (const q of keystrokes.slice(0, 200)) sink += searchPlaces(index, q).length + plain(q);
const ours = [];
const floor = [];
for (const q of keystrokes) {
  let t0 = performance.now();
  sink += searchPlaces(index, q).length;
  ours.push(performance.now() - t0);
  t0 = performance.now();
  sink += plain(q);
  floor.push(performance.now() - t0);
}

const m = median(ours);
const f = median(floor);
const worst = Math.max(...ours);
console.log(`places: ${places.length} in the table; reading it once: median ${median(loads).toFixed(1)} ms`);
console.log(
  `search per keystroke (${keystrokes.length} prefixes): median ${m.toFixed(3)} ms, ` +
    `90th percentile ${[...ours].sort((a, b) => a - b)[Math.floor(ours.length * 0.9)].toFixed(3)} ms, worst ${worst.toFixed(2)} ms`,
);
console.log(
  `plain substring filter, same keystrokes: median ${f.toFixed(3)} ms; search / filter = ${(m / f).toFixed(2)}`,
);
console.log(
  `search median / ${BUDGET_MS} ms budget = ${(m / BUDGET_MS).toFixed(3)} ${m <= BUDGET_MS ? '(within)' : '(OVER BUDGET)'}`,
);
if (sink < 0) console.log(sink);
