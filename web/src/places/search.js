// Searching the place table as the user types. No DOM here.
//
// Russian and Latin names are both matched; case, "ё"/"е", diacritics,
// apostrophes and the difference between hyphens and spaces are ignored.
// A text after a comma narrows the places by region or country
// ("Кировск, мурм"). Matches come in three groups, each in order of
// population: the whole name, the start of the name, the start of a later
// word of the name ("новгород" finds Нижний Новгород).

// The key a name or a typed text is matched by.
export function placeKey(text) {
  if (text === null || text === undefined) return '';
  let s = String(text).toLowerCase().replace(/ё/g, 'е');
  // Latin letters with diacritics lose them; "й" keeps its breve.
  if (/[^\p{ASCII}\u0400-\u04ff]/u.test(s)) {
    s = s
      .normalize('NFD')
      .replace(/([a-z])[\u0300-\u036f]+/g, '$1')
      .normalize('NFC');
  }
  return s
    .replace(/[ʼʻ'’`"«»]/g, '')
    .replace(/[\s\-‐–—.,()/]+/g, ' ')
    .trim();
}

const CYRILLIC = /[а-я]/;

// The search index of a list of places: their keys, computed once.
export function buildSearch(places) {
  const entries = places.map((p) => ({
    place: p,
    ru: placeKey(p.name),
    latin: placeKey(p.latin || p.name),
    where: ` ${placeKey(`${p.region} ${p.country}`)}`,
  }));
  return { places, entries };
}

// The places matching `text`, best first, at most `limit`: whole names,
// then starts of names, then starts of later words, each group in order of
// population. A Cyrillic text is matched against the Russian names, any
// other against the Latin ones.
export function searchPlaces(index, text, limit = 8) {
  const { q, where } = query(text);
  if (!q) return [];
  const field = CYRILLIC.test(q) ? 'ru' : 'latin';
  const word = ` ${q}`;
  const whole = [];
  const start = [];
  const inner = [];
  for (const e of index.entries) {
    const key = e[field];
    let group;
    if (key.startsWith(q)) group = key.length === q.length ? whole : start;
    else if (inner.length < limit && key.includes(word)) group = inner;
    else continue;
    if (group.length >= limit || (where && !e.where.includes(where))) continue;
    group.push(e.place);
    if (whole.length >= limit) break;
  }
  return whole.concat(start, inner).slice(0, limit);
}

// The name part and the place part (after a comma) of a typed text, as keys;
// the place part with a leading space, so that it matches a word start.
function query(text) {
  const raw = String(text ?? '').slice(0, 200);
  const comma = raw.indexOf(',');
  const q = placeKey(comma >= 0 ? raw.slice(0, comma) : raw);
  const where = comma >= 0 ? placeKey(raw.slice(comma + 1)) : '';
  return { q, where: where ? ` ${where}` : '' };
}

// Every place whose name (Russian or Latin) is exactly the text, narrowed by
// the text after a comma as searchPlaces does; in order of population.
export function exactPlaces(index, text) {
  const { q, where } = query(text);
  if (!q) return [];
  return index.entries
    .filter((e) => (e.ru === q || e.latin === q) && (!where || e.where.includes(where)))
    .map((e) => e.place);
}

// "Мурманская область, Россия": where a place lies, as the list shows it.
export function placeWhere(p) {
  if (!p) return '';
  return [p.region, p.country].filter((s, i, all) => s && all.indexOf(s) === i && s !== p.name).join(', ');
}

// The "where" lines of a list of suggestions; where two places of one name
// lie in the same region, their coordinates tell them apart.
export function placeLines(list) {
  const wheres = list.map(placeWhere);
  const keys = list.map((p, i) => `${placeKey(p.name)}|${wheres[i]}`);
  return list.map((p, i) => {
    const twice = keys.indexOf(keys[i]) !== keys.lastIndexOf(keys[i]);
    return twice ? [wheres[i], `${p.lat}°, ${p.lon}°`].filter(Boolean).join(' · ') : wheres[i];
  });
}
