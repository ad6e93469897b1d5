// Date selection widget: draws its form into the fragment's mount (when
// `ds-go` or `ds-event` is missing) and on a click lists the most
// favourable days of the range for the chosen event.
import { errorHtml, esc } from '../src/shared/html.js';
import { addDays, formatYmd, parseDate, todayYmd } from '../src/shared/dates.js';
import { startEngine } from '../src/lunar-calendar/start.js';
import { appMount, bindOnce, fieldValue, pageIsFor, showResult } from '../src/shared/widget.js';
import { EVENTS, badgeOf, dateText, selectDates } from '../src/date-selection/select.js';

const BOUND = 'data-ds-bound';
const DEFAULT_SPAN = 45;

const FORM_HTML =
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
    `<h4 class="ds-head">Лучшие даты для события «${esc(r.event.label)}»` +
    (r.animal ? ` (с учётом вашего знака — ${esc(r.animal)})` : '') +
    ':</h4>';
  if (!r.days.length) {
    html +=
      '<p>В этом диапазоне сильно благоприятных дней не найдено. Расширьте период или смягчите условия.</p>';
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
  html +=
    `<p class="ds-note">${esc(NOTE)}<a href="/kalkulyator-bazi/" data-calc="kalkulyator-bazi">БаЦзы</a>.</p>`;
  return html;
}

function compute(doc) {
  const res = doc.getElementById('ds-res');
  if (!res) return;
  const r = selectDates(
    {
      birth: fieldValue('ds-birth', doc),
      event: fieldValue('ds-event', doc),
      from: fieldValue('ds-from', doc),
      to: fieldValue('ds-to', doc),
    },
    { Solar: window.Solar },
  );
  res.innerHTML = r.error ? errorHtml(r.error) : resultHtml(r);
  showResult(res);
}

function fillEvents(select) {
  if (!select || select.options.length) return;
  for (const e of EVENTS) {
    const opt = select.ownerDocument.createElement('option');
    opt.value = e.value;
    opt.textContent = e.label;
    select.appendChild(opt);
  }
}

function init() {
  const doc = document;
  if (!doc.getElementById('ds-go') || !doc.getElementById('ds-event')) {
    const root = appMount(doc);
    if (!root || !pageIsFor('vybor-daty')) return;
    root.innerHTML = FORM_HTML;
  }
  fillEvents(doc.getElementById('ds-event'));
  const from = doc.getElementById('ds-from');
  const to = doc.getElementById('ds-to');
  const today = todayYmd();
  if (from && !from.value) from.value = today;
  if (to && !to.value) {
    const t = addDays(parseDate(today), DEFAULT_SPAN);
    to.value = formatYmd(t.y, t.m, t.d);
  }
  const go = doc.getElementById('ds-go');
  bindOnce(go, BOUND, () => compute(doc));
}

startEngine(init, () => document.getElementById('ds-go') || appMount());
