// Panchang: the five limbs of the Vedic day (tithi with paksha, nitya yoga,
// nakshatra with pada, karana, vara) from the tropical longitudes of the Sun
// and the Moon, with the result markup. No DOM.
import { esc, errorHtml } from '../shared/html.js';
import {
  parseDateText,
  parseTimeText,
  readCoordinate,
  originRecord,
  LOADING,
  failureText,
} from '../natal-chart/input.js';
import { NAKSHATRA_SPAN, PADA_SPAN, norm360 } from '../jyotish/jyotish.js';

const TITHIS = [
  ['Пратипада', 'Начало, новые начинания.'],
  ['Двитийя', 'Строительство, закладка основ.'],
  ['Тритийя', 'Рост и накопление.'],
  ['Чатуртхи', 'Устранение препятствий (Ганеша).'],
  ['Панчами', 'Здоровье и знание.'],
  ['Шаштхи', 'Энергия, победа над трудностями.'],
  ['Саптами', 'Движение, дружба.'],
  ['Аштами', 'Сила и стойкость.'],
  ['Навами', 'Осторожность, завершение старого.'],
  ['Дашами', 'Успех в делах и путешествиях.'],
  ['Экадаши', 'Пост, духовная практика (Экадаши).'],
  ['Двадаши', 'Умеренность, чистота.'],
  ['Трайодаши', 'Радость, творчество, любовь.'],
  ['Чатурдаши', 'Завершение цикла, ритуалы.'],
];
export const PURNIMA = ['Пурнима (полнолуние)', 'Полнолуние — пик, полнота, благодарность.'];
export const AMAVASYA = ['Амавасья (новолуние)', 'Новолуние — покой, память предков, новый старт.'];
const PAKSHA = { bright: 'Шукла пакша (растущая Луна)', dark: 'Кришна пакша (убывающая Луна)' };

// Nitya yogas 1-27: name and quality.
export const YOGAS = [
  ['Вишкамбха', 'bad'],
  ['Прити', 'good'],
  ['Аюшман', 'good'],
  ['Саубхагья', 'good'],
  ['Шобхана', 'good'],
  ['Атиганда', 'bad'],
  ['Сукарма', 'good'],
  ['Дхрити', 'good'],
  ['Шула', 'bad'],
  ['Ганда', 'bad'],
  ['Вриддхи', 'good'],
  ['Дхрува', 'good'],
  ['Вьягхата', 'bad'],
  ['Харшана', 'good'],
  ['Ваджра', 'neu'],
  ['Сиддхи', 'good'],
  ['Вьятипата', 'bad'],
  ['Вариян', 'neu'],
  ['Паригха', 'bad'],
  ['Шива', 'neu'],
  ['Сиддха', 'good'],
  ['Садхья', 'neu'],
  ['Шубха', 'good'],
  ['Шукла', 'good'],
  ['Брахма', 'good'],
  ['Индра', 'good'],
  ['Вайдхрити', 'bad'],
];
const QUALITY = { good: 'благоприятная', bad: 'сложная', neu: 'смешанная' };

