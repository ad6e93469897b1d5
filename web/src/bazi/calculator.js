// BaziCalculator: the Four Pillars of one birth and everything derived from
// them. Construction computes the pillars (with life stages and ten gods);
// the luck pillars, strength, favourable elements and interactions are
// computed on first request and kept.
import { tz } from '@date-fns/tz';
import { addDays, addMonths, addYears, format } from 'date-fns';
import { readFields, computePillars, makePillar, yearPillarOf, zonedDate, startOfYearIn } from './calendar.js';
import { stepPair } from './sexagenary.js';
import { naYinOf } from './nayin.js';
import {
  tenGodOf,
  lifeStageOf,
  fiveFactors,
  dayMasterStrength,
  favorableElements,
  lifeGua,
  eightMansions,
  symbolicStars,
} from './analysis.js';
import {
  findInteractions,
  STEM_COMBINATIONS,
  BRANCH_COMBINATIONS,
  BRANCH_CLASHES,
  BRANCH_HARMS,
} from './interactions.js';

const INVALID_DATE = 'Invalid birthDateTime provided. Must be a valid Date object.';
const PILLAR_KEYS = ['year', 'month', 'day', 'hour'];
const PILLAR_LABELS = { year: 'Year', month: 'Month', day: 'Day', hour: 'Hour' };

const isValidDate = (v) => Object.prototype.toString.call(v) === '[object Date]' && Number.isFinite(v.getTime());

const publicPillar = (p) =>
  p
    ? {
        chinese: p.chinese,
        element: p.heavenlyStem.elementType,
        animal: p.earthlyBranch.animal,
        branch: { element: p.earthlyBranch.elementType },
      }
    : null;

/** The compact form of a pillar used by the day reports. */
const dayForm = (stem, branch) => ({
  stemChar: stem.character,
  branchChar: branch.character,
  stemFullName: `${stem.yinYang} ${stem.elementType}`,
  branchFullName: `${branch.animal} ${branch.elementType}`,
  stemElement: stem.elementType,
  branchElement: branch.elementType,
  stemYinYang: stem.yinYang,
  branchYinYang: branch.yinYang,
  naYin: naYinOf(stem, branch),
});

export class BaziCalculator {
  constructor(birthDateTime, gender = 'male', timezone = 'UTC', isTimeKnown = true) {
    if (!isValidDate(birthDateTime)) throw new Error(INVALID_DATE);
    this.birthDateTime = new Date(birthDateTime.getTime());
    this.gender = typeof gender === 'string' && gender.toLowerCase() === 'male' ? 'male' : 'female';
    this.timezone = timezone;
    this.isTimeKnown = Boolean(isTimeKnown);

    const fields = readFields(this.birthDateTime.getTime(), timezone);
    if (fields) {
      this.originalYear = fields.year;
    } else {
      this.originalYear = this.birthDateTime.getFullYear();
      console.warn(
        `[BaziCalculator] Could not read the year in timezone ${timezone}; using the local year ${this.originalYear}.`,
      );
    }

    this._pillars = null;
    this._terms = null;
    this._lifeStagesAdded = false;
    this._tenGodsAdded = false;
    this._luck = undefined;
    this._strength = undefined;
    this._favorable = undefined;
    this._interactions = undefined;
    this._basic = undefined;
    this._calculateInternalPillars();
  }

  // ---- pillars ------------------------------------------------------------

  _calculateInternalPillars() {
    try {
      const r = computePillars(this.birthDateTime.getTime(), this.timezone, this.isTimeKnown);
      this._pillars = { year: r.year, month: r.month, day: r.day, hour: r.hour };
      this._terms = r.terms;
      this._addLifeStages();
      this._addTenGods();
    } catch (err) {
      console.error('[BaziCalculator] Error calculating internal pillars:', err);
      this._pillars = null;
      this._terms = null;
    }
  }

  _addLifeStages() {
    if (this._lifeStagesAdded) return;
    const dm = this._pillars.day.heavenlyStem;
    for (const k of PILLAR_KEYS) {
      const p = this._pillars[k];
      if (p) p.lifeCycle = lifeStageOf(dm, p.earthlyBranch);
    }
    this._lifeStagesAdded = true;
  }

  _addTenGods() {
    if (this._tenGodsAdded) return;
    const dm = this._pillars.day.heavenlyStem;
    for (const k of PILLAR_KEYS) {
      const p = this._pillars[k];
      if (p) this._withTenGods(p, dm);
    }
    this._tenGodsAdded = true;
  }

  /** Sets the stem's ten god and replaces the branch by a copy whose hidden stems carry theirs. */
  _withTenGods(p, dm) {
    p.heavenlyStemTenGod = tenGodOf(p.heavenlyStem, dm);
    p.earthlyBranch = {
      ...p.earthlyBranch,
      hiddenStems: p.earthlyBranch.hiddenStems.map((h) => ({ ...h, tenGod: tenGodOf(h, dm) })),
    };
    return p;
  }

