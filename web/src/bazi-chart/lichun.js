// Year and month pillars that change at the solar terms (start_of_spring for
// the year) instead of the Chinese New Year, through lunar-javascript.
//
// lunar-javascript reckons its terms in China's standard time (UTC+8) and
// compares them with the wall clock it is given. A birth in another zone is
// therefore asked about at its real instant shown on a UTC+8 clock for the
// year and month pillars (and the luck periods, which count from the
// terms), while the day and hour pillars come from the birth's own
// (solar-corrected) wall clock.
import { stemByChar } from '../bazi/stems.js';
import { branchByChar } from '../bazi/branches.js';
import { ELEMENT_KEYS } from '../bazi/elements.js';
import { tenGodOf, symbolicStars } from '../bazi/analysis.js';
import { findInteractions } from '../bazi/interactions.js';
import { wallDate } from './solar-time.js';
import { fieldsOf } from '../shared/dates.js';
import { verdictOf, favourableElements } from './strength.js';

// Ten-god names as lunar-javascript writes them → their group.
const GOD_GROUPS = {
  比肩: 'Companion',
  劫财: 'Companion',
  食神: 'Output',
  伤官: 'Output',
  偏财: 'Wealth',
  正财: 'Wealth',
  七杀: 'Power',
  七殺: 'Power',
  正官: 'Power',
  偏印: 'Resource',
  正印: 'Resource',
};
const godGroup = (name) => GOD_GROUPS[name] || null;

// [same polarity, different polarity] by what the other stem is to the Day Master.
const SHI_SHEN = {
  Companion: ['比肩', '劫财'],
  Output: ['食神', '伤官'],
  Wealth: ['偏财', '正财'],
  Control: ['七杀', '正官'],
  Resource: ['偏印', '正印'],
};

/** lunar-javascript's ten-god name of the stem `other` for the day stem `day`. */
export function shiShen(day, other) {
  const d = stemByChar(day);
  const o = stemByChar(other);
  if (!d || !o) return '';
  const k = (ELEMENT_KEYS.indexOf(o.elementType) - ELEMENT_KEYS.indexOf(d.elementType) + 5) % 5;
  const rel = ['Companion', 'Output', 'Wealth', 'Control', 'Resource'][k];
  return SHI_SHEN[rel][o.yinYang === d.yinYang ? 0 : 1];
}

const godOf = (name) => {
  const group = godGroup(name);
  return group ? { relationship: group, chinese: name } : null;
};

/** A pillar in the shape the chart reads, from stem, branch, hidden stems and ten-god names. */
function chartPillar(gan, zhi, hidden, stemGod, hiddenGods) {
  const s = stemByChar(gan);
  const b = branchByChar(zhi);
  if (!s || !b) throw new Error(`Not a pillar: ${gan}${zhi}`);
  return {
    chinese: gan + zhi,
    element: s.elementType,
    animal: b.animal,
    branch: { element: b.elementType },
    heavenlyStem: { character: gan, elementType: s.elementType, tenGod: stemGod ? godOf(stemGod) : null },
    earthlyBranch: {
      character: zhi,
      elementType: b.elementType,
      animal: b.animal,
      hiddenStems: (hidden || []).map((h, i) => {
        const hs = stemByChar(h);
        if (!hs) throw new Error(`Not a stem: ${h}`);
        return { character: h, elementType: hs.elementType, tenGod: godOf((hiddenGods || [])[i]) };
      }),
    },
  };
}

const eightChar = (Solar, f) => Solar.fromYmdHms(f.y, f.m, f.d, f.h, f.mi, 0).getLunar().getEightChar();

/**
 * The four corrected pillars and the luck periods.
 * `civil`: the entered wall-clock fields; `zone`: their UTC offset (0 when
 * unknown); `corrected`: the true-solar-time wall clock; `male`: boolean.
 */
