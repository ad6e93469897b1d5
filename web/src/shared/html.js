// Markup helpers shared by the frame and every engine.

const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

// Escapes a value for markup: text content and double-quoted attributes.
// Absent values (null/undefined) give the empty text.
export function esc(value) {
  if (value === null || value === undefined) return '';
  return String(value).replace(/[&<>"]/g, (c) => ENTITIES[c]);
}

// The one red paragraph an engine writes into its result container for an
// input or computation error. The class marks it as an error, so that the
// calculation log and the combined report never take it for a result.
export const ERROR_CLASS = 'calc-error';
export function errorHtml(message) {
  return `<p class="${ERROR_CLASS}" style="color:#c1121f">${esc(message)}</p>`;
}

// Whether a container currently shows an engine error instead of a result.
export function showsError(container) {
  return !!(container && container.querySelector && container.querySelector(`.${ERROR_CLASS}`));
}
