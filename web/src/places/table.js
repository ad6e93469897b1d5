// The place table: reading the text that tools/geonames writes (served as
// /data/places.txt) into place records, and laying the built-in city list
// over it. No DOM here.
//
// A place record: { name, latin, region, country, zone, lat, lon,
// listed }. `name` is the Russian name (the Latin one where the gazetteer
// has no Russian name), `listed` the built-in city the record stands for,
// if any. Lists of places are in order of population, largest first.
import { normalizeCityName, distanceKm } from '../city-picker/lookup.js';

const lines = (block) => (block ? block.split('\n') : []);

// Place records from the table text, in rank order. Throws on a text that
// is not a place table (fewer than four sections, or a place line that does
// not have six columns and known indexes).
export function parsePlaces(text) {
  const sections = String(text || '')
    .replace(/\r/g, '')
    .replace(/\n+$/, '')
    .split('\n\n');
  if (sections.length !== 4) throw new Error('not a place table');
  const zones = lines(sections[0]);
  const countries = lines(sections[1]);
  const regions = lines(sections[2]).map((line) => {
    const tab = line.indexOf('\t');
    return { country: countries[Number(line.slice(0, tab))] || '', name: line.slice(tab + 1) };
  });
  const rows = lines(sections[3]);
  const places = new Array(rows.length);
  for (let i = 0; i < rows.length; i += 1) {
    const c = rows[i].split('\t');
    const region = regions[Number(c[2])];
    const zone = zones[Number(c[3])];
    if (c.length !== 6 || !region || !zone) throw new Error(`bad place line ${i + 1}`);
    places[i] = {
      name: c[0] || c[1],
      latin: c[1],
      region: region.name,
      country: region.country,
      zone,
      lat: Number(c[4]),
      lon: Number(c[5]),
      listed: null,
    };
  }
  return places;
}

// How far a built-in city may lie from its gazetteer entry to be the same place.
export const SAME_PLACE_KM = 60;

// Lays the built-in cities over the gazetteer: a gazetteer place with the
// same name near a listed city takes that city's spelling, coordinates and
// zone, so that a profile stored from the old list reads exactly as before.
// A listed city the gazetteer lacks is added before the rest, with the
// region and country of a gazetteer place beside it. Returns a new list.
export function withListedCities(places, cities) {
  const byName = new Map();
  for (const p of places) {
    const key = normalizeCityName(p.name);
    if (!byName.has(key)) byName.set(key, []);
    byName.get(key).push(p);
  }
  const replaced = new Map();
  const extra = [];
  for (const city of cities) {
    const same = (byName.get(normalizeCityName(city.name)) || [])
      .map((p) => ({ p, km: distanceKm(p.lat, p.lon, city.lat, city.lon) }))
      .filter((x) => x.km <= SAME_PLACE_KM && !replaced.has(x.p))
      .sort((a, b) => a.km - b.km)[0];
    const near = same ? same.p : nearestPlace(places, city);
    const record = {
      name: city.name,
      latin: same ? same.p.latin : '',
      region: near ? near.region : '',
      country: near ? near.country : '',
      zone: city.iana,
      lat: city.lat,
      lon: city.lon,
      listed: city,
    };
    if (same) replaced.set(same.p, record);
    else extra.push(record);
  }
  return [...extra, ...places.map((p) => replaced.get(p) || p)];
}

// The place nearest to a point, with its distance: { place, km }, or null
// for an empty list or a point that is not a number.
export function nearest(places, lat, lon) {
  const la = Number(lat);
  const lo = Number(lon);
  if (!Number.isFinite(la) || !Number.isFinite(lo)) return null;
  let best = null;
  let bestKm = Infinity;
  for (const p of places) {
    // A cheap bound first: one degree of latitude is about 111 km.
    if (Math.abs(p.lat - la) * 111 > bestKm) continue;
    const km = distanceKm(la, lo, p.lat, p.lon);
    if (km < bestKm) {
      best = p;
      bestKm = km;
    }
  }
  return best ? { place: best, km: bestKm } : null;
}

// The gazetteer place a listed city it lacks borrows its region from: the
// nearest one, when it is close and keeps the same clocks (Сингапур must not
// take the Malaysian region across the strait).
function nearestPlace(places, city) {
  const hit = nearest(
    places.filter((p) => p.zone === city.iana),
    city.lat,
    city.lon,
  );
  return hit && hit.km <= 30 ? hit.place : null;
}
