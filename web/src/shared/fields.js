// Reading numbers typed into form fields (the gua and annual stars forms).

// Reads a whole number typed into a field; anything else gives null.
export function readWhole(value) {
  const t = String(value ?? '').trim();
  if (!/^[+-]?\d+(\.0*)?$/.test(t)) return null;
  return Number(t);
}
