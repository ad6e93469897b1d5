// Markup of the Gua calculator's result.
import { esc } from '../shared/html.js';
import { guaReading } from './gua.js';

function card(sector) {
  const s = sector.star;
  return (
    `<div class="g-card ${sector.good ? 'g-good' : 'g-bad'}">` +
    `<p class="h"><span class="dir">${esc(sector.word)}</span> · ${esc(s.name)} <span class="cn">${esc(s.cn)}</span></p>` +
    `<p class="m">${esc(s.meaning)}</p>` +
    `<p class="u">${s.advice}</p>` +
    '</div>'
  );
}

export function guaResultHtml(g) {
  const r = guaReading(g);
  if (!r) return '';
  return (
    '<div class="g-hero">' +
    `<div class="g-big">${r.gua}</div>` +
    `<div class="t">Число Гуа ${r.gua} · ${esc(r.group)}</div>` +
    `<div class="s">Стихия: <b>${esc(r.element)}</b>. ${esc(r.character)}</div>` +
    `<div class="col">Благоприятные цвета: ${esc(r.colours)}</div>` +
    '</div>' +
    '<div class="g-sub">Благоприятные направления (4)</div>' +
    r.sectors.slice(0, 4).map(card).join('') +
    '<div class="g-sub">Неблагоприятные направления (4)</div>' +
    r.sectors.slice(4).map(card).join('')
  );
}
