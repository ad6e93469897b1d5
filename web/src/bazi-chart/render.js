// Markup of the eight chart sections from a (corrected) complete analysis.
// Pure: every function answers HTML text, or null when its data is missing.
// Every value that enters markup goes through `esc`.
import { esc } from '../shared/html.js';
import { ELEMENT_KEYS } from '../bazi/elements.js';
import {
  EL,
  EL_COLOUR,
  UNKNOWN_COLOUR,
  ANIMAL,
  BRANCH_ANIMAL,
  GOD_GROUP,
  STRENGTH,
  DIR_FULL,
  MANSION_ROLE,
  POLARITY,
  T,
  lookup,
} from './dict.js';
import { interactionRu } from './interactions-ru.js';
import { shenSha } from './shensha.js';
import { springRuleLine, springRuleText } from '../gua/spring.js';
import { verdictOf, favourableElements } from './strength.js';

// The gold of the day card's ring; gold text takes the theme's gold ink.
const GOLD = '#d4a017';
const el = (k) => lookup(EL, k);
const colour = (k) => (Object.prototype.hasOwnProperty.call(EL_COLOUR, k) ? EL_COLOUR[k] : UNKNOWN_COLOUR);
// An element's word in its colour: a class of the page's sheet, which gives
// each element a text colour that reads in both themes (an unknown key keeps
// the text colour around it).
const elClass = (k) => (Object.prototype.hasOwnProperty.call(EL_COLOUR, k) ? `el-${k.toLowerCase()}` : '');
const elSpan = (k) => `<span class="${elClass(k)}">${esc(el(k))}</span>`;

export const SECTION_IDS = Object.freeze([
  'bz-pillars',
  'bz-dm',
  'bz-five',
  'bz-fav',
  'bz-mansions',
  'bz-stars',
  'bz-inter',
  'bz-luck',
]);

const CARDS = [
  ['year', 'year', 'Год'],
  ['month', 'month', 'Месяц'],
  ['day', 'day', 'День'],
  ['time', 'hour', 'Час'],
];

function pillarCard(caption, main, det, isDay) {
  const stem = det.heavenlyStem || {};
  const branch = det.earthlyBranch || {};
  const stemChar = stem.character || (main.chinese || '')[0] || '';
  const branchChar = branch.character || (main.chinese || '')[1] || '';
  const stemEl = stem.elementType || main.element;
  const god = isDay
    ? T.dayCaption
    : (() => {
        const g = stem.tenGod || det.heavenlyStemTenGod;
        return g && g.relationship ? lookup(GOD_GROUP, g.relationship) : '—';
      })();
  const hidden = (branch.hiddenStems || [])
    .map((h) => {
      const g = h.tenGod && h.tenGod.relationship ? lookup(GOD_GROUP, h.tenGod.relationship) : '';
      return `<div class="bz-hs"><b class="${elClass(h.elementType)}">${esc(h.character)}</b> <span class="bz-muted">${esc(g)}</span></div>`;
    })
    .join('');
  const ring = isDay ? ` style="box-shadow:inset 0 0 0 2px ${GOLD}"` : '';
  return (
    `<div class="bz-card${isDay ? ' bz-card-day' : ''}"${ring}>` +
    `<div class="bz-cap">${esc(caption)}</div>` +
    `<div class="bz-big bz-cn">${esc(main.chinese || stemChar + branchChar)}</div>` +
    `<div class="bz-line"><b class="bz-cn">${esc(stemChar)}</b> ${elSpan(stemEl)}</div>` +
    `<div class="bz-god">${esc(god)}</div>` +
    `<div class="bz-line"><b class="bz-cn">${esc(branchChar)}</b> ${esc(lookup(ANIMAL, branch.animal || main.animal) || lookup(BRANCH_ANIMAL, branchChar))}</div>` +
    `<div class="bz-hidden" style="border-top:1px dashed #d9cdb8"><div class="bz-hh">${esc(T.hidden)}</div>${hidden}</div>` +
    '</div>'
  );
}

