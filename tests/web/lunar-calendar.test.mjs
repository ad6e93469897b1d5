import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import lunarLib from 'lunar-javascript';
import { page, run, ready } from './support/widget.mjs';
import { inZone } from './support/zone.mjs';
import { parseDate } from '../../web/src/shared/dates.js';
import { describeLunarDay, litPath, lunarCalendar, meanCycleLunarDay } from '../../web/src/lunar-calendar/moon.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const fragment = (id) =>
  fs.readFileSync(path.join(root, 'web/calc-widgets', `${id}.html`), 'utf8').replace(/<script[^>]*><\/script>/g, '');

test('lunar day and phase at known new and full moons (lunar-javascript)', () => {
  // New moons 2024-01-11 11:57 UTC and 2024-02-09 22:59 UTC (10 February in
  // China, the Chinese New Year); full moons 2024-01-25 and 2024-02-24.
  const cases = [
    ['2024-01-11', 1, 'Новолуние', 'Кролик'],
    ['2024-01-25', 15, 'Полнолуние', 'Кролик'],
    ['2024-02-09', 30, 'Новолуние', 'Кролик'],
    ['2024-02-10', 1, 'Новолуние', 'Дракон'],
    ['2024-02-24', 15, 'Полнолуние', 'Дракон'],
    ['2026-12-24', 16, 'Полнолуние', 'Лошадь'],
  ];
  for (const [text, day, phase, animal] of cases) {
    const r = lunarCalendar(parseDate(text), lunarLib);
    assert.equal(r.source, 'library', text);
    assert.equal(r.day, day, text);
    assert.equal(r.phase, phase, text);
    assert.equal(r.animal, animal, text);
  }
});

test('phase, illumination and the next full or new moon by lunar day', () => {
  const cases = [
    // day, phase, symbol, illumination, waxing, next name, days
    [1, 'Новолуние', '🌑', 0, true, 'полнолуния', 15],
    [2, 'Растущий серп', '🌒', 1, true, 'полнолуния', 14],
    [7, 'Первая четверть', '🌓', 36, true, 'полнолуния', 9],
    [8, 'Первая четверть', '🌓', 46, true, 'полнолуния', 8],
    [14, 'Растущая Луна', '🌔', 97, true, 'полнолуния', 2],
    [15, 'Полнолуние', '🌕', 99, true, 'полнолуния', 1],
    [16, 'Полнолуние', '🌕', 100, false, 'новолуния', 15],
    [17, 'Убывающая Луна', '🌖', 98, false, 'новолуния', 14],
    [23, 'Последняя четверть', '🌗', 52, false, 'новолуния', 8],
    [29, 'Убывающий серп', '🌘', 3, false, 'новолуния', 2],
    [30, 'Новолуние', '🌑', 0, false, 'новолуния', 1],
  ];
  for (const [day, phase, symbol, ill, waxing, next, days] of cases) {
    const r = describeLunarDay(day);
    assert.deepEqual(
      [r.phase, r.symbol, r.illumination, r.waxing, r.next.name, r.next.days],
      [phase, symbol, ill, waxing, next, days],
      `lunar day ${day}`,
    );
  }
  assert.equal(
    describeLunarDay(16).recommendation,
    'День чистоты и равновесия. Умеренность, покой, восстановление гармонии.',
  );
  assert.equal(
    describeLunarDay(30).recommendation,
    'День прощения и завершения. Итоги, благодарность, отпускание (бывает не в каждом месяце).',
  );
  // Every whole lunar day leaves at least one day to the next key phase.
  for (let d = 1; d <= 30; d += 1) assert.ok(describeLunarDay(d).next.days >= 1, `day ${d}`);
});

test('mean-cycle fallback without the library follows local noon', () => {
  const code = `
    import { lunarCalendar } from './web/src/lunar-calendar/moon.js';
    const days = ['2000-01-06', '2000-01-07', '2000-01-08', '2000-02-05', '1999-12-31']
      .map((t) => { const [y, m, d] = t.split('-').map(Number); return lunarCalendar({ y, m, d }, {}); });
    console.log(JSON.stringify(days.map((r) => [r.day, r.animal, r.source])));`;
  // Moscow: local noon of 7 January is 0.615 days after the reference new moon.
  assert.deepEqual(inZone('Europe/Moscow', code), [
    [30, null, 'mean'],
    [1, null, 'mean'],
    [2, null, 'mean'],
    [1, null, 'mean'],
    [24, null, 'mean'],
  ]);
  // Los Angeles: local noon of 7 January is 20:00 UTC, already past one day.
  assert.deepEqual(inZone('America/Los_Angeles', code).slice(1, 3), [
    [2, null, 'mean'],
    [3, null, 'mean'],
  ]);
});

