// Panchang: binds the form of its fragment, puts today's local date into an
// empty date field and draws the five limbs of the day into pc-res.
import { panchangResult } from '../src/panchang/panchang.js';
import { todayYmd } from '../src/shared/dates.js';
import { startBirthFormEngine } from '../src/shared/form-engine.js';

startBirthFormEngine(
  'panchang',
  'pc',
  (fields) => ({ html: panchangResult(window.Natal, fields) }),
  () => {
    const date = document.getElementById('pc-date');
    if (date && !date.value) date.value = todayYmd();
  },
);
