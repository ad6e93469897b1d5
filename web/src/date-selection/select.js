// Favourable days for a planned event from a date range, by the traditional
// Chinese almanac as lunar-javascript gives it: the day's recommended (宜)
// and forbidden (忌) activities, the twelve day officers (建除), the luck of
// the day's lunar mansion and the day's clash (冲) with the birth animal.
import { addDays, daysBetween, parseDate } from '../shared/dates.js';
import { ANIMAL_BY_ZODIAC, MONTHS_GENITIVE_RU } from '../shared/vocabulary.js';

export const EVENTS = [
  { value: 'wedding', label: 'Свадьба, брак', activity: '嫁娶' },
  { value: 'move', label: 'Переезд, новоселье', activity: '入宅' },
  { value: 'business', label: 'Открытие бизнеса', activity: '开市' },
  { value: 'travel', label: 'Поездка, путешествие', activity: '出行' },
  { value: 'deal', label: 'Сделка, договор, крупная покупка', activity: '交易' },
  { value: 'build', label: 'Начало стройки или ремонта', activity: '动土' },
];

const OFFICERS = {
  建: { name: 'Установление', score: 0 },
  除: { name: 'Устранение', score: 1 },
  满: { name: 'Полнота', score: 1 },
  平: { name: 'Равновесие', score: 0 },
  定: { name: 'Стабильность', score: 1 },
  执: { name: 'Схватывание', score: 0 },
  破: { name: 'Разрушение', score: -3 },
  危: { name: 'Опасность', score: -2 },
  成: { name: 'Достижение', score: 2 },
  收: { name: 'Принятие', score: 0 },
  开: { name: 'Открытие', score: 2 },
  闭: { name: 'Закрытие', score: -2 },
};

const ANIMALS = ANIMAL_BY_ZODIAC;

export const MESSAGES = {
  noLibrary: 'Библиотека календаря ещё загружается, повторите через секунду.',
  noRange: 'Укажите диапазон дат (с и по).',
  badRange: 'Проверьте диапазон дат.',
};

// Days after the start that the range may reach (both ends count: 93 days).
const MAX_SPAN_DAYS = 92;
// Hard limit of days ever examined.
const MAX_EXAMINED = 100;
const SHOWN = 10;
const MIN_SCORE = 2;

function eventByValue(value) {
  return EVENTS.find((e) => e.value === value) || EVENTS[0];
}

export function badgeOf(score) {
  if (score >= 5) return 'отлично';
  if (score >= 3) return 'хорошо';
  return 'подходит';
}

// "7 марта 2027"
export function dateText({ y, m, d }) {
  return `${d} ${MONTHS_GENITIVE_RU[m - 1]} ${y}`;
}

// The almanac values of one calendar day from lunar-javascript.
export function almanacDay(Solar, { y, m, d }) {
  const lunar = Solar.fromYmd(y, m, d).getLunar();
  return {
    yi: lunar.getDayYi() || [],
    ji: lunar.getDayJi() || [],
    officer: lunar.getZhiXing(),
    xiuLuck: lunar.getXiuLuck(),
    clash: lunar.getDayChongShengXiao(),
  };
}

// Score of a day for an activity: +3 recommended, −5 forbidden (both can
// apply), the officer's score, +1 for a lucky mansion and −1 otherwise.
export function scoreDay(day, activity) {
  const recommended = day.yi.includes(activity);
  let score = 0;
  if (recommended) score += 3;
  if (day.ji.includes(activity)) score -= 5;
  score += OFFICERS[day.officer] ? OFFICERS[day.officer].score : 0;
  score += day.xiuLuck === '吉' ? 1 : -1;
  return { score, recommended };
}

// The birth's lunar-year animal character, or null for an empty or
// unreadable birth date.
export function birthAnimal(Solar, birthText) {
  const b = parseDate(birthText);
  if (!b) return null;
  try {
    const ch = Solar.fromYmd(b.y, b.m, b.d).getLunar().getYearShengXiao();
    return ch || null;
  } catch {
    return null;
  }
}

// Picks the days. `input`: { birth, event, from, to } as the form's texts;
// `lib`: { Solar } (lunar-javascript). Returns { error } or the result.
export function selectDates(input, lib) {
  const Solar = lib && lib.Solar;
  if (!Solar || typeof Solar.fromYmd !== 'function') return { error: MESSAGES.noLibrary };
  const event = eventByValue(input.event);
  const fromText = String(input.from ?? '').trim();
  const toText = String(input.to ?? '').trim();
  if (!fromText || !toText) return { error: MESSAGES.noRange };
  const from = parseDate(fromText);
  const to = parseDate(toText);
  if (!from || !to || daysBetween(from, to) < 0) return { error: MESSAGES.badRange };

  const span = Math.min(daysBetween(from, to), MAX_SPAN_DAYS, MAX_EXAMINED - 1);
  const animalChar = birthAnimal(Solar, input.birth);
  const animal = animalChar ? ANIMALS[animalChar] || animalChar : null;

  const candidates = [];
  let skipped = 0;
  let examined = 0;
  for (let i = 0; i <= span; i += 1) {
    const date = addDays(from, i);
    let day;
    try {
      day = almanacDay(Solar, date);
    } catch {
      return { error: MESSAGES.badRange };
    }
    examined += 1;
    const { score, recommended } = scoreDay(day, event.activity);
    if (animalChar && day.clash === animalChar) {
      skipped += 1;
      continue;
    }
    if (score >= MIN_SCORE) {
      candidates.push({
        ...date,
        order: i,
        score,
        officer: day.officer,
        officerName: OFFICERS[day.officer] ? OFFICERS[day.officer].name : day.officer,
        clash: ANIMALS[day.clash] || day.clash,
        recommended,
      });
    }
  }
  candidates.sort((a, b) => b.score - a.score || a.order - b.order);
  return {
    event,
    animal,
    examined,
    skipped,
    days: candidates.slice(0, SHOWN),
    candidates: candidates.length,
  };
}
