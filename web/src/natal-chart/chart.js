// Western natal chart: the form reading, the calls into the astrology
// library (global Natal) and the result markup. No DOM.
import { esc, errorHtml } from '../shared/html.js';
import { parseDateText, parseTimeText, readCoordinate, originRecord, LOADING, failureText } from './input.js';
import { SIGNS, POINTS, ASPECTS } from './names.js';
import { natalWheelHtml } from '../charts/natal-wheel.js';
import { safely } from '../charts/svg.js';
import { natalHoroscope } from './horoscope.js';

export { SIGNS, POINTS, ASPECTS, natalHoroscope };

export const MISSING_DATE = 'Укажите дату рождения.';
export const MAX_CHIPS = 24;
export const DEFAULT_LAT = 55.75;
export const DEFAULT_LON = 37.62;

const own = (table, key) => (Object.prototype.hasOwnProperty.call(table, key) ? table[key] : undefined);
const signName = (label) => (own(SIGNS, label) ? SIGNS[label][0] : label);
const signGlyph = (label) => (own(SIGNS, label) ? SIGNS[label][1] : '');
// "в Тельце"; a label the table does not know stays as it is.
const inSign = (label) => `в ${own(SIGNS, label) ? SIGNS[label][2] : label}`;

// Field texts → the library's origin record, or { error }.
export function natalInput({ date, time, lat, lon }) {
  const d = parseDateText(date);
  if (!d) return { error: MISSING_DATE };
  const t = parseTimeText(time, '12:00');
  return { record: originRecord(d, t, readCoordinate(lat, DEFAULT_LAT), readCoordinate(lon, DEFAULT_LON)) };
}

// The chips of the aspect list: from the first 24 entries, those whose both
// points have a name here.
export function aspectChips(aspects) {
  return aspects
    .slice(0, MAX_CHIPS)
    .filter((a) => own(POINTS, a.point1Label) && own(POINTS, a.point2Label))
    .map((a) => `${POINTS[a.point1Label]} ${own(ASPECTS, a.aspectKey) || a.aspectKey} ${POINTS[a.point2Label]}`);
}

// The heading counts the chips it stands over, and says so when the list is
// longer than what is shown.
export function aspectsHeading(shown, all) {
  return shown === all ? `Главные аспекты (${all})` : `Главные аспекты: показаны ${shown} из ${all}`;
}

export function natalHtml(h) {
  const asc = h.Ascendant;
  const ascLabel = asc.Sign.label;
  const bodies = h.CelestialBodies.all;
  const aspects = (h.Aspects && h.Aspects.all) || [];
  const rows = bodies
    .map((b) => {
      const sl = b.Sign && b.Sign.label;
      const house = b.House && b.House.id ? b.House.id : '—';
      return (
        `<tr><td>${esc(own(POINTS, b.label) || b.label)}</td><td><span class="nt-g">${esc(signGlyph(sl))}</span> ${esc(signName(sl))}</td>` +
        `<td>${esc(b.ChartPosition.Ecliptic.ArcDegreesFormatted30)}</td><td>${esc(house)}</td></tr>`
      );
    })
    .join('');
  const shown = aspectChips(aspects);
  const chips = shown.map((c) => `<span class="nt-a">${esc(c)}</span>`).join('');
  return (
    `<div class="nt-hero"><div class="nt-big">${esc(signGlyph(ascLabel))}</div><div>` +
    `<div class="nt-t">Асцендент: ${esc(signName(ascLabel))} ${esc(asc.ChartPosition.Ecliptic.ArcDegreesFormatted30)}</div>` +
    `<div class="nt-s">Солнце ${esc(inSign(h.CelestialBodies.sun.Sign.label))}, Луна ${esc(inSign(h.CelestialBodies.moon.Sign.label))}` +
    ` · МС: ${esc(signName(h.Midheaven.Sign.label))}</div></div></div>` +
    safely(() => natalWheelHtml(h)) +
    `<div class="nt-sub">Планеты в знаках и домах</div>` +
    `<table class="nt-tab"><thead><tr><th scope="col">Планета</th><th scope="col">Знак</th><th scope="col">Градус</th><th scope="col">Дом</th></tr></thead><tbody>${rows}</tbody></table>` +
    `<div class="nt-sub">${esc(aspectsHeading(shown.length, aspects.length))}</div>` +
    `<div class="nt-asp">${chips}</div>` +
    `<p class="nt-note">Карта построена по местному времени и координатам рождения. Асцендент и дома зависят от точного времени — при ошибке в минутах знак дома может сместиться. Дома — по системе «целый знак». Для восточной карты судьбы — <a href="/kalkulyator-bazi/">БаЦзы</a>, для индийской — <a href="/dzhyotish/">джйотиш</a>.</p>`
  );
}

// What a chart says in plain values: the signs (the library's English
// labels) of the Sun, the Moon, the Ascendant and the Midheaven, and the
// sign of every body of the table.
export function natalData(h) {
  const sign = (p) => (p && p.Sign ? p.Sign.label : null);
  return {
    sun: sign(h.CelestialBodies.sun),
    moon: sign(h.CelestialBodies.moon),
    ascendant: sign(h.Ascendant),
    midheaven: sign(h.Midheaven),
    bodies: h.CelestialBodies.all.map((b) => ({ key: b.key, sign: sign(b) })),
  };
}

// The whole click: field texts → the markup for the result container (a
// chart or one red paragraph) and the chart's values (null with an error).
export function natalChart(Natal, fields) {
  if (!Natal || typeof Natal.Origin !== 'function') return { html: errorHtml(LOADING), data: null };
  const input = natalInput(fields);
  if (input.error) return { html: errorHtml(input.error), data: null };
  try {
    const h = natalHoroscope(Natal, input.record);
    return { html: natalHtml(h), data: natalData(h) };
  } catch (e) {
    return { html: errorHtml(failureText(e)), data: null };
  }
}

export function natalResult(Natal, fields) {
  return natalChart(Natal, fields).html;
}