function pillarsHtml(a) {
  const mp = a && a.mainPillars;
  if (!mp || !mp.year || !mp.month || !mp.day) return null;
  const dp = a.detailedPillars || {};
  const cards = CARDS.filter(([mk]) => mp[mk]).map(([mk, dk, caption]) =>
    pillarCard(caption, mp[mk], dp[dk] || {}, mk === 'day'),
  );
  return `<div class="bz-cards" style="display:grid;grid-template-columns:repeat(4,minmax(0,1fr));gap:8px">${cards.join('')}</div>`;
}

function dayMasterHtml(a) {
  const dm = a && a.basicAnalysis && a.basicAnalysis.dayMaster;
  if (!dm) return null;
  const v = verdictOf(a);
  let html = `${esc(T.dmLead)}<b class="bz-cn">${esc(dm.stem)}</b> — ${esc(el(dm.element))} (${esc(lookup(POLARITY, dm.nature))}). `;
  if (v)
    html += `${esc(T.dmStrength)}<b>${esc(lookup(STRENGTH, v.strength))}</b> · <span class="bz-dm-reason">${esc(v.reason)}</span>`;
  return `<p>${html}</p>`;
}

function fiveHtml(a) {
  const f = a && a.basicAnalysis && a.basicAnalysis.fiveFactors;
  if (!f) return null;
  const num = (k) => (Number.isFinite(Number(f[k])) ? Number(f[k]) : 0);
  const total = ELEMENT_KEYS.reduce((s, k) => s + num(k), 0);
  const cells = ELEMENT_KEYS.map((k) => {
    const pct = total === 0 ? 0 : Math.round((num(k) / total) * 100);
    return `<div class="bz-five-cell" style="border-top:3px solid ${colour(k)}"><b>${esc(el(k))}</b> <span>${pct}%</span></div>`;
  });
  return `<div class="bz-five-row">${cells.join('')}</div>`;
}

function favHtml(a) {
  const dm = a && a.basicAnalysis && a.basicAnalysis.dayMaster;
  if (!dm) return null;
  let f;
  try {
    f = favourableElements(dm.element, verdictOf(a));
  } catch {
    return null;
  }
  const words = (list) => list.map(el).join(', ');
  return (
    `<p>${esc(T.favLead)}<b>${esc(words(f.primary))}</b>. ${esc(T.unfavLead)}${esc(words(f.unfavorable))}</p>` +
    `<p class="bz-note bz-fav-why">${esc(f.why)}</p>`
  );
}

// The Gua number the directions belong to and the year it counts from.
function guaYearHtml(g) {
  if (!g || !g.rule) return '';
  const why =
    g.before === g.rule.before
      ? springRuleText(g.rule)
      : `${springRuleLine(g.rule)} Отметка «до начала весны» ${g.before ? 'поставлена' : 'снята'} вручную, поэтому счёт идёт по ${g.year} году.`;
  return `<p class="bz-note bz-gua-year">Число Гуа ${esc(g.gua)}. ${esc(why)}</p>`;
}

function mansionsHtml(a) {
  const m = a && a.basicAnalysis && a.basicAnalysis.eightMansions;
  if (!m) return null;
  const col = (title, dirs, cls) =>
    `<div class="bz-mans-col"><div class="bz-mans-h">${esc(title)}</div>` +
    Object.entries(dirs || {})
      .map(
        ([role, dir]) =>
          `<div class="bz-mans-i ${cls}"><b>${esc(lookup(DIR_FULL, dir))}</b> — ${esc(lookup(MANSION_ROLE, role))}</div>`,
      )
      .join('') +
    '</div>';
  return (
    `<p>${esc(T.groupLead)}<b>${esc(lookup(T.groups, m.group))}</b></p>` +
    guaYearHtml(a.basicAnalysis.guaYear) +
    `<div class="bz-mans">${col(T.goodDirs, m.lucky, 'bz-good')}${col(T.badDirs, m.unlucky, 'bz-bad')}</div>`
  );
}

const STAR_LINES = [
  ['nobleman', T.starNobleman],
  ['intelligence', T.starIntel],
  ['skyHorse', T.starHorse],
  ['peachBlossom', T.starPeach],
];

