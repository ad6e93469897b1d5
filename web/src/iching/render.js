// Markup of an I Ching reading.
import { esc } from '../shared/html.js';

function hexBlock(hex, label) {
  return (
    '<div class="ic-hex">' +
    `<div class="ic-sym">${esc(hex.symbol)}</div>` +
    `<div class="ic-lbl">${esc(label)}</div>` +
    `<div class="ic-name">№${esc(hex.number)} · ${esc(hex.name)}</div>` +
    `<div class="ic-mean">${esc(hex.meaning)}</div>` +
    '</div>'
  );
}

// Markup of a reading (primary hexagram, changing lines, derived hexagram);
// `question` is shown above a cast when given.
export function readingHtml(reading, question = '') {
  let html = '';
  if (question) html += `<div class="ic-q">Вопрос: ${esc(question)}</div>`;
  html += hexBlock(reading.primary, 'Ваша гексаграмма');
  if (reading.changing.length) {
    const items = reading.changing
      .map(
        (c) =>
          `<li><b>Линия ${c.line} (снизу вверх) · ` +
          `${c.yang ? 'девятка (сильная черта, ян)' : 'шестёрка (слабая черта, инь)'}.</b> ` +
          `${esc(c.reading)}.</li>`,
      )
      .join('');
    html +=
      '<div class="ic-lines">' +
      '<div class="ic-lbl">Толкование меняющихся линий</div>' +
      `<ul>${items}</ul>` +
      '<div class="ic-note">Краткая позиционная трактовка (не дословный канон): снизу — зарождение, сверху — завершение ситуации.</div>' +
      '</div>' +
      '<div class="ic-arrow">Меняющиеся линии ведут к ↓</div>' +
      hexBlock(reading.derived, 'Итог перемены');
  } else {
    html +=
      '<div class="ic-note">Меняющихся линий нет — ситуация устойчива, читайте только основную гексаграмму.</div>';
  }
  return html;
}
