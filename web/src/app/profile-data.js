// Constant tables of the profile: the Gua number's element and favourable
// directions, the fallback city list, the month names. No DOM here.

// Genitive, capitalised; index 0 is January.
export const MONTHS = Object.freeze([
  'Января',
  'Февраля',
  'Марта',
  'Апреля',
  'Мая',
  'Июня',
  'Июля',
  'Августа',
  'Сентября',
  'Октября',
  'Ноября',
  'Декабря',
]);

// Used only when the city picker cannot resolve the typed name; matched by
// exact name. The second entry, Москва, is the default city.
export const FALLBACK_CITIES = Object.freeze(
  [
    { name: 'Екатеринбург', lat: 56.83, lon: 60.6, tz: 5 },
    { name: 'Москва', lat: 55.75, lon: 37.62, tz: 3 },
    { name: 'Санкт-Петербург', lat: 59.94, lon: 30.31, tz: 3 },
    { name: 'Новосибирск', lat: 55.03, lon: 82.92, tz: 7 },
    { name: 'Киев', lat: 50.45, lon: 30.52, tz: 2 },
    { name: 'Алматы', lat: 43.24, lon: 76.89, tz: 5 },
    { name: 'Минск', lat: 53.9, lon: 27.57, tz: 3 },
    { name: 'Ташкент', lat: 41.31, lon: 69.24, tz: 5 },
    { name: 'Дели', lat: 28.61, lon: 77.21, tz: 5.5 },
    { name: 'Пекин', lat: 39.9, lon: 116.4, tz: 8 },
    { name: 'Лондон', lat: 51.51, lon: -0.13, tz: 0 },
    { name: 'Нью-Йорк', lat: 40.71, lon: -74.01, tz: -5 },
    { name: 'Дубай', lat: 25.2, lon: 55.27, tz: 4 },
    { name: 'Стамбул', lat: 41.01, lon: 28.98, tz: 3 },
  ].map((c) => Object.freeze(c)),
);

export const DEFAULT_CITY = FALLBACK_CITIES[1];
