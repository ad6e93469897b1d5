#!/usr/bin/env node
// Writes web/src/natal-chart/zone-data.json: the current moment-timezone zone database cut to
// the years the birth instant is corrected for (CORRECTED_FROM_YEAR to
// ZONE_DATA_UNTIL_YEAR), every zone and link kept. The full database is
// 730 KB of script; the cut one is a fifth of that, and the natal engine is
// loaded again on every opening of the combined report.
//
//   node tools/make-zone-data.mjs   (after updating moment-timezone)
//
// tests/web/natal-zone-data.test.mjs fails while the file is out of date.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { CORRECTED_FROM_YEAR } from '../web/src/natal-chart/origin.js';

const require = createRequire(import.meta.url);

// Births are entered up to 2035; a few years more keep the last rules of
// every zone explicit rather than extended from the last kept transition.
export const ZONE_DATA_UNTIL_YEAR = 2040;

export function zoneData() {
  const tz = require('moment-timezone/moment-timezone-utils.js');
  const packed = require('moment-timezone/data/packed/latest.json');
  const unpacked = {
    version: packed.version,
    zones: packed.zones.map((z) => tz.tz.unpack(z)),
    links: packed.links.slice(),
  };
  const out = tz.tz.filterLinkPack(unpacked, CORRECTED_FROM_YEAR, ZONE_DATA_UNTIL_YEAR);
  delete out.countries; // the engine never asks for a country's zones
  return out;
}

export const zoneDataFile = fileURLToPath(new URL('../web/src/natal-chart/zone-data.json', import.meta.url));

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  fs.writeFileSync(zoneDataFile, JSON.stringify(zoneData()) + '\n');
  console.log(`${zoneDataFile}: ${fs.statSync(zoneDataFile).size} bytes`);
}