// Nakshatras 1-27: name, ruler, deity.
export const NAKSHATRAS = [
  ['Ашвини', 'Кету', 'Ашвини Кумары — целители'],
  ['Бхарани', 'Венера', 'Яма — закон и предел'],
  ['Криттика', 'Солнце', 'Агни — огонь'],
  ['Рохини', 'Луна', 'Брахма (Праджапати) — творение'],
  ['Мригашира', 'Марс', 'Сома (Чандра) — нектар'],
  ['Ардра', 'Раху', 'Рудра — буря'],
  ['Пунарвасу', 'Юпитер', 'Адити — изобилие'],
  ['Пушья', 'Сатурн', 'Брихаспати — мудрость'],
  ['Ашлеша', 'Меркурий', 'Наги — змеи'],
  ['Магха', 'Кету', 'Питри — предки'],
  ['Пурва Пхалгуни', 'Венера', 'Бхага — удача'],
  ['Уттара Пхалгуни', 'Солнце', 'Арьяман — договоры'],
  ['Хаста', 'Луна', 'Савитар — Солнце-творец'],
  ['Читра', 'Марс', 'Тваштар (Вишвакарма) — мастер'],
  ['Свати', 'Раху', 'Ваю — ветер'],
  ['Вишакха', 'Юпитер', 'Индра-Агни — сила'],
  ['Анурадха', 'Сатурн', 'Митра — дружба'],
  ['Джьештха', 'Меркурий', 'Индра — власть'],
  ['Мула', 'Кету', 'Ниррити — разрушение и корни'],
  ['Пурва Ашадха', 'Венера', 'Апас — воды'],
  ['Уттара Ашадха', 'Солнце', 'Вишведевы — всеблагие'],
  ['Шравана', 'Луна', 'Вишну — сохранение'],
  ['Дхаништха', 'Марс', 'Восемь Васу — стихии'],
  ['Шатабхиша', 'Раху', 'Варуна — космические воды'],
  ['Пурва Бхадрапада', 'Юпитер', 'Аджа Экапада — одноногий козёл'],
  ['Уттара Бхадрапада', 'Сатурн', 'Ахирбудхнья — глубинный змей'],
  ['Ревати', 'Меркурий', 'Пушан — питающий'],
];

const MOVABLE_KARANAS = ['Бава', 'Балава', 'Каулава', 'Тайтила', 'Гара', 'Ваниджа', 'Вишти'];
const KARANA_READING =
  'Половина титхи. Подвижные караны — для повседневных дел; Вишти (Бхадра) считается неблагоприятной для начинаний.';

// Sunday first: vara, planet, weekday.
const VARAS = [
  ['Равивар', 'Солнце', 'воскресенье'],
  ['Сомвар', 'Луна', 'понедельник'],
  ['Мангалвар', 'Марс', 'вторник'],
  ['Будхвар', 'Меркурий', 'среда'],
  ['Гурувар', 'Юпитер', 'четверг'],
  ['Шукравар', 'Венера', 'пятница'],
  ['Шанивар', 'Сатурн', 'суббота'],
];

export const MISSING_DATE = 'Укажите дату.';
export const DEFAULT_LAT = 28.61;
export const DEFAULT_LON = 77.21;

// Linear Lahiri ayanamsa by the whole calendar year.
export const panchangAyanamsa = (year) => 23.853 + (year - 2000) * 0.013972;

// Karana name of index 0-59.
export function karanaName(k) {
  if (k === 0) return 'Кимстугхна';
  if (k <= 56) return MOVABLE_KARANAS[(k - 1) % 7];
  return ['Шакуни', 'Чатушпада', 'Нага'][k - 57];
}

// Weekday 0-6 (0 = Sunday) of a calendar date (month 1-12).
export function weekday(year, month, day) {
  const d = new Date(Date.UTC(2000, month - 1, day));
  d.setUTCFullYear(year);
  return d.getUTCDay();
}

// sun, moon: tropical longitudes; date: { year, month 1-12, day }.
export function panchangOf(sun, moon, date) {
  const ayanamsa = panchangAyanamsa(date.year);
  const d = norm360(moon - sun);
  const tithi = Math.min(30, Math.floor(d / 12) + 1);
  const paksha = tithi <= 15 ? 'bright' : 'dark';
  const inPaksha = ((tithi - 1) % 15) + 1;
  const yoga = Math.min(27, Math.floor(norm360(moon + sun - 2 * ayanamsa) / NAKSHATRA_SPAN) + 1);
  const m = norm360(moon - ayanamsa);
  const nakshatra = Math.min(27, Math.floor(m / NAKSHATRA_SPAN) + 1);
  const pada = Math.min(4, Math.floor((m - (nakshatra - 1) * NAKSHATRA_SPAN) / PADA_SPAN) + 1);
  const karana = Math.min(59, Math.floor(d / 6));
  return {
    sun,
    moon,
    ayanamsa,
    elongation: d,
    tithi,
    paksha,
    inPaksha,
    yoga,
    nakshatra,
    pada,
    karana,
    karanaName: karanaName(karana),
    weekday: weekday(date.year, date.month, date.day),
  };
}