  /** Life stage and ten gods of a pillar of another moment, relative to the natal Day Master. */
  _relateToNatal(p) {
    if (!p || !this._pillars) return p;
    const dm = this._pillars.day.heavenlyStem;
    p.lifeCycle = lifeStageOf(dm, p.earthlyBranch);
    return this._withTenGods(p, dm);
  }

  calculatePillars() {
    const p = this._pillars;
    if (!p || !p.year || !p.month || !p.day) return null;
    return {
      year: publicPillar(p.year),
      month: publicPillar(p.month),
      day: publicPillar(p.day),
      time: publicPillar(p.hour),
    };
  }

  getInternalPillars() {
    return this._pillars;
  }

  // ---- basic analysis -----------------------------------------------------

  _dayMasterStrength() {
    if (this._strength === undefined) this._strength = dayMasterStrength(this._pillars);
    return this._strength;
  }

  _favorableElements() {
    if (this._favorable === undefined) {
      this._favorable = favorableElements(this._pillars.day.heavenlyStem.elementType, this._dayMasterStrength());
    }
    return this._favorable;
  }

  calculateBasicAnalysis() {
    if (this._basic !== undefined) return this._basic;
    if (!this._pillars) return null;
    try {
      const p = this._pillars;
      const dm = p.day.heavenlyStem;
      const isMale = this.gender === 'male';
      const gua = lifeGua(this.originalYear, isMale);
      const stars = symbolicStars(dm.character, p.year.earthlyBranch.character);
      this._basic = {
        lifeGua: gua,
        dayMaster: { stem: dm.character, nature: dm.yinYang, element: dm.elementType },
        nobleman: stars.nobleman,
        intelligence: stars.intelligence,
        skyHorse: stars.skyHorse,
        peachBlossom: stars.peachBlossom,
        fiveFactors: fiveFactors(p),
        eightMansions: eightMansions(gua),
        dayMasterStrength: this._dayMasterStrength(),
        favorableElements: this._favorableElements(),
      };
    } catch (err) {
      console.error('Error during basic analysis calculation:', err);
      this._basic = null;
    }
    return this._basic;
  }

  // ---- luck pillars -------------------------------------------------------

  calculateLuckPillars() {
    if (this._luck !== undefined) return this._luck;
    const p = this._pillars;
    if (!p || !p.year || !p.month) return null;
    const yang = p.year.heavenlyStem.yinYang === 'Yang';
    const male = this.gender === 'male';
    const incrementRule = yang === male ? 1 : -1;

    let minutes = null;
    if (!this.isTimeKnown) {
      console.warn('Birth time is unknown, luck pillar timing will not be calculated.');
    } else if (this._terms) {
      minutes = Math.max(0, incrementRule > 0 ? this._terms.remaining : this._terms.passed);
    }
    const timed = minutes !== null;
    const zone = this.timezone;
    const birthMs = this.birthDateTime.getTime();
    let years = null;
    let months = null;
    let days = null;
    let start = null;
    if (timed) {
      years = Math.floor(minutes / 4320);
      months = Math.floor((minutes % 4320) / 1440) * 4;
      days = Math.floor((minutes % 1440) / 60) * 5;
      start = addDays(addMonths(addYears(zonedDate(birthMs, zone), years), months), days);
    }
    const yearOf = (d) => readFields(d.getTime(), zone)?.year ?? null;

    const month = p.month;
    const pillars = [
      {
        number: 0,
        heavenlyStem: month.heavenlyStem,
        earthlyBranch: month.earthlyBranch,
        ganZhi: naYinOf(month.heavenlyStem, month.earthlyBranch),
        yearStart: this.originalYear,
        yearEnd: timed ? Math.max(yearOf(start) - 1, this.originalYear) : null,
        startTime: new Date(birthMs),
        ageStart: 0,
      },
    ];
    for (let k = 1; k <= 11; k++) {
      const { stem, branch } = stepPair(month.heavenlyStem.value, month.earthlyBranch.value, incrementRule * k);
      const startTime = timed ? new Date(addYears(start, 10 * (k - 1)).getTime()) : null;
      const yearStart = timed ? yearOf(startTime) : null;
      pillars.push({
        number: k,
        heavenlyStem: stem,
        earthlyBranch: branch,
        ganZhi: naYinOf(stem, branch),
        yearStart,
        yearEnd: timed ? yearStart + 9 : null,
        startTime,
        ageStart: timed ? years + 10 * (k - 1) : null,
      });
    }
    this._luck = {
      pillars,
      incrementRule,
      isTimingKnown: timed,
      startAgeYears: years,
      startAgeMonths: months,
      startAgeDays: days,
    };
    return this._luck;
  }

