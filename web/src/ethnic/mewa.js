// Tibetan Mewa of the birth year; the Tibetan year is taken to begin on
// 5 February.
import { mod } from './dates.js';

// The nine Mewa rows; index = Mewa number − 1.
export const MEWA = [
  {
    name: '1 Белая Мева',
    element: 'Вода / Белый',
    nature: 'Чистая и текучая',
    text: 'Вы обладаете высокой чувствительностью и интуицией.',
  },
  {
    name: '2 Черная Мева',
    element: 'Огонь / Черный',
    nature: 'Страстная и напористая',
    text: 'Вы энергичны, прямолинейны и амбициозны.',
  },
  {
    name: '3 Синяя Мева',
    element: 'Дерево / Синий',
    nature: 'Творческая и независимая',
    text: 'Вы любите свободу и самовыражение.',
  },
  {
    name: '4 Зеленая Мева',
    element: 'Дерево / Зеленый',
    nature: 'Гармоничная и добрая',
    text: 'Вы миролюбивы и общительны.',
  },
  {
    name: '5 Желтая Мева',
    element: 'Земля / Желтый',
    nature: 'Стабильная',
    text: 'Вы надежный человек с твердыми принципами.',
  },
  {
    name: '6 Белая Мева',
    element: 'Металл / Белый',
    nature: 'Духовная и прямая',
    text: 'Вы обладаете сильным чувством справедливости.',
  },
  {
    name: '7 Красная Мева',
    element: 'Огонь / Красный',
    nature: 'Яркая и жизнерадостная',
    text: 'Вы харизматичны и зажигаете окружающих.',
  },
  {
    name: '8 Белая Мева',
    element: 'Земля / Белый',
    nature: 'Мудрая и спокойная',
    text: 'Вы глубокий мыслитель, ценящий порядок.',
  },
  {
    name: '9 Багряная Мева',
    element: 'Огонь / Багряный',
    nature: 'Страстная и гордая',
    text: 'Вы импульсивны, с мощной внутренней силой.',
  },
];

// The year a birth date counts for: January and 1-4 February belong to the
// year before.
function tibetanYear(year, month, day) {
  return month === 1 || (month === 2 && day < 5) ? year - 1 : year;
}

// Mewa number 1-9 of a year: falls by one each year and wraps from 1 to 9.
export function mewaNumber(tibYear) {
  return mod(10 - mod(tibYear, 9), 9) + 1;
}

export function mewa(year, month, day) {
  const tibYear = tibetanYear(year, month, day);
  const number = mewaNumber(tibYear);
  return { tibYear, number, row: MEWA[number - 1] };
}
