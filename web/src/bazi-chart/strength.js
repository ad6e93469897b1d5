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

// Element of each stem and of each branch with its hidden stems.
function chartElements(a) {
  const dp = a.detailedPillars || {};
  const list = ['year', 'month', 'day', 'hour'].map((k) => dp[k]).filter(Boolean);
  const stems = list.map((p) => p.heavenlyStem && p.heavenlyStem.elementType);
  const branches = [];
  for (const p of list) branches.push(p.earthlyBranch && p.earthlyBranch.elementType);
  for (const p of list)
    for (const h of (p.earthlyBranch && p.earthlyBranch.hiddenStems) || []) branches.push(h.elementType);
  return { stems, branches };
}

/** The verdict the chart shows for an analysis: its own, else the engine's strength word. */
export function verdictOf(a) {
  const b = (a && a.basicAnalysis) || {};
  try {
    const { stems, branches } = chartElements(a);
    const monthEl = a.mainPillars.month.branch.element;
    return strength(a.mainPillars.day.element, monthEl, b.fiveFactors, stems, branches);
  } catch {
    const s = b.dayMasterStrength;
    return s && s.strength ? { strength: s.strength, reason: '' } : null;
  }
}

/**
 * Favourable and unfavourable elements of a Day Master element `dm` under a
 * verdict. A strong Day Master is helped by what drains it (output, wealth,
 * power), a weak one by what feeds it (resource, companion). A balanced one
 * is kept in balance: it takes the side that offsets its slight tilt (the
 * draining three when support outweighs weakening, else the feeding two).
 * `why` says which rule applied, in Russian.
 */
export function favourableElements(dm, verdict) {
  const i = ELEMENT_KEYS.indexOf(dm);
  if (i < 0) throw new Error(`Unknown Day Master element ${dm}`);
  const at = (k) => ELEMENT_KEYS[(i + k) % 5];
  const feed = [at(4), at(0)];
  const drain = [at(1), at(2), at(3)];
  const word = verdict && verdict.strength;
  let drains;
  let why;
  if (word === 'Strong') {
    drains = true;
    why = 'Сильному Господину дня помогают стихии, которые забирают избыток: Творчество, Богатство и Власть.';
  } else if (word === 'Weak') {
    drains = false;
    why = 'Слабому Господину дня помогают стихии, которые его питают: Ресурс и Соратник.';
  } else {
    const support = Number(verdict && verdict.support);
    const weaken = Number(verdict && verdict.weaken);
    drains = Number.isFinite(support) && Number.isFinite(weaken) && support > weaken;
    if (drains)
      why =
        'Господин дня сбалансирован, но опора чуть перевешивает: равновесие держат стихии, которые мягко её отводят (Творчество, Богатство, Власть).';
    else if (support === weaken)
      why =
        'Господин дня сбалансирован: опора и ослабление равны, и равновесие держат стихии, которые его питают (Ресурс и Соратник).';
    else
      why =
        'Господин дня сбалансирован, но ослабление чуть перевешивает: равновесие держат стихии, которые его питают (Ресурс и Соратник).';
  }
  return drains ? { primary: drain, unfavorable: feed, why } : { primary: feed, unfavorable: drain, why };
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
