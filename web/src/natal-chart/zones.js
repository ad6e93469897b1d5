// moment-timezone with the current zone database cut to the years the birth
// instant is corrected for (zone-data.json, written by tools/make-zone-data.mjs).
// The natal engine is parsed again on every opening of the combined report;
// the full database would be 730 KB of its script.
import tz from 'moment-timezone/moment-timezone.js';
import data from './zone-data.json';

tz.tz.load(data);

export default tz;
