// The UTC offset in force at the profile's birth moment and place.
//
// The profile keeps the birth city's standard offset; a summer birth in a
// country that kept daylight saving (or a birth in a year when the country's
// standard offset differed, as in Москва 2011–2014) needs the offset of that
// date. The zone is that of the listed city at the profile's coordinates, or
// of the nearest listed city within NEAR_KM (a profile that stores its own
// `zone` uses that one); the offset comes from the
// runtime's Intl time-zone data. Without a zone, the stored offset is used.
//
// Wall-clock times that the clocks skipped (spring forward) are read as
// after the change; times that occurred twice (autumn) as the first
// occurrence, the summer time. No DOM here.
import { CITIES } from '../city-picker/cities.js';
import { nearestCity } from '../city-picker/lookup.js';

export const NEAR_KM = 150;
const SAME_POINT_DEG = 0.005; // the picker stores two decimals
const HOUR_MS = 3600000;
const DAY_MS = 24 * HOUR_MS;

const finite = (v) => (v === null || v === undefined || v === '' ? NaN : Number(v));

// ---------------------------------------------------------------- zone

// The listed city whose coordinates are the profile's, else the nearest one
// within NEAR_KM; null when none is that close or the coordinates are not
// numbers. Only cities that carry a zone count.
export function birthCity(profile, cities = CITIES) {
  const lat = finite(profile && profile.lat);
  const lon = finite(profile && profile.lon);
  if (!Number.isFinite(lat) || !Number.isFinite(lon)) return null;
  // A place from the gazetteer or typed by hand keeps its own zone.
  const own = profile.zone;
  if (typeof own === 'string' && own && zoneKnown(own)) {
    return { name: String(profile.city ?? ''), lat, lon, tz: finite(profile.tz), iana: own };
  }
  const zoned = (cities || []).filter((c) => c && typeof c.iana === 'string' && c.iana);
  const exact = zoned.find((c) => Math.abs(c.lat - lat) <= SAME_POINT_DEG && Math.abs(c.lon - lon) <= SAME_POINT_DEG);
  if (exact) return exact;
  return nearestCity(lat, lon, NEAR_KM, zoned);
}

// ---------------------------------------------------------------- offsets

const formatters = new Map();
function formatter(zone) {
  let f = formatters.get(zone);
  if (!f) {
    f = new Intl.DateTimeFormat('en-US', {
      timeZone: zone, hourCycle: 'h23', era: 'short',
      year: 'numeric', month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric',
    });
    formatters.set(zone, f);
  }
  return f;
}

// Whether the runtime knows the zone.
export function zoneKnown(zone) {
  try {
    formatter(zone);
    return true;
  } catch {
    return false;
  }
}

// Offset from the runtime's zone data, in seconds, at the instant `utcMs`.
function intlOffsetSec(zone, utcMs) {
  const parts = {};
  for (const p of formatter(zone).formatToParts(new Date(utcMs))) parts[p.type] = p.value;
  let year = Number(parts.year);
  if (/^b/i.test(parts.era || '')) year = 1 - year;
  const wall = Date.UTC(year, Number(parts.month) - 1, Number(parts.day), Number(parts.hour) % 24,
    Number(parts.minute), Number(parts.second));
  const whole = Math.floor(utcMs / 1000) * 1000;
  return Math.round((wall - whole) / 1000);
}

// Changes made after the zone data of some web views was compiled (the app's
// WebKitGTK ships data older than 2022f). Each applies only when the runtime
// does not know it yet: `probe` is an instant at which current data gives
// `expect` seconds; `offsetSec(utcMs)` the offset from `from` on.
const lastWeekday = (y, m, wd) => {
  const d = new Date(Date.UTC(y, m + 1, 0));
  return d.getUTCDate() - ((d.getUTCDay() - wd + 7) % 7);
};
export const LATER_CHANGES = {
  // Kazakhstan went to UTC+5 everywhere on 2024-03-01 00:00 (+06).
  'Asia/Almaty': [{ from: Date.UTC(2024, 1, 29, 18), probe: Date.UTC(2024, 5, 1), expect: 5 * 3600, offsetSec: () => 5 * 3600 }],
  // Mexico dropped daylight saving after 2022-10-30 02:00 (-05).
  'America/Mexico_City': [{ from: Date.UTC(2022, 9, 30, 7), probe: Date.UTC(2023, 5, 1), expect: -6 * 3600, offsetSec: () => -6 * 3600 }],
  // Egypt brought summer time back in 2023: from the last Friday of April,
  // 00:00, to the last Thursday of October, 24:00 (+03).
  'Africa/Cairo': [{
    from: Date.UTC(2023, 3, 27, 22),
    probe: Date.UTC(2023, 6, 1),
    expect: 3 * 3600,
    offsetSec: (utcMs) => {
      const y = new Date(utcMs).getUTCFullYear();
      const start = Date.UTC(y, 3, lastWeekday(y, 3, 5), 0) - 2 * HOUR_MS;
      const end = Date.UTC(y, 9, lastWeekday(y, 9, 4) + 1, 0) - 3 * HOUR_MS;
      return utcMs >= start && utcMs < end ? 3 * 3600 : 2 * 3600;
    },
  }],
};
const staleness = new Map();
function laterChange(zone, utcMs) {
  const list = LATER_CHANGES[zone];
  if (!list) return null;
  for (const ch of list) {
    if (utcMs < ch.from) continue;
    const key = `${zone}@${ch.from}`;
    if (!staleness.has(key)) staleness.set(key, intlOffsetSec(zone, ch.probe) !== ch.expect);
    if (staleness.get(key)) return ch;
  }
  return null;
}

