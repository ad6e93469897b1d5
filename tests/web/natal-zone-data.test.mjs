// The cut zone database served with the natal engine: up to date with the
// installed moment-timezone, and giving the same offsets as the full one for
// every zone over the corrected years.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { zoneData, zoneDataFile, ZONE_DATA_UNTIL_YEAR } from '../../tools/make-zone-data.mjs';
import { CORRECTED_FROM_YEAR } from '../../web/src/natal-chart/origin.js';
import { page, run } from './support/widget.mjs';

const require = createRequire(import.meta.url);
const full = require('moment-timezone');
const stored = JSON.parse(fs.readFileSync(zoneDataFile, 'utf8'));

// The zones of the cut data by name, links resolved.
function cutZones(data) {
  const packed = new Map(data.zones.map((z) => [z.split('|')[0], z]));
  for (const link of data.links) {
    const [target, alias] = link.split('|');
    packed.set(alias, packed.get(target));
  }
  return (name) => (packed.get(name) ? new full.tz.Zone(packed.get(name)) : null);
}

test('zone-data.json is what make-zone-data.mjs writes for the installed moment-timezone', () => {
  assert.deepEqual(stored, zoneData(), 'run: node tools/make-zone-data.mjs');
  assert.equal(stored.version, full.tz.dataVersion);
});

test('every zone has the offsets of the full database around each clock change and in between', () => {
  const zone = cutZones(stored);
  // From the first wall clock of the corrected years anywhere on Earth.
  const from = Date.UTC(CORRECTED_FROM_YEAR - 1, 11, 31, 10);
  const until = Date.UTC(ZONE_DATA_UNTIL_YEAR + 1, 0, 1);
  const month = 30 * 86400000;
  let checked = 0;
  for (const name of full.tz.names()) {
    const want = full.tz.zone(name);
    const got = zone(name);
    assert.ok(got, `${name} is missing`);
    const instants = [];
    for (const u of want.untils) if (u > from && u < until) instants.push(u - 1, u);
    for (let t = from; t < until; t += month) instants.push(t);
    for (const t of instants) {
      assert.equal(got.utcOffset(t), want.utcOffset(t), `${name} at ${new Date(t).toISOString()}`);
      checked += 1;
    }
  }
  assert.ok(checked > 100000);
});

test('the served natal engine carries the cut data of the installed release', () => {
  const dom = page();
  run(dom, 'engines/natal.js');
  assert.equal(dom.window.Natal.zoneDataVersion, full.tz.dataVersion);
});
