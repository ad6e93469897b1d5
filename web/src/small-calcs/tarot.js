// Three-card tarot spread from the 22 Major Arcana.

const [TITLE, SUBTITLE, RESULT_HEADING, ...POSITION_NAMES] = [
  '🔮 Таро Гадание Онлайн — Расклад на 3 Карты',
  'Сформулируйте вопрос и выберите 3 карты: Прошлое, Настоящее, Будущее.',
  'Ваш расклад Таро:',
  'Прошлое / Причина',
  'Настоящее / Ситуация',
  'Будущее / Совет',
];

export const TAROT_TEXTS = { title: TITLE, subtitle: SUBTITLE, resultHeading: RESULT_HEADING };

// Positions in drawing order.
export const POSITIONS = POSITION_NAMES;

export const DECK = [
  { name: '0. Дурак (Шут)', reading: 'Новое начало, спонтанность, доверие Вселенной, свежие перспективы.' },
  { name: 'I. Маг', reading: 'Мастерство, воля, умение воплощать идеи в реальность, потенциал.' },
  { name: 'II. Жрица', reading: 'Интуиция, тайные знания, внутренний голос, глубокая мудрость.' },
  { name: 'III. Императрица', reading: 'Изобилие, процветание, материнство, гармония и творчество.' },
  { name: 'IV. Император', reading: 'Структура, стабильность, авторитет, порядок и дисциплина.' },
  { name: 'V. Иерофант', reading: 'Традиции, духовное наставничество, учения и правила.' },
  { name: 'VI. Влюбленные', reading: 'Выбор сердца, партнерство, искренность, гармония союзов.' },
  { name: 'VII. Колесница', reading: 'Победа, прорыв вперед, сила воли, преодоление препятствий.' },
  { name: 'VIII. Сила', reading: 'Внутренняя стойкость, мягкая сила, терпение, сдержанность.' },
  { name: 'IX. Отшельник', reading: 'Поиск истины, самопознание, пауза для размышлений.' },
  { name: 'X. Колесо Фортуны', reading: 'Удача, цикличность жизни, поворотный момент, новые возможности.' },
  { name: 'XI. Справедливость', reading: 'Баланс, кармическая честность, объективность, закон.' },
  { name: 'XII. Повешенный', reading: 'Иной взгляд на вещи, пауза, переосмысление приоритетов.' },
  { name: 'XIII. Смерть', reading: 'Трансформация, завершение старого этапа, освобождение.' },
  { name: 'XIV. Умеренность', reading: 'Баланс, исцеление, золотая середина, гармоничный обмен.' },
  { name: 'XV. Дьявол', reading: 'Привязанности, искушения, материальные пристрастия, осознанность.' },
  { name: 'XVI. Башня', reading: 'Внезапное прозрение, разрушение иллюзий, освобождение пути.' },
  { name: 'XVII. Звезда', reading: 'Надежда, вдохновение, духовный свет, исцеление и вера.' },
  { name: 'XVIII. Луна', reading: 'Сны, подсознание, иллюзии, работа с непроявленным.' },
  { name: 'XIX. Солнце', reading: 'Радость, успех, ясность, счастье и жизненная энергия.' },
  { name: 'XX. Суд', reading: 'Пробуждение, важное решение, освобождение от прошлого.' },
  { name: 'XXI. Мир', reading: 'Завершение, целостность, гармония с миром, успех.' },
];

// A uniform deck index from a source of numbers in [0, 1).
export function drawIndex(random) {
  const r = Number(random());
  const i = Math.floor((Number.isFinite(r) ? r : 0) * DECK.length);
  return Math.min(DECK.length - 1, Math.max(0, i));
}

// One spread. `choose(slot)` takes a face-down slot (0–21): a slot already
// chosen, or any slot once three cards lie, changes nothing and gives null;
// otherwise a card nobody drew yet in this spread becomes the next position
// and {position, index, card} is returned. The slot never influences which
// card comes out.
export function createSpread(random = Math.random) {
  const slots = new Set();
  const picks = [];
  return {
    get picks() {
      return picks.slice();
    },
    get done() {
      return picks.length >= POSITIONS.length;
    },
    isChosen: (slot) => slots.has(slot),
    choose(slot) {
      if (picks.length >= POSITIONS.length || slots.has(slot)) return null;
      const used = new Set(picks.map((p) => p.index));
      let index = drawIndex(random);
      while (used.has(index)) index = drawIndex(random);
      slots.add(slot);
      const pick = { position: POSITIONS[picks.length], index, card: DECK[index], slot };
      picks.push(pick);
      return pick;
    },
  };
}