function chartBranches(a) {
  const mp = a.mainPillars || {};
  return ['year', 'month', 'day', 'time'].map((k) => mp[k] && (mp[k].chinese || '')[1]).filter(Boolean);
}

function starsHtml(a) {
  const b = a && a.basicAnalysis;
  if (!b) return null;
  const have = chartBranches(a);
  const lines = STAR_LINES.map(([key, label]) => {
    const v = b[key];
    const list = (Array.isArray(v) ? v : [v]).filter((x) => x && x !== 'N/A');
    const items = list
      .map((ch) => {
        const mark = have.includes(ch) ? ` <span class="bz-in-chart">● ${esc(T.inChart)}</span>` : '';
        return `<b class="bz-cn">${esc(ch)}</b> ${esc(lookup(BRANCH_ANIMAL, ch))}${mark}`;
      })
      .join('; ');
    return `<div class="bz-star"><span class="bz-star-n">${esc(label)}:</span> ${items || '—'}</div>`;
  });
  let table = '';
  const mp = a.mainPillars || {};
  const pp = ['year', 'month', 'day', 'time'].map((k) => (mp[k] && mp[k].chinese) || '');
  if (pp.every((c) => c.length === 2)) {
    const [y, m, d, h] = pp.map((c) => ({ stem: c[0], branch: c[1] }));
    const ss = shenSha({ year: y, month: m, day: d, hour: h });
    const rows = ss.stars
      .filter((s) => s.d || s.y)
      .map((s) => {
        const hit = have.some((ch) => `${s.d}${s.y}`.includes(ch));
        return `<tr class="bz-ss${hit ? ' bz-ss-hit' : ''}"><td>${esc(s.n)}${hit ? ' ●' : ''}</td><td>${esc(s.t)}</td></tr>`;
      })
      .join('');
    table =
      `<h3 class="bz-ss-h">${esc(T.shenShaHead)}</h3>` +
      `<table class="bz-ss-t">${rows}</table>` +
      `<p class="bz-note">${esc(T.shenShaNote)}</p>`;
  }
  return lines.join('') + table;
}

function interactionsHtml(a) {
  const list = a && a.interactions;
  if (!Array.isArray(list) || list.length === 0) return null;
  return list
    .map((i) => {
      const r = interactionRu(i);
      return (
        `<div class="bz-inter-i"><b>${esc(r.head)}</b> · <span class="bz-cn">${esc(r.who)}</span>` +
        `<p class="bz-inter-n">${esc(r.notes.join(' '))}</p></div>`
      );
    })
    .join('');
}

export function luckHtml(a) {
  const lp = a && a.luckPillars;
  if (!lp || !Array.isArray(lp.pillars)) return null;
  const start = Number.isFinite(lp.startAgeYears) ? lp.startAgeYears : null;
  // The engine's list opens with the month pillar itself (number 0), which
  // is no luck period: the ages count from its pillar 1.
  const periods = lp.pillars.filter((p) => p && p.number !== 0);
  const items = periods.slice(0, 8).map((p, i) => {
    const s = p.heavenlyStem || {};
    const b = p.earthlyBranch || {};
    const age = start === null ? '' : `<div class="bz-luck-age">${esc(T.agePrefix)}${start + 10 * i}</div>`;
    return (
      `<div class="bz-luck-i">${age}<div class="bz-cn">${esc((s.character || '') + (b.character || ''))}</div>` +
      `<div class="bz-luck-el ${elClass(s.elementType)}">${esc(el(s.elementType))}</div>` +
      `<div class="bz-luck-an">${esc(lookup(ANIMAL, b.animal))}</div></div>`
    );
  });
  if (!items.length) return null;
  return `<div class="bz-luck-row">${items.join('')}</div>`;
}

/** All eight sections: {id: html or null}. */
export function chartSections(a) {
  return {
    'bz-pillars': pillarsHtml(a),
    'bz-dm': dayMasterHtml(a),
    'bz-five': fiveHtml(a),
    'bz-fav': favHtml(a),
    'bz-mansions': mansionsHtml(a),
    'bz-stars': starsHtml(a),
    'bz-inter': interactionsHtml(a),
    'bz-luck': luckHtml(a),
  };
}