export function lunarChart(Solar, civil, zone, corrected, male) {
  const local = eightChar(Solar, corrected);
  const instant = wallDate(civil).getTime() - zone * 3600000;
  const china = eightChar(Solar, fieldsOf(new Date(instant + 8 * 3600000)));
  const dayGan = local.getDayGan();
  const gods = (gans) => gans.map((g) => shiShen(dayGan, g));

  const yg = china.getYearGan();
  const yh = china.getYearHideGan();
  const mg = china.getMonthGan();
  const mh = china.getMonthHideGan();
  const pillars = {
    year: chartPillar(yg, china.getYearZhi(), yh, shiShen(dayGan, yg), gods(yh)),
    month: chartPillar(mg, china.getMonthZhi(), mh, shiShen(dayGan, mg), gods(mh)),
    day: chartPillar(dayGan, local.getDayZhi(), local.getDayHideGan(), null, local.getDayShiShenZhi()),
    hour: chartPillar(
      local.getTimeGan(),
      local.getTimeZhi(),
      local.getTimeHideGan(),
      local.getTimeShiShenGan(),
      local.getTimeShiShenZhi(),
    ),
  };

  let luck = null;
  try {
    const periods = china.getYun(male ? 1 : 0).getDaYun();
    const list = [];
    for (const p of periods) {
      const gz = p.getGanZhi();
      if (!gz || gz.length !== 2) continue;
      const s = stemByChar(gz[0]);
      const b = branchByChar(gz[1]);
      list.push({
        heavenlyStem: { character: gz[0], elementType: s.elementType },
        earthlyBranch: { character: gz[1], animal: b.animal },
        startAge: p.getStartAge(),
      });
    }
    if (list.length) luck = { pillars: list, startAgeYears: list[0].startAge };
  } catch {
    luck = null; // the engine's luck pillars stay
  }
  return { pillars, luck };
}

/** Plain element counts: each stem and each hidden stem counts one. */
export function elementCounts(pillars) {
  const counts = Object.fromEntries(ELEMENT_KEYS.map((k) => [k, 0]));
  for (const p of [pillars.year, pillars.month, pillars.day, pillars.hour]) {
    counts[p.heavenlyStem.elementType] += 1;
    for (const h of p.earthlyBranch.hiddenStems) counts[h.elementType] += 1;
  }
  return counts;
}

// The engine's interaction procedure run over the corrected pillars, with
// the favourable elements the chart shows, so that the list names the
// pillars and elements shown.
function interactionsOf(pillars, favorable) {
  const dm = stemByChar(pillars.day.heavenlyStem.character);
  const parts = [
    ['Year', pillars.year],
    ['Month', pillars.month],
    ['Day', pillars.day],
    ['Hour', pillars.hour],
  ].map(([label, p]) => {
    const stem = stemByChar(p.heavenlyStem.character);
    return {
      pillar: label,
      source: 'Natal',
      stem,
      branch: branchByChar(p.earthlyBranch.character),
      stemTenGod: label === 'Day' ? null : tenGodOf(stem, dm),
    };
  });
  return findInteractions(parts, favorable, true);
}

/**
 * The engine's analysis with the corrected pillars put in. All of it is
 * built before anything is replaced: a failure leaves the analysis as the
 * engine gave it; a failure of the luck periods alone keeps the engine's.
 */
export function applyLiChun(analysis, Solar, civil, zone, corrected, male) {
  if (!analysis || !Solar || typeof Solar.fromYmdHms !== 'function') return analysis;
  let chart;
  try {
    chart = lunarChart(Solar, civil, zone, corrected, male);
  } catch (err) {
    if (typeof console !== 'undefined') console.warn('[bazi-wire] lunar-javascript correction skipped:', err);
    return analysis;
  }
  const { pillars, luck } = chart;
  const day = stemByChar(pillars.day.heavenlyStem.character);
  const basic = { ...(analysis.basicAnalysis || {}) };
  basic.fiveFactors = elementCounts(pillars);
  basic.dayMaster = { stem: day.character, element: day.elementType, nature: day.yinYang };
  const stars = symbolicStars(day.character, pillars.year.earthlyBranch.character);
  Object.assign(basic, stars);

  const out = {
    ...analysis,
    mainPillars: { year: pillars.year, month: pillars.month, day: pillars.day, time: pillars.hour },
    detailedPillars: { ...pillars },
    basicAnalysis: basic,
  };
  try {
    const { primary, unfavorable } = favourableElements(day.elementType, verdictOf(out));
    basic.favorableElements = { primary, unfavorable };
  } catch {
    /* the engine's list stays */
  }
  try {
    out.interactions = interactionsOf(pillars, basic.favorableElements);
  } catch {
    /* the engine's list stays */
  }
  if (luck) out.luckPillars = luck;
  return out;
}
