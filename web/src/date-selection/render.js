// Markup of the date selection widget: its form and the list of days found.
import { esc } from '../shared/html.js';
import { badgeOf, dateText } from './select.js';

export const FORM_HTML =
  '<div class="calc-box ds-box">' +
  '<div class="calc-inputs-row">' +
  '<label>Дата рождения <input type="date" id="ds-birth" value="1990-05-15"></label>' +
  '<label>Событие <select id="ds-event"></select></label>' +
  '</div>' +
  '<div class="calc-inputs-row">' +
  '<label>Период с <input type="date" id="ds-from"></label>' +
  '<label>по <input type="date" id="ds-to"></label>' +
  '</div>' +
  '<button type="button" id="ds-go" class="calc-submit-btn">Найти благоприятные даты →</button>' +
  '</div>' +
  '<div id="ds-res" class="calc-res" style="display:none"></div>';

const NOTE =
  'Расчёт по традиционному календарю Тун-шу: списки 宜/忌 (можно/нельзя), 12 повелителей дня (Цзяньчу), ' +
  '28 созвездий и столкновение дня со знаком (冲). Для тонкого выбора под важное событие сверяйтесь с личной картой ';

export function resultHtml(r) {
  let html =
    `<h2 class="ds-head sub-h">Лучшие даты для события «${esc(r.event.label)}»` +
    (r.animal ? ` (с учётом вашего знака — ${esc(r.animal)})` : '') +
    ':</h2>';
  if (!r.days.length) {
    html += '<p>В этом диапазоне сильно благоприятных дней не найдено. Расширьте период или смягчите условия.</p>';
  } else {
    html += '<div class="ds-list">';
    for (const day of r.days) {
      html +=
        '<div class="ds-day">' +
        `<div class="ds-date">${esc(dateText(day))}</div>` +
        '<div class="ds-meta">' +
        `<span class="ds-badge">${esc(badgeOf(day.score))}</span>` +
        ` Цзяньчу: <b>${esc(day.officerName)}</b>` +
        (day.recommended ? ' · день в списке благоприятных (宜) для этого дела' : '') +
        ` · осторожно людям года <b>${esc(day.clash)}</b> (день конфликтует с этим знаком)` +
        '</div></div>';
    }
    html += '</div>';
  }
  if (r.skipped > 0) {
    html += `<p class="ds-note">Исключено дней из-за конфликта с вашим знаком (${esc(r.animal)}): ${esc(r.skipped)}.</p>`;
  }
  html += `<p class="ds-note">${esc(NOTE)}<a href="/kalkulyator-bazi/" data-calc="kalkulyator-bazi">БаЦзы</a>.</p>`;
  return html;
}
