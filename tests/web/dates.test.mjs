// The shared date module: reading date and time texts with each reader's
// options, the leap-year rule, day numbers and day arithmetic, "today" on
// the local clock; and that the calculators built on it read a date text the
// same in every time zone.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  isLeapYear,
  daysInMonth,
  isRealDate,
  parseDate,
  storedDate,
  formatYmd,
  dottedDate,
  localToday,
  todayYmd,
  dayNumber,
  fromDayNumber,
  addDays,
  daysBetween,
  parseTime,
  readFormTime,
} from '../../web/src/shared/dates.js';
import { birthInstant } from '../../web/src/human-design/bodygraph.js';
import { baziMoment } from '../../web/src/mega-report/report.js';
import { readWallClock } from '../../web/src/bazi-chart/solar-time.js';
import { parseTimeText } from '../../web/src/natal-chart/input.js';
import { inZone } from './support/zone.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

test('leap years: every fourth, centuries only every fourth; month lengths follow', () => {
  const cases = [
    [2024, true],
    [2023, false],
    [2000, true],
    [1900, false],
    [2100, false],
    [1600, true],
    [4, true],
    [1, false],
  ];
  for (const [y, leap] of cases) {
    assert.equal(isLeapYear(y), leap, String(y));
    assert.equal(daysInMonth(y, 2), leap ? 29 : 28, String(y));
  }
  assert.deepEqual(
    [1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12].map((m) => daysInMonth(2023, m)),
    [31, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31],
  );
});

test('real days: bounds of month and day, year from 1, any year for day and month', () => {
  const cases = [
    [[2024, 2, 29], {}, true],
    [[2023, 2, 29], {}, false],
    [[1900, 2, 29], {}, false],
    [[2000, 2, 29], {}, true],
    [[2023, 4, 30], {}, true],
    [[2023, 4, 31], {}, false],
    [[2023, 12, 31], {}, true],
    [[2023, 13, 1], {}, false],
    [[2023, 0, 1], {}, false],
    [[2023, 1, 0], {}, false],
    [[1, 1, 1], {}, true],
    [[0, 6, 1], {}, false],
    [[2023, 1.5, 1], {}, false],
    [[NaN, 1, 1], {}, false],
    [[2023, 2, 29], { anyYear: true }, true],
    [[0, 2, 29], { anyYear: true }, true],
    [[2023, 2, 30], { anyYear: true }, false],
    [[2023, 6, 31], { anyYear: true }, false],
    [[0, 6, 1], { minYear: 0 }, true],
    [[0, 2, 29], { minYear: 0 }, true],
    [[-1, 6, 1], { minYear: 0 }, false],
  ];
  for (const [[y, m, d], opts, want] of cases)
    assert.equal(isRealDate(y, m, d, opts), want, `${y}-${m}-${d} ${JSON.stringify(opts)}`);
});

test("date texts are read by their parts with each reader's options; impossible dates are refused", () => {
  const ymd = (y, m, d) => ({ y, m, d });
  const padded = { padded: true };
  const cases = [
    // The form of a date input and of the profile: two-digit month and day.
    ['1991-07-22', padded, ymd(1991, 7, 22)],
    [' 2000-02-29 ', padded, ymd(2000, 2, 29)],
    ['0001-01-01', padded, ymd(1, 1, 1)],
    ['1990-02-29', padded, null],
    ['1900-02-29', padded, null],
    ['2023-04-31', padded, null],
    ['2024-13-01', padded, null],
    ['2024-00-10', padded, null],
    ['2024-01-00', padded, null],
    ['0000-06-01', padded, null],
    ['1991-7-22', padded, null],
    ['22.07.1991', padded, null],
    ['abc', padded, null],
    ['', padded, null],
    [undefined, padded, null],
    // The default: one- or two-digit month and day, blanks ignored.
    ['2024-02-29', {}, ymd(2024, 2, 29)],
    [' 2026-12-15 ', {}, ymd(2026, 12, 15)],
    ['1991-7-2', {}, ymd(1991, 7, 2)],
    ['2023-02-29', {}, null],
    ['1900-02-29', {}, null],
    ['2023-04-31', {}, null],
    ['2023-13-01', {}, null],
    ['1990-13-45', {}, null],
    ['15.05.1990', {}, null],
    ['1990-005-01', {}, null],
    ['990-05-01', {}, null],
    ['', {}, null],
    [undefined, {}, null],
    [null, {}, null],
    // Stored records: no blanks around.
    [' 1990-05-15', { trim: false }, null],
    ['1990-05-15', { trim: false }, ymd(1990, 5, 15)],
    // Year digits: a range, or no upper limit.
    ['99-1-1', { yearDigits: [1, 6] }, ymd(99, 1, 1)],
    ['123456-12-31', { yearDigits: [1, 6] }, ymd(123456, 12, 31)],
    ['1234567-12-31', { yearDigits: [1, 6] }, null],
    ['0-1-1', { yearDigits: [1, 6] }, null],
    ['12345-01-01', { yearDigits: [4, Infinity] }, ymd(12345, 1, 1)],
    ['123-01-01', { yearDigits: [4, Infinity] }, null],
    // Year 0000 only where asked for.
    ['0000-01-01', { minYear: 0 }, ymd(0, 1, 1)],
    ['0000-01-01', { yearDigits: [4, Infinity] }, null],
    // Any year: a day and month, 29 February always.
    ['2023-02-29', { anyYear: true }, ymd(2023, 2, 29)],
    ['2023-02-30', { anyYear: true }, null],
    ['0000-02-29', { anyYear: true }, ymd(0, 2, 29)],
  ];
  for (const [text, opts, want] of cases)
    assert.deepEqual(parseDate(text, opts), want, `${text} ${JSON.stringify(opts)}`);
});

