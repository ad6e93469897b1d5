// The synthesis of the combined report: what the systems agree on, built
// from the data behind their sections (never from their rendered text).
// Pure: the same sections and day give the same synthesis.
//
// Every statement carries its support: one entry per system, holding the
// system's key, what the system says in words (`what`), where in that
// section's data it says it (`path`, `value`) and the texts of the section
// that show it (`shown`). The tests hold each statement to its support.
import {
  TEXTS,
  SYSTEM_NAMES,
  WHAT,
  FIVE,
  AIR,
  ELEMENT_WORDS,
  SIGN_KEYS,
  SIGN_ELEMENT,
  BALANCE_BODIES,
  NUMBERS,
  TRAITS,
  TENSIONS,
  SYSTEM_TRAITS,
  NOW,
} from './texts.js';
import { SECTIONS } from '../mega-report/report.js';
import { py } from '../numerology/numerology.js';
// Names the engines keep for their values. The sign names, rashis and
// Zi Wei classes are the section engines' own tables.
import { SIGNS } from '../natal-chart/chart.js';
import { RASHIS } from '../jyotish/jyotish.js';
import { FIVE_ELEMENTS_CLASSES } from '../ziwei/texts.js';
import { ARCANA } from '../destiny-matrix/texts.js';

export const MIN_SYSTEMS = 3;
export const TRAIT_SUPPORT = 3;
export const MAX_TRAITS = 5;
export const MAX_NUMBERS = 3;
export const TENSION_SUPPORT = 2;

const own = (table, key) => Object.prototype.hasOwnProperty.call(table, key);
const pick = (table, key) => (own(table, key) ? table[key] : undefined);
const shortName = (name) => String(name).split(' (')[0].trim();

// The five-element words in a text ("Огонь / Земля" → Огонь, Земля), each once.
export function elementsIn(text) {
  const out = [];
  for (const word of String(text || '').split(/[^А-Яа-яЁё]+/)) {
    const el = pick(ELEMENT_WORDS, word);
    if (el && !out.includes(el)) out.push(el);
  }
  return out;
}

// Digit sum down to 1–9.
export function digitRoot(n) {
  let v = Math.abs(Math.trunc(Number(n)));
  while (v > 9)
    v = String(v)
      .split('')
      .reduce((s, c) => s + Number(c), 0);
  return v;
}

const support = (system, what, path, value, shown) => ({
  system,
  name: SYSTEM_NAMES[system],
  what,
  path,
  value,
  shown: shown.filter((s) => s !== undefined && s !== null && s !== '').map(String),
});
const traitsOf = (table, key) => (table && own(table, key) ? table[key] : null);

// The reader of a system whose one trait is the name of the card the day
// gives (`d[field].name`, shown through `label`): no elements, no numbers.
const byCardName =
  (system, field, label = shortName) =>
  (d) => {
    const name = d[field].name;
    const ids = traitsOf(SYSTEM_TRAITS[system], name);
    return {
      elements: [],
      numbers: [],
      traits: ids && { ids, ...support(system, label(name), [field, 'name'], name, [name]) },
    };
  };

// The western element balance of a natal chart: bodies per element of
// their signs, over the ten planets.
export function natalBalance(bodies) {
  const counts = {};
  let total = 0;
  for (const b of bodies || []) {
    if (!BALANCE_BODIES.includes(b.key)) continue;
    const el = pick(SIGN_ELEMENT, b.sign);
    if (!el) continue;
    counts[el] = (counts[el] || 0) + 1;
    total += 1;
  }
  return { counts, total };
}