  /**
   * The luck pillar running at `date`: from its own start moment to the
   * next pillar's start (the last one to the end of its `yearEnd`). Null
   * without timing, before birth and after the twelfth period.
   */
  getCurrentLuckPillar(date) {
    if (!isValidDate(date)) return null;
    const luck = this.calculateLuckPillars();
    if (!luck || !luck.isTimingKnown) return null;
    const t = date.getTime();
    const ps = luck.pillars;
    for (let i = 0; i < ps.length; i++) {
      const p = ps[i];
      if (p.startTime.getTime() > t) continue;
      let end;
      if (i + 1 < ps.length) end = ps[i + 1].startTime.getTime();
      else if (p.yearEnd === null) end = Infinity;
      else end = startOfYearIn(p.yearEnd + 1, this.timezone);
      if (t < end) return p;
    }
    return null;
  }

  // ---- other moments ------------------------------------------------------

  getAnnualPillar(year) {
    const yp = yearPillarOf(Number(year));
    if (!yp) return null;
    return this._relateToNatal(makePillar(yp.stem, yp.branch, { year: Number(year) }));
  }

  getPillarsForDate(date, timezone = this.timezone) {
    if (!isValidDate(date)) return null;
    try {
      const r = computePillars(date.getTime(), timezone, true);
      const out = { year: r.year, month: r.month, day: r.day, hour: r.hour };
      for (const k of PILLAR_KEYS) this._relateToNatal(out[k]);
      return out;
    } catch (err) {
      console.error('[BaziCalculator] Error calculating pillars for date:', err);
      return null;
    }
  }

  // ---- interactions -------------------------------------------------------

  _natalParticipants() {
    const p = this._pillars;
    return PILLAR_KEYS.filter((k) => p[k]).map((k) => ({
      pillar: PILLAR_LABELS[k],
      source: 'Natal',
      stem: p[k].heavenlyStem,
      branch: p[k].earthlyBranch,
      stemTenGod: p[k].heavenlyStemTenGod,
    }));
  }

  calculateInteractions() {
    if (this._interactions !== undefined) return this._interactions;
    if (!this._pillars) return null;
    try {
      this._interactions = findInteractions(this._natalParticipants(), this._favorableElements(), true);
    } catch (err) {
      console.error('[BaziCalculator] Error calculating interactions:', err);
      this._interactions = null;
    }
    return this._interactions;
  }

  getTimedAnalysis(date, timezone = this.timezone) {
    if (!this._pillars) return null;
    const target = this.getPillarsForDate(date, timezone);
    if (!target) return null;
    const currentLuckPillar = this.getCurrentLuckPillar(date);
    const dm = this._pillars.day.heavenlyStem;
    const participants = this._natalParticipants();
    if (currentLuckPillar) {
      participants.push({
        pillar: 'Day',
        source: 'Luck',
        stem: currentLuckPillar.heavenlyStem,
        branch: currentLuckPillar.earthlyBranch,
        stemTenGod: tenGodOf(currentLuckPillar.heavenlyStem, dm),
      });
    }
    for (const [k, source] of [
      ['year', 'Annual'],
      ['month', 'Monthly'],
      ['day', 'Daily'],
    ]) {
      participants.push({
        pillar: PILLAR_LABELS[k],
        source,
        stem: target[k].heavenlyStem,
        branch: target[k].earthlyBranch,
        stemTenGod: target[k].heavenlyStemTenGod,
      });
    }
    let interactions;
    try {
      interactions = findInteractions(participants, this._favorableElements(), false);
    } catch (err) {
      console.error('[BaziCalculator] Error calculating timed interactions:', err);
      interactions = null;
    }
    return { targetPillars: target, currentLuckPillar, interactions };
  }

  // ---- day reports --------------------------------------------------------