test('stored dates: exactly YYYY-MM-DD, a day that exists', () => {
  const cases = [
    ['1990-05-15', { y: 1990, m: 5, d: 15 }],
    ['2000-02-29', { y: 2000, m: 2, d: 29 }],
    ['1990-13-45', null],
    ['1990-02-30', null],
    ['1900-02-29', null],
    ['1990-5-15', null],
    [' 1990-05-15', null],
    ['1990-05-15T00:00', null],
    [19900515, null],
    [null, null],
    [undefined, null],
    [{}, null],
  ];
  for (const [text, want] of cases) assert.deepEqual(storedDate(text), want, String(text));
});

test('dates written out: YYYY-MM-DD with padding, DD.MM.YYYY of a stored date', () => {
  assert.equal(formatYmd(2026, 3, 7), '2026-03-07');
  assert.equal(formatYmd(99, 12, 31), '0099-12-31');
  assert.equal(dottedDate('1985-03-07'), '07.03.1985');
  for (const text of ['1985-3-7', 'вчера', '']) assert.equal(dottedDate(text), text);
  assert.equal(dottedDate(undefined), '');
});

test('day count agrees with the calendar for every day 1900-2100 and far back', () => {
  const start = Date.UTC(1900, 0, 1);
  for (let t = start, n = dayNumber(1900, 1, 1); t <= Date.UTC(2100, 11, 31); t += 86400000, n++) {
    const d = new Date(t);
    assert.equal(dayNumber(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate()), n);
    assert.equal(n, t / 86400000);
  }
  for (const [y, m, d] of [
    [1, 1, 1],
    [99, 12, 31],
    [1582, 10, 15],
    [1600, 2, 29],
  ]) {
    const ref = new Date(0);
    ref.setUTCFullYear(y, m - 1, d);
    assert.equal(dayNumber(y, m, d), Math.round(ref.getTime() / 86400000), `${y}-${m}-${d}`);
  }
  assert.equal(dayNumber(1970, 1, 1), 0);
  assert.equal(dayNumber(2000, 3, 1) - dayNumber(2000, 2, 28), 2);
  assert.equal(dayNumber(1900, 3, 1) - dayNumber(1900, 2, 28), 1);
});

test('day numbers go back to the same date for every day of years 1 to 2400', () => {
  for (let n = dayNumber(1, 1, 1); n <= dayNumber(2400, 12, 31); n++) {
    const p = fromDayNumber(n);
    if (dayNumber(p.y, p.m, p.d) !== n || !isRealDate(p.y, p.m, p.d)) assert.fail(`${n} → ${JSON.stringify(p)}`);
  }
  assert.deepEqual(fromDayNumber(0), { y: 1970, m: 1, d: 1 });
  assert.deepEqual(fromDayNumber(-1), { y: 1969, m: 12, d: 31 });
});

