// Biorhythms: the physical, emotional and intellectual sine rhythms counted
// in whole days from the birth date to the day of the reading (today's
// local calendar date unless another day is chosen).
import { daysBetween, parseDate as readDate } from '../shared/dates.js';

const [TITLE, SUBTITLE, LABEL, BUTTON, PHYS, EMO, INTEL, RISING, FALLING, CRITICAL, VERDICT_LABEL] = [
  '📈 Расчет Биоритмов Человека',
  'Рассчитайте физический, эмоциональный и интеллектуальный биоритмы на любой день — по умолчанию на сегодня.',
  'Дата рождения:',
  'Рассчитать Биоритмы →',
  '💪 Физический (23 дня):',
  '❤️ Эмоциональный (28 дней):',
  '🧠 Интеллектуальный (33 дня):',
  'подъём',
  'спад',
  'критический день',
  'Вывод:',
];
const [ATTENTION_HEAD, ATTENTION_TAIL, GOOD_DAY, REST_DAY, NEUTRAL_DAY] = [
  'Внимание: ',
  ' ритм(а/ов) в критической фазе — сегодня осторожнее с нагрузкой и решениями.',
  'В целом благоприятный день — энергия и настрой на подъёме.',
  'День восстановления — не перегружайтесь, больше отдыха.',
  'Сбалансированный, нейтральный день.',
];

export const BIO_TEXTS = {
  title: TITLE,
  subtitle: SUBTITLE,
  label: LABEL,
  button: BUTTON,
  verdictLabel: VERDICT_LABEL,
  missingDate: 'Укажите дату рождения.',
  badDate: 'Дата рождения указана неверно.',
  futureDate: 'Дата рождения ещё не наступила.',
  dayLabel: 'День расчёта:',
  badDay: 'День расчёта указан неверно.',
  dayBeforeBirth: 'День расчёта раньше даты рождения.',
};

// The warning's "сегодня" for a reading of another day.
const OTHER_DAY = [' — сегодня ', ' — в этот день '];

export const PHASES = { rising: RISING, falling: FALLING, critical: CRITICAL };

export const RHYTHMS = [
  { key: 'physical', label: PHYS, period: 23, color: '#c1121f' },
  { key: 'emotional', label: EMO, period: 28, color: '#2a9d8f' },
  { key: 'intellectual', label: INTEL, period: 33, color: '#e76f51' },
];

// The birth date typed as "YYYY-MM-DD" ({ y, m, d }), or null.
export const parseDate = (text) => readDate(text, { padded: true });

// Whole days from the birth date to the given day, both { y, m, d }.
export const daysLived = daysBetween;

// sin(2π·n/P)·100, with n reduced modulo P first (precision for long lives)
// and exact zeros at the start and the middle of the period: Math.sin(2π)
// is -2.4e-16, which would put a zero on the negative side.
export function wave(n, period) {
  const r = ((n % period) + period) % period;
  if (r === 0 || 2 * r === period) return 0;
  return Math.sin((2 * Math.PI * r) / period) * 100;
}

// One rhythm on day N: today's and yesterday's sine, the rounded value and the phase.
export function rhythm(n, period) {
  const t = wave(n, period);
  const y = wave(n - 1, period);
  const v = Math.round(t) || 0; // halves upward; no "-0"
  const crossed = t >= 0 !== y >= 0;
  const phase = Math.abs(v) < 15 || crossed ? 'critical' : y < t ? 'rising' : 'falling';
  return { t, y, v, phase };
}

// The verdict for the rows of one day; `today` false words the warning for
// another day.
export function verdict(rows, today = true) {
  const c = rows.filter((r) => r.phase === 'critical').length;
  if (c >= 1) return ATTENTION_HEAD + c + (today ? ATTENTION_TAIL : ATTENTION_TAIL.replace(...OTHER_DAY));
  const mean = rows.reduce((s, r) => s + r.v, 0) / rows.length;
  if (mean >= 15) return GOOD_DAY;
  if (mean <= -15) return REST_DAY;
  return NEUTRAL_DAY;
}

// Width of a bar's fill in percent.
export function barWidth(v) {
  return Math.max(5, (v + 100) / 2);
}

// The three rhythms and the verdict for day N; `today` false when day N is
// not today.
export function biorhythms(n, today = true) {
  const rows = RHYTHMS.map((r) => ({ ...r, ...rhythm(n, r.period) }));
  return { n, rows, verdict: verdict(rows, today) };
}
