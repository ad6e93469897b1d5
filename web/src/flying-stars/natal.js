// Natal star of personality (Ming Gua): the Gua number of the birth year with
// its star profile, the eight sectors, and the annual star that occupies the
// wealth sector in a given calendar year.
import { guaNumber, guaSectors, guaGroup, MIN_YEAR, MAX_YEAR } from '../gua/gua.js';
import { GUA_PROFILES } from '../gua/tables.js';
import { annualStarAt } from './annual.js';
import { parseDate } from '../shared/dates.js';
import { guaYearAt, springRuleLine, springRuleText } from '../gua/spring.js';

// Star name, strengths and weaknesses per Gua number; element, character and
// colours are those of the Gua calculator.
const NATAL = {
  1: {
    name: '1 Белая Капля',
    strengths: 'Ум, интуиция, дипломатия, стратегическое мышление, независимость.',
    weaknesses: 'Замкнутость, переменчивость настроения, склонность к меланхолии и одиночеству.',
  },
  2: {
    name: '2 Чёрная',
    strengths: 'Надёжность, терпение, забота, трудолюбие, приземлённость.',
    weaknesses: 'Медлительность, упрямство, тревожность, склонность жертвовать собой.',
  },
  3: {
    name: '3 Нефритовая',
    strengths: 'Энергия, инициатива, смелость, лидерство в новом, скорость.',
    weaknesses: 'Вспыльчивость, конфликтность, нетерпеливость, резкость в словах.',
  },
  4: {
    name: '4 Зелёная',
    strengths: 'Общительность, творчество, обаяние, чувство красоты, гибкость.',
    weaknesses: 'Нерешительность, зависимость от чужого мнения, разбросанность.',
  },
  6: {
    name: '6 Белая',
    strengths: 'Ответственность, дисциплина, авторитет, честность, организованность.',
    weaknesses: 'Жёсткость, гордыня, перфекционизм, властность.',
  },
  7: {
    name: '7 Красная',
    strengths: 'Красноречие, обаяние, оптимизм, коммуникабельность, вкус.',
    weaknesses: 'Расточительность, поверхностность, тяга к удовольствиям, острый язык.',
  },
  8: {
    name: '8 Белая',
    strengths: 'Стабильность, надёжность, накопление, честность, упорство.',
    weaknesses: 'Упрямство, замкнутость, консерватизм, медлительность.',
  },
  9: {
    name: '9 Пурпурная',
    strengths: 'Харизма, страсть, признание, яркость, вдохновение.',
    weaknesses: 'Импульсивность, тщеславие, нетерпеливость, эмоциональные вспышки.',
  },
};

// Sector labels by the star that rules the sector.
export const SECTOR_LABELS = {
  sheng: 'Шэн Ци (богатство, карьера)',
  tian: 'Тянь И (здоровье)',
  yan: 'Янь Нянь (отношения)',
  fu: 'Фу Вэй (стабильность, учёба)',
  ho: 'Хо Хай (мелкие неудачи)',
  liu: 'Лю Ша (потери, ссоры)',
  wu: 'У Гуй (обман, внезапные потери)',
  jue: 'Цзюэ Мин (полный крах)',
};

// Short texts of the annual stars for the wealth-sector line.
export const ANNUAL_SHORT = {
  1: { name: '1 Белая', meaning: 'карьера, новые начинания, признание' },
  2: { name: '2 Чёрная', meaning: 'болезни — берегите здоровье в этом секторе' },
  3: { name: '3 Нефритовая', meaning: 'конфликты, ссоры, суды — держите эмоции' },
  4: { name: '4 Зелёная', meaning: 'учёба, творчество, романтика' },
  5: { name: '5 Жёлтая', meaning: 'опаснейшая: потери — не тревожьте сектор' },
  6: { name: '6 Белая', meaning: 'покровители, наставники, авторитет' },
  7: { name: '7 Красная', meaning: 'обман, потери, ссоры — берегите финансы' },
  8: { name: '8 Белая', meaning: 'богатство и процветание — активируйте' },
  9: { name: '9 Пурпурная', meaning: 'слава, деньги, завершение дел, радость' },
};

export const ERR_EMPTY = 'Укажите дату рождения.';
export const ERR_RANGE = 'Год рождения должен быть в диапазоне 1920–2035.';

export function natalProfile(g) {
  const p = GUA_PROFILES[g];
  return p ? { gua: g, ...p, ...NATAL[g] } : null;
}

// Reads a birth date "YYYY-MM-DD" and a gender (male true) and gives the
// natal reading for the calendar year `currentYear`, or { error }.
// `birth`: { time "HH:MM", offset (hours in force at the birth), before }.
// The birth counts to the previous year when `before` says so (the form's
// box), else when it fell before that year's start of spring at its time
// and offset. `rule` is that rule's answer; `note` the footnote for a
// birth in January or February, or one moved by the box.
export function natalReading(dateText, male, currentYear, birth = {}) {
  const text = String(dateText ?? '').trim();
  if (!text) return { error: ERR_EMPTY };
  const date = parseDate(text);
  if (!date || date.y < MIN_YEAR || date.y > MAX_YEAR) return { error: ERR_RANGE };
  const { y, m: month } = date;
  const rule =
    guaYearAt({ date: text, time: birth.time, offset: birth.offset }) ||
    guaYearAt({ date: text, offset: birth.offset }) ||
    guaYearAt({ date: text });
  const before = typeof birth.before === 'boolean' ? birth.before : rule.before;
  const yearUsed = before ? y - 1 : y;
  const g = guaNumber(yearUsed, male);
  const sectors = guaSectors(g).map((s) => ({ ...s, label: SECTOR_LABELS[s.star.key] }));
  const wealth = sectors[0];
  const annual = annualStarAt(currentYear, wealth.dir);
  let note = '';
  if (before !== rule.before) {
    note = `${springRuleLine(rule)} Отметка «до начала весны» ${before ? 'поставлена' : 'снята'} вручную, поэтому счёт идёт по ${yearUsed} году.`;
  } else if (before || month <= 2) note = springRuleText(rule);
  return {
    ...natalProfile(g),
    group: guaGroup(g),
    yearUsed,
    moved: before,
    rule,
    note,
    sectors,
    wealth: { dir: wealth.dir, word: wealth.word, year: currentYear, star: annual, ...ANNUAL_SHORT[annual] },
  };
}
