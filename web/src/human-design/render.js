// Markup of the Human Design calculator: its form and its result.
import { CLOCK_CHANGE_RULE } from '../shared/zones.js';
import { esc } from '../shared/html.js';
import { CENTERS_RU, POINTS, POINT_RU } from './tables.js';
import { bodygraphHtml } from '../charts/bodygraph.js';
import { safely } from '../charts/svg.js';

export const TEXTS = {
  dateLabel: 'Дата рождения',
  timeLabel: 'Время рождения',
  tzLabel: 'Часовой пояс (UTC)',
  placeLabel: 'Место рождения',
  placeHint: 'Начните вводить город',
  button: 'Построить бодиграф →',
  noEphemeris: 'Библиотека эфемерид ещё загружается, повторите через секунду.',
  noDate: 'Укажите дату рождения.',
  failed: 'Ошибка расчёта: ',
  profile: 'Профиль ',
  strategy: 'Стратегия',
  authority: 'Авторитет',
  centres: (n) => `Определённые центры (${n} из 9)`,
  noCentres: 'нет (Рефлектор)',
  channels: (n) => `Активные каналы (${n})`,
  none: 'нет',
  activations: 'Активации ворот',
  personality: 'Личность (сознание)',
  design: 'Дизайн (тело)',
  note: 'Human Design строится по позициям планет в момент рождения (Личность) и ~88° солнечной дуги ранее (Дизайн). Каждая планета попадает в одно из 64 ворот (= гексаграммы И-Цзин), ворота образуют каналы и определяют центры. Тип, Стратегия и Авторитет — ваш способ проживать жизнь и принимать решения. Для сравнения двух карт — ',
  compatLink: 'совместимость по Human Design',
};

const COMPAT_PATH = '/hd-sovmestimost/';

export function formHtml() {
  const field = (id, label, input) => `<div><label for="${id}">${esc(label)}</label>${input}</div>`;
  return (
    '<div class="calc-box">' +
    '<div class="calc-inputs-row">' +
    field('hd-date', TEXTS.dateLabel, '<input type="date" id="hd-date" value="1990-05-15">') +
    field('hd-time', TEXTS.timeLabel, '<input type="time" id="hd-time" value="12:00">') +
    field(
      'hd-city',
      TEXTS.placeLabel,
      `<input type="text" id="hd-city" data-vemla-city data-tz="hd-tz" data-date="hd-date" data-time="hd-time" autocomplete="off" placeholder="${esc(TEXTS.placeHint)}">`,
    ) +
    field('hd-tz', TEXTS.tzLabel, '<input type="number" id="hd-tz" value="3" step="0.5" min="-12" max="14">') +
    '</div>' +
    // Shown while the offset is the one the app filled for the birth.
    `<p class="tz-rule" id="hd-tz-rule" hidden>${esc(CLOCK_CHANGE_RULE)}</p>` +
    `<button type="button" id="hd-go" class="calc-submit-btn">${esc(TEXTS.button)}</button>` +
    '<div id="hd-res" class="calc-res" style="display:none;margin-top:20px"></div>' +
    '</div>'
  );
}

const channelText = ([a, b]) => `${a}–${b}`;
const act = (a) => (a ? `${a.gate}.${a.line}` : '');
const cell = (title, body) => `<div class="hd-cell"><h2 class="sub-h">${esc(title)}</h2><p>${esc(body)}</p></div>`;

// The result of HumanDesign.compute as markup.
export function resultHtml(r) {
  const centres = [...r.defC];
  const rows = POINTS.map(
    (k) => `<tr><td>${esc(POINT_RU[k])}</td><td>${esc(act(r.actP[k]))}</td><td>${esc(act(r.actD[k]))}</td></tr>`,
  ).join('');
  return (
    '<div class="hd-hero">' +
    `<div class="hd-type">${esc(r.type)}</div>` +
    `<div class="hd-sub">${esc(TEXTS.profile + r.profile)}</div>` +
    '</div>' +
    '<div class="hd-grid">' +
    cell(TEXTS.strategy, r.strat) +
    cell(TEXTS.authority, r.auth) +
    '</div>' +
    cell(
      TEXTS.centres(centres.length),
      centres.length ? centres.map((c) => CENTERS_RU[c]).join(' · ') : TEXTS.noCentres,
    ) +
    cell(TEXTS.channels(r.chans.length), r.chans.length ? r.chans.map(channelText).join('  ') : TEXTS.none) +
    safely(() => bodygraphHtml(r)) +
    '<div class="hd-act">' +
    `<h3 class="sub-h">${esc(TEXTS.activations)}</h3>` +
    '<table class="hd-tab"><thead><tr><td></td>' +
    `<th scope="col">${esc(TEXTS.personality)}</th><th scope="col">${esc(TEXTS.design)}</th></tr></thead>` +
    `<tbody>${rows}</tbody></table>` +
    '</div>' +
    `<p class="hd-note">${esc(TEXTS.note)}<a href="${esc(COMPAT_PATH)}">${esc(TEXTS.compatLink)}</a>.</p>`
  );
}

// The page's generic result layer draws any "-tab" class as a pill button;
// the activation table is a table. The type name leads the result.
export const STYLE_ID = 'hd-style';
export const STYLE = `
.hd-hero { margin-bottom: 12px; }
.hd-type { font-size: 1.6rem; font-weight: 800; line-height: 1.25; color:var(--red-ink,#c1121f); }
.hd-act .hd-tab { display: table; width: 100%; margin: 6px 0 12px; padding: 0; border: 0; border-radius: 0;
  background: none; font-size: 14px; font-weight: 400; cursor: auto; border-collapse: collapse; }
.hd-tab th, .hd-tab td { padding: 4px 6px; text-align: left; border-bottom: 1px solid var(--line, #eee); }
.hd-tab th { font-size: 13px; font-weight: 700; }
.hd-tab td:first-child { font-weight: 600; }
`;
