// Time zones: the offset in force in an IANA zone at an instant or at a
// wall-clock time, whether the runtime knows a zone, the zones' Russian
// names and the "UTC+3" text. No DOM, no profile: the frame's birth offset
// (app/birth-offset.js) and the engines build on it.
//
// Where offsets come from. This module reads the runtime's own zone data
// through Intl, with the few later changes below patched in: it covers every
// year, the frame needs no data file for it, and it answers at start-up. Two
// libraries bring zone data of their own, and stay because they need it:
// circular-natal-horoscope-js converts the birth wall clock with
// moment-timezone, which the natal engine feeds a current zone database
// (natal-chart/zones.js, 1970–2040, written by tools/make-zone-data.mjs);
// the BaZi engine reads calendar fields in a named zone with date-fns
// (@date-fns/tz, itself on Intl), and every caller gives it "UTC".
//
// Wall-clock times that the clocks skipped (spring forward) are read as
// after the change; times that occurred twice (autumn) as the first
// occurrence, the summer time.

const HOUR_MS = 3600000;
const DAY_MS = 24 * HOUR_MS;

const formatters = new Map();
function formatter(zone) {
  let f = formatters.get(zone);
  if (!f) {
    f = new Intl.DateTimeFormat('en-US', {
      timeZone: zone,
      hourCycle: 'h23',
      era: 'short',
      year: 'numeric',
      month: 'numeric',
      day: 'numeric',
      hour: 'numeric',
      minute: 'numeric',
      second: 'numeric',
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
  const wall = Date.UTC(
    year,
    Number(parts.month) - 1,
    Number(parts.day),
    Number(parts.hour) % 24,
    Number(parts.minute),
    Number(parts.second),
  );
  const whole = Math.floor(utcMs / 1000) * 1000;
  return Math.round((wall - whole) / 1000);
}

// Changes made after the zone data of some web views was compiled (the app's
// WebKitGTK ships data older than 2022f). Source: the IANA tz database
// release named at each entry; written on 2026-12-15 against tzdata 2026f.
// Each applies only when the runtime does not know it yet: `probe` is an
// instant at which current data gives `expect` seconds; `offsetSec(utcMs)`
// the offset from `from` on.
const lastWeekday = (y, m, wd) => {
  const d = new Date(Date.UTC(y, m + 1, 0));
  return d.getUTCDate() - ((d.getUTCDay() - wd + 7) % 7);
};
export const LATER_CHANGES = {
  // Kazakhstan went to UTC+5 everywhere on 2024-03-01 00:00 (+06); tzdata 2024a.
  'Asia/Almaty': [
    { from: Date.UTC(2024, 1, 29, 18), probe: Date.UTC(2024, 5, 1), expect: 5 * 3600, offsetSec: () => 5 * 3600 },
  ],
  // Mexico dropped daylight saving after 2022-10-30 02:00 (-05); tzdata 2022f.
  'America/Mexico_City': [
    { from: Date.UTC(2022, 9, 30, 7), probe: Date.UTC(2023, 5, 1), expect: -6 * 3600, offsetSec: () => -6 * 3600 },
  ],
  // Egypt brought summer time back in 2023: from the last Friday of April,
  // 00:00, to the last Thursday of October, 24:00 (+03); tzdata 2023a.
  'Africa/Cairo': [
    {
      from: Date.UTC(2023, 3, 27, 22),
      probe: Date.UTC(2023, 6, 1),
      expect: 3 * 3600,
      offsetSec: (utcMs) => {
        const y = new Date(utcMs).getUTCFullYear();
        const start = Date.UTC(y, 3, lastWeekday(y, 3, 5), 0) - 2 * HOUR_MS;
        const end = Date.UTC(y, 9, lastWeekday(y, 9, 4) + 1, 0) - 3 * HOUR_MS;
        return utcMs >= start && utcMs < end ? 3 * 3600 : 2 * 3600;
      },
    },
  ],
};
const staleness = new Map();
// The later change in force in `zone` at `utcMs` that the runtime does not
// know, or null.
export function laterChange(zone, utcMs) {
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

const REGIONS = {
  Europe: 'Европа',
  Asia: 'Азия',
  America: 'Америка',
  Africa: 'Африка',
  Australia: 'Австралия',
  Pacific: 'Тихий океан',
  Atlantic: 'Атлантика',
  Indian: 'Индийский океан',
};
const PLACES = {
  Moscow: 'Москва',
  Novosibirsk: 'Новосибирск',
  Yekaterinburg: 'Екатеринбург',
  Samara: 'Самара',
  Omsk: 'Омск',
  Krasnoyarsk: 'Красноярск',
  Volgograd: 'Волгоград',
  Saratov: 'Саратов',
  Barnaul: 'Барнаул',
  Ulyanovsk: 'Ульяновск',
  Irkutsk: 'Иркутск',
  Vladivostok: 'Владивосток',
  Tomsk: 'Томск',
  Novokuznetsk: 'Новокузнецк',
  Astrakhan: 'Астрахань',
  Kirov: 'Киров',
  Kaliningrad: 'Калининград',
  Yakutsk: 'Якутск',
  Magadan: 'Магадан',
  Kamchatka: 'Камчатка',
  Simferopol: 'Симферополь',
  Chita: 'Чита',
  Sakhalin: 'Сахалин',
  Kiev: 'Киев',
  Kyiv: 'Киев',
  Minsk: 'Минск',
  Almaty: 'Алматы',
  Aqtobe: 'Актобе',
  Atyrau: 'Атырау',
  Tashkent: 'Ташкент',
  Samarkand: 'Самарканд',
  Bishkek: 'Бишкек',
  Dushanbe: 'Душанбе',
  Ashgabat: 'Ашхабад',
  Tbilisi: 'Тбилиси',
  Yerevan: 'Ереван',
  Baku: 'Баку',
  Chisinau: 'Кишинёв',
  London: 'Лондон',
  Paris: 'Париж',
  Berlin: 'Берлин',
  Madrid: 'Мадрид',
  Rome: 'Рим',
  Vienna: 'Вена',
  Amsterdam: 'Амстердам',
  Brussels: 'Брюссель',
  Prague: 'Прага',
  Warsaw: 'Варшава',
  Budapest: 'Будапешт',
  Zurich: 'Цюрих',
  Stockholm: 'Стокгольм',
  Oslo: 'Осло',
  Copenhagen: 'Копенгаген',
  Helsinki: 'Хельсинки',
  Athens: 'Афины',
  Lisbon: 'Лиссабон',
  Dublin: 'Дублин',
  Bucharest: 'Бухарест',
  Sofia: 'София',
  Belgrade: 'Белград',
  Zagreb: 'Загреб',
  Riga: 'Рига',
  Vilnius: 'Вильнюс',
  Tallinn: 'Таллин',
  Bratislava: 'Братислава',
  Istanbul: 'Стамбул',
  Dubai: 'Дубай',
  Jerusalem: 'Иерусалим',
  Riyadh: 'Эр-Рияд',
  Qatar: 'Катар',
  Kuwait: 'Кувейт',
  Baghdad: 'Багдад',
  Tehran: 'Тегеран',
  Beirut: 'Бейрут',
  Amman: 'Амман',
  Kolkata: 'Калькутта',
  Shanghai: 'Шанхай',
  Hong_Kong: 'Гонконг',
  Taipei: 'Тайбэй',
  Tokyo: 'Токио',
  Seoul: 'Сеул',
  Bangkok: 'Бангкок',
  Singapore: 'Сингапур',
  Kuala_Lumpur: 'Куала-Лумпур',
  Jakarta: 'Джакарта',
  Manila: 'Манила',
  Ho_Chi_Minh: 'Хошимин',
  Karachi: 'Карачи',
  Dhaka: 'Дакка',
  Colombo: 'Коломбо',
  Kathmandu: 'Катманду',
  Ulaanbaatar: 'Улан-Батор',
  Kabul: 'Кабул',
  New_York: 'Нью-Йорк',
  Los_Angeles: 'Лос-Анджелес',
  Chicago: 'Чикаго',
  Toronto: 'Торонто',
  Vancouver: 'Ванкувер',
  Mexico_City: 'Мехико',
  Havana: 'Гавана',
  Bogota: 'Богота',
  Lima: 'Лима',
  Santiago: 'Сантьяго',
  Buenos_Aires: 'Буэнос-Айрес',
  Sao_Paulo: 'Сан-Паулу',
  Caracas: 'Каракас',
  Cairo: 'Каир',
  Johannesburg: 'Йоханнесбург',
  Nairobi: 'Найроби',
  Lagos: 'Лагос',
  Casablanca: 'Касабланка',
  Addis_Ababa: 'Аддис-Абеба',
  Tunis: 'Тунис',
  Algiers: 'Алжир',
  Sydney: 'Сидней',
  Melbourne: 'Мельбурн',
  Brisbane: 'Брисбен',
  Perth: 'Перт',
  Auckland: 'Окленд',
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

// How the offset fields read a time at a change of the clocks: the hint the
// fields take where the host fills the birth offset.
export const CLOCK_CHANGE_RULE =
  'Смещение берётся на дату и время рождения по правилам часового пояса города рождения, с летним временем. ' +
  'Время из часа, пропущенного при переводе часов вперёд, считается уже по новому времени; ' +
  'время из часа, повторившегося при переводе назад, — первым из двух, по летнему времени.';
