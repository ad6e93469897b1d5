// Jyotish: Lahiri ayanamsa, sidereal signs, the Moon's nakshatra and pada,
// mean lunar nodes and whole-sign houses from the Lagna, with the result
// markup. Tropical positions come from the astrology library (global Natal).
// No DOM.
import { esc, errorHtml } from '../shared/html.js';
import {
  parseDateText,
  parseTimeText,
  readCoordinate,
  originRecord,
  LOADING,
  failureText,
} from '../natal-chart/input.js';
import { localToday } from '../shared/dates.js';
import { natalHoroscope } from '../natal-chart/horoscope.js';
import { dashaHtml, vimshottari } from './dasha.js';

export const RASHIS = [
  'Меша (Овен)',
  'Вришабха (Телец)',
  'Митхуна (Близнецы)',
  'Карка (Рак)',
  'Симха (Лев)',
  'Канья (Дева)',
  'Тула (Весы)',
  'Вришчика (Скорпион)',
  'Дхану (Стрелец)',
  'Макара (Козерог)',
  'Кумбха (Водолей)',
  'Мина (Рыбы)',
];

export const NAKSHATRAS = [
  'Ашвини',
  'Бхарани',
  'Криттика',
  'Рохини',
  'Мригашира',
  'Ардра',
  'Пунарвасу',
  'Пушья',
  'Ашлеша',
  'Магха',
  'Пурва Пхалгуни',
  'Уттара Пхалгуни',
  'Хаста',
  'Читра',
  'Свати',
  'Вишакха',
  'Анурадха',
  'Джьештха',
  'Мула',
  'Пурва Ашадха',
  'Уттара Ашадха',
  'Шравана',
  'Дхаништха',
  'Шатабхиша',
  'Пурва Бхадрапада',
  'Уттара Бхадрапада',
  'Ревати',
];

// Grahas in display order: library key and name.
const GRAHAS = [
  ['sun', 'Сурья (Солнце)'],
  ['moon', 'Чандра (Луна)'],
  ['mercury', 'Будха (Меркурий)'],
  ['venus', 'Шукра (Венера)'],
  ['mars', 'Мангала (Марс)'],
  ['jupiter', 'Гуру (Юпитер)'],
  ['saturn', 'Шани (Сатурн)'],
];
const RAHU = 'Раху (Сев. узел)';
const KETU = 'Кету (Юж. узел)';

export const MISSING_DATE = 'Укажите дату рождения.';
export const NAKSHATRA_SPAN = 360 / 27;
export const PADA_SPAN = 360 / 108;

export const norm360 = (x) => ((x % 360) + 360) % 360;

// Linear Lahiri ayanamsa at the middle of the birth month (month 1-12).
export function lahiriAyanamsa(year, month) {
  const y = year + (month - 0.5) / 12;
  return 23.853 + (y - 2000) * 0.013972;
}

export const sidereal = (tropical, ayanamsa) => norm360(tropical - ayanamsa);
export const rashiIndex = (sid) => Math.floor(norm360(sid) / 30);

// Nakshatra index 0-26 and pada 1-4 of a sidereal longitude.
export function nakshatraPada(sid) {
  const s = norm360(sid);
  const index = Math.min(26, Math.floor(s / NAKSHATRA_SPAN));
  const pada = Math.min(4, Math.floor((s - index * NAKSHATRA_SPAN) / PADA_SPAN) + 1);
  return { index, pada };
}

export const bhava = (rashi, lagna) => ((rashi - lagna + 12) % 12) + 1;

// Julian date of 12:00 UTC of a Gregorian calendar date (month 1-12).
export function julianDayNoon(year, month, day) {
  const a = Math.floor((14 - month) / 12);
  const y = year + 4800 - a;
  const m = month + 12 * a - 3;
  return (
    day +
    Math.floor((153 * m + 2) / 5) +
    365 * y +
    Math.floor(y / 4) -
    Math.floor(y / 100) +
    Math.floor(y / 400) -
    32045
  );
}

// Tropical longitude of the mean ascending lunar node at a Julian date.
export function meanNode(jd) {
  const T = (jd - 2451545) / 36525;
  return norm360(125.04452 - 1934.136261 * T + 0.0020708 * T * T);
}

