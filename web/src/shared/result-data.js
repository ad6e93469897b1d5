// The data behind a result container. An engine that draws a result keeps
// the values it drew from on the container (and clears them when it draws
// an error), so that a reader such as the combined report's synthesis works
// from the computed values and never from the rendered text. Engines are
// separate bundles: the property name is the whole contract.

const KEY = '__velmoResultData';

// Keeps `data` (null clears it) on the result container `el`.
export function keepResultData(el, data) {
  if (el) el[KEY] = data === undefined ? null : data;
}

// The data kept on `el`, or null.
export function resultData(el) {
  return (el && el[KEY]) || null;
}
