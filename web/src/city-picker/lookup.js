// Matching typed text against the city list. No DOM here.
import { CITIES } from './cities.js';

// The key a name is matched by: trimmed, lower case, "ё" read as "е".
export function normalizeCityName(text) {
  if (text === null || text === undefined) return '';
  return String(text).trim().toLowerCase().replace(/ё/g, 'е');
}

// Map from normalised name to record. Throws when two names collide, so a
// bad edit of the table fails the tests instead of hiding a city.
export function buildIndex(cities) {
  const index = new Map();
  for (const city of cities) {
    const key = normalizeCityName(city.name);
    if (index.has(key)) throw new Error(`duplicate city name: ${city.name}`);
    index.set(key, city);
  }
  return index;
}

const INDEX = buildIndex(CITIES);

// The city whose normalised name equals the normalised text, or null.
// A prefix ("Моск") or an empty text finds nothing.
export function lookupCity(text) {
  const key = normalizeCityName(text);
  return (key && INDEX.get(key)) || null;
}

export { CITIES };

const EARTH_KM = 6371.0088;
const rad = (deg) => (deg * Math.PI) / 180;

// Great-circle distance in kilometres between two points given in degrees.
export function distanceKm(lat1, lon1, lat2, lon2) {
  const dLat = rad(lat2 - lat1);
  const dLon = rad(lon2 - lon1);
  const a = Math.sin(dLat / 2) ** 2 + Math.cos(rad(lat1)) * Math.cos(rad(lat2)) * Math.sin(dLon / 2) ** 2;
  return 2 * EARTH_KM * Math.asin(Math.min(1, Math.sqrt(a)));
}

// The listed city nearest to a point, when it lies within maxKm; else null.
// Lets a stored profile (which keeps coordinates, not the city record) find
// the time zone of its birth place. `cities` narrows the list.
export function nearestCity(lat, lon, maxKm = 150, cities = CITIES) {
  const la = Number(lat);
  const lo = Number(lon);
  if (
    lat === null ||
    lat === undefined ||
    lat === '' ||
    lon === null ||
    lon === undefined ||
    lon === '' ||
    !Number.isFinite(la) ||
    !Number.isFinite(lo)
  )
    return null;
  let best = null;
  let bestKm = Infinity;
  for (const city of cities) {
    const km = distanceKm(la, lo, city.lat, city.lon);
    if (km < bestKm) {
      best = city;
      bestKm = km;
    }
  }
  return best && bestKm <= maxKm ? best : null;
}
