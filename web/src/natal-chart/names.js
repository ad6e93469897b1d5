// Russian names and glyphs of the natal chart, keyed by the astrology
// library's English labels.

// Each sign: name, glyph, and the name after "в" (prepositional case).
export const SIGNS = {
  Aries: ['Овен', '♈', 'Овне'],
  Taurus: ['Телец', '♉', 'Тельце'],
  Gemini: ['Близнецы', '♊', 'Близнецах'],
  Cancer: ['Рак', '♋', 'Раке'],
  Leo: ['Лев', '♌', 'Льве'],
  Virgo: ['Дева', '♍', 'Деве'],
  Libra: ['Весы', '♎', 'Весах'],
  Scorpio: ['Скорпион', '♏', 'Скорпионе'],
  Sagittarius: ['Стрелец', '♐', 'Стрельце'],
  Capricorn: ['Козерог', '♑', 'Козероге'],
  Aquarius: ['Водолей', '♒', 'Водолее'],
  Pisces: ['Рыбы', '♓', 'Рыбах'],
};

export const POINTS = {
  Sun: 'Солнце',
  Moon: 'Луна',
  Mercury: 'Меркурий',
  Venus: 'Венера',
  Mars: 'Марс',
  Jupiter: 'Юпитер',
  Saturn: 'Сатурн',
  Uranus: 'Уран',
  Neptune: 'Нептун',
  Pluto: 'Плутон',
  Chiron: 'Хирон',
  'North Node': 'Сев. Узел',
  'South Node': 'Юж. Узел',
  Ascendant: 'Асцендент',
  Midheaven: 'МС (Зенит)',
  Sirius: 'Сириус',
  Lilith: 'Лилит',
};

export const ASPECTS = {
  conjunction: 'соединение ☌',
  opposition: 'оппозиция ☍',
  trine: 'тригон △',
  square: 'квадрат □',
  sextile: 'секстиль ✶',
};
