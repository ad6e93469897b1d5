// The BaZi engine as the page loads it: one classic script that registers
// the global BaziLib and nothing else, and runs again harmlessly.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { page, run } from './support/widget.mjs';

test('lib/bazi.bundle.js registers BaziLib.BaziCalculator only, and can run again', () => {
  const dom = page();
  const w = dom.window;
  const before = new Set(Object.keys(w));
  run(dom, 'lib/bazi.bundle.js');
  assert.deepEqual(
    Object.keys(w).filter((k) => !before.has(k)),
    ['BaziLib'],
  );
  assert.deepEqual(Object.keys(w.BaziLib), ['BaziCalculator']);

  // The caller convention: a page Date whose UTC fields are the wall clock.
  const c = new w.BaziLib.BaziCalculator(new w.Date(w.Date.UTC(2024, 1, 6, 12, 0)), 'male');
  const a = c.getCompleteAnalysis();
  assert.deepEqual(
    ['year', 'month', 'day', 'time'].map((k) => a.mainPillars[k].chinese),
    ['癸卯', '甲寅', '庚子', '壬午'],
  );
  assert.equal(a.basicAnalysis.dayMaster.stem, '庚');
  assert.equal(a.luckPillars.pillars.length, 12);

  assert.throws(() => new w.BaziLib.BaziCalculator(new w.Date('not a date')), {
    message: 'Invalid birthDateTime provided. Must be a valid Date object.',
  });

  // Loaded again by a widget: still one global, still working.
  run(dom, 'lib/bazi.bundle.js');
  assert.equal(
    String(new w.BaziLib.BaziCalculator(new w.Date(w.Date.UTC(2000, 0, 1, 23, 30)), 'female')),
    '己卯年 丙子月 己未日 甲子時',
  );
});
