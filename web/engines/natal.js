// Serves circular-natal-horoscope-js to the pages as window.Natal
// (`Origin`, `Horoscope`). The package ships a CommonJS bundle; the bundler
// wraps it in its own module scope, so no global `module`/`exports` is ever
// created for other scripts to write into.
//
// `Natal.Origin` is the library's origin with the birth instant taken under
// the current zone rules (see src/natal-chart/origin.js): `new Natal.Origin(r)`
// returns an instance of the library's class. The zone data of the current
// moment-timezone are bundled for the corrected years (src/natal-chart/
// zones.js), so everything works offline.
import natalLib from 'circular-natal-horoscope-js';
import tz from '../src/natal-chart/zones.js';
import { correctedOrigin } from '../src/natal-chart/origin.js';

const LibOrigin = natalLib.Origin;

function Origin(record) {
  return correctedOrigin(LibOrigin, tz, record || {});
}
Origin.prototype = LibOrigin.prototype;

window.Natal = {
  Origin,
  Horoscope: natalLib.Horoscope,
  LibraryOrigin: LibOrigin,
  zoneDataVersion: tz.tz.dataVersion,
};
