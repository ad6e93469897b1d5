// Markup of the yoga calendar widget: its form and the practice of a day,
// in the page's language.
import { esc } from '../shared/html.js';
import { labelsFor } from './practice.js';
import { FORM_EN, FORM_RU } from './texts.js';

export function formHtml(lang) {
  const t = lang === 'ru' ? FORM_RU : FORM_EN;
  return (
    '<div class="calc-box yc-box night-panel" style="border-radius:12px;padding:18px">' +
    `<h2 style="margin:0 0 6px">${esc(t.title)}</h2>` +
    `<p style="margin:0 0 12px;opacity:.85">${esc(t.lead)}</p>` +
    `<label for="yc-date" style="display:block;margin-bottom:6px">${esc(t.label)}</label>` +
    '<input type="date" id="yc-date" style="padding:8px;border-radius:8px">' +
    '<button type="button" id="yc-go" style="display:block;margin-top:12px;padding:10px 16px;border:0;border-radius:10px;' +
    `font-weight:600;cursor:pointer">${esc(t.button)}</button>` +
    '</div>' +
    '<div id="yc-res" style="display:none;margin-top:14px"></div>'
  );
}

const LABEL_STYLE = 'font-size:11px;text-transform:uppercase;letter-spacing:.06em;opacity:.7;margin-top:12px';

export function resultHtml(dateText, r, lang = 'ru') {
  const labels = labelsFor(lang);
  const specials = r.specials
    .map(
      (s) =>
        '<div class="yc-special" style="background:rgba(212,160,23,0.15);border:1px solid rgba(212,160,23,0.5);' +
        `border-radius:10px;padding:10px;margin-top:10px"><b>${esc(s.tag)}</b><br>${esc(s.text)}</div>`,
    )
    .join('');
  const asanas = r.practice.asanas.map((a) => `<li>${esc(a)}</li>`).join('');
  return (
    '<div class="yc-panel night-panel" style="border-radius:12px;padding:16px;line-height:1.55">' +
    `<h3 style="margin:0 0 10px">${esc(labels.practiceFor)} ${esc(dateText)}</h3>` +
    `<div style="font-size:17px">${esc(r.symbol)} <b>${esc(r.day)} — ${esc(labels.lunarDay)}</b> · ${esc(r.phase)}</div>` +
    `<div>${esc(labels.illumination)}: <b>${esc(r.illumination)}%</b></div>` +
    specials +
    `<div style="${LABEL_STYLE}">${esc(labels.type)}</div>` +
    `<div class="yc-type"><b>${esc(r.practice.type)}</b></div>` +
    `<div style="${LABEL_STYLE}">${esc(labels.asanas)}</div>` +
    `<ul class="yc-asanas" style="margin:4px 0 0 18px;padding:0">${asanas}</ul>` +
    `<div style="${LABEL_STYLE}">${esc(labels.avoid)}</div>` +
    `<div class="yc-avoid">${esc(r.practice.avoid)}</div>` +
    `<p class="yc-motto night-gold" style="font-style:italic;margin:14px 0 10px">« ${esc(r.practice.motto)} »</p>` +
    '<hr style="border:0;border-top:1px solid rgba(255,255,255,0.2)">' +
    `<p class="yc-disclaimer night-muted" style="font-size:12px;margin:8px 0 0">${esc(labels.disclaimer)}</p>` +
    '</div>'
  );
}
