// Interactions between pillars: stem combinations and clashes, branch
// combinations, clashes, harms, destructions, trinity and directional sets,
// punishments. A run collects records for one set of participants; a
// participant is {pillar, source, stem, branch, stemTenGod}.
import { stemByChar } from './stems.js';
import { branchByChar } from './branches.js';

const SOURCES = ['Natal', 'Luck', 'Annual', 'Monthly', 'Daily'];
const PILLARS = ['Year', 'Month', 'Day', 'Hour'];

const pairTable = (rows) => {
  const m = new Map();
  for (const [pair, el] of rows) {
    m.set(pair, el ?? null);
    m.set(pair[1] + pair[0], el ?? null);
  }
  return m;
};

export const STEM_COMBINATIONS = pairTable([
  ['甲己', 'EARTH'],
  ['乙庚', 'METAL'],
  ['丙辛', 'WATER'],
  ['丁壬', 'WOOD'],
  ['戊癸', 'FIRE'],
]);
const STEM_CLASHES = pairTable([['甲庚'], ['乙辛'], ['丙壬'], ['丁癸'], ['戊壬'], ['己癸']]);
export const BRANCH_COMBINATIONS = pairTable([
  ['子丑', 'EARTH'],
  ['寅亥', 'WOOD'],
  ['卯戌', 'FIRE'],
  ['辰酉', 'METAL'],
  ['巳申', 'WATER'],
  ['午未', 'FIRE'],
]);
export const BRANCH_CLASHES = pairTable([['子午'], ['丑未'], ['寅申'], ['卯酉'], ['辰戌'], ['巳亥']]);
export const BRANCH_HARMS = pairTable([['子未'], ['丑午'], ['寅巳'], ['卯辰'], ['申亥'], ['酉戌']]);
const BRANCH_DESTRUCTIONS = pairTable([['子酉'], ['卯午'], ['辰丑'], ['巳申'], ['未戌'], ['寅亥']]);
const UNCIVILIZED = pairTable([['子卯']]);

const TRINITIES = [
  ['WATER', '申子辰'],
  ['WOOD', '亥卯未'],
  ['FIRE', '寅午戌'],
  ['METAL', '巳酉丑'],
];
const DIRECTIONALS = [
  ['WOOD', '寅卯辰'],
  ['FIRE', '巳午未'],
  ['METAL', '申酉戌'],
  ['WATER', '亥子丑'],
];
const PUNISHMENTS = [
  ['Ungrateful', '丑戌未'],
  ['Bullying', '寅巳申'],
];
const SELF_PUNISHED = ['辰', '午', '酉', '亥', '卯'];

const stemRef = (p) => ({ p, type: 'Stem', char: p.stem.character });
const branchRef = (p) => ({ p, type: 'Branch', char: p.branch.character });

const elementOf = (ref) => (ref.type === 'Stem' ? stemByChar(ref.char) : branchByChar(ref.char)).elementType;

function locationOf(sources) {
  const set = new Set(sources);
  const hasNatal = set.has('Natal');
  if (set.size === 1 && hasNatal) return 'Natal';
  const timed = ['Annual', 'Monthly', 'Daily'].some((s) => set.has(s));
  if (hasNatal && !timed) return 'Natal-Luck';
  if (hasNatal && timed) return 'Natal-Annual';
  return 'Luck-Annual';
}

/**
 * One interaction run. `favorable` = {primary, unfavorable} element keys.
 * `natalOnly` true gives every record the location "Natal".
 */
export class InteractionRun {
  constructor(favorable, natalOnly) {
    this.primary = favorable?.primary || [];
    this.unfavorable = favorable?.unfavorable || [];
    this.natalOnly = natalOnly;
    this.keys = new Set();
    this.records = [];
  }

