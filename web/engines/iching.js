// I Ching widget: the hexagram of the day for the date field, or a cast of
// three coins per line with the changing lines and the hexagram they lead to.
import { errorHtml, esc } from '../src/shared/html.js';
import { todayYmd } from '../src/shared/dates.js';
import { startEngine } from '../src/lunar-calendar/start.js';
import { bindOnce, showResult } from '../src/shared/widget.js';
import { castHexagram, cleanQuestion, dayHexagram } from '../src/iching/oracle.js';

const BOUND = 'data-ic-bound';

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

function show(res, html) {
  res.innerHTML = html;
  showResult(res);
}

function onDay(doc) {
  const res = doc.getElementById('ic-res');
  if (!res) return;
  const input = doc.getElementById('ic-date');
  const reading = dayHexagram(input ? input.value : '');
  if (!reading) {
    show(res, errorHtml('Укажите дату.'));
    return;
  }
  show(res, readingHtml(reading));
}

function onCast(doc) {
  const res = doc.getElementById('ic-res');
  if (!res) return;
  const q = doc.getElementById('ic-question');
  show(res, readingHtml(castHexagram(Math.random), cleanQuestion(q ? q.value : '')));
}

function init() {
  const doc = document;
  const day = doc.getElementById('ic-day');
  const cast = doc.getElementById('ic-cast');
  if (!day && !cast) return;
  const date = doc.getElementById('ic-date');
  if (date && !date.value) date.value = todayYmd();
  bindOnce(day, BOUND, () => onDay(doc));
  bindOnce(cast, BOUND, () => onCast(doc));
}

startEngine(init, () => document.getElementById('ic-day') || document.getElementById('ic-cast'));