test('a failing or odd library falls back to the mean cycle', () => {
  const date = { y: 2024, m: 1, d: 25 };
  const throwing = {
    Solar: {
      fromYmd() {
        throw new Error('boom');
      },
    },
  };
  const outOfRange = {
    Solar: { fromYmd: () => ({ getLunar: () => ({ getDay: () => 31, getYearShengXiao: () => '龙' }) }) },
  };
  for (const lib of [undefined, {}, throwing, outOfRange, { Solar: {} }]) {
    const r = lunarCalendar(date, lib);
    assert.equal(r.source, 'mean');
    assert.equal(r.day, meanCycleLunarDay(date));
    assert.equal(r.animal, null);
  }
  // The mean cycle stays within a day or two of the real Moon.
  for (const text of ['2024-01-11', '2024-01-25', '2026-12-24']) {
    const date2 = parseDate(text);
    const diff = Math.abs(meanCycleLunarDay(date2) - lunarCalendar(date2, lunarLib).day);
    assert.ok(Math.min(diff, 30 - diff) <= 2, text);
  }
});

// The lit width along the disc's equator, from the SVG path: the limb arc
// reaches x = 50 ± 46, the terminator x = 50 ± rx on the side its sweep
// takes it (sweep 1 runs clockwise on screen).
function litSpan(pathText) {
  const m = /^M 50 4 A 46 46 0 0 ([01]) 50 96 A ([\d.]+) 46 0 0 ([01]) 50 4 Z$/.exec(pathText);
  assert.ok(m, pathText);
  const limbX = m[1] === '1' ? 96 : 4;
  const rx = Number(m[2]);
  const termX = m[3] === '1' ? 50 - rx : 50 + rx; // bottom → top
  return { from: Math.min(limbX, termX), to: Math.max(limbX, termX), limb: m[1] === '1' ? 'right' : 'left' };
}

test('the drawn Moon: lit limb side and lit share of the equator', () => {
  for (const waxing of [true, false]) {
    for (const f of [0, 0.03, 0.25, 0.5, 0.75, 0.99, 1]) {
      const span = litSpan(litPath(f * 100, waxing));
      assert.equal(span.limb, waxing ? 'right' : 'left');
      const share = (span.to - span.from) / 92;
      assert.ok(Math.abs(share - f) < 0.001, `waxing=${waxing} f=${f}: lit share ${share}`);
    }
  }
  // Out-of-range illumination is clamped.
  assert.deepEqual(litSpan(litPath(140, true)), litSpan(litPath(100, true)));
});

test('widget: draws its form once, defaults to today, computes on click', async () => {
  const dom = page(fragment('lunnyj-kalendar'));
  const w = dom.window;
  // As in the app: the page has long finished loading when engines run.
  if (w.document.readyState !== 'complete') await new Promise((r) => w.addEventListener('load', r));
  run(dom, 'engines/lunar.js', 'engines/lunar-calendar.js');
  ready(dom);
  const doc = w.document;
  assert.equal(doc.querySelectorAll('#mc-go').length, 1);
  assert.equal(doc.getElementById('mc-go').textContent, 'Рассчитать Лунный День →');
  assert.match(doc.getElementById('mc-date').value, /^\d{4}-\d{2}-\d{2}$/);
  assert.equal(doc.getElementById('mc-res').style.display, 'none');

  // Count the library calls: one per click, however often the engine ran.
  let calls = 0;
  const real = w.Solar.fromYmd;
  w.Solar.fromYmd = (...a) => {
    calls += 1;
    return real.apply(w.Solar, a);
  };
  run(dom, 'engines/lunar-calendar.js');
  ready(dom);
  assert.equal(doc.querySelectorAll('#mc-go').length, 1);

  doc.getElementById('mc-date').value = '2024-02-24';
  doc.getElementById('mc-go').click();
  assert.equal(calls, 1);
  const res = doc.getElementById('mc-res');
  assert.equal(res.style.display, 'block');
  const text = res.textContent;
  assert.match(text, /^Лунный календарь на 2024-02-24/);
  assert.match(text, /🌕 15-й Лунный День/);
  assert.match(text, /Полнолуние · Растущая Луна/);
  assert.match(text, /Освещённость диска: 99%/);
  assert.match(text, /🌕 до полнолуния ≈ 1 дн\./);
  assert.match(text, /Знак года \(кит\.\): Дракон/);
  assert.match(text, /Искушения, «сатанинский» день\./);
  const svg = res.querySelector('svg');
  assert.equal(svg.getAttribute('aria-label'), 'Фаза Луны, освещённость 99%');
  assert.equal(svg.getAttribute('width'), '120');

  // An empty date does nothing.
  doc.getElementById('mc-date').value = '';
  doc.getElementById('mc-go').click();
  assert.match(res.textContent, /2024-02-24/);
});