// The offset in force in `zone` at the instant `utcMs`, in seconds. Throws
// a RangeError for a zone the runtime does not know.
export function zoneOffsetSec(zone, utcMs) {
  const ch = laterChange(zone, utcMs);
  return ch ? ch.offsetSec(utcMs) : intlOffsetSec(zone, utcMs);
}

const hours = (sec) => Math.round((sec / 3600) * 1e4) / 1e4;

// The offset (hours) in force in `zone` at the wall-clock time given by its
// parts, and how the time was read: "normal", "gap" (the clocks skipped it:
// read as after the change) or "overlap" (it occurred twice: the first
// occurrence). `before` and `after` are the offsets on either side of a
// change (equal for a normal time).
export function wallClockOffset(zone, year, month, day, hour = 12, minute = 0) {
  const wall = Date.UTC(year, month - 1, day, hour, minute);
  const before = zoneOffsetSec(zone, wall - DAY_MS);
  const after = zoneOffsetSec(zone, wall + DAY_MS);
  const fits = (off) => zoneOffsetSec(zone, wall - off * 1000) === off;
  const valid = [...new Set([before, after])].filter(fits);
  if (valid.length === 0) {
    // Skipped by the clocks: read on the clock after the change.
    return { offset: hours(after), kind: 'gap', before: hours(before), after: hours(after) };
  }
  if (valid.length === 2) {
    // The earlier instant, which carries the larger offset: the clock's first pass.
    return { offset: hours(Math.max(...valid)), kind: 'overlap', before: hours(before), after: hours(after) };
  }
  return { offset: hours(valid[0]), kind: 'normal', before: hours(valid[0]), after: hours(valid[0]) };
}

// ---------------------------------------------------------------- profile

function birthParts(profile) {
  const d = typeof profile.date === 'string' ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(profile.date) : null;
  if (!d) return null;
  const year = Number(d[1]);
  const month = Number(d[2]);
  const day = Number(d[3]);
  const probe = new Date(Date.UTC(year, month - 1, day));
  if (probe.getUTCMonth() !== month - 1 || probe.getUTCDate() !== day) return null;
  const t = typeof profile.time === 'string' ? /^(\d{1,2}):(\d{2})$/.exec(profile.time) : null;
  // The profile writes "12:00" for an unknown time; a broken time reads the same.
  let hour = 12;
  let minute = 0;
  if (t && Number(t[1]) <= 23 && Number(t[2]) <= 59) {
    hour = Number(t[1]);
    minute = Number(t[2]);
  }
  return { year, month, day, hour, minute };
}

// The offsets of the zone over the birth year: whether the clocks moved that
// year, and its smallest offset (the standard time of a year with summer time).
function yearOffsets(zone, year) {
  const seen = [];
  for (let m = 0; m < 12; m += 1) {
    seen.push(zoneOffsetSec(zone, Date.UTC(year, m, 1, 12)));
    seen.push(zoneOffsetSec(zone, Date.UTC(year, m, 16, 12)));
  }
  return { min: Math.min(...seen), varies: new Set(seen).size > 1 };
}

// The zone data's own name of the time at an instant ("Moscow Summer Time",
// "Moscow Standard Time"), or "" when it only knows a "GMT+06:00".
function dataName(zone, utcMs) {
  try {
    const part = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'long' })
      .formatToParts(new Date(utcMs)).find((p) => p.type === 'timeZoneName');
    const name = part ? part.value : '';
    return /^(GMT|UTC)([+-−]|$)/i.test(name) ? '' : name;
  } catch {
    return '';
  }
}

// "summer", "standard" (a year in which the clocks moved, outside summer
// time) or "" (the clocks did not move that year). The zone data's daylight
// flag, as its names show it, decides; where it names no time (or a later
// change overrides it), the offset above the year's smallest one is summer.
function seasonOf(zone, utcMs, offsetSec, year) {
  const y = yearOffsets(zone, year);
  const name = laterChange(zone, utcMs) ? '' : dataName(zone, utcMs);
  if (/summer|daylight/i.test(name)) return 'summer';
  if (!y.varies) return '';
  if (name) return 'standard';
  return offsetSec > y.min ? 'summer' : 'standard';
}