test('day arithmetic: across month, year and leap-day ends, both ways', () => {
  const cases = [
    [{ y: 2026, m: 12, d: 20 }, 45, { y: 2027, m: 2, d: 3 }],
    [{ y: 2024, m: 3, d: 1 }, -1, { y: 2024, m: 2, d: 29 }],
    [{ y: 1900, m: 3, d: 1 }, -1, { y: 1900, m: 2, d: 28 }],
    [{ y: 2000, m: 2, d: 28 }, 1, { y: 2000, m: 2, d: 29 }],
    [{ y: 2026, m: 12, d: 31 }, 1, { y: 2027, m: 1, d: 1 }],
    [{ y: 2026, m: 3, d: 29 }, 0, { y: 2026, m: 3, d: 29 }],
    [{ y: 2024, m: 2, d: 29 }, 366, { y: 2025, m: 3, d: 1 }],
  ];
  for (const [from, n, want] of cases) {
    assert.deepEqual(addDays(from, n), want, `${JSON.stringify(from)} + ${n}`);
    assert.equal(daysBetween(from, want), n);
  }
  assert.equal(daysBetween({ y: 2026, m: 12, d: 31 }, { y: 2027, m: 1, d: 1 }), 1);
});

test('"today" is the local calendar date, not the UTC one', () => {
  // 22:30 UTC on 14 December is already 15 December in Moscow (UTC+3);
  // 03:30 UTC on 15 December is still 14 December in New York.
  const code = `
    import { todayYmd, localToday } from './web/src/shared/dates.js';
    console.log(JSON.stringify([
      todayYmd(new Date(Date.UTC(2026, 11, 14, 22, 30))),
      todayYmd(Date.UTC(2026, 11, 15, 3, 30)),
      localToday(new Date(Date.UTC(2026, 11, 14, 22, 30))),
    ]));`;
  assert.deepEqual(inZone('Europe/Moscow', code), ['2026-12-15', '2026-12-15', { y: 2026, m: 12, d: 15 }]);
  assert.deepEqual(inZone('America/New_York', code), ['2026-12-14', '2026-12-14', { y: 2026, m: 12, d: 14 }]);
  assert.match(todayYmd(), /^\d{4}-\d{2}-\d{2}$/);
  assert.deepEqual(localToday(new Date(2026, 11, 15, 0, 5)), { y: 2026, m: 12, d: 15 });
});

test('stored times: H:MM or HH:MM within the day', () => {
  const cases = [
    ['07:30', { h: 7, mi: 30 }],
    ['7:05', { h: 7, mi: 5 }],
    ['00:00', { h: 0, mi: 0 }],
    ['23:59', { h: 23, mi: 59 }],
    ['24:00', null],
    ['12:60', null],
    ['12:5', null],
    ['123:00', null],
    [' 12:00', null],
    ['12', null],
    ['', null],
    [1200, null],
    [undefined, null],
  ];
  for (const [text, want] of cases) assert.deepEqual(parseTime(text), want, String(text));
});

// Typed times: [text, default reading, natal (library judges), Panchang (06:00, lenient)].
const FORM_TIMES = [
  ['14:30', { h: 14, mi: 30 }, { h: 14, mi: 30 }, { h: 14, mi: 30 }],
  [' 7:05 ', { h: 7, mi: 5 }, { h: 7, mi: 5 }, { h: 7, mi: 5 }],
  ['', { h: 12, mi: 0 }, { h: 12, mi: 0 }, { h: 6, mi: 0 }],
  [null, { h: 12, mi: 0 }, { h: 12, mi: 0 }, { h: 6, mi: 0 }],
  ['7', { h: 7, mi: 0 }, { h: 7, mi: NaN }, { h: 7, mi: 0 }],
  [':15', { h: 12, mi: 15 }, { h: NaN, mi: 15 }, { h: 0, mi: 15 }],
  ['xx:30', { h: 12, mi: 30 }, { h: NaN, mi: 30 }, { h: 0, mi: 30 }],
  ['12abc:30', { h: 12, mi: 30 }, { h: NaN, mi: 30 }, { h: 0, mi: 30 }],
  ['-1:30', { h: 12, mi: 30 }, { h: NaN, mi: 30 }, { h: 0, mi: 30 }],
  ['23:59', { h: 23, mi: 59 }, { h: 23, mi: 59 }, { h: 23, mi: 59 }],
  ['24:00', null, { h: 24, mi: 0 }, { h: 24, mi: 0 }],
  ['12:60', null, { h: 12, mi: 60 }, { h: 12, mi: 60 }],
];

