// Markup helpers shared by the frame and every engine, and the visible text
// of an element.

const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

const SPECIAL = /[&<>"]/;
const EVERY_SPECIAL = new RegExp(SPECIAL.source, 'g');

// Escapes a value for markup: text content and double-quoted attributes.
// Absent values (null/undefined) give the empty text.
export function esc(value) {
  if (value === null || value === undefined) return '';
  const text = String(value);
  // Most texts have nothing to escape: the test is cheaper than a replace.
  return SPECIAL.test(text) ? text.replace(EVERY_SPECIAL, (c) => ENTITIES[c]) : text;
}

// The one red paragraph an engine writes into its result container for an
// input or computation error. The class marks it as an error, so that the
// calculation log and the combined report never take it for a result.
const ERROR_CLASS = 'calc-error';
export function errorHtml(message) {
  return `<p class="${ERROR_CLASS}" style="color:#c1121f">${esc(message)}</p>`;
}

// A neutral line in place of a result: what the form still needs and where
// to give it, when nothing is wrong yet (an optional field left empty). Like
// the error, it is never taken for a result.
const NOTE_CLASS = 'calc-note';
export function noteHtml(message) {
  return `<p class="${NOTE_CLASS}">${esc(message)}</p>`;
}

// Whether a container currently shows an engine error (or a neutral line)
// instead of a result.
export function showsError(container) {
  return !!(container && container.querySelector && container.querySelector(`.${ERROR_CLASS}, .${NOTE_CLASS}`));
}

// Elements that run on within a line; every other element ends a word, so
// that "8" in one block and "Число Гуа" in the next, or "Год" and "庚午" in
// two cells, do not run together.
const INLINE = new Set([
  'A',
  'ABBR',
  'B',
  'BDI',
  'CODE',
  'EM',
  'FONT',
  'I',
  'KBD',
  'MARK',
  'Q',
  'S',
  'SMALL',
  'SPAN',
  'STRONG',
  'SUB',
  'SUP',
  'TIME',
  'U',
]);
const NOT_TEXT = new Set(['STYLE', 'SCRIPT', 'NOSCRIPT', 'TEMPLATE', 'FIGURE', 'SVG']);

// Visible text of an element, white space made single; '' for no element.
// Styles and scripts inside it are not text, nor are the labels of a
// picture (its figure or svg).
export function visibleText(el) {
  const out = [];
  const walk = (node) => {
    for (const c of node.childNodes) {
      if (c.nodeType === 3) out.push(c.nodeValue);
      else if (c.nodeType === 1) {
        const tag = c.tagName.toUpperCase();
        if (NOT_TEXT.has(tag)) continue;
        walk(c);
        if (!INLINE.has(tag)) out.push(' ');
      }
    }
  };
  if (el) walk(el);
  return out.join('').replace(/\s+/g, ' ').trim();
}
