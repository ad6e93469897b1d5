// The BaZi engine and the shared vocabulary of the Chinese calendar.
export { BaziCalculator } from './calculator.js';
export { ELEMENTS, ELEMENT_KEYS, elementByKey, generates, controls, relationship, POLARITY } from './elements.js';
export { STEMS, stemByValue, stemByChar } from './stems.js';
export { BRANCHES, branchByValue, branchByChar, branchByMonthNumber } from './branches.js';
export { SEXAGENARY_CYCLE, cycleIndex, cyclePair, stepPair } from './sexagenary.js';
export { NA_YIN, naYinOf } from './nayin.js';
export { SOLAR_TERMS, solarTermByKey } from './terms.js';
export { solarTermTable, parseTermInstant, lookupMonthTerms } from './solar-term-table.js';
export { lunarNewYearDates } from './lunar-new-year.js';
export { tenGodOf, lifeStageOf, LIFE_STAGES } from './analysis.js';