test('widget: without lunar-javascript the mean cycle answers and the animal line is left out', () => {
  const dom = page(fragment('lunnyj-kalendar'));
  run(dom, 'engines/lunar-calendar.js');
  ready(dom);
  const doc = dom.window.document;
  doc.getElementById('mc-date').value = '2000-01-08';
  doc.getElementById('mc-go').click();
  const text = doc.getElementById('mc-res').textContent;
  assert.match(text, /-й Лунный День/);
  assert.doesNotMatch(text, /Знак года/);
});

test('widget: a late page-ready event never draws into the next calculator', () => {
  const dom = page(fragment('lunnyj-kalendar'));
  const doc = dom.window.document;
  run(dom, 'engines/lunar-calendar.js');
  // The user leaves before the page-ready event: another calculator's
  // fragment with its own mount replaces this one.
  doc.body.innerHTML = '<div id="velmo-calc"><div id="velmo-app-root"><p id="other">другой</p></div></div>';
  ready(dom);
  assert.equal(doc.getElementById('mc-go'), null);
  assert.ok(doc.getElementById('other'));
});

test('every day calendar defaults to the local date under a shifted clock', () => {
  // The page's clock reads 22:30 UTC on 14 December (01:30 on the 15th in
  // Moscow) or 03:30 UTC on 15 December (22:30 on the 14th in New York).
  const code = (instant) => `
    import fs from 'node:fs';
    import { page, run, ready } from './tests/web/support/widget.mjs';
    const frag = (id) => fs.readFileSync('web/calc-widgets/' + id + '.html', 'utf8').replace(/<script[^>]*><\\/script>/g, '');
    const clock = 'globalThis.Date = class extends Date { constructor(...a) { if (a.length) super(...a); else super(${instant}); } static now() { return ${instant}; } };';
    const out = {};
    for (const [id, engine, fields] of [
      ['lunnyj-kalendar', 'engines/lunar-calendar.js', ['mc-date']],
      ['yoga-kalendar', 'engines/yoga-calendar.js', ['yc-date']],
      ['vybor-daty', 'engines/date-selection.js', ['ds-from', 'ds-to']],
      ['i-czin', 'engines/iching.js', ['ic-date']],
    ]) {
      const dom = page(frag(id));
      dom.window.eval(clock);
      run(dom, engine);
      ready(dom);
      for (const f of fields) out[f] = dom.window.document.getElementById(f).value;
    }
    console.log(JSON.stringify(out));`;
  assert.deepEqual(inZone('Europe/Moscow', code(Date.UTC(2026, 11, 14, 22, 30))), {
    'mc-date': '2026-12-15',
    'yc-date': '2026-12-15',
    'ds-from': '2026-12-15',
    'ds-to': '2027-01-29',
    'ic-date': '2026-12-15',
  });
  assert.deepEqual(inZone('America/New_York', code(Date.UTC(2026, 11, 15, 3, 30))), {
    'mc-date': '2026-12-14',
    'yc-date': '2026-12-14',
    'ds-from': '2026-12-14',
    'ds-to': '2027-01-28',
    'ic-date': '2026-12-14',
  });
});

test('lunar.js serves the library as window globals and leaks no module object', () => {
  const dom = page('');
  run(dom, 'engines/lunar.js');
  const w = dom.window;
  for (const name of ['Solar', 'Lunar', 'LunarUtil', 'SolarUtil', 'EightChar', 'LunarYear', 'HolidayUtil', 'I18n']) {
    assert.ok(w[name], name);
  }
  assert.equal(w.module, undefined);
  assert.equal(w.exports, undefined);
  const lunar = w.Solar.fromYmd(2024, 2, 10).getLunar();
  assert.deepEqual([lunar.getMonth(), lunar.getDay(), lunar.getYearShengXiao()], [1, 1, '龙']);
  assert.equal(w.Lunar.fromYmd(2024, 1, 1).getSolar().toYmd(), '2024-02-10');
});