// Per system: the elements, numbers and traits its data names.
const READERS = {
  bazi(d) {
    const out = { elements: [], numbers: [], traits: null };
    if (d.dayMaster) {
      const dm = d.dayMaster;
      out.elements.push({
        element: dm.element,
        ...support('bazi', `${WHAT.dayMaster} ${dm.stem}`, ['dayMaster', 'element'], dm.element, [dm.stem, dm.element]),
      });
      const ids = traitsOf(SYSTEM_TRAITS.bazi, dm.element);
      if (ids)
        out.traits = {
          ids,
          ...support('bazi', `${WHAT.dayMaster} — ${dm.element}`, ['dayMaster', 'element'], dm.element, [dm.element]),
        };
    }
    if (d.year && d.year.element) {
      const y = d.year;
      out.elements.push({
        element: y.element,
        ...support('bazi', `${WHAT.year} ${y.chinese}, ${y.animal}`, ['year', 'element'], y.element, [
          y.chinese,
          y.element,
          y.animal,
        ]),
      });
    }
    return out;
  },
  gua(d) {
    const shown = `Число Гуа ${d.gua}`;
    return {
      elements: elementsIn(d.element).map((element) => ({
        element,
        ...support('gua', String(d.gua), ['element'], d.element, [shown, d.element]),
      })),
      numbers: [{ n: d.gua, ...support('gua', String(d.gua), ['gua'], d.gua, [shown]) }],
      traits: traitsOf(SYSTEM_TRAITS.gua, d.gua) && {
        ids: SYSTEM_TRAITS.gua[d.gua],
        ...support('gua', String(d.gua), ['gua'], d.gua, [shown]),
      },
    };
  },
  natal(d) {
    const { counts, total } = natalBalance(d.bodies);
    const top = Math.max(0, ...Object.values(counts));
    const elements = Object.keys(counts)
      .filter((el) => counts[el] === top && top > 0)
      .sort()
      .map((element) => ({
        element,
        count: top,
        ...support('natal', WHAT.planets(top, total), ['bodies'], d.bodies, []),
      }));
    const sun = pick(SIGNS, d.sun);
    const ids = traitsOf(SYSTEM_TRAITS.signs, d.sun);
    return {
      elements,
      numbers: [],
      traits: ids && sun ? { ids, ...support('natal', `${WHAT.sun} — ${sun[0]}`, ['sun'], d.sun, [sun[0]]) } : null,
    };
  },
  jyotish(d) {
    if (!d.moon) return { elements: [], numbers: [], traits: null };
    const sign = SIGN_KEYS[d.moon.rashi];
    const rashi = RASHIS[d.moon.rashi];
    const element = pick(SIGN_ELEMENT, sign);
    const what = `${WHAT.moon} — ${shortName(rashi)}`;
    const ids = traitsOf(SYSTEM_TRAITS.signs, sign);
    return {
      elements: element ? [{ element, ...support('jyotish', what, ['moon', 'rashi'], d.moon.rashi, [rashi]) }] : [],
      numbers: [],
      traits: ids ? { ids, ...support('jyotish', what, ['moon', 'rashi'], d.moon.rashi, [rashi]) } : null,
    };
  },
  hd(d) {
    const ids = traitsOf(SYSTEM_TRAITS.hd, d.typeKey);
    return {
      elements: [],
      numbers: [],
      traits: ids && { ids, ...support('hd', d.type, ['typeKey'], d.typeKey, [d.type]) },
    };
  },
  ziwei(d) {
    const cls = pick(FIVE_ELEMENTS_CLASSES, d.fiveElementsClass);
    const elements = elementsIn(cls).map((element) => ({
      element,
      ...support('ziwei', `${cls}`, ['fiveElementsClass'], d.fiveElementsClass, [cls]),
    }));
    const stars = (d.lifeStars || []).filter((s) => own(SYSTEM_TRAITS.ziwei, s));
    const ids = [...new Set(stars.flatMap((s) => SYSTEM_TRAITS.ziwei[s]))];
    return {
      elements,
      numbers: [],
      traits: ids.length
        ? { ids, ...support('ziwei', WHAT.lifePalace + stars.join(', '), ['lifeStars'], d.lifeStars, stars) }
        : null,
    };
  },
  matrix(d) {
    const core = ARCANA[d.p1 - 1];
    return {
      elements: [],
      numbers: [
        { n: d.p1, ...support('matrix', `${WHAT.core} ${d.p1}`, ['p1'], d.p1, [core && core[0]]) },
        {
          n: d.center,
          ...support('matrix', `${WHAT.comet} ${d.center}`, ['center'], d.center, [
            ARCANA[d.center - 1] && ARCANA[d.center - 1][0],
          ]),
        },
      ],
      traits: traitsOf(SYSTEM_TRAITS.matrix, d.p1) &&
        core && {
          ids: SYSTEM_TRAITS.matrix[d.p1],
          ...support('matrix', `${core[0]}, ${d.p1}`, ['p1'], d.p1, [core[0]]),
        },
    };
  },
  numerology(d) {
    const numbers = [];
    for (const [k, what] of [
      ['lifePath', WHAT.lifePath],
      ['expression', WHAT.expression],
      ['soul', WHAT.soulNumber],
      ['personality', WHAT.personality],
    ]) {
      const n = d[k] && d[k].n;
      if (n) numbers.push({ n, ...support('numerology', `${what} ${n}`, [k, 'n'], n, [String(n)]) });
    }
    const life = d.lifePath && d.lifePath.n;
    const ids = traitsOf(SYSTEM_TRAITS.numerology, life);
    return {
      elements: [],
      numbers,
      traits: ids && { ids, ...support('numerology', String(life), ['lifePath', 'n'], life, [String(life)]) },
    };
  },
  soul(d) {
    return {
      elements: [],
      numbers: [{ n: d.n, ...support('soul', String(d.n), ['n'], d.n, [d.title]) }],
      traits: null,
    };
  },
  bio: () => ({ elements: [], numbers: [], traits: null }),
  runes(d) {
    const name = d.rune.name;
    const ids = traitsOf(SYSTEM_TRAITS.runes, name);
    return {
      elements: elementsIn(d.rune.element).map((element) => ({
        element,
        ...support('runes', shortName(name), ['rune', 'element'], d.rune.element, [name, d.rune.element]),
      })),
      numbers: [],
      traits: ids && { ids, ...support('runes', shortName(name), ['rune', 'name'], name, [name]) },
    };
  },
  mayan(d) {
    const tone = d.toneIndex + 1;
    const ids = traitsOf(SYSTEM_TRAITS.mayan, d.seal.name);
    return {
      elements: [],
      numbers: [{ n: tone, ...support('mayan', `${WHAT.tone} ${tone}`, ['toneIndex'], d.toneIndex, [d.tone.name]) }],
      traits: ids && { ids, ...support('mayan', shortName(d.seal.name), ['seal', 'name'], d.seal.name, [d.seal.name]) },
    };
  },
  tibetan(d) {
    const ids = traitsOf(SYSTEM_TRAITS.tibetan, d.number);
    return {
      elements: elementsIn(d.row.element.split('/')[0]).map((element) => ({
        element,
        ...support('tibetan', d.row.name, ['row', 'element'], d.row.element, [d.row.name, d.row.element]),
      })),
      numbers: [{ n: d.number, ...support('tibetan', d.row.name, ['number'], d.number, [d.row.name]) }],
      traits: ids && { ids, ...support('tibetan', d.row.name, ['number'], d.number, [d.row.name]) },
    };
  },
  slavic: byCardName('slavic', 'hall', (name) => name),
  kabbalah(d) {
    const s = d.sephira;
    const ids = traitsOf(SYSTEM_TRAITS.kabbalah, s.number);
    return {
      elements: [],
      numbers: [
        {
          n: s.number,
          ...support('kabbalah', `${WHAT.sephira} ${shortName(s.name)}, ${s.number}`, ['sephira', 'number'], s.number, [
            s.name,
          ]),
        },
      ],
      traits: ids && { ids, ...support('kabbalah', shortName(s.name), ['sephira', 'number'], s.number, [s.name]) },
    };
  },
  druid: byCardName('druid', 'tree'),
  egyptian: byCardName('egyptian', 'god'),
  enneagram(d) {
    const type = d.index + 1;
    const ids = traitsOf(SYSTEM_TRAITS.enneagram, type);
    return {
      elements: [],
      numbers: [{ n: type, ...support('enneagram', `${WHAT.type} ${type}`, ['index'], d.index, [d.type.title]) }],
      traits: ids && { ids, ...support('enneagram', `${WHAT.type} ${type}`, ['index'], d.index, [d.type.title]) },
    };
  },
};

