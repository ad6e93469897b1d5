// The History tab: the calculation log and the days seen on the Today tab.
import { esc } from '../shared/html.js';
import { calcLog } from './calclog.js';
import { loadHistory, toneClass } from './today.js';
import { loadBook } from './store.js';
import { pidOf } from '../people/people.js';
import { whoseHtml } from '../people/view.js';

// The entries of the chosen person only.
export function viewHistory() {
  const book = loadBook();
  const mine = (r) => r && typeof r === 'object' && (!book.chosen || pidOf(r) === book.chosen.id);
  const log = calcLog().filter(mine);
  const days = loadHistory().filter(mine);
  const whose = whoseHtml(book);
  if (!log.length && !days.length) {
    return `${whose}<p class="muted center">Пока пусто — история копится по дням и расчётам.</p>`;
  }
  let html = whose;
  if (log.length) {
    html += '<h2 class="cat-h">Ваши разборы</h2><div class="hist">';
    for (const r of log) {
      html +=
        `<button class="hrow ok logrow" data-calc="${esc(r.id)}">` +
        `<div class="h-d">${esc(r.ic || '🔮')} ${esc(r.name)}</div>` +
        `<div class="h-e">${esc(r.summary)}…</div></button>`;
    }
    html += '</div>';
  }
  html += '<h2 class="cat-h">Энергия по дням</h2>';
  if (!days.length) return `${html}<p class="muted center">Пока пусто — копится по дням.</p>`;
  html += '<div class="hist">';
  for (const d of days) {
    const day = d.day || {};
    html +=
      `<div class="hrow ${toneClass(d.tone)}">` +
      `<div class="h-d">${esc(d.dateLabel)}</div>` +
      `<div class="h-e">${esc(day.gz)} · ${esc(day.el)} · ${esc(day.animal)}</div>` +
      `<div class="h-t">${esc(d.tone)}</div></div>`;
  }
  return `${html}</div>`;
}