  getAnalysisForDate(date, timezone = this.timezone, options = { type: 'general' }) {
    const type = options && options.type;
    if (type !== 'general' && type !== 'personalized') {
      console.error('Invalid analysis option provided.');
      return null;
    }
    if (!isValidDate(date)) return null;
    const pillars = this.getPillarsForDate(date, timezone);
    if (!pillars) return null;
    const day = pillars.day;
    const dayPillar = dayForm(day.heavenlyStem, day.earthlyBranch);
    const elementalDynamicDescription = `${dayPillar.stemFullName} over ${dayPillar.branchFullName}`;
    const dateText = format(date, 'yyyy-MM-dd', { in: tz(timezone) });

    if (type === 'general') {
      const fields = readFields(date.getTime(), timezone);
      const annual = yearPillarOf(fields.year);
      const monthly = pillars.month;
      dayPillar.tenGods = {
        vsMonthStem: tenGodOf(monthly.heavenlyStem, day.heavenlyStem),
        vsYearStem: tenGodOf(annual.stem, day.heavenlyStem),
      };
      const keyInteractions = [];
      let clash = false;
      for (const [label, stem, branch] of [
        ['Annual', annual.stem, annual.branch],
        ['Monthly', monthly.heavenlyStem, monthly.earthlyBranch],
      ]) {
        const stems = day.heavenlyStem.character + stem.character;
        const branches = day.earthlyBranch.character + branch.character;
        const found = (kind, a, b, transformation, note) =>
          keyInteractions.push({
            type: kind,
            with: label,
            chars: [a, b],
            potentialTransformation: transformation,
            description: `${kind} between ${a} and ${b} (${note})`,
          });
        if (STEM_COMBINATIONS.has(stems)) {
          const el = STEM_COMBINATIONS.get(stems);
          found(
            'StemCombination',
            day.heavenlyStem.character,
            stem.character,
            el,
            el ? `potentially transforms to ${el}` : 'combines',
          );
        }
        if (BRANCH_COMBINATIONS.has(branches)) {
          const el = BRANCH_COMBINATIONS.get(branches);
          found(
            'Branch6Combo',
            day.earthlyBranch.character,
            branch.character,
            el,
            el ? `potentially transforms to ${el}` : 'combines',
          );
        }
        if (BRANCH_CLASHES.has(branches)) {
          clash = true;
          found('BranchClash', day.earthlyBranch.character, branch.character, null, 'clashes');
        }
        if (BRANCH_HARMS.has(branches)) {
          found('BranchHarm', day.earthlyBranch.character, branch.character, null, 'harms');
        }
      }
      const specialNotes = [];
      if (clash) specialNotes.push('Clash Day with Annual or Monthly Pillar.');
      specialNotes.push(`${day.earthlyBranch.animal} Day`);
      return {
        date: dateText,
        type,
        dayPillar,
        elementalDynamicDescription,
        annualPillarContext: dayForm(annual.stem, annual.branch),
        monthlyPillarContext: dayForm(monthly.heavenlyStem, monthly.earthlyBranch),
        keyInteractions,
        dayBranchAnimal: day.earthlyBranch.animal,
        specialNotes,
      };
    }

    if (!this._pillars) return null;
    const dm = this._pillars.day.heavenlyStem;
    dayPillar.tenGodVsNatalDayMaster = tenGodOf(day.heavenlyStem, dm);
    const timed = this.getTimedAnalysis(date, timezone);
    const luck = timed ? timed.currentLuckPillar : null;
    const currentLuckPillarSnap = luck
      ? { ...dayForm(luck.heavenlyStem, luck.earthlyBranch), tenGodVsNatalDayMaster: tenGodOf(luck.heavenlyStem, dm) }
      : null;
    return {
      date: dateText,
      type,
      dayPillar,
      elementalDynamicDescription,
      currentLuckPillarSnap,
      interactions: timed ? timed.interactions : null,
    };
  }

  getAnalysisForDateRange(startDate, endDate, timezone = this.timezone, options = { type: 'general' }) {
    if (!isValidDate(startDate) || !isValidDate(endDate)) return null;
    const last = readFields(endDate.getTime(), timezone);
    if (!last) return null;
    const lastKey = last.year * 10000 + last.month * 100 + last.day;
    const out = [];
    for (let d = zonedDate(startDate.getTime(), timezone); ; d = addDays(d, 1)) {
      const f = readFields(d.getTime(), timezone);
      if (!f || f.year * 10000 + f.month * 100 + f.day > lastKey) break;
      const r = this.getAnalysisForDate(new Date(d.getTime()), timezone, options);
      if (r) out.push(r);
    }
    return out.length ? out : null;
  }

  // ---- the whole chart ----------------------------------------------------

  getCompleteAnalysis() {
    try {
      const mainPillars = this.calculatePillars();
      if (!mainPillars) {
        console.error('Failed to calculate detailed pillars for complete analysis.');
        return null;
      }
      const basicAnalysis = this.calculateBasicAnalysis();
      const luckPillars = this.calculateLuckPillars();
      const interactions = this.calculateInteractions();
      const result = {
        mainPillars,
        basicAnalysis,
        detailedPillars: this.getInternalPillars(),
        luckPillars,
      };
      if (interactions) result.interactions = interactions;
      return result;
    } catch (err) {
      console.error('[BaziCalculator] Error in complete analysis:', err);
      return null;
    }
  }

  toString() {
    const p = this._pillars;
    if (!p || !p.year || !p.month || !p.day) return 'Error calculating pillars';
    return `${p.year.chinese}年 ${p.month.chinese}月 ${p.day.chinese}日 ${p.hour ? p.hour.chinese : '??'}時`;
  }
}
