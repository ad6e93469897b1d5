// The sexagenary cycle: 60 stem–branch pairs of equal parity, 甲子 = 1 … 癸亥 = 60.
import { STEMS, stemByValue } from './stems.js';
import { BRANCHES, branchByValue } from './branches.js';

/** Position 1–60 of a stem value and a branch value, or 0 when their parity differs. */
export function cycleIndex(stemValue, branchValue) {
  if ((stemValue - branchValue) % 2 !== 0) return 0;
  for (let k = 0; k < 60; k++) {
    if ((k % 10) + 1 === stemValue && (k % 12) + 1 === branchValue) return k + 1;
  }
  return 0;
}

/** {stem, branch, chinese} of a cycle position 1–60 (wraps). */
export function cyclePair(position) {
  const k = (((position - 1) % 60) + 60) % 60;
  const stem = STEMS[k % 10];
  const branch = BRANCHES[k % 12];
  return { stem, branch, chinese: stem.character + branch.character };
}

/** Steps a stem value (1–10) and a branch value (1–12) together by `step`. */
export function stepPair(stemValue, branchValue, step) {
  const s = ((((stemValue - 1 + step) % 10) + 10) % 10) + 1;
  const b = ((((branchValue - 1 + step) % 12) + 12) % 12) + 1;
  return { stem: stemByValue(s), branch: branchByValue(b) };
}

/** All 60 pillars as text, 甲子 first. */
export const SEXAGENARY_CYCLE = Object.freeze(Array.from({ length: 60 }, (_, i) => cyclePair(i + 1).chinese));
