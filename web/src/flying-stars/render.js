// Markup of the annual flying-stars chart.
import { esc } from '../shared/html.js';
import { annualChart, SECTORS, STARS, CENTER } from './annual.js';

export function annualChartHtml(year) {
  const ch = annualChart(year);
  const head =
    `<div class="as-h">Летящие звёзды ${ch.year} года (${esc(ch.animal)}). ` +
    `Центральная звезда: <b>${esc(STARS[ch.centre].name)}</b></div>`;
  const cells = ch.grid
    .map((star, pos) => {
      const s = STARS[star];
      const cls = `as-cell as-${s.verdict}${pos === CENTER ? ' as-center' : ''}`;
      return (
        `<div class="${cls}"><div class="as-dir">${esc(SECTORS[pos])}</div>` +
        `<div class="as-num">${star}</div><div class="as-name">${esc(s.name.split(' ')[1])}</div></div>`
      );
    })
    .join('');
  const legend = Object.keys(STARS)
    .map((k) => {
      const s = STARS[k];
      return `<div class="as-li as-${s.verdict}"><b>${esc(s.name)}</b> — ${esc(s.meaning)}</div>`;
    })
    .join('');
  const special =
    `<div class="as-year"><b>Особые секторы ${ch.year}:</b><br>` +
    `🐉 <b>Тай Суй</b> (Великий Князь года) — ${esc(ch.taiSui)}. Не сидите спиной к нему, не тревожьте сектор; сектор напротив (岁破) тоже осторожно.<br>` +
    `⚔ <b>Три Убийцы</b> (Сань Ша) — ${esc(ch.threeKillings)}. Избегайте крупных работ и активаций в этом секторе.<br>` +
    '⚠️ <b>5 Жёлтая</b> и <b>2 Чёрная</b> — самые проблемные сектора года (см. сетку): держите их тихими.</div>';
  return `${head}<div class="as-grid">${cells}</div><div class="as-legend">${legend}</div>${special}`;
}
