// Markup of the synthesis (see synthesis.js). Every text goes through esc.
import { esc } from '../shared/html.js';
import { TEXTS, ELEMENTS, AIR } from './texts.js';
import { SECTIONS } from '../mega-report/report.js';

const TITLES = Object.fromEntries(SECTIONS.map((s) => [s.key, s.title]));

// "число Гуа (9), руны (Феху)": the systems behind a statement; what one
// system says twice goes into one pair of brackets.
export function supportText(items) {
  const groups = [];
  for (const s of items) {
    const last = groups[groups.length - 1];
    if (last && last.system === s.system) last.whats.push(s.what);
    else groups.push({ system: s.system, name: s.name, whats: [s.what] });
  }
  return groups
    .map((g) => {
      const whats = [...new Set(g.whats.filter(Boolean))];
      return whats.length ? `${g.name} (${whats.join('; ')})` : g.name;
    })
    .join(', ');
}

const src = (items) => `<span class="mega-syn-src">${esc(supportText(items))}</span>`;
const list = (items) => `<ul class="mega-syn-list">${items.map((i) => `<li>${i}</li>`).join('')}</ul>`;
const p = (text, cls = '') => `<p${cls ? ` class="${cls}"` : ''}>${esc(text)}</p>`;
const h = (text) => `<h4 class="mega-syn-h">${esc(text)}</h4>`;

function elementsHtml(e) {
  const rows = e.rows.map((r) => {
    const tally = r.count ? `${r.count}: ` : '';
    const who = r.count ? src(r.support) : `<span class="mega-syn-src">${esc(TEXTS.tallyNone)}</span>`;
    return `<b>${esc(r.element)}</b> — ${esc(tally)}${who}`;
  });
  let out = h(TEXTS.hElements) + list(rows);
  if (e.dominant.length === 1) out += p(`${TEXTS.dominantLead}${e.dominant[0]}. ${ELEMENTS[e.dominant[0]].strong}`);
  else if (e.dominant.length > 1)
    out += p(`${TEXTS.dominantTie}${e.dominant.join(', ')}. ${e.dominant.map((el) => ELEMENTS[el].strong).join(' ')}`);
  if (e.absent.length)
    out += p(`${TEXTS.absentLead}${e.absent.join(', ')}. ${e.absent.map((el) => ELEMENTS[el].absent).join(' ')}`);
  else out += p(TEXTS.noAbsent);
  if (e.rows.some((r) => r.element === AIR && r.count)) out += p(TEXTS.airNote, 'mega-syn-note');
  const f = e.favourable;
  if (f) {
    let text = TEXTS.favourableLead + f.primary.join(', ');
    if (f.unfavourable.length) text += TEXTS.unfavourableLead + f.unfavourable.join(', ');
    text += '. ';
    if (f.dominantIs === 'good') text += `${TEXTS.dominantIsFavourable} `;
    if (f.dominantIs === 'bad') text += `${TEXTS.dominantIsUnfavourable} `;
    text += TEXTS.drawLead + f.primary.map((el) => (ELEMENTS[el] ? ELEMENTS[el].draw : el)).join('; ') + '.';
    out += `<p>${esc(text)} ${src(f.support)}</p>`;
  }
  return out;
}

function numbersHtml(n) {
  let out = h(TEXTS.hNumbers);
  if (n.recurring.length) {
    out += list(n.recurring.map((x) => `<b>${esc(x.n)}</b> — ${esc(x.meaning)}. ${src(x.support)}`));
  } else if (n.life) {
    out += p(`${TEXTS.numbersNone}${n.life}: ${n.lifeMeaning}.`);
  } else {
    out += p(TEXTS.numbersNoneNoLife);
  }
  return out;
}

function traitsHtml(t) {
  let out = h(TEXTS.hTraits);
  const line = (x) => `<b>${esc(x.label)}</b> — ${src(x.support)}`;
  if (t.agreed.length) {
    out += list(t.agreed.map(line));
    if (t.agreed.length < 3) out += p(TEXTS.traitsFew, 'mega-syn-note');
  } else if (t.nearest.length) {
    out += p(TEXTS.traitsNone) + list(t.nearest.map(line));
  } else {
    out += p(TEXTS.traitsNoneAtAll);
  }
  for (const x of t.tensions) {
    out += `<p class="mega-syn-tension">${esc(TEXTS.tensionLead)}<b>${esc(x.a.label)}</b> — ${esc(supportText(x.a.support))}${esc(TEXTS.tensionVersus)}<b>${esc(x.b.label)}</b> — ${esc(supportText(x.b.support))}. ${esc(x.text.charAt(0).toUpperCase() + x.text.slice(1))}</p>`;
  }
  return out;
}

function nowHtml(items) {
  if (!items.length) return h(TEXTS.hNow) + p(TEXTS.nowNone);
  return h(TEXTS.hNow) + list(items.map((i) => `${esc(i.text)} ${src(i.support)}`));
}

// The synthesis block's content. `headline` carries data-headline: the
// calculation log and the summary take it from there.
export function synthesisHtml(s) {
  const title = s.name ? TEXTS.titleFor + s.name : TEXTS.title;
  let out = `<h3 class="mega-syn-title" id="mega-syn-title">${esc(title)}</h3><p class="mega-syn-headline" data-headline>${esc(s.headline)}</p>`;
  if (s.missing.length)
    out += p(
      `${TEXTS.missingLead}${s.missing.map((k) => TITLES[k] || k).join(', ')}${TEXTS.missingTail}`,
      'mega-syn-missing',
    );
  if (s.enough) out += elementsHtml(s.elements) + numbersHtml(s.numbers) + traitsHtml(s.traits) + nowHtml(s.now);
  return `<section class="mega-syn-box" aria-labelledby="mega-syn-title">${out}</section>`;
}

// What the block shows while the report is still collecting.
export const waitingHtml = () => `<p class="mega-note">${esc(TEXTS.waiting)}</p>`;
