// The eight calculators of the ethnic script: where each finds its mount,
// its date input and button, the shared form and each calculator's card.
// Markup is built as text here (no DOM), so that it can be checked in Node.
import { esc, errorHtml } from '../shared/html.js';
import { parseDate } from '../shared/dates.js';
import { svarogHall, druidTree, egyptGod } from './horoscopes.js';
import { tzolkin } from './tzolkin.js';
import { mewa } from './mewa.js';
import { runeOf, sephiraOf, enneagramOf } from './sums.js';

const DATE_LABEL = 'Дата рождения:';
const EMPTY_DATE_MESSAGE = 'Укажите дату рождения.';
const BAD_DATE_MESSAGE = 'Некорректная дата рождения: нужна существующая дата в формате ГГГГ-ММ-ДД.';
const COMPUTE_FAILED_MESSAGE = 'Не удалось выполнить расчёт.';

// Shared pieces of the dark result cards.
const CARD = 'background:#161b22;color:#e6edf3;border-radius:12px;padding:20px 22px;line-height:1.55;';
const HEAD = 'margin:6px 0 10px;font-size:19px;color:#ffffff;';
const EMBLEM = 'font-size:36px;line-height:1.2;';
const CHIP =
  'display:inline-block;background:#21262d;color:#e6edf3;border-radius:999px;padding:4px 12px;margin:4px 6px 4px 0;font-size:13px;';
const CHIP_L =
  'display:inline-block;background:#21262d;color:#e6edf3;border-radius:999px;padding:6px 16px;margin:6px 6px 4px 0;font-size:15px;';
const TEXT = 'margin:12px 0 0;';
const INSET = 'background:#0d1117;border-radius:10px;padding:12px 14px;margin-top:14px;';

const bold = (value, color) => `<b${color ? ` style="color:${color}"` : ''}>${esc(value)}</b>`;
// A chip holds its label and its value separated by one space.
const chip = (label, valueHtml, style = CHIP) => `<span style="${style}">${esc(label)} ${valueHtml}</span>`;
const heading = (text) => `<h3 class="sub-h" style="${HEAD}">${esc(text)}</h3>`;
const emblem = (symbol) => `<div style="${EMBLEM}">${symbol}</div>`;

// A seal colour is used in styles only when it is a plain hex code.
function sealColor(row) {
  return row && /^#[0-9a-f]{3,8}$/i.test(row.color || '') ? row.color : '#ffcc00';
}

// The seal's words are written in its colour on the dark chips, where the
// blue seal's own colour is too dark to read: a lighter blue stands in.
const SEAL_TEXT = { '#3366ff': '#809fff' };
const sealText = (color) => SEAL_TEXT[color.toLowerCase()] || color;

// A dark card; its parts are separated by line breaks, so that the card's
// text (read by the calculation log) keeps a space between them.
const card = (cls, style, parts) =>
  `<div class="${cls}" style="${CARD}${style}">\n${parts.filter(Boolean).join('\n')}\n</div>`;

function svarogCard({ hall }) {
  return card('slavic-res-box', 'border-left:4px solid #ff7b00;', [
    emblem('☀️'),
    heading(hall.name),
    `<div>${chip('Бог-Покровитель:', bold(hall.god))} ${chip('Дерево-Тотем:', bold(hall.tree))}</div>`,
    `<div>${chip('Архетип:', bold(hall.archetype), CHIP_L)}</div>`,
    `<p style="${TEXT}">${esc(hall.text)}</p>`,
  ]);
}

function druidCard({ tree }) {
  return card('druid-res-box', 'border:2px solid #00b853;text-align:center;', [
    emblem('🌳'),
    heading(tree.name),
    `<div>${chip('Архетип:', bold(tree.archetype, '#00b853'))}</div>`,
    `<div style="${INSET}"><p style="margin:0;">${esc(tree.text)}</p></div>`,
  ]);
}

function egyptCard({ god }) {
  return card('egypt-res-box', 'border-left:4px solid #d4a017;', [
    emblem('📿'),
    heading(god.name),
    `<div>${chip('Архетип:', bold(god.archetype, '#d4a017'))}</div>`,
    `<p style="${TEXT}">${esc(god.text)}</p>`,
  ]);
}

