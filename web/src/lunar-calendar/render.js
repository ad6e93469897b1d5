// Markup of the lunar calendar widget: its form and the reading of a date.
import { esc } from '../shared/html.js';
import { moonSvg } from './moon.js';

export const FORM_HTML =
  '<div class="calc-box mc-box night-panel" style="border-radius:12px;padding:18px">' +
  '<h2 style="margin:0 0 6px">🌙 Восточный Лунный Календарь</h2>' +
  '<p style="margin:0 0 12px;opacity:.85">Узнайте лунный день, фазу луны, лунный знак и рекомендации по китайскому календарю на любую дату.</p>' +
  '<label for="mc-date" style="display:block;margin-bottom:6px">Выберите дату:</label>' +
  '<input type="date" id="mc-date" style="padding:8px;border-radius:8px">' +
  '<button type="button" id="mc-go" style="display:block;margin-top:12px;padding:10px 16px;border:0;border-radius:10px;' +
  'font-weight:600;cursor:pointer">Рассчитать Лунный День →</button>' +
  '</div>' +
  '<div id="mc-res" style="display:none;margin-top:14px"></div>';

export function resultHtml(dateText, r) {
  const animal = r.animal ? `<div>Знак года (кит.): <b>${esc(r.animal)}</b></div>` : '';
  return (
    '<div class="mc-panel night-panel" style="border-radius:12px;padding:16px">' +
    `<h3 style="margin:0 0 10px">Лунный календарь на ${esc(dateText)}</h3>` +
    '<div style="display:flex;gap:14px;align-items:center;flex-wrap:wrap">' +
    moonSvg(r.illumination, r.waxing) +
    '<div class="mc-text" style="line-height:1.6">' +
    `<div style="font-size:18px">${esc(r.symbol)} <b>${esc(r.day)}-й Лунный День</b></div>` +
    `<div>${esc(r.phase)} · ${r.waxing ? 'Растущая Луна' : 'Убывающая Луна'}</div>` +
    `<div>Освещённость диска: <b>${esc(r.illumination)}%</b></div>` +
    `<div>${esc(r.next.symbol)} до ${esc(r.next.name)} ≈ <b>${esc(r.next.days)}</b> дн.</div>` +
    animal +
    '</div></div>' +
    `<p class="mc-rec" style="margin:12px 0 0">${esc(r.recommendation)}</p>` +
    '</div>'
  );
}
