// The five elements in generating order. Every cycle computation uses the
// index: element i generates (i + 1) mod 5 and controls (i + 2) mod 5.
import { ELEMENT_KEYS, ELEMENTS_RU, ELEMENT_CHARS } from '../shared/vocabulary.js';

const deepFreeze = (value) => {
  for (const v of Object.values(value)) if (v && typeof v === 'object') deepFreeze(v);
  return Object.freeze(value);
};
export { deepFreeze };

export const ELEMENTS = deepFreeze(
  ELEMENT_KEYS.map((key, index) => ({ index, key, ru: ELEMENTS_RU[index], character: ELEMENT_CHARS[index] })),
);

export { ELEMENT_KEYS };

const byKey = new Map(ELEMENTS.map((e) => [e.key, e]));

/** The element record of a key ("WOOD" …), or undefined. */
export const elementByKey = (key) => byKey.get(key);

export const elementIndex = (key) => {
  const e = byKey.get(key);
  if (!e) throw new Error(`Unknown element ${key}`);
  return e.index;
};

/** The element that `key` generates. */
export const generates = (key) => ELEMENT_KEYS[(elementIndex(key) + 1) % 5];
/** The element that `key` controls. */
export const controls = (key) => ELEMENT_KEYS[(elementIndex(key) + 2) % 5];

export const POLARITY = Object.freeze({ Yang: 'Ян', Yin: 'Инь' });

/**
 * What the element `other` is to the element `self`:
 * "Resource" (other generates self), "Companion" (equal), "Output"
 * (self generates other), "Wealth" (self controls other) or "Control"
 * (other controls self).
 */
export function relationship(other, self) {
  const d = (elementIndex(other) - elementIndex(self) + 5) % 5;
  return ['Companion', 'Output', 'Wealth', 'Control', 'Resource'][d];
}
