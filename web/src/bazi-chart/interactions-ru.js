// The engine's pillar interactions told in Russian: the kind (with the
// punishment or the half set it is), the pillars with their characters, the
// element a combination may turn into, and the notes on favourable and
// unfavourable elements and the ten gods of the stems involved. The notes are
// read from the engine's fixed sentences; a sentence this module does not
// know is left out rather than shown in English.
import { EL, INTERACTION, lookup } from './dict.js';

const PILLAR_NOM = Object.freeze({ Year: 'Год', Month: 'Месяц', Day: 'День', Hour: 'Час' });
const PILLAR_GEN = Object.freeze({ Year: 'года', Month: 'месяца', Day: 'дня', Hour: 'часа' });
// Pillars that are not the birth chart's: the period they belong to.
const SOURCE = Object.freeze({
  Natal: '',
  Luck: 'удачи',
  Annual: 'текущего года',
  Monthly: 'текущего месяца',
  Daily: 'текущего дня',
});

// Ten gods by the engine's name: Russian name and the character.
export const TEN_GOD = Object.freeze({
  'Bi Jian': ['Соратник', '比肩'],
  'Jie Cai': ['Грабитель богатства', '劫財'],
  'Shi Shen': ['Бог еды', '食神'],
  'Shang Guan': ['Ранящий чиновника', '傷官'],
  'Pian Cai': ['Косвенное богатство', '偏財'],
  'Zheng Cai': ['Прямое богатство', '正財'],
  'Qi Sha': ['Семь убийц', '七殺'],
  'Zheng Guan': ['Прямая власть', '正官'],
  'Pian Yin': ['Косвенный ресурс', '偏印'],
  'Zheng Yin': ['Прямой ресурс', '正印'],
});

const PUNISHMENT = Object.freeze({
  Ungrateful: 'неблагодарности',
  Bullying: 'злоупотребления силой',
});
const SET = Object.freeze({ Trinity: 'тройственного союза', Directional: 'направленного союза' });

const el = (key) => lookup(EL, key);

// "Год", or "Год удачи" for a pillar of another period.
function pillarName(source, pillar, cases) {
  const name = lookup(cases, pillar);
  const from = SOURCE[source];
  return from ? `${name} ${from}` : name;
}

// The particular kind within the type, from the engine's description.
function kindOf(desc) {
  const d = String(desc || '');
  let m = /^(Ungrateful|Bullying) Punishment \((Full|Partial)\)/.exec(d);
  if (m) return `наказание ${PUNISHMENT[m[1]]}, ${m[2] === 'Full' ? 'полное' : 'неполное'}`;
  m = /^Uncivilized Punishment \(Requires (.)\+(.)\)/.exec(d);
  if (m) return `наказание непочтительности (нужны ${m[1]} и ${m[2]})`;
  m = /^Self Punishment \(Requires (.)\+(.)\)/.exec(d);
  if (m) return `самонаказание (${m[1]} и ${m[2]})`;
  m = /^Half (\w+) (Trinity|Directional)/.exec(d);
  if (m) return `половина ${SET[m[2]]} стихии ${el(m[1])}`;
  return '';
}

function noteOf(note) {
  let m = /^Involves (favorable|unfavorable) element (\w+) from (\w+) (\w+)\.$/.exec(note);
  if (m) {
    const kind = m[1] === 'favorable' ? 'Благоприятная' : 'Неблагоприятная';
    return `${kind} стихия ${el(m[2])} — в столпе ${pillarName(m[3], m[4], PILLAR_GEN)}.`;
  }
  m = /^Interaction involves (\w+) (\w+) Stem \((.+)\)\.$/.exec(note);
  if (m) {
    const god = TEN_GOD[m[3]];
    if (!god) return '';
    return `Затронут ствол столпа ${pillarName(m[1], m[2], PILLAR_GEN)}: ${god[0]} (${god[1]}).`;
  }
  m = /^Potential transformation to (favorable|unfavorable) element (\w+)\.$/.exec(note);
  if (m)
    return `Может превратиться в ${m[1] === 'favorable' ? 'благоприятную' : 'неблагоприятную'} стихию ${el(m[2])}.`;
  return '';
}

/** { head, who, notes } of one interaction record, all in Russian. */
export function interactionRu(i) {
  const kind = kindOf(i.description);
  const type = lookup(INTERACTION, i.type);
  const head = kind ? `${type}: ${kind}` : type;
  const who =
    (i.participants || []).map((p) => `${pillarName(p.source, p.pillar, PILLAR_NOM)} (${p.elementChar})`).join(' — ') +
    (i.potentialTransformation ? ` → ${el(i.potentialTransformation)}` : '');
  const notes = (i.consequenceNotes || []).map(noteOf).filter(Boolean);
  return { head, who, notes };
}
