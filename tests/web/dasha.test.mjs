import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { dashaHtml, vimshottari, yearsText } from '../../web/src/jyotish/dasha.js';

const ymd = ({ y, m, d }) => `${y}-${String(m).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
const BIRTH = { year: 2000, month: 1, day: 1, hour: 12, minute: 0 };

// Moon at 100° sidereal: Pushya (93°20′–106°40′), lord Saturn, half crossed,
// so half of Saturn's 19 years is left: 9.5 years from 2000-01-01 12:00 is
// 3469.875 days later, 2 July 2009 09:00. Mercury's 17 years end 26.5 years
// after birth (2 July 2026), Ketu's 7 after 33.5 (2 July 2033); the last,
// Jupiter, ends 110.5 years after birth, 3 July 2110 (2100 has no 29 February).
test('vimshottari: a hand-worked birth, lord order, balance and dates', () => {
  const d = vimshottari(100, BIRTH);
  assert.equal(d.nakshatra, 7);
  assert.ok(Math.abs(d.balance - 9.5) < 1e-9, String(d.balance));
  assert.deepEqual(
    d.periods.map((p) => p.lord),
    ['Сатурн', 'Меркурий', 'Кету', 'Венера', 'Солнце', 'Луна', 'Марс', 'Раху', 'Юпитер'],
  );
  assert.deepEqual(
    d.periods.map((p) => Math.round(p.years * 1e9) / 1e9),
    [9.5, 17, 7, 20, 6, 10, 7, 18, 16],
  );
  assert.deepEqual(
    d.periods.slice(0, 3).map((p) => [ymd(p.start), ymd(p.end)]),
    [
      ['2000-01-01', '2009-07-02'],
      ['2009-07-02', '2026-07-02'],
      ['2026-07-02', '2033-07-02'],
    ],
  );
  assert.equal(ymd(d.periods[8].end), '2110-07-03');
  for (let i = 1; i < 9; i += 1) assert.deepEqual(d.periods[i].start, d.periods[i - 1].end, `period ${i} follows on`);
});

test('vimshottari: the first lord and its balance at the edges of the nakshatras', () => {
  const span = 360 / 27;
  for (const [moon, lord, balance] of [
    [0, 'Кету', 7], // the start of Ashvini: Ketu's whole period
    [9 * span, 'Кету', 7], // Magha, the second round
    [18 * span + span / 4, 'Кету', 5.25], // Mula, a quarter crossed
    [span * 1.5, 'Венера', 10], // half of Bharani
    [20 * span + span * 0.45, 'Солнце', 3.3], // Uttara Ashadha
    [-span / 2, 'Меркурий', 8.5], // 353°20′: half of Revati
    [360 - 1e-9, 'Меркурий', 0],
  ]) {
    const d = vimshottari(moon, BIRTH);
    assert.equal(d.periods[0].lord, lord, `${moon}°`);
    assert.ok(Math.abs(d.balance - balance) < 1e-6, `${moon}°: ${d.balance}`);
  }
  // Without a birth time the moment is noon.
  assert.deepEqual(
    vimshottari(100, { year: 2000, month: 1, day: 1 }).periods[0].end,
    vimshottari(100, BIRTH).periods[0].end,
  );
});

test('dasha table: lengths in years and months, the running period marked', () => {
  assert.deepEqual([9.5, 3.3, 7, 0.04, 0].map(yearsText), ['9 л. 6 мес.', '3 л. 4 мес.', '7 л.', '0 мес.', '0 мес.']);
  const doc = new JSDOM(dashaHtml(vimshottari(100, BIRTH), { y: 2026, m: 12, d: 15 })).window.document;
  const rows = [...doc.querySelectorAll('.jy-dasha tbody tr')].map((tr) =>
    [...tr.children].map((td) => td.textContent),
  );
  assert.equal(rows.length, 9);
  assert.deepEqual(rows[0], ['Сатурн', '01.01.2000 — 02.07.2009', '9 л. 6 мес. (остаток)']);
  assert.deepEqual(rows[2], ['Кету ← сейчас', '02.07.2026 — 02.07.2033', '7 л.']);
  assert.equal(doc.querySelectorAll('.jy-now').length, 1);
  // A day before birth or after the cycle marks none.
  assert.equal(
    new JSDOM(dashaHtml(vimshottari(100, BIRTH), { y: 1999, m: 1, d: 1 })).window.document.querySelector('.jy-now'),
    null,
  );
});
