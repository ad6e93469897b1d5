// Pythagorean name numerology for names in Cyrillic or Latin letters.

const [TITLE, SUBTITLE, LABEL, PLACEHOLDER, BUTTON, SOUL, PERSONALITY, EXPRESSION, FALLBACK] = [
  '🔢 Нумерология Имени — Расчет Числа Выражения',
  'Введите полное имя на кириллице или латинице для определения числа судьбы и талантов.',
  'Ваше Имя и Фамилия:',
  'Александр Смирнов',
  'Рассчитать Число Имени →',
  'Число Души (гласные) — внутренние желания:',
  'Число Личности (согласные) — внешнее впечатление:',
  'Число Выражения (все буквы) — потенциал:',
  'Уникальная вибрационная характеристика имени.',
];

export const NAME_TEXTS = {
  title: TITLE,
  subtitle: SUBTITLE,
  label: LABEL,
  placeholder: PLACEHOLDER,
  button: BUTTON,
  soul: SOUL,
  personality: PERSONALITY,
  expression: EXPRESSION,
  fallback: FALLBACK,
  missingName:
    'Впишите имя и фамилию в поле выше и нажмите кнопку. Чтобы имя подставлялось само, добавьте его в профиль на вкладке «Профиль».',
  noLetters: 'В имени нет букв кириллицы или латиницы.',
};

const CYRILLIC = 'абвгдеёжзийклмнопрстуфхцчшщъыьэюя';
const LATIN = 'abcdefghijklmnopqrstuvwxyz';

// A letter's value is its position in its alphabet taken cyclically 1–9.
export const LETTER_VALUES = Object.freeze(
  Object.fromEntries(
    [...CYRILLIC].map((ch, i) => [ch, (i % 9) + 1]).concat([...LATIN].map((ch, i) => [ch, (i % 9) + 1])),
  ),
);

export const VOWELS = new Set([...'аеёиоуыэюя', ...'aeiou']);

const DESCRIPTIONS = {
  1: 'Лидерство, независимость, новаторство, уверенность в себе и проницательность.',
  2: 'Дипломатия, чувствительность, партнерство, умение сглаживать конфликты.',
  3: 'Творчество, харизма, самовыражение, оптимизм и ораторское искусство.',
  4: 'Надежность, трудолюбие, системность, закладывание фундамента успеха.',
  5: 'Свобода, приключения, гибкость, адаптивность к переменам, путешествия.',
  6: 'Забота, ответственность, семейная гармония, эстетика и любовь к близким.',
  7: 'Мудрость, исследовательский ум, анализ, стремление к духовной истине.',
  8: 'Материальный успех, организаторский талант, авторитет, финансы и власть.',
  9: 'Гуманизм, бескорыстие, вдохновение, глобальное видение мира.',
  11: 'Управляющее число: Высшая интуиция, прозрение и лидерство вдохновения.',
  22: 'Управляющее число: Мастер-строитель глобальных проектов и великих идей.',
  33: 'Управляющее число: Мастер-учитель, несущий свет и исцеление человечеству.',
};

const MASTER = new Set([11, 22, 33]);

// Digit sum until one digit, stopping at 11, 22 or 33; 0 stays 0.
export function reduceNumber(n) {
  while (n > 9 && !MASTER.has(n)) {
    n = String(n)
      .split('')
      .reduce((s, c) => s + Number(c), 0);
  }
  return n;
}

export function describe(n) {
  return DESCRIPTIONS[n] || FALLBACK;
}

// Sums and reduced numbers of a name; `letters` counts the valued letters.
// Composed forms are used, so a "е" followed by a combining diaeresis counts as "ё".
export function nameNumbers(name) {
  const text = String(name ?? '')
    .normalize('NFC')
    .toLowerCase()
    .trim();
  let all = 0,
    soul = 0,
    personality = 0,
    letters = 0;
  for (const ch of text) {
    const v = LETTER_VALUES[ch];
    if (!v) continue;
    letters += 1;
    all += v;
    if (VOWELS.has(ch)) soul += v;
    else personality += v;
  }
  return {
    letters,
    sums: { soul, personality, expression: all },
    soul: reduceNumber(soul),
    personality: reduceNumber(personality),
    expression: reduceNumber(all),
  };
}
