// Texts of the yoga calendar: the practice of each lunar phase group, the
// special lunar days and the result labels.

export const PRACTICES = {
  new: {
    type: 'Восстановительная практика, инь-йога, медитация',
    asanas: [
      'Шавасана (глубокое расслабление)',
      'Баласана (поза ребёнка)',
      'Супта Баддха Конасана',
      'Мягкие наклоны вперёд сидя (Пашчимоттанасана без усилия)',
      'Нади Шодхана (попеременное дыхание)',
    ],
    avoid: 'Силовые виньясы, интенсивные прогибы, балансы на руках, разогревающие пранаямы (капалабхати, бхастрика).',
    motto: 'Сегодня — точка обнуления: замедлитесь, наблюдайте, задайте намерение на новый цикл.',
  },
  waxing: {
    type: 'Строящая практика: виньяса, силовые асаны, прогибы, стойки',
    asanas: [
      'Сурья Намаскар (приветствие солнцу)',
      'Вирабхадрасана I–II (поза воина)',
      'Врикшасана (поза дерева)',
      'Уткатасана (поза стула)',
      'Бхуджангасана / Уштрасана (прогибы)',
    ],
    avoid: 'Пассивность и переизбыток инь-практик — энергия растёт, её стоит направлять в движение.',
    motto: 'Луна набирает силу — набирайте и вы: стройте, укрепляйте, начинайте новое.',
  },
  full: {
    type: 'Мягкая осознанная практика, охлаждающие пранаямы — без перегрузки',
    asanas: [
      'Шитали / Ситкари (охлаждающее дыхание)',
      'Мягкая Чандра Намаскар (приветствие луне)',
      'Супта Вирасана (мягко)',
      'Випарита Карани (ноги на стену)',
      'Долгая Шавасана с осознанностью',
    ],
    avoid:
      'Пиковые нагрузки, глубокие прогибы и максимальные растяжки — связки «перегружены», выше риск перенапряжения и травм. В аштанге — день отдыха.',
    motto: 'Пик энергии и эмоций: практикуйте мягко и внимательно, охлаждайте ум.',
  },
  waning: {
    type: 'Очищающая практика: скручивания, наклоны, детокс, заминка',
    asanas: [
      'Ардха Матсиендрасана (скручивание сидя)',
      'Джатхара Паривартанасана (скручивание лёжа)',
      'Пашчимоттанасана (наклон вперёд)',
      'Капалабхати (умеренно)',
      'Мягкая заминка и Йога Нидра',
    ],
    avoid: 'Наращивание новой нагрузки и амбициозные старты — энергия спадает, время завершать и очищать.',
    motto: 'Убывающая Луна — время отпускать: очищайте тело и ум, завершайте начатое.',
  },
};

// Special lunar days, in the order they are checked; a day has at most one.
export const SPECIAL_DAYS = [
  {
    days: [11, 26],
    tag: '✨ Экадаши (11/26 л.д.)',
    text: 'День лёгкости и поста в йога-традиции: мягкая практика, пранаяма и медитация, минимум тяжёлой пищи. Хорошо для внутренней тишины, не для рекордов.',
  },
  {
    days: [15, 16],
    tag: '🌕 Пурнима (полнолуние)',
    text: 'Пик лунной энергии. В аштанге — день отдыха. Практикуйте осознанно и мягко, избегайте интенсива и глубоких прогибов.',
  },
  {
    days: [1, 30],
    tag: '🌑 Амавасья (новолуние)',
    text: 'Тёмная луна, время восстановления и внутренней работы. В аштанге — день отдыха. Медитация, шавасана, мягкие практики.',
  },
];

export const LABELS = {
  practiceFor: 'Практика на',
  lunarDay: 'Лунный день',
  illumination: 'Освещённость диска',
  type: 'Тип практики',
  asanas: 'Рекомендованные асаны и пранаямы',
  avoid: 'Чего избегать',
  disclaimer:
    'Рекомендации общие и не заменяют очного инструктора. При беременности, травмах или заболеваниях — сначала консультация специалиста.',
};