function tithiText(p) {
  if (p.inPaksha === 15) return p.paksha === 'bright' ? PURNIMA : AMAVASYA;
  return TITHIS[p.inPaksha - 1];
}

function card(label, name, sub, desc, cls = '') {
  return (
    `<div class="pc-card${cls ? ` ${cls}` : ''}"><div class="pc-label">${esc(label)}</div><div class="pc-name">${esc(name)}</div>` +
    (sub ? `<div class="pc-sub">${sub}</div>` : '') +
    (desc ? `<div class="pc-desc">${esc(desc)}</div>` : '') +
    '</div>'
  );
}

export function panchangHtml(p, dateText) {
  const [tName, tReading] = tithiText(p);
  const [yName, yQuality] = YOGAS[p.yoga - 1];
  const [nName, nRuler, nDeity] = NAKSHATRAS[p.nakshatra - 1];
  const [vName, vPlanet, vDay] = VARAS[p.weekday];
  const muted = (t) => `<span class="pc-muted">${esc(t)}</span>`;
  const cards = [
    card('Титхи (лунный день)', tName, `${esc(PAKSHA[p.paksha])} · ${esc(p.inPaksha)}${muted('/15')}`, tReading),
    card(
      'Нитья-йога',
      yName,
      `<span class="pc-badge pc-b-${yQuality}">${esc(QUALITY[yQuality])}</span>${muted(` · ${p.yoga}/27`)}`,
      '',
      `pc-${yQuality}`,
    ),
    card('Накшатра', nName, `пада ${esc(p.pada)}/4 · управитель: <b>${esc(nRuler)}</b>`, `божество: ${nDeity}`),
    card('Карана', p.karanaName, muted(`${p.karana + 1}/60`), KARANA_READING),
    card('Вара (день недели)', vName, `планета: <b>${esc(vPlanet)}</b> · ${esc(vDay)}`, ''),
  ].join('');
  return (
    `<div class="pc-hero"><div class="pc-hero-t">Панчанг на <b>${esc(dateText)}</b></div><div class="pc-hero-s">${esc(PAKSHA[p.paksha])}</div></div>` +
    `<div class="pc-grid">${cards}</div>` +
    `<p class="pc-note">Элементы Панчанга непрерывно меняются в течение суток; точный ведический расчёт делается на момент восхода конкретного места. Время по умолчанию 06:00 (~восход) — местное время выбранного места: 06:00 в Москве и 06:00 в Дели — разные моменты, поэтому йога, пада накшатры, а иногда и титхи зависят от места. Расчёт сидерический, с аянамшей Лахири. Ведический день начинается с восхода, поэтому Вара (день недели) взята григорианская. Смотрите также: <a href="/dzhyotish/">калькулятор Джйотиш</a>.</p>`
  );
}

// The whole click: field texts → markup for the result container.
export function panchangResult(Natal, { date, time, lat, lon }) {
  if (!Natal || typeof Natal.Origin !== 'function') return errorHtml(LOADING);
  const d = parseDateText(date);
  if (!d) return errorHtml(MISSING_DATE);
  const record = originRecord(
    d,
    parseTimeText(time, '06:00', true),
    readCoordinate(lat, DEFAULT_LAT),
    readCoordinate(lon, DEFAULT_LON),
  );
  try {
    const origin = new Natal.Origin(record);
    const h = new Natal.Horoscope({ origin, zodiac: 'tropical', houseSystem: 'whole-sign', aspectTypes: ['major'] });
    const sun = h.CelestialBodies.sun.ChartPosition.Ecliptic.DecimalDegrees;
    const moon = h.CelestialBodies.moon.ChartPosition.Ecliptic.DecimalDegrees;
    if (!Number.isFinite(sun) || !Number.isFinite(moon)) throw new Error('нет долгот Солнца и Луны');
    return panchangHtml(panchangOf(sun, moon, d), String(date).trim());
  } catch (e) {
    return errorHtml(failureText(e));
  }
}