// Everything the host and the hints need about the birth offset:
//   offset   the offset to write (hours), or null when neither the zone nor
//            the stored offset gives one
//   source   "zone" (from the zone's rules) or "stored" (the profile's `tz`)
//   zone, city  the IANA zone and the listed city it came from (source "zone")
//   kind     "normal", "gap" or "overlap"
//   season   "summer" (offset above the year's standard), "standard" (a year
//            with a change, outside summer time) or "" (no change that year)
//   stored   the profile's standard offset (or null)
export function birthOffset(profile, cities = CITIES) {
  const p = profile || {};
  const storedNum = finite(p.tz);
  const stored = Number.isFinite(storedNum) ? storedNum : null;
  const fallback = { offset: stored, source: 'stored', zone: '', city: null, kind: 'normal', season: '', stored };
  const parts = birthParts(p);
  const city = birthCity(p, cities);
  if (!parts || !city || !zoneKnown(city.iana)) return fallback;
  try {
    const r = wallClockOffset(city.iana, parts.year, parts.month, parts.day, parts.hour, parts.minute);
    const sec = Math.round(r.offset * 3600);
    // A skipped time is named after the clock it is read on: the one just after the change.
    const shift = r.kind === 'gap' ? Math.round(r.before * 3600) : sec;
    const instant = Date.UTC(parts.year, parts.month - 1, parts.day, parts.hour, parts.minute) - shift * 1000;
    const season = seasonOf(city.iana, instant, sec, parts.year);
    return { offset: r.offset, source: 'zone', zone: city.iana, city, kind: r.kind, season, stored,
      before: r.before, after: r.after, date: p.date, time: `${String(parts.hour).padStart(2, '0')}:${String(parts.minute).padStart(2, '0')}` };
  } catch {
    return fallback;
  }
}

// Only the number the host writes into an offset field (or null).
export function birthOffsetValue(profile, cities = CITIES) {
  return birthOffset(profile, cities).offset;
}

// ---------------------------------------------------------------- texts

const REGIONS = {
  Europe: 'Европа', Asia: 'Азия', America: 'Америка', Africa: 'Африка', Australia: 'Австралия',
  Pacific: 'Тихий океан', Atlantic: 'Атлантика', Indian: 'Индийский океан',
};
const PLACES = {
  Moscow: 'Москва', Novosibirsk: 'Новосибирск', Yekaterinburg: 'Екатеринбург', Samara: 'Самара', Omsk: 'Омск',
  Krasnoyarsk: 'Красноярск', Volgograd: 'Волгоград', Saratov: 'Саратов', Barnaul: 'Барнаул', Ulyanovsk: 'Ульяновск',
  Irkutsk: 'Иркутск', Vladivostok: 'Владивосток', Tomsk: 'Томск', Novokuznetsk: 'Новокузнецк', Astrakhan: 'Астрахань',
  Kirov: 'Киров', Kaliningrad: 'Калининград', Yakutsk: 'Якутск', Magadan: 'Магадан', Kamchatka: 'Камчатка',
  Simferopol: 'Симферополь', Chita: 'Чита', Sakhalin: 'Сахалин', Kiev: 'Киев', Kyiv: 'Киев', Minsk: 'Минск',
  Almaty: 'Алматы', Aqtobe: 'Актобе', Atyrau: 'Атырау', Tashkent: 'Ташкент', Samarkand: 'Самарканд',
  Bishkek: 'Бишкек', Dushanbe: 'Душанбе', Ashgabat: 'Ашхабад', Tbilisi: 'Тбилиси', Yerevan: 'Ереван', Baku: 'Баку',
  Chisinau: 'Кишинёв', London: 'Лондон', Paris: 'Париж', Berlin: 'Берлин', Madrid: 'Мадрид', Rome: 'Рим',
  Vienna: 'Вена', Amsterdam: 'Амстердам', Brussels: 'Брюссель', Prague: 'Прага', Warsaw: 'Варшава',
  Budapest: 'Будапешт', Zurich: 'Цюрих', Stockholm: 'Стокгольм', Oslo: 'Осло', Copenhagen: 'Копенгаген',
  Helsinki: 'Хельсинки', Athens: 'Афины', Lisbon: 'Лиссабон', Dublin: 'Дублин', Bucharest: 'Бухарест',
  Sofia: 'София', Belgrade: 'Белград', Zagreb: 'Загреб', Riga: 'Рига', Vilnius: 'Вильнюс', Tallinn: 'Таллин',
  Bratislava: 'Братислава', Istanbul: 'Стамбул', Dubai: 'Дубай', Jerusalem: 'Иерусалим', Riyadh: 'Эр-Рияд',
  Qatar: 'Катар', Kuwait: 'Кувейт', Baghdad: 'Багдад', Tehran: 'Тегеран', Beirut: 'Бейрут', Amman: 'Амман',
  Kolkata: 'Калькутта', Shanghai: 'Шанхай', Hong_Kong: 'Гонконг', Taipei: 'Тайбэй', Tokyo: 'Токио', Seoul: 'Сеул',
  Bangkok: 'Бангкок', Singapore: 'Сингапур', Kuala_Lumpur: 'Куала-Лумпур', Jakarta: 'Джакарта', Manila: 'Манила',
  Ho_Chi_Minh: 'Хошимин', Karachi: 'Карачи', Dhaka: 'Дакка', Colombo: 'Коломбо', Kathmandu: 'Катманду',
  Ulaanbaatar: 'Улан-Батор', Kabul: 'Кабул', New_York: 'Нью-Йорк', Los_Angeles: 'Лос-Анджелес', Chicago: 'Чикаго',
  Toronto: 'Торонто', Vancouver: 'Ванкувер', Mexico_City: 'Мехико', Havana: 'Гавана', Bogota: 'Богота',
  Lima: 'Лима', Santiago: 'Сантьяго', Buenos_Aires: 'Буэнос-Айрес', Sao_Paulo: 'Сан-Паулу', Caracas: 'Каракас',
  Cairo: 'Каир', Johannesburg: 'Йоханнесбург', Nairobi: 'Найроби', Lagos: 'Лагос', Casablanca: 'Касабланка',
  Addis_Ababa: 'Аддис-Абеба', Tunis: 'Тунис', Algiers: 'Алжир', Sydney: 'Сидней', Melbourne: 'Мельбурн',
  Brisbane: 'Брисбен', Perth: 'Перт', Auckland: 'Окленд',
};

