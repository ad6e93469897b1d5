// The horoscope of a birth as the charts read it: tropical, whole-sign
// houses, the major aspects between bodies and points.
//
// The last one computed is kept on the library object, which every engine
// script of the page shares, so the Western and the Jyotish chart of one
// birth (the combined report draws both, one right after the other) compute
// it once: its planets are most of either chart's time. The horoscope is
// only read after it is made. Throws the library's errors, keeping nothing.
const LAST = Symbol.for('velmo.natal.lastHoroscope');

export function natalHoroscope(Natal, record) {
  const key = JSON.stringify(record);
  const last = Natal[LAST];
  if (last && last.key === key) return last.horoscope;
  const origin = new Natal.Origin(record);
  const horoscope = new Natal.Horoscope({
    origin,
    houseSystem: 'whole-sign',
    zodiac: 'tropical',
    aspectPoints: ['bodies', 'points'],
    aspectTypes: ['major'],
  });
  if (Object.isExtensible(Natal)) Natal[LAST] = { key, horoscope };
  return horoscope;
}
