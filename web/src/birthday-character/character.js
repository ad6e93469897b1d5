// Birthday character: every day of the year gets an image made of a palette
// (a colour adjective) and a character noun. Only the month and the day count.
import { esc } from '../shared/html.js';
import { parseDate } from '../shared/dates.js';
import { PALETTES, CHARACTERS } from './texts.js';

export const TEXTS = {
  noDate: 'Укажите дату рождения.',
  badDate: 'Укажите корректную дату рождения.',
  dateLabel: 'Дата рождения',
  button: 'Узнать свой образ дня →',
};

// Where each month starts in a leap year: 29 February is day 60 and
// 1 March day 61 in every year.
const MONTH_START = [0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335];

export function dayIndex(month, day) {
  return MONTH_START[month - 1] + day;
}

const capitalise = (s) => s.charAt(0).toUpperCase() + s.slice(1);

// The image of a day index 1–366.
export function imageOfDay(d) {
  const a = (7 * d) % 24;
  const c = (((d - 1) % 20) * 11 + a) % 20;
  const [masc, fem, , trait] = PALETTES[a];
  const [noun, gender, archetype] = CHARACTERS[c];
  const adjective = gender === 'f' ? fem : masc;
  return { d, a, c, adjective, feminine: fem, noun, gender, trait, archetype, name: `${adjective} ${noun}` };
}

// The image for a date text (the year is never read), or { error }.
export function birthdayCharacter(text) {
  if (String(text ?? '').trim() === '') return { error: TEXTS.noDate };
  const date = parseDate(text, { yearDigits: [1, 6], anyYear: true });
  if (!date) return { error: TEXTS.badDate };
  return imageOfDay(dayIndex(date.m, date.d));
}

// The feminine adjective in the accusative ("томатная" → "томатную"), for
// "свою … природу".
const accusativeFeminine = (adj) => adj.replace(/ая$/, 'ую').replace(/яя$/, 'юю');

// The four paragraphs of character, as [lead-in, markup of the rest]. The
// palette and the nature are feminine nouns, whatever the image's gender.
export function paragraphs(img) {
  const name = `<b>${esc(img.name)}</b>`;
  const palette = img.feminine.toLowerCase();
  const strengths = img.trait.split(', ').slice(0, 2).join(' и ');
  const short = img.archetype.split(':')[0].trim();
  return [
    ['Суть.', `Вы — ${name}. ${esc(capitalise(img.archetype))}.`],
    ['Оттенок характера.', `Ваша палитра — «${esc(palette)}»: ${esc(img.trait)}.`],
    [
      'Сильные стороны.',
      `В вас сочетаются ${esc(strengths)}, а ваш архетип — «${esc(short)}». Это ваш ресурс — на него опирайтесь в важных решениях.`,
    ],
    [
      'Совет дня-образа.',
      `Не прячьте свою ${esc(accusativeFeminine(palette))} природу: ваш образ — ${name}, и именно в нём ваша притягательность.`,
    ],
  ];
}

export function characterHtml(img) {
  let html =
    '<div class="bc-head" style="text-align:center;padding:18px 16px;border-radius:14px;' +
    'border:1.5px solid #d4a017;background:linear-gradient(135deg,#fff4dc,#ffe3cf);margin-bottom:14px">' +
    `<div class="bc-lbl" style="font-variant:small-caps;letter-spacing:.04em;color:var(--muted,#716555)">Ваш образ дня (${esc(img.d)}/366)</div>` +
    `<div class="bc-name" style="font-size:1.9rem;font-weight:800;color:#c1121f;margin-top:4px">${esc(img.name)}</div>` +
    '</div>';
  for (const [lead, rest] of paragraphs(img)) {
    html += `<p class="bc-p" style="line-height:1.6;margin:10px 0"><b>${esc(lead)}</b> ${rest}</p>`;
  }
  return html;
}

// The widget's form, drawn where the page has none.
export function formHtml() {
  return (
    '<div class="bc-card" style="max-width:620px;margin:0 auto;background:var(--card,#fffdf9);border:1px solid var(--line,#ece3d6);' +
    'border-radius:16px;padding:22px 20px;box-shadow:var(--shadow,0 1px 0 rgba(120,80,20,.13))">' +
    `<label for="bc-date" style="display:block;font-weight:600;margin-bottom:6px">${esc(TEXTS.dateLabel)}</label>` +
    '<input type="date" id="bc-date" style="width:100%;padding:10px 12px;border-radius:10px;border:1px solid #ece3d6;font-size:16px">' +
    `<button type="button" id="bc-go" style="display:block;width:100%;margin-top:16px;padding:14px;border:0;border-radius:999px;` +
    `color:var(--on-brand,#fff);font-size:16px;font-weight:700;cursor:pointer;background:linear-gradient(135deg,var(--gold-deep,#9c6a00),var(--red,#c1121f))">${esc(TEXTS.button)}</button>` +
    '<div id="bc-res" style="display:none;margin-top:20px"></div>' +
    '</div>'
  );
}