// The shape each section's data must have to be read at all.
const int = Number.isInteger;
const str = (v) => typeof v === 'string';
const SHAPES = {
  bazi: (d) => d.dayMaster && str(d.dayMaster.element),
  gua: (d) => int(d.gua),
  natal: (d) => Array.isArray(d.bodies),
  jyotish: (d) => int(d.lagna) && (d.moon === null || int(d.moon.rashi)),
  hd: (d) => str(d.typeKey),
  ziwei: (d) => Array.isArray(d.lifeStars),
  matrix: (d) => int(d.p1) && int(d.center),
  numerology: (d) => d.lifePath && int(d.lifePath.n),
  soul: (d) => int(d.n),
  bio: (d) => Array.isArray(d.rows),
  runes: (d) => d.rune && str(d.rune.name),
  mayan: (d) => d.seal && str(d.seal.name) && int(d.toneIndex),
  tibetan: (d) => int(d.number) && d.row && str(d.row.element),
  slavic: (d) => d.hall && str(d.hall.name),
  kabbalah: (d) => d.sephira && int(d.sephira.number),
  druid: (d) => d.tree && str(d.tree.name),
  egyptian: (d) => d.god && str(d.god.name),
  enneagram: (d) => int(d.index) && d.type,
};

// What one section's data names, or null when it cannot be read (data of
// an unexpected shape counts as no data).
export function readSection(key, data) {
  if (!data || typeof data !== 'object' || !own(READERS, key)) return null;
  try {
    if (!SHAPES[key](data)) return null;
    const r = READERS[key](data);
    return { elements: r.elements || [], numbers: r.numbers || [], traits: r.traits || null };
  } catch {
    return null;
  }
}