test('form times: noon when empty, unreadable parts as the reader asks, out of the day refused', () => {
  for (const [text, want, natal, panchang] of FORM_TIMES) {
    assert.deepEqual(readFormTime(text), want, `${text}`);
    assert.deepEqual(readFormTime(text, { hour: NaN, minute: NaN, range: false }), natal, `natal ${text}`);
    assert.deepEqual(readFormTime(text, { empty: '06:00', hour: 0, minute: 0, range: false }), panchang, `${text}`);
    const t = (r) => ({ h: r.hour, mi: r.minute });
    assert.deepEqual(t(parseTimeText(text, '12:00')), natal, `parseTimeText ${text}`);
    assert.deepEqual(t(parseTimeText(text, '06:00', true)), panchang, `parseTimeText lenient ${text}`);
  }
});

// Human Design, the report's BaZi moment and the BaZi chart read one typed
// time to one wall clock: the report draws all of them from the same field.
test('the calculators read a typed time alike', () => {
  for (const [text, want] of FORM_TIMES) {
    const wall = readWallClock('1990-05-15', text);
    const moment = baziMoment('1990-05-15', text);
    const hd = (() => {
      try {
        return new Date(birthInstant('1990-05-15', text, 0));
      } catch {
        return null;
      }
    })();
    const got = [
      wall && { h: wall.h, mi: wall.mi },
      moment && { h: moment.getUTCHours(), mi: moment.getUTCMinutes() },
      hd && { h: hd.getUTCHours(), mi: hd.getUTCMinutes() },
    ];
    assert.deepEqual(got, [want, want, want], `${text}`);
  }
});

test('the date readers use no Date object', () => {
  for (const f of [parseDate, isRealDate, daysInMonth, isLeapYear, dayNumber, fromDayNumber, addDays, daysBetween]) {
    assert.doesNotMatch(f.toString(), /new Date|Date\.parse|Date\.UTC/, f.name);
  }
});

// Calculators that read a date text: the same result in every time zone, and
// no Date built from the text in their sources.
test('calculators read dates by their text in any time zone', () => {
  const cases = [
    {
      module: 'web/src/soul-age/age.js',
      fn: 'soulAge',
      pick: '',
      dates: ['2000-01-01', '1900-01-29', '2020-03-01'],
      zones: ['America/New_York', 'Asia/Tokyo'],
      check: (r) => assert.equal(r[0].raw, 4),
      files: ['web/src/soul-age/age.js', 'web/engines/soul-age.js'],
    },
    {
      module: 'web/src/birthday-character/character.js',
      fn: 'birthdayCharacter',
      pick: 'name',
      dates: ['2000-01-01', '2023-03-01', '2024-02-29'],
      zones: ['America/New_York', 'Asia/Tokyo'],
      check: (r) => assert.deepEqual(r, ['Угольный Тигр', 'Сливовый Феникс', 'Серебряный Гном']),
      files: ['web/src/birthday-character/character.js', 'web/engines/birthday-character.js'],
    },
    {
      module: 'web/src/destiny-matrix/matrix.js',
      fn: 'destinyMatrix',
      pick: '',
      dates: ['2000-01-01', '1985-12-29', '1999-03-01'],
      zones: ['America/New_York', 'Asia/Tokyo', 'UTC'],
      check: (r) => assert.deepEqual(r[0], { p1: 1, p2: 1, p3: 2, p4: 4, center: 8 }),
      files: ['web/src/destiny-matrix/matrix.js', 'web/engines/destiny-matrix.js'],
    },
  ];
  for (const c of cases) {
    const mod = path.join(root, c.module);
    const call = c.pick ? `(d) => m.${c.fn}(d).${c.pick}` : `(d) => m.${c.fn}(d)`;
    const script = `import(${JSON.stringify(mod)}).then((m) => console.log(JSON.stringify(${JSON.stringify(c.dates)}.map(${call}))))`;
    const outs = c.zones.map((TZ) =>
      execFileSync(process.execPath, ['-e', script], { env: { ...process.env, TZ }, encoding: 'utf8' }),
    );
    for (const out of outs.slice(1)) assert.equal(out, outs[0], c.module);
    c.check(JSON.parse(outs[0]));
    for (const f of c.files) {
      assert.doesNotMatch(fs.readFileSync(path.join(root, f), 'utf8'), /new Date|Date\.parse/, f);
    }
  }
});
