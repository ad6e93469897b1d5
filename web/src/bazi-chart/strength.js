// The chart's own Day Master strength verdict (season, roots, stem help and
// the balance of supporting against weakening elements), and the relative a
// ten-god group stands for.
import { ELEMENT_KEYS } from '../bazi/elements.js';

const count = (counts, key) => {
  const v = counts ? Number(counts[key]) : 0;
  return Number.isFinite(v) ? v : 0;
};

/**
 * dm: the Day Master's element key; monthEl: the month branch's element;
 * counts: {WOOD, FIRE, …}; stemEls: elements of the stems; branchEls:
 * elements of the branches and their hidden stems.
 */
export function strength(dm, monthEl, counts, stemEls, branchEls) {
  const i = ELEMENT_KEYS.indexOf(dm);
  if (i < 0) throw new Error(`Unknown Day Master element ${dm}`);
  const at = (k) => ELEMENT_KEYS[(i + k) % 5];
  const resourceEl = at(4);
  const helps = (el) => el === dm || el === resourceEl;

  const deLing = helps(monthEl);
  const deDi = (branchEls || []).some(helps);
  const deShi = (stemEls || []).some(helps);
  const support = count(counts, dm) + count(counts, resourceEl);
  const weaken = count(counts, at(1)) + count(counts, at(2)) + count(counts, at(3));
  const strong = support >= weaken || (deLing && (deDi || deShi));
  const total = support + weaken;
  const diff = total === 0 ? 0 : Math.abs(support - weaken) / total;

  let verdict;
  if (diff < 0.12 && !(deLing && deDi && deShi)) verdict = 'Balanced';
  else verdict = strong ? 'Strong' : 'Weak';

  let reason;
  if (verdict === 'Strong') {
    const held = [deLing && 'сезон', deDi && 'корни', deShi && 'стволы-помощь'].filter(Boolean);
    let why = held.join(' + ');
    if (!why && support >= weaken) why = 'перевес опоры';
    if (!why) why = 'баланс';
    reason = `опора преобладает (${why})`;
  } else if (verdict === 'Weak') {
    const lacks = [!deLing && 'не сезон', !deDi && 'слабые корни', !deShi && 'нет помощи стволов'].filter(Boolean);
    reason = lacks.length ? `опоры мало: ${lacks.join(', ')}` : 'опоры мало';
  } else {
    reason = 'опора и ослабление почти равны';
  }
  return { strength: verdict, deLing, deDi, deShi, support, weaken, resourceEl, reason };
}

/** The relative a ten-god group stands for, by gender ("male" or other). */
export function relative(group, polarity, gender) {
  const male = gender === 'male';
  switch (group) {
    case 'Resource':
      return 'Мать';
    case 'Companion':
      return 'Брат/сестра';
    case 'Output':
      return male ? 'Дочь' : 'Дети';
    case 'Wealth':
      return male ? 'Отец, жена' : 'Отец';
    case 'Control':
      return male ? 'Сын' : 'Муж';
    default:
      return '';
  }
}