// English texts, for pages whose language is not Russian.
export const PRACTICES_EN = {
  new: {
    type: 'Restorative practice, yin yoga, meditation',
    asanas: [
      'Shavasana (deep relaxation)',
      'Balasana (child’s pose)',
      'Supta Baddha Konasana',
      'Gentle seated forward bends (effortless Paschimottanasana)',
      'Nadi Shodhana (alternate nostril breathing)',
    ],
    avoid: 'Strong vinyasas, intense backbends, arm balances, heating pranayamas (kapalabhati, bhastrika).',
    motto: 'Today is a reset point: slow down, observe, set an intention for the new cycle.',
  },
  waxing: {
    type: 'Building practice: vinyasa, strength poses, backbends, standing poses',
    asanas: [
      'Surya Namaskar (sun salutation)',
      'Virabhadrasana I–II (warrior pose)',
      'Vrikshasana (tree pose)',
      'Utkatasana (chair pose)',
      'Bhujangasana / Ustrasana (backbends)',
    ],
    avoid: 'Passivity and too much yin practice — energy is rising, put it into movement.',
    motto: 'The Moon gathers strength — so can you: build, strengthen, begin.',
  },
  full: {
    type: 'Gentle mindful practice, cooling pranayamas — no overload',
    asanas: [
      'Shitali / Sitkari (cooling breath)',
      'Gentle Chandra Namaskar (moon salutation)',
      'Supta Virasana (gently)',
      'Viparita Karani (legs up the wall)',
      'Long mindful Shavasana',
    ],
    avoid:
      'Peak loads, deep backbends and maximal stretches — ligaments are “overloaded”, the risk of strain and injury is higher. A rest day in ashtanga.',
    motto: 'Peak of energy and emotion: practise gently and attentively, cool the mind.',
  },
  waning: {
    type: 'Cleansing practice: twists, forward bends, detox, cool-down',
    asanas: [
      'Ardha Matsyendrasana (seated twist)',
      'Jathara Parivartanasana (supine twist)',
      'Paschimottanasana (forward bend)',
      'Kapalabhati (moderate)',
      'Gentle cool-down and Yoga Nidra',
    ],
    avoid: 'Adding new load and ambitious starts — energy is ebbing, time to finish and cleanse.',
    motto: 'The waning Moon is a time to let go: cleanse body and mind, finish what you started.',
  },
};

export const SPECIAL_DAYS_EN = [
  {
    days: [11, 26],
    tag: '✨ Ekadashi (lunar days 11/26)',
    text: 'A day of lightness and fasting in the yoga tradition: gentle practice, pranayama and meditation, little heavy food. Good for inner silence, not for records.',
  },
  {
    days: [15, 16],
    tag: '🌕 Purnima (full moon)',
    text: 'Peak of lunar energy. A rest day in ashtanga. Practise mindfully and gently, avoid intensity and deep backbends.',
  },
  {
    days: [1, 30],
    tag: '🌑 Amavasya (new moon)',
    text: 'Dark moon, a time of recovery and inner work. A rest day in ashtanga. Meditation, shavasana, gentle practice.',
  },
];

export const LABELS_EN = {
  practiceFor: 'Practice for',
  lunarDay: 'lunar day',
  illumination: 'Illuminated disc',
  type: 'Practice type',
  asanas: 'Recommended asanas and pranayamas',
  avoid: 'What to avoid',
  disclaimer:
    'These are general recommendations and do not replace a teacher in person. In pregnancy, injury or illness — consult a specialist first.',
};

export const PHASE_NAMES_EN = {
  Новолуние: 'New moon',
  'Растущий серп': 'Waxing crescent',
  'Первая четверть': 'First quarter',
  'Растущая Луна': 'Waxing gibbous',
  Полнолуние: 'Full moon',
  'Убывающая Луна': 'Waning gibbous',
  'Последняя четверть': 'Last quarter',
  'Убывающий серп': 'Waning crescent',
};

export const FORM_EN = {
  title: '🧘 Yoga calendar: practice by lunar day',
  lead: 'Pick a date to see the lunar day, the Moon’s phase and which yoga practice to do or to postpone.',
  label: 'Choose a date:',
  button: 'Show the practice of the day →',
};

export const FORM_RU = {
  title: '🧘 Йога-календарь: практики по лунным дням',
  lead: 'Выберите дату — узнайте лунный день, фазу луны и какую практику йоги стоит делать, а какую отложить.',
  label: 'Выберите дату:',
  button: 'Показать практику дня →',
};
