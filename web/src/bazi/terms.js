// The 24 solar terms: the moment the Sun's apparent geocentric ecliptic
// longitude reaches `longitude`. The twelve month starts open a month and fix
// its branch.
import { deepFreeze } from './elements.js';

export const SOLAR_TERMS = deepFreeze([
  { key: 'minor_cold', longitude: 285, monthStart: true, branch: '丑' },
  { key: 'major_cold', longitude: 300, monthStart: false, branch: null },
  { key: 'start_of_spring', longitude: 315, monthStart: true, branch: '寅' },
  { key: 'spring_showers', longitude: 330, monthStart: false, branch: null },
  { key: 'awakening_of_insects', longitude: 345, monthStart: true, branch: '卯' },
  { key: 'spring_equinox', longitude: 0, monthStart: false, branch: null },
  { key: 'pure_brightness', longitude: 15, monthStart: true, branch: '辰' },
  { key: 'grain_rain', longitude: 30, monthStart: false, branch: null },
  { key: 'start_of_summer', longitude: 45, monthStart: true, branch: '巳' },
  { key: 'grain_buds', longitude: 60, monthStart: false, branch: null },
  { key: 'grain_in_ear', longitude: 75, monthStart: true, branch: '午' },
  { key: 'summer_solstice', longitude: 90, monthStart: false, branch: null },
  { key: 'minor_heat', longitude: 105, monthStart: true, branch: '未' },
  { key: 'major_heat', longitude: 120, monthStart: false, branch: null },
  { key: 'start_of_autumn', longitude: 135, monthStart: true, branch: '申' },
  { key: 'end_of_heat', longitude: 150, monthStart: false, branch: null },
  { key: 'white_dew', longitude: 165, monthStart: true, branch: '酉' },
  { key: 'autumn_equinox', longitude: 180, monthStart: false, branch: null },
  { key: 'cold_dew', longitude: 195, monthStart: true, branch: '戌' },
  { key: 'frost', longitude: 210, monthStart: false, branch: null },
  { key: 'start_of_winter', longitude: 225, monthStart: true, branch: '亥' },
  { key: 'minor_snow', longitude: 240, monthStart: false, branch: null },
  { key: 'major_snow', longitude: 255, monthStart: true, branch: '子' },
  { key: 'winter_solstice', longitude: 270, monthStart: false, branch: null },
]);

const byKey = new Map(SOLAR_TERMS.map((t) => [t.key, t]));
export const solarTermByKey = (key) => byKey.get(key);
