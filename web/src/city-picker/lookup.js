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
