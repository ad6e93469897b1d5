// Quick comparison of two people by their Day Masters: the day pillar of
// each birth date at noon (the day pillar does not depend on the hour's
// correction nor on the year boundary).
import { esc } from '../shared/html.js';
import { EL, T, lookup } from './dict.js';
import { readWallClock, wallDate } from './solar-time.js';

export const NO_DATES = T.noDates;

/** Gender of the first person: female only when chosen; of the second: male only when chosen. */
const firstGender = (v) => (v === 'female' ? 'female' : 'male');
const secondGender = (v) => (v === 'male' ? 'male' : 'female');

function dayPillar(Calculator, dateText, gender) {
  const wall = readWallClock(dateText, '12:00');
  if (!wall) throw new Error(`Не удалось прочитать дату: ${dateText}`);
  const a = new Calculator(wallDate(wall), gender).getCompleteAnalysis();
  const day = a && a.mainPillars && a.mainPillars.day;
  if (!day) throw new Error(`Дата вне поддерживаемого диапазона (1900–2099): ${dateText}`);
  return day;
}

/** The comparison line for two dates; throws on a date the engine cannot take. */
export function compareHtml(Calculator, d1, g1, d2, g2) {
  const a = dayPillar(Calculator, d1, firstGender(g1));
  const b = dayPillar(Calculator, d2, secondGender(g2));
  return (
    `<p>${esc(T.cmpLead)}<b class="bz-cn">${esc(a.chinese)}</b> (${esc(lookup(EL, a.element))}) · ` +
    `<b class="bz-cn">${esc(b.chinese)}</b> (${esc(lookup(EL, b.element))})</p>`
  );
}
