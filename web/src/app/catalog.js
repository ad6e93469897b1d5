// The calculators of the catalogue and their grouping on the catalogue screen.
import { esc } from '../shared/html.js';

export const CATALOG = [
  { id: 'kalkulyator-bazi', n: 'БаЦзы · 4 столпа', ic: '🀄' },
  { id: 'kalkulyator-gua', n: 'Число Гуа', ic: '🧭' },
  { id: 'kalkulyator-numerologiya', n: 'Нумерология', ic: '🔢' },
  { id: 'numerologiya-imeni', n: 'Нумерология имени', ic: '✍️' },
  { id: 'matrica-sudby', n: 'Матрица судьбы', ic: '🔷' },
  { id: 'natalnaya-karta', n: 'Натальная карта', ic: '🌌' },
  { id: 'dzhyotish', n: 'Джйотиш', ic: '🕉️' },
  { id: 'human-design', n: 'Дизайн человека', ic: '🧬' },
  { id: 'hd-sovmestimost', n: 'HD совместимость', ic: '💞' },
  { id: 'czy-vej', n: 'Цзы Вэй', ic: '🟣' },
  { id: 'i-czin', n: 'И-Цзин', ic: '☯️' },
  { id: 'letyashchie-zvezdy', n: 'Летящие звёзды', ic: '⭐' },
  { id: 'natalnye-zvezdy', n: 'Натальные звёзды', ic: '💫' },
  { id: 'lunnyj-kalendar', n: 'Лунный календарь', ic: '🌙' },
  { id: 'vybor-daty', n: 'Выбор даты', ic: '📅' },
  { id: 'vozrast-dushi', n: 'Возраст души', ic: '✨' },
  { id: 'tip-lichnosti', n: 'Тип личности', ic: '🧠' },
  { id: 'bioritmy-raschet', n: 'Биоритмы', ic: '📈' },
  { id: 'period-9-fen-shui', n: 'Фэн-шуй 9 периода', ic: '🔥' },
  { id: 'kalkulyator-taro', n: 'Таро', ic: '🃏' },
  { id: 'vostozhny-goroskop-sovmestimost', n: 'Вост. совместимость', ic: '🐉' },
  { id: 'egipetskij-goroskop', n: 'Египетский гороскоп', ic: '🏺' },
  { id: 'enneagramma', n: 'Эннеаграмма', ic: '9️⃣' },
  { id: 'goroskop-druidov', n: 'Гороскоп друидов', ic: '🌳' },
  { id: 'kabbalah-tree', n: 'Древо Каббалы', ic: '🕎' },
  { id: 'kalendar-majya', n: 'Календарь майя', ic: '🗿' },
  { id: 'runicheskij-kod', n: 'Рунический код', ic: 'ᚠ' },
  { id: 'svarozhij-krug', n: 'Сварожий круг', ic: '☀️' },
  { id: 'tibetskaya-astrologiya', n: 'Тибетская астрология', ic: '🏔️' },
  { id: 'harakter-po-dnyu', n: 'Характер по дню', ic: '🌸' },
  { id: 'panchang', n: 'Ведический Панчанг', ic: '🪔' },
  { id: 'yoga-kalendar', n: 'Йога-календарь', ic: '🧘' },
  { id: 'mega-kalkulyator', n: 'Единый отчёт (всё)', ic: '🌟' },
];

export const SECTIONS = [
  {
    title: 'Китайская метафизика',
    ids: [
      'kalkulyator-bazi',
      'kalkulyator-gua',
      'czy-vej',
      'letyashchie-zvezdy',
      'natalnye-zvezdy',
      'lunnyj-kalendar',
      'vybor-daty',
      'period-9-fen-shui',
      'vostozhny-goroskop-sovmestimost',
    ],
  },
  { title: 'Лунные практики', ids: ['yoga-kalendar'] },
  {
    title: 'Западная и ведическая астрология',
    ids: ['natalnaya-karta', 'dzhyotish', 'panchang', 'human-design', 'hd-sovmestimost'],
  },
  {
    title: 'Нумерология и матрица',
    ids: ['kalkulyator-numerologiya', 'numerologiya-imeni', 'matrica-sudby', 'vozrast-dushi', 'bioritmy-raschet'],
  },
  { title: 'Гадания', ids: ['kalkulyator-taro', 'i-czin'] },
  { title: 'Психотипы', ids: ['tip-lichnosti', 'enneagramma', 'harakter-po-dnyu'] },
  {
    title: 'Этнические',
    ids: [
      'egipetskij-goroskop',
      'goroskop-druidov',
      'kabbalah-tree',
      'kalendar-majya',
      'runicheskij-kod',
      'svarozhij-krug',
      'tibetskaya-astrologiya',
    ],
  },
  { title: 'Всё сразу', ids: ['mega-kalkulyator'] },
];

// Calculators the user drives: the host fills the first person's fields but
// presses nothing, picks no non-gender answer and logs nothing.
export const NO_AUTO = new Set([
  'tip-lichnosti',
  'kalkulyator-taro',
  'i-czin',
  'hd-sovmestimost',
  'vybor-daty',
  'vostozhny-goroskop-sovmestimost',
  'panchang',
  'yoga-kalendar',
]);

export function findCalc(id, catalog = CATALOG) {
  return catalog.find((c) => c.id === id) || null;
}

// The sections as drawn: unknown ids skipped, empty sections dropped, and
// catalogue entries that no section lists gathered under "Прочее".
export function catalogSections(catalog = CATALOG, sections = SECTIONS) {
  const listed = new Set();
  const out = [];
  for (const s of sections) {
    const entries = [];
    for (const id of s.ids) {
      const e = findCalc(id, catalog);
      if (e) {
        entries.push(e);
        listed.add(id);
      }
    }
    if (entries.length) out.push({ title: s.title, entries });
  }
  const rest = catalog.filter((c) => !listed.has(c.id));
  if (rest.length) out.push({ title: 'Прочее', entries: rest });
  return out;
}

export function viewCatalog(profile, catalog = CATALOG, sections = SECTIONS) {
  const who = profile && profile.name ? profile.name : 'без имени';
  let html = `<p class="muted">Все считаются из вашего профиля (${esc(who)}, ${esc(profile && profile.date)}).</p>`;
  for (const s of catalogSections(catalog, sections)) {
    html += `<h2 class="cat-h">${esc(s.title)}</h2><div class="calc-grid">`;
    for (const e of s.entries) {
      html += `<button class="calc-tile" data-calc="${esc(e.id)}"><span class="ct-ic">${esc(e.ic)}</span><span>${esc(e.n)}</span></button>`;
    }
    html += '</div>';
  }
  return html;
}
