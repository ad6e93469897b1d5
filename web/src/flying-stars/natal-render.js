// Markup of the natal-stars calculator: its own form and the result card.
import { esc } from '../shared/html.js';
import { CLOCK_CHANGE_RULE } from '../shared/zones.js';

const GOLD = '#e9c46a';

export const NATAL_FORM_HTML =
  '<div class="calc-box fs-box" style="background:#1f1a2e;color:#f3eee4;border-color:#3a3150">' +
  `<h2 style="color:${GOLD};margin:0 0 8px">💫 Калькулятор Натальных Звёзд Личности</h2>` +
  '<p style="color:#cfc6b8;margin:0 0 16px">Определение личных натальных звезд по дате рождения и совместимости с компасными секторами.</p>' +
  '<div class="calc-inputs-row">' +
  '<label style="display:flex;flex-direction:column;gap:6px">Дата рождения:' +
  '<input id="fs-date" type="date" value="1990-05-15" style="padding:10px;border-radius:10px;border:1px solid #4a4060;background:#fff;color:#2b2118;font-size:16px"></label>' +
  '<label style="display:flex;flex-direction:column;gap:6px">Пол:' +
  '<select id="fs-gender" style="padding:10px;border-radius:10px;border:1px solid #4a4060;background:#fff;color:#2b2118;font-size:16px">' +
  '<option value="male" selected>Мужской</option><option value="female">Женский</option></select></label>' +
  '<label style="display:flex;flex-direction:column;gap:6px">Время рождения:' +
  '<input id="fs-time" type="time" value="12:00" style="padding:10px;border-radius:10px;border:1px solid #4a4060;background:#fff;color:#2b2118;font-size:16px"></label>' +
  '<label style="display:flex;flex-direction:column;gap:6px">Часовой пояс (UTC):' +
  '<input id="fs-tz" type="number" value="3" min="-12" max="14" step="0.5" style="padding:10px;border-radius:10px;border:1px solid #4a4060;background:#fff;color:#2b2118;font-size:16px"></label>' +
  '</div>' +
  `<p class="tz-rule" id="fs-tz-rule" hidden style="margin:0 0 10px;font-size:12px;color:#cfc6b8">${esc(CLOCK_CHANGE_RULE)}</p>` +
  '<label style="display:flex;align-items:flex-start;gap:8px;margin:0 0 6px">' +
  '<input id="fs-before" type="checkbox" data-spring aria-describedby="fs-before-note" style="margin-top:4px">' +
  '<span>Рождение до начала весны (立春) — считать по предыдущему году</span></label>' +
  '<p id="fs-before-note" style="margin:0 0 14px;font-size:12px;color:#cfc6b8"></p>' +
  '<button id="fs-go" type="button" class="calc-submit-btn">Рассчитать Натальные Звёзды →</button>' +
  '<div id="fs-res" class="fs-res" style="display:none;margin-top:20px"></div>' +
  '</div>';

const list = (sectors) =>
  '<ul style="margin:6px 0 12px;padding-left:20px;line-height:1.7">' +
  sectors.map((s) => `<li>${esc(s.word)} — ${esc(s.label)}</li>`).join('') +
  '</ul>';

export function natalResultHtml(r) {
  const hr = '<hr style="border:0;border-top:1px solid #3a3150;margin:14px 0">';
  let html =
    '<div class="fs-card" style="background:#221c33;color:#f3eee4;border-radius:14px;padding:18px;line-height:1.6">' +
    `<h3 class="sub-h" style="color:${GOLD};margin:0 0 10px;font-size:18px">Натальная Звезда Личности: ${esc(r.name)} (${esc(r.element)})</h3>` +
    `<p style="margin:0 0 8px"><b>Число Гуа (Мин Гуа):</b> ${r.gua} · ${esc(r.group)}</p>` +
    `<p style="margin:0 0 8px">${esc(r.character)}</p>` +
    `<p style="margin:0 0 6px;color:#8fd4a8"><b>Сильные стороны:</b> ${esc(r.strengths)}</p>` +
    `<p style="margin:0 0 6px;color:#f0b45a"><b>Слабые стороны:</b> ${esc(r.weaknesses)}</p>` +
    `<p style="margin:0"><b>Благоприятные цвета:</b> ${esc(r.colours)}</p>` +
    hr +
    '<p style="margin:0;color:#8fd4a8"><b>Благоприятные секторы (4):</b></p>' +
    list(r.sectors.slice(0, 4)) +
    '<p style="margin:0;color:#f08a8a"><b>Неблагоприятные секторы (4):</b></p>' +
    list(r.sectors.slice(4)) +
    hr +
    `<p style="margin:0"><b>Ваш сектор богатства (Шэн Ци) — ${esc(r.wealth.word)}</b>` +
    ` в ${r.wealth.year} году занимает годовая звезда <b>${esc(r.wealth.name)}</b>: ${esc(r.wealth.meaning)}.</p>`;
  if (r.note) html += `<p class="fs-note" style="margin:12px 0 0;font-size:12px;color:#cfc6b8">* ${esc(r.note)}</p>`;
  return html + '</div>';
}