  /** Adds one interaction of `refs` ({p, type, char}); drops a key already added. */
  add(type, refs, transformation = null, description = null) {
    const sorted = [...refs].sort(
      (a, b) =>
        SOURCES.indexOf(a.p.source) - SOURCES.indexOf(b.p.source) ||
        PILLARS.indexOf(a.p.pillar) - PILLARS.indexOf(b.p.pillar) ||
        (a.char < b.char ? -1 : a.char > b.char ? 1 : 0),
    );
    const location = this.natalOnly ? 'Natal' : locationOf(sorted.map((r) => r.p.source));
    const key = [location, type, ...sorted.map((r) => `${r.p.source}/${r.p.pillar}/${r.char}`)].join('|');
    if (this.keys.has(key)) return null;
    this.keys.add(key);

    const participants = sorted.map((r) => ({
      pillar: r.p.pillar,
      source: r.p.source,
      elementChar: r.char,
      elementType: r.type,
    }));
    const desc =
      description ||
      `${type} (${sorted.map((r) => `${r.p.source}${r.p.pillar}(${r.char})`).join('-')})` +
        (transformation ? ` -> ${transformation}` : '');

    let favorable = false;
    let unfavorable = false;
    const notes = [];
    const gods = [];
    const seenPillars = new Set();
    for (const r of sorted) {
      const el = elementOf(r);
      if (this.primary.includes(el)) {
        favorable = true;
        notes.push(`Involves favorable element ${el} from ${r.p.source} ${r.p.pillar}.`);
      }
      if (this.unfavorable.includes(el)) {
        unfavorable = true;
        notes.push(`Involves unfavorable element ${el} from ${r.p.source} ${r.p.pillar}.`);
      }
      const pillarKey = `${r.p.source} ${r.p.pillar}`;
      if (r.p.stemTenGod && !seenPillars.has(pillarKey)) {
        seenPillars.add(pillarKey);
        notes.push(`Interaction involves ${pillarKey} Stem (${r.p.stemTenGod.name}).`);
        gods.push(r.p.stemTenGod);
      }
    }
    if (transformation && this.primary.includes(transformation)) {
      notes.push(`Potential transformation to favorable element ${transformation}.`);
    } else if (transformation && this.unfavorable.includes(transformation)) {
      notes.push(`Potential transformation to unfavorable element ${transformation}.`);
    }
    const record = {
      type,
      participants,
      potentialTransformation: transformation || null,
      location,
      description: desc,
      involvesFavorableElement: favorable,
      involvesUnfavorableElement: unfavorable,
      affectedPillarStemsTenGods: gods,
    };
    const unique = [...new Set(notes)];
    if (unique.length) record.consequenceNotes = unique;
    this.records.push(record);
    return record;
  }
}

/**
 * All interactions among `participants` (in Year, Month, Day, Hour order
 * per source), checked in the fixed order: pairs, trinity and directional
 * sets, the Ungrateful and Bullying punishments, self punishments.
 */
export function findInteractions(participants, favorable, natalOnly = false) {
  const run = new InteractionRun(favorable, natalOnly);
  const ps = participants;

  for (let i = 0; i < ps.length; i++) {
    for (let j = i + 1; j < ps.length; j++) {
      const a = ps[i];
      const b = ps[j];
      const stems = a.stem.character + b.stem.character;
      const branches = a.branch.character + b.branch.character;
      const sr = [stemRef(a), stemRef(b)];
      const br = [branchRef(a), branchRef(b)];
      if (STEM_COMBINATIONS.has(stems)) run.add('StemCombination', sr, STEM_COMBINATIONS.get(stems));
      if (STEM_CLASHES.has(stems)) run.add('StemClash', sr);
      if (BRANCH_COMBINATIONS.has(branches)) run.add('Branch6Combo', br, BRANCH_COMBINATIONS.get(branches));
      if (BRANCH_CLASHES.has(branches)) run.add('BranchClash', br);
      if (BRANCH_HARMS.has(branches)) run.add('BranchHarm', br);
      if (BRANCH_DESTRUCTIONS.has(branches)) run.add('BranchDestruction', br);
      if (UNCIVILIZED.has(branches)) run.add('BranchPunishment', br, null, 'Uncivilized Punishment (Requires 子+卯)');
    }
  }

  const holding = (ch) => ps.filter((p) => p.branch.character === ch);
  const pairsOf = (x, y, fn) => {
    for (const p of holding(x)) for (const q of holding(y)) if (p !== q) fn(p, q);
  };

  const sets = [
    ...TRINITIES.map(([el, chars]) => ['TrinityCombo', el, chars, 'Trinity']),
    ...DIRECTIONALS.map(([el, chars]) => ['DirectionalCombo', el, chars, 'Directional']),
  ];
  for (const [type, el, [x, y, z], word] of sets) {
    for (const p of holding(x)) {
      for (const q of holding(y)) {
        for (const r of holding(z)) {
          if (p !== q && q !== r && p !== r) run.add(type, [branchRef(p), branchRef(q), branchRef(r)], el);
        }
      }
    }
    const half = (p, q) => run.add(type, [branchRef(p), branchRef(q)], null, `Half ${el} ${word}`);
    pairsOf(x, y, half);
    pairsOf(y, z, half);
    pairsOf(x, z, half);
  }

  for (const [name, [x, y, z]] of PUNISHMENTS) {
    for (const p of holding(x)) {
      for (const q of holding(y)) {
        for (const r of holding(z)) {
          if (p !== q && q !== r && p !== r) {
            run.add('BranchPunishment', [branchRef(p), branchRef(q), branchRef(r)], null, `${name} Punishment (Full)`);
          }
        }
      }
    }
    const partial = (p, q) =>
      run.add('BranchPunishment', [branchRef(p), branchRef(q)], null, `${name} Punishment (Partial)`);
    pairsOf(x, y, partial);
    pairsOf(x, z, partial);
    pairsOf(y, z, partial);
  }

  for (const ch of SELF_PUNISHED) {
    const hs = holding(ch);
    for (let i = 0; i < hs.length; i++) {
      for (let j = i + 1; j < hs.length; j++) {
        run.add(
          'BranchPunishment',
          [branchRef(hs[i]), branchRef(hs[j])],
          null,
          `Self Punishment (Requires ${ch}+${ch})`,
        );
      }
    }
  }
  return run.records;
}