function tzolkinCard({ kin, seal, tone }) {
  const color = sealColor(seal);
  const ink = sealText(color);
  return card('tzolkin-res-box', `border-left:4px solid ${color};`, [
    `<div style="font-size:14px;color:#8b949e;letter-spacing:.05em;">Кинь № ${kin}</div>`,
    heading(seal.name),
    `<div>${chip('Действие:', bold(seal.action, ink))} ${chip('Сила:', bold(seal.power, ink))} ${chip('Сущность:', bold(seal.essence, ink))}</div>`,
    `<p style="${TEXT}">${esc(seal.text)}</p>`,
    '<hr style="border:0;border-top:1px solid #30363d;margin:16px 0 12px;">',
    `<div>${chip('Галактический Тон:', bold(tone.name, '#ffcc00'))}</div>`,
    tone.text ? `<p style="${TEXT}">${esc(tone.text)}</p>` : '',
  ]);
}

function mewaCard({ row }) {
  return card('meva-res-box', 'border-left:4px solid #f0883e;', [
    heading(row.name),
    `<div>${esc('Стихия / Цвет:')} ${bold(row.element)}</div>`,
    `<div>${esc('Природа / Характер:')} ${bold(row.nature)}</div>`,
    `<p style="${TEXT}">${esc(row.text)}</p>`,
  ]);
}

function runeCard({ rune, aett }) {
  return card('rune-res-box', 'border:1px solid #d4a017;text-align:center;', [
    `<div style="font-size:64px;line-height:1.1;color:#f0b429;">${esc(rune.symbol)}</div>`,
    heading(rune.name),
    `<div>${chip('Стихия / Элемент:', bold(rune.element, '#f0b429'))} ${chip('Полярность:', bold(rune.polarity))}</div>`,
    `<div><span style="${CHIP}border:1px solid #d4a017;">${bold(aett)}</span></div>`,
    `<div style="${INSET}border-left:3px solid #d4a017;text-align:left;"><p style="margin:0;">${esc(rune.text)}</p></div>`,
  ]);
}

function kabbalahCard({ sephira }) {
  return card('kabbalah-res-box', 'border-left:4px solid #1f6feb;', [
    emblem('🌌'),
    heading(sephira.name),
    `<div>${chip('Номер на Древе:', bold(sephira.number))} ${chip('Ось:', bold(sephira.pillar))}</div>`,
    `<p style="${TEXT}">${esc(sephira.text)}</p>`,
  ]);
}

function enneaCard({ type }) {
  return card('ennea-res-box', 'border-left:4px solid #a371f7;', [
    heading(type.title),
    `<div><span style="color:#f85149;font-weight:600;">${esc('Базовый Страх:')}</span> ${esc(type.fear)}</div>`,
    `<div style="margin-top:4px;"><span style="color:#3fb950;font-weight:600;">${esc('Базовое Желание:')}</span> ${esc(type.desire)}</div>`,
    `<p style="${TEXT}">${esc(type.text)}</p>`,
  ]);
}

