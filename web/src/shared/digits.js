// The sum of the decimal digits written in a value's text (other characters
// are passed over: "1990-05-15" sums to 30). Numerology, the soul age, the
// destiny matrix and the annual stars fold numbers with it.
export function digitSum(value) {
  let s = 0;
  for (const ch of String(value)) if (ch >= '0' && ch <= '9') s += ch.charCodeAt(0) - 48;
  return s;
}
