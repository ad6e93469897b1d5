// Vimshottari dasha: the nine planetary periods of a 120-year cycle, from
// the Moon's sidereal longitude at birth, and their markup. No DOM.
//
// The rule: the lords follow one fixed order (Ketu 7 years, Venus 20,
// Sun 6, Moon 10, Mars 7, Rahu 18, Jupiter 16, Saturn 19, Mercury 17), which
// is also the order of the nakshatra lords from Ashvini (Ketu), repeated
// three times over the 27 nakshatras. The first period at birth is that of
// the lord of the Moon's nakshatra; the part of it still to run (the
// balance) is its length times the part of the nakshatra the Moon has not yet
// crossed. The periods that follow take their full lengths. A dasha year
// is 365.25 days, the year most calculators use.
import { esc } from '../shared/html.js';
import { dayNumber, fromDayNumber, pad2 } from '../shared/dates.js';

export const DASHA_LORDS = [
  ['Кету', 7],
  ['Венера', 20],
  ['Солнце', 6],
  ['Луна', 10],
  ['Марс', 7],
  ['Раху', 18],
  ['Юпитер', 16],
  ['Сатурн', 19],
  ['Меркурий', 17],
];
export const DASHA_YEAR_DAYS = 365.25;
const NAKSHATRA_SPAN = 360 / 27;

// The periods from birth: the first (its balance) and the eight after it.
// moonSid: the Moon's sidereal longitude in degrees; birth: { year, month,
// day, hour, minute } of the local birth moment (hour and minute may be
// missing: noon). Dates are local calendar days { y, m, d }.
export function vimshottari(moonSid, birth) {
  const s = ((moonSid % 360) + 360) % 360;
  const nak = Math.min(26, Math.floor(s / NAKSHATRA_SPAN));
  const first = nak % 9;
  const crossed = (s - nak * NAKSHATRA_SPAN) / NAKSHATRA_SPAN;
  const balance = DASHA_LORDS[first][1] * (1 - crossed);
  const hour = Number.isFinite(birth.hour) ? birth.hour : 12;
  const minute = Number.isFinite(birth.minute) ? birth.minute : 0;
  const t0 = dayNumber(birth.year, birth.month, birth.day) + (hour * 60 + minute) / 1440;
  const at = (years) => fromDayNumber(Math.floor(t0 + years * DASHA_YEAR_DAYS + 1e-9));
  const periods = [];
  let years = 0;
  for (let k = 0; k < 9; k += 1) {
    const [lord, full] = DASHA_LORDS[(first + k) % 9];
    const length = k === 0 ? balance : full;
    periods.push({ lord, years: length, start: at(years), end: at(years + length) });
    years += length;
  }
  return { nakshatra: nak, balance, periods };
}

const dotted = ({ y, m, d }) => `${pad2(d)}.${pad2(m)}.${y}`;

// "9 л. 6 мес.": a length in years, to whole months.
export function yearsText(years) {
  const months = Math.round(years * 12);
  const y = Math.floor(months / 12);
  const m = months % 12;
  return [y ? `${y} л.` : '', m ? `${m} мес.` : ''].filter(Boolean).join(' ') || '0 мес.';
}

// The periods as a table; `today` ({ y, m, d }) marks the period it falls in.
export function dashaHtml(d, today = null) {
  const t = today ? dayNumber(today.y, today.m, today.d) : NaN;
  const rows = d.periods
    .map((p, i) => {
      const now = t >= dayNumber(p.start.y, p.start.m, p.start.d) && t < dayNumber(p.end.y, p.end.m, p.end.d);
      const length = i === 0 ? `${yearsText(p.years)} (остаток)` : `${p.years} л.`;
      return (
        `<tr${now ? ' class="jy-now"' : ''}><td>${esc(p.lord)}${now ? ' <b>← сейчас</b>' : ''}</td>` +
        `<td>${esc(dotted(p.start))} — ${esc(dotted(p.end))}</td><td>${esc(length)}</td></tr>`
      );
    })
    .join('');
  return (
    '<div class="jy-sub">Вимшоттари-даша: махадаши от рождения</div>' +
    '<table class="jy-tab jy-dasha"><thead><tr><th scope="col">Период</th><th scope="col">Даты</th><th scope="col">Длительность</th></tr></thead>' +
    `<tbody>${rows}</tbody></table>` +
    '<p class="jy-note">Первый период — управителя накшатры Луны; его остаток зависит от того, какую часть накшатры Луна ещё не прошла. ' +
    'Дальше периоды идут в постоянном порядке, полный круг — 120 лет; год периода — 365,25 суток. Даты — по местному дню рождения.</p>'
  );
}
