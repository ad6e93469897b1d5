// Russian names and glyphs of the natal chart, keyed by the astrology
// library's English labels.

export const SIGNS = {
  Aries: ['Овен', '♈'], Taurus: ['Телец', '♉'], Gemini: ['Близнецы', '♊'], Cancer: ['Рак', '♋'],
  Leo: ['Лев', '♌'], Virgo: ['Дева', '♍'], Libra: ['Весы', '♎'], Scorpio: ['Скорпион', '♏'],
  Sagittarius: ['Стрелец', '♐'], Capricorn: ['Козерог', '♑'], Aquarius: ['Водолей', '♒'], Pisces: ['Рыбы', '♓'],
};

export const POINTS = {
  Sun: 'Солнце', Moon: 'Луна', Mercury: 'Меркурий', Venus: 'Венера', Mars: 'Марс', Jupiter: 'Юпитер',
  Saturn: 'Сатурн', Uranus: 'Уран', Neptune: 'Нептун', Pluto: 'Плутон', Chiron: 'Хирон',
  'North Node': 'Сев. Узел', 'South Node': 'Юж. Узел', Ascendant: 'Асцендент', Midheaven: 'МС (Зенит)',
};

export const ASPECTS = {
  conjunction: 'соединение ☌', opposition: 'оппозиция ☍', trine: 'тригон △', square: 'квадрат □', sextile: 'секстиль ✶',
};