const bySystemOrder = (a, b) => ORDER.indexOf(a.system) - ORDER.indexOf(b.system);
const ORDER = SECTIONS.map((s) => s.key);

// ---- elements

function elementsPart(readings, bazi) {
  const rows = [...FIVE, AIR].map((element) => ({
    element,
    support: readings.flatMap((r) => r.elements.filter((e) => e.element === element)).sort(bySystemOrder),
  }));
  // A system counts once per element, however many of its values name it.
  const systems = (row) => new Set(row.support.map((s) => s.system)).size;
  for (const row of rows) row.count = systems(row);
  const five = rows.filter((r) => FIVE.includes(r.element));
  const top = Math.max(0, ...five.map((r) => r.count));
  const dominant = top > 0 ? five.filter((r) => r.count === top).map((r) => r.element) : [];
  const absent = five.filter((r) => r.count === 0).map((r) => r.element);
  let favourable = null;
  if (bazi && bazi.favourable && bazi.favourable.primary && bazi.favourable.primary.length) {
    const f = bazi.favourable;
    favourable = {
      primary: f.primary.slice(),
      unfavourable: (f.unfavorable || []).slice(),
      support: [support('bazi', f.primary.join(', '), ['favourable', 'primary'], f.primary, f.primary)],
      dominantIs:
        dominant.length === 1
          ? f.primary.includes(dominant[0])
            ? 'good'
            : (f.unfavorable || []).includes(dominant[0])
              ? 'bad'
              : null
          : null,
    };
  }
  return { rows: rows.filter((r) => r.count > 0 || FIVE.includes(r.element)), dominant, absent, favourable };
}

// ---- numbers