// "Европа/Москва" for "Europe/Moscow"; an unknown zone keeps its own name.
export function zoneNameRu(zone) {
  const parts = String(zone || '').split('/');
  if (parts.length < 2) return String(zone || '').replace(/_/g, ' ');
  const region = REGIONS[parts[0]] || parts[0];
  const place = PLACES[parts[parts.length - 1]] || parts[parts.length - 1].replace(/_/g, ' ');
  return `${region}/${place}`;
}

// "UTC+4", "UTC+5.5", "UTC-5", "UTC+0": the form the Profile tab uses.
export function utcText(offset) {
  const n = Number(offset);
  if (offset === null || offset === undefined || offset === '' || !Number.isFinite(n)) return '';
  return `UTC${n >= 0 ? '+' : ''}${n}`;
}

// The zone of a birthOffset result and its season, without the offset:
// "Европа/Москва, летнее время", "Азия/Калькутта"; "" for the stored offset.
export function zoneName(r) {
  if (!r || r.source !== 'zone' || r.offset === null || r.offset === undefined) return '';
  const season = r.season === 'summer' ? 'летнее время' : r.season === 'standard' ? 'стандартное время' : '';
  return season ? `${zoneNameRu(r.zone)}, ${season}` : zoneNameRu(r.zone);
}

// The zone and offset of a birthOffset result in words, e.g.
// "Европа/Москва, летнее время UTC+4"; for the stored offset "UTC+3".
export function zoneLabel(r) {
  if (!r || r.offset === null || r.offset === undefined) return '';
  if (r.source !== 'zone') return utcText(r.offset);
  const name = zoneName(r);
  return r.season ? `${name} ${utcText(r.offset)}` : `${name}, ${utcText(r.offset)}`;
}

// How the offset fields read a time at a change of the clocks: the hint the
// fields take where the host fills the birth offset.
export const CLOCK_CHANGE_RULE =
  'Смещение берётся на дату и время рождения по правилам часового пояса города рождения, с летним временем. '
  + 'Время из часа, пропущенного при переводе часов вперёд, считается уже по новому времени; '
  + 'время из часа, повторившегося при переводе назад, — первым из двух, по летнему времени.';

const dayText = (date) => {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(date || ''));
  return m ? `${m[3]}.${m[2]}.${m[1]}` : String(date || '');
};

// The line for this birth: the zone label, and what was done when the birth
// time fell into a skipped or repeated hour.
export function offsetHint(r) {
  const label = zoneLabel(r);
  if (!label) return '';
  if (r.source !== 'zone') return `${label} — стандартное смещение из профиля.`;
  const when = `${r.time} ${dayText(r.date)}`;
  if (r.kind === 'gap') return `${label}: время ${when} пропущено при переводе часов вперёд — считается по новому времени.`;
  if (r.kind === 'overlap') return `${label}: время ${when} повторялось при переводе часов назад — взято первое, до перевода.`;
  return `${label}.`;
}
