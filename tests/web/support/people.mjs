// The people the frame's tests store and show, as the profile form writes
// them, and a name that tries to break out of markup and attributes.

export const HOSTILE = '<img src=x onerror=alert(1)>"\'';

// Анна, born in Moscow on 7 March 1985 at 07:05: Gua 8 (Земля).
export const ANNA = {
  name: 'Анна',
  date: '1985-03-07',
  time: '07:05',
  city: 'Москва',
  lat: 55.75,
  lon: 37.62,
  tz: 3,
  gender: 'f',
  lny: false,
  gua: { gua: 8, element: 'Земля', good: [] },
};

// Иван, born in Moscow on 15 June 1990 at noon: Gua 1 (Вода) with its four
// good directions.
export const IVAN = {
  ...ANNA,
  name: 'Иван',
  date: '1990-06-15',
  time: '12:00',
  gender: 'm',
  gua: {
    gua: 1,
    element: 'Вода',
    good: [
      { dir: 'ЮВ', star: 'Шэн Ци (богатство)' },
      { dir: 'В', star: 'Тянь И (здоровье)' },
      { dir: 'Ю', star: 'Янь Нянь (любовь)' },
      { dir: 'С', star: 'Фу Вэй (стабильность)' },
    ],
  },
};