function numbersPart(readings, numerology) {
  const byRoot = new Map();
  for (const r of readings) {
    for (const n of r.numbers) {
      const root = digitRoot(n.n);
      if (root < 1) continue;
      if (!byRoot.has(root)) byRoot.set(root, []);
      byRoot.get(root).push({ ...n, root });
    }
  }
  const recurring = [...byRoot.entries()]
    .map(([root, items]) => ({
      n: root,
      meaning: NUMBERS[root],
      support: items.sort(bySystemOrder),
      count: new Set(items.map((i) => i.system)).size,
    }))
    .filter((x) => x.count >= 2)
    .sort((a, b) => b.count - a.count || a.n - b.n)
    .slice(0, MAX_NUMBERS);
  const life = numerology && numerology.lifePath && numerology.lifePath.n;
  return { recurring, life: life || null, lifeMeaning: life ? NUMBERS[digitRoot(life)] : null };
}

// ---- traits

function traitsPart(readings) {
  const byTrait = new Map();
  for (const r of readings) {
    if (!r.traits) continue;
    const { ids, ...s } = r.traits;
    for (const id of new Set(ids)) {
      if (!own(TRAITS, id)) continue;
      if (!byTrait.has(id)) byTrait.set(id, []);
      byTrait.get(id).push(s);
    }
  }
  const ranked = [...byTrait.entries()]
    .map(([id, sup]) => ({ id, label: TRAITS[id], support: sup.sort(bySystemOrder) }))
    .sort(
      (a, b) =>
        b.support.length - a.support.length || Object.keys(TRAITS).indexOf(a.id) - Object.keys(TRAITS).indexOf(b.id),
    );
  const agreed = ranked.filter((t) => t.support.length >= TRAIT_SUPPORT).slice(0, MAX_TRAITS);
  const nearest = agreed.length
    ? []
    : ranked.filter((t) => t.support.length === (ranked[0] ? ranked[0].support.length : 0) && t.support.length >= 2);
  const tensions = [];
  for (const t of TENSIONS) {
    const a = byTrait.get(t.a) || [];
    const b = byTrait.get(t.b) || [];
    if (a.length >= TENSION_SUPPORT && b.length >= TENSION_SUPPORT) {
      tensions.push({
        a: { id: t.a, label: TRAITS[t.a], support: a.slice().sort(bySystemOrder) },
        b: { id: t.b, label: TRAITS[t.b], support: b.slice().sort(bySystemOrder) },
        text: t.text,
      });
    }
  }
  return { agreed, nearest, tensions };
}

// ---- now

const relation = (element, fav) => {
  if (!fav) return 'neutral';
  if (fav.primary.includes(element)) return 'good';
  if ((fav.unfavorable || []).includes(element)) return 'bad';
  return 'neutral';
};

function nowPart(sections) {
  const items = [];
  const bazi = sections.bazi;
  const fav = bazi && bazi.favourable;
  if (bazi && bazi.luck) {
    const l = bazi.luck;
    const how = relation(l.element, fav);
    items.push({
      kind: 'luck',
      text: `${TEXTS.luckLead}${l.chinese} ${TEXTS.luckYears(l.yearStart, l.yearEnd)}${TEXTS.luckElement}${l.element}, ${NOW.luck[how]}`,
      support: [support('bazi', `${l.chinese}, ${l.element}`, ['luck', 'chinese'], l.chinese, [l.chinese])],
    });
  }
  const num = sections.numerology;
  const year = num && num.personalYear && num.personalYear.n;
  if (year) {
    const meaning = py(year) || NUMBERS[digitRoot(year)];
    items.push({
      kind: 'year',
      text: `${TEXTS.personalYearLead}${year}: ${meaning}`,
      support: [support('numerology', `${WHAT.personalYear} ${year}`, ['personalYear', 'n'], year, [String(year)])],
    });
  }
  if (bazi && bazi.today) {
    const t = bazi.today;
    items.push({
      kind: 'day',
      text: `${TEXTS.todayLead}${t.chinese}, ${t.element}${NOW.today[relation(t.element, fav)]}`,
      support: [support('bazi', `${t.chinese}, ${t.element}`, ['today', 'chinese'], t.chinese, [t.chinese])],
    });
  }
  const bio = sections.bio;
  if (bio && Array.isArray(bio.rows) && bio.rows.length) {
    const parts = bio.rows.map(
      (r) => `${pick(NOW.bioNames, r.key) || r.key} — ${pick(NOW.phases, r.phase) || r.phase}`,
    );
    const phases = bio.rows.map((r) => r.phase);
    let key = 'mixed';
    if (phases.includes('critical')) key = 'critical';
    else if (phases.every((p) => p === 'rising')) key = 'up';
    else if (phases.every((p) => p === 'falling')) key = 'down';
    items.push({
      kind: 'bio',
      text: `${TEXTS.bioLead}${parts.join(', ')}: ${NOW.bio[key]}`,
      support: bio.rows.map((r, i) =>
        support('bio', `${pick(NOW.bioNames, r.key) || r.key}: ${r.v}%`, ['rows', i, 'phase'], r.phase, [`${r.v}%`]),
      ),
    });
  }
  return items;
}

