// Biorhythms: the physical, emotional and intellectual sine rhythms counted
// in whole days from the birth date to today's local calendar date.

const [TITLE, SUBTITLE, LABEL, BUTTON, PHYS, EMO, INTEL, RISING, FALLING, CRITICAL, VERDICT_LABEL] = [
  "📈 Расчет Биоритмов Человека",
  "Рассчитайте физический, эмоциональный и интеллектуальный биоритмы на сегодня.",
  "Дата рождения:",
  "Рассчитать Биоритмы →",
  "💪 Физический (23 дня):",
  "❤️ Эмоциональный (28 дней):",
  "🧠 Интеллектуальный (33 дня):",
  "подъём",
  "спад",
  "критический день",
  "Вывод:",
];
const [ATTENTION_HEAD, ATTENTION_TAIL, GOOD_DAY, REST_DAY, NEUTRAL_DAY] = [
  "Внимание: ",
  " ритм(а/ов) в критической фазе — сегодня осторожнее с нагрузкой и решениями.",
  "В целом благоприятный день — энергия и настрой на подъёме.",
  "День восстановления — не перегружайтесь, больше отдыха.",
  "Сбалансированный, нейтральный день.",
];

export const BIO_TEXTS = {
  title: TITLE, subtitle: SUBTITLE, label: LABEL, button: BUTTON, verdictLabel: VERDICT_LABEL,
  missingDate: 'Укажите дату рождения.',
  badDate: 'Дата рождения указана неверно.',
  futureDate: 'Дата рождения ещё не наступила.',
};

export const PHASES = { rising: RISING, falling: FALLING, critical: CRITICAL };

export const RHYTHMS = [
  { key: 'physical', label: PHYS, period: 23, color: '#c1121f' },
  { key: 'emotional', label: EMO, period: 28, color: '#2a9d8f' },
  { key: 'intellectual', label: INTEL, period: 33, color: '#e76f51' },
];

// Day number of a proleptic Gregorian date (days since 1970-01-01), by
// integer arithmetic, so that years below 100 are not shifted as Date.UTC does.
export function dayNumber(y, m, d) {
  const yy = m <= 2 ? y - 1 : y;
  const era = Math.floor(yy / 400);
  const yoe = yy - era * 400;
  const mp = (m + 9) % 12;
  const doy = Math.floor((153 * mp + 2) / 5) + d - 1;
  const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468;
}

function daysInMonth(y, m) {
  return dayNumber(m === 12 ? y + 1 : y, m === 12 ? 1 : m + 1, 1) - dayNumber(y, m, 1);
}

// "YYYY-MM-DD" split by its parts; null when it is not a real calendar date.
export function parseDate(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text ?? '').trim());
  if (!m) return null;
  const y = +m[1], mo = +m[2], d = +m[3];
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo)) return null;
  return { y, m: mo, d };
}

// Today's calendar date on the local clock.
export function localToday(now = new Date()) {
  return { y: now.getFullYear(), m: now.getMonth() + 1, d: now.getDate() };
}

// Whole days from the birth date to the given day.
export function daysLived(birth, today) {
  return dayNumber(today.y, today.m, today.d) - dayNumber(birth.y, birth.m, birth.d);
}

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
  const crossed = (t >= 0) !== (y >= 0);
  const phase = Math.abs(v) < 15 || crossed ? 'critical' : y < t ? 'rising' : 'falling';
  return { t, y, v, phase };
}

export function verdict(rows) {
  const c = rows.filter((r) => r.phase === 'critical').length;
  if (c >= 1) return ATTENTION_HEAD + c + ATTENTION_TAIL;
  const mean = rows.reduce((s, r) => s + r.v, 0) / rows.length;
  if (mean >= 15) return GOOD_DAY;
  if (mean <= -15) return REST_DAY;
  return NEUTRAL_DAY;
}

// Width of a bar's fill in percent.
export function barWidth(v) {
  return Math.max(5, (v + 100) / 2);
}

// The three rhythms and the verdict for day N.
export function biorhythms(n) {
  const rows = RHYTHMS.map((r) => ({ ...r, ...rhythm(n, r.period) }));
  return { n, rows, verdict: verdict(rows) };
}