// tropical: { ascendant, sun, moon, … } in degrees (a missing body is
// skipped); date: { year, month 1-12, day }.
export function jyotishChart(tropical, date) {
  const ayanamsa = lahiriAyanamsa(date.year, date.month);
  const lagna = rashiIndex(sidereal(tropical.ascendant, ayanamsa));
  const rows = [];
  for (const [key, name] of GRAHAS) {
    const lon = tropical[key];
    if (!Number.isFinite(lon)) continue;
    const r = rashiIndex(sidereal(lon, ayanamsa));
    rows.push({ key, name, rashi: r, bhava: bhava(r, lagna) });
  }
  const rahuSid = sidereal(meanNode(julianDayNoon(date.year, date.month, date.day)), ayanamsa);
  const ketuSid = norm360(rahuSid + 180);
  for (const [key, name, sid] of [
    ['rahu', RAHU, rahuSid],
    ['ketu', KETU, ketuSid],
  ]) {
    const r = rashiIndex(sid);
    rows.push({ key, name, rashi: r, bhava: bhava(r, lagna), longitude: sid });
  }
  let moon = null;
  if (Number.isFinite(tropical.moon)) {
    const s = sidereal(tropical.moon, ayanamsa);
    moon = { longitude: s, rashi: rashiIndex(s), ...nakshatraPada(s) };
  }
  return { ayanamsa, lagna, moon, rows };
}

export function jyotishHtml(c) {
  const moonLine = c.moon
    ? `Раши Луны (главный знак): <b>${esc(RASHIS[c.moon.rashi])}</b> · Накшатра: <b>${esc(NAKSHATRAS[c.moon.index])}</b> (пада ${esc(c.moon.pada)})`
    : '';
  const rows = c.rows
    .map((r) => `<tr><td>${esc(r.name)}</td><td>${esc(RASHIS[r.rashi])}</td><td>${esc(r.bhava)}</td></tr>`)
    .join('');
  return (
    `<div class="jy-hero"><div class="jy-t">Лагна (асцендент): <b>${esc(RASHIS[c.lagna])}</b></div>` +
    `<div class="jy-s">${moonLine}</div></div>` +
    `<div class="jy-sub">Грахи в раши и бхавах (домах от Лагны)</div>` +
    `<table class="jy-tab"><thead><tr><th scope="col">Граха</th><th scope="col">Раши</th><th scope="col">Бхава</th></tr></thead><tbody>${rows}</tbody></table>` +
    `<p class="jy-note">Расчёт по сидерическому зодиаку с аянамшей Лахири (Читрапакша) — стандарт джйотиша. Раши Луны и Накшатра — ключевые в ведической астрологии (по ним строят даты, совместимость Гуна-Милан, периоды Даша). Дома (бхавы) — целый знак от Лагны. Западный аналог — <a href="/natalnaya-karta/">натальная карта</a>.</p>`
  );
}

// Tropical longitudes the chart needs, read from a library horoscope.
export function tropicalFromHoroscope(h) {
  const out = { ascendant: h.Ascendant.ChartPosition.Ecliptic.DecimalDegrees };
  const bodies = h.CelestialBodies || {};
  for (const [key] of GRAHAS) {
    const b = bodies[key];
    const v = b && b.ChartPosition && b.ChartPosition.Ecliptic ? b.ChartPosition.Ecliptic.DecimalDegrees : undefined;
    if (Number.isFinite(v)) out[key] = v;
  }
  return out;
}

// The whole click: field texts → markup for the result container and the
// chart it shows (`jyotishChart`'s record; null with an error); `today` marks
// the running dasha.
export function jyotishCompute(Natal, { date, time, lat, lon }, today = localToday()) {
  if (!Natal || typeof Natal.Origin !== 'function') return { html: errorHtml(LOADING), data: null };
  const d = parseDateText(date);
  if (!d) return { html: errorHtml(MISSING_DATE), data: null };
  const t = parseTimeText(time, '12:00');
  const record = originRecord(d, t, readCoordinate(lat, 55.75), readCoordinate(lon, 37.62));
  try {
    const h = natalHoroscope(Natal, record);
    const chart = jyotishChart(tropicalFromHoroscope(h), d);
    const dasha = chart.moon ? dashaHtml(vimshottari(chart.moon.longitude, { ...d, ...t }), today) : '';
    return { html: jyotishHtml(chart) + dasha, data: chart };
  } catch (e) {
    return { html: errorHtml(failureText(e)), data: null };
  }
}

export function jyotishResult(Natal, fields, today = localToday()) {
  return jyotishCompute(Natal, fields, today).html;
}