// In the order in which the script sets them up. `compute` reads the
// calculator's record for a date {year, month, day}; `card` draws it.
export const CALCULATORS = [
  {
    key: 'rune',
    mount: 'rune-calc-root',
    page: 'runicheskij-kod',
    input: 'rune-dob',
    defaultDate: '1992-06-15',
    button: 'rune-btn',
    result: 'rune-res',
    title: 'ᚠ Скандинавский Рунический Код и Руна Рождения',
    subtitle: 'Рассчитайте вашу персональную руну рождения из 24 рун Старшего Футарка и ваш Рунический Атты.',
    buttonText: 'Рассчитать Рунический Код →',
    compute: ({ year, month, day }) => runeOf(year, month, day),
    card: runeCard,
  },
  {
    key: 'tzolkin',
    mount: 'mayan-calc-root',
    page: 'kalendar-majya',
    input: 'tzolkin-dob',
    defaultDate: '1990-08-24',
    button: 'tzolkin-btn',
    result: 'tzolkin-res',
    title: '☀️ Майя Цолькин — Кинь и Солнечная Печать',
    subtitle: 'Рассчитайте ваш Майянский Кинь, Солнечную Печать и Галактический Тон по дате рождения.',
    buttonText: 'Рассчитать Кинь Майя →',
    compute: ({ year, month, day }) => tzolkin(year, month, day),
    card: tzolkinCard,
  },
  {
    key: 'ennea',
    mount: 'enneagram-root',
    page: 'enneagramma',
    input: 'ennea-dob',
    defaultDate: '1988-03-15',
    button: 'ennea-btn',
    result: 'ennea-res',
    title: '🧠 Эннеаграмма Личности — 9 Психотипов',
    subtitle: 'Определите ваш базовый Эннеа-тип личности по дате рождения.',
    buttonText: 'Определить Психотип →',
    compute: ({ year, month, day }) => enneagramOf(year, month, day),
    card: enneaCard,
  },
  {
    key: 'meva',
    mount: 'tibetan-calc-root',
    page: 'tibetskaya-astrologiya',
    input: 'meva-dob',
    defaultDate: '1994-05-18',
    button: 'meva-btn',
    result: 'meva-res',
    title: '☸️ Тибетская Нумерология — 9 Мева',
    subtitle: 'Определите ваше тибетское число рождения Мева и его стихию.',
    buttonText: 'Рассчитать Тибетскую Мева →',
    compute: ({ year, month, day }) => mewa(year, month, day),
    card: mewaCard,
  },
  {
    key: 'slavic',
    mount: 'slavic-calc-root',
    page: 'svarozhij-krug',
    input: 'slavic-dob',
    defaultDate: '1991-07-22',
    button: 'slavic-btn',
    result: 'slavic-res',
    title: '☀️ Славянский Сварожий Круг — 16 Чертогов',
    subtitle: 'Рассчитайте ваш Славянский Чертог и бога-покровителя по дате рождения.',
    buttonText: 'Определить Славянский Чертог →',
    compute: ({ month, day }) => ({ hall: svarogHall(day, month) }),
    card: svarogCard,
  },
  {
    key: 'kabbalah',
    mount: 'kabbalah-calc-root',
    page: 'kabbalah-tree',
    input: 'kabbalah-dob',
    defaultDate: '1991-11-11',
    button: 'kabbalah-btn',
    result: 'kabbalah-res',
    title: '🌳 Каббалистическое Древо Жизни (Сефироты)',
    subtitle: 'Определите вашу ведущую Сефиру на Древе Жизни по дате рождения.',
    buttonText: 'Рассчитать Сефиру →',
    compute: ({ year, month, day }) => sephiraOf(year, month, day),
    card: kabbalahCard,
  },
  {
    key: 'druid',
    mount: 'druid-calc-root',
    page: 'goroskop-druidov',
    input: 'druid-dob',
    defaultDate: '1993-04-12',
    button: 'druid-btn',
    result: 'druid-res',
    title: '🌿 Гороскоп Друидов (Кельтский Гороскоп Деревьев)',
    subtitle: 'Найдите ваше священное дерево-покровитель по кельтскому календарю.',
    buttonText: 'Определить Дерево Друидов →',
    compute: ({ month, day }) => ({ tree: druidTree(day, month) }),
    card: druidCard,
  },
  {
    key: 'egypt',
    mount: 'egyptian-calc-root',
    page: 'egipetskij-goroskop',
    input: 'egypt-dob',
    defaultDate: '1995-09-08',
    button: 'egypt-btn',
    result: 'egypt-res',
    title: '📿 Древнеегипетский Гороскоп Богов',
    subtitle: 'Рассчитайте ваше божество-покровитель древнего Египта по дате рождения.',
    buttonText: 'Определить Египетского Бога →',
    compute: ({ month, day }) => ({ god: egyptGod(day, month) }),
    card: egyptCard,
  },
];

// The form every calculator draws into its mount: title, subtitle, the date
// row, the compute button and the hidden result block.
export function formHtml(calc) {
  return (
    `<div class="calc-box">` +
    `<h2>${esc(calc.title)}</h2>` +
    `<p>${esc(calc.subtitle)}</p>` +
    `<div class="calc-inputs-row"><div>` +
    `<label for="${esc(calc.input)}">${esc(DATE_LABEL)}</label>` +
    `<input type="date" id="${esc(calc.input)}" value="${esc(calc.defaultDate)}">` +
    `</div></div>` +
    `<button type="button" id="${esc(calc.button)}" class="calc-submit-btn">${esc(calc.buttonText)}</button>` +
    `<div id="${esc(calc.result)}" style="display:none;margin-top:20px;"></div>` +
    `</div>`
  );
}

// What a press shows for the date text of the input: the card with the
// record it shows (`data`), or the red error paragraph for an empty or
// impossible date (`data` null).
export function resultHtml(calc, text) {
  if (String(text ?? '').trim() === '') return { ok: false, html: errorHtml(EMPTY_DATE_MESSAGE), data: null };
  const date = parseDate(text, { padded: true });
  if (!date) return { ok: false, html: errorHtml(BAD_DATE_MESSAGE), data: null };
  try {
    const data = calc.compute({ year: date.y, month: date.m, day: date.d });
    return { ok: true, html: calc.card(data), data };
  } catch {
    return { ok: false, html: errorHtml(COMPUTE_FAILED_MESSAGE), data: null };
  }
}
