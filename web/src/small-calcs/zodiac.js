// Eastern zodiac compatibility: the distance of two birth years' animals on
// the twelve-year ring.
import { ANIMALS_RU } from '../shared/vocabulary.js';

const [TITLE, SUBTITLE, LABEL1, LABEL2, BUTTON, SCORE_LABEL] = [
  '🐉 Совместимость по Восточному Гороскопу',
  'Введите годы рождения партнеров для расчета энергетической совместимости знаков.',
  'Год рождения Партнера 1:',
  'Год рождения Партнера 2:',
  'Рассчитать Совместимость →',
  'Совместимость:',
];

export const ZODIAC_TEXTS = {
  title: TITLE,
  subtitle: SUBTITLE,
  label1: LABEL1,
  label2: LABEL2,
  button: BUTTON,
  scoreLabel: SCORE_LABEL,
  missingYears: 'Укажите оба года рождения.',
};

// From the Rat: the Russian name and the picture.
const ICONS = ['🐀', '🐂', '🐅', '🐇', '🐉', '🐍', '🐎', '🐐', '🐒', '🐓', '🐕', '🐖'];
export const ANIMALS = ANIMALS_RU.map((name, i) => ({ name, icon: ICONS[i] }));

const NOTES = Object.fromEntries(
  [
    { score: 45, note: 'Столкновение знаков (Шэ). Требуется взаимное терпение и мудрость.' },
    { score: 95, note: 'Тройной союз (Тай Хэ)! Идеальное взаимопонимание и энергетическая поддержка.' },
    { score: 70, note: 'Хороший нейтральный союз, способный развиваться при общих интересах.' },
    { score: 85, note: 'Отличная гармония и взаимное дополнение качеств!' },
  ].map((r) => [r.score, r.note]),
);

// Score and note by ring distance 0–6.
const BY_DISTANCE = [85, 70, 85, 85, 95, 70, 45].map((score) => ({ score, note: NOTES[score] }));

// A year field's text as a year: a base-10 integer from the start of the
// text; missing, zero, negative or not a number gives null.
export function parseYear(text) {
  const y = parseInt(String(text ?? '').trim(), 10);
  return Number.isFinite(y) && y > 0 ? y : null;
}

// Animal index of a Gregorian year (no Chinese New Year correction):
// 1984 and 1996 are the Rat (0), 1992 the Monkey (8).
export function animalIndex(year) {
  return (((year - 4) % 12) + 12) % 12;
}

export function ringDistance(i1, i2) {
  const d = Math.abs(i1 - i2);
  return Math.min(d, 12 - d);
}

export function compatibility(year1, year2) {
  const i1 = animalIndex(year1);
  const i2 = animalIndex(year2);
  const d = ringDistance(i1, i2);
  return { d, ...BY_DISTANCE[d], first: { year: year1, ...ANIMALS[i1] }, second: { year: year2, ...ANIMALS[i2] } };
}