// ---- the whole

const plural = (n, forms) => {
  const a = n % 100;
  const b = n % 10;
  if (a > 10 && a < 20) return forms[2];
  if (b === 1) return forms[0];
  if (b >= 2 && b <= 4) return forms[1];
  return forms[2];
};

export function headlineOf(s) {
  if (!s.enough) return `${TEXTS.notEnough}${s.systems.length}${TEXTS.notEnoughTail}`;
  const parts = [];
  if (s.elements.dominant.length) parts.push(TEXTS.headlineElement + s.elements.dominant.join(' и '));
  const number = s.numbers.recurring.length ? s.numbers.recurring[0].n : s.numbers.life;
  if (number) parts.push(TEXTS.headlineNumber + number);
  const traits = (s.traits.agreed.length ? s.traits.agreed : s.traits.nearest).slice(0, 3).map((t) => t.label);
  if (traits.length) parts.push(TEXTS.headlineTraits + traits.join(', '));
  const n = s.systems.length;
  return `${TEXTS.headlineLead}${n} ${plural(n, TEXTS.systemsWord)}: ${parts.join('; ')}.`;
}

/**
 * sections: {key: data or null} for the report's section keys (a missing
 * key counts as no data); name: the profile's name (shown as given).
 */
export function buildSynthesis({ sections = {}, name = '' } = {}) {
  const present = ORDER.filter((k) => sections[k]);
  const readings = [];
  const systems = [];
  for (const key of present) {
    const r = readSection(key, sections[key]);
    if (!r) continue;
    systems.push(key);
    readings.push(r);
  }
  const missing = ORDER.filter((k) => !systems.includes(k));
  const s = {
    name: String(name || '').trim(),
    total: ORDER.length,
    systems,
    missing,
    enough: systems.length >= MIN_SYSTEMS,
  };
  const usable = Object.fromEntries(systems.map((k) => [k, sections[k]]));
  s.elements = elementsPart(readings, usable.bazi);
  s.numbers = numbersPart(readings, usable.numerology);
  s.traits = traitsPart(readings);
  s.now = nowPart(usable);
  s.headline = headlineOf(s);
  return s;
}

// Every statement of a synthesis with its support, for whoever checks them:
// [{part, about, support}].
export function statements(s) {
  const out = [];
  for (const row of s.elements.rows)
    if (row.support.length) out.push({ part: 'elements', about: row.element, support: row.support });
  if (s.elements.favourable)
    out.push({ part: 'favourable', about: s.elements.favourable.primary, support: s.elements.favourable.support });
  for (const n of s.numbers.recurring) out.push({ part: 'numbers', about: n.n, support: n.support });
  for (const t of [...s.traits.agreed, ...s.traits.nearest])
    out.push({ part: 'traits', about: t.id, support: t.support });
  for (const t of s.traits.tensions) {
    out.push({ part: 'traits', about: t.a.id, support: t.a.support });
    out.push({ part: 'traits', about: t.b.id, support: t.b.support });
  }
  for (const n of s.now) out.push({ part: 'now', about: n.kind, support: n.support });
  return out;
}
