import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import lunarLib from 'lunar-javascript';
import { page, run, ready } from './support/widget.mjs';
import {
  almanacDay,
  badgeOf,
  birthAnimal,
  dateText,
  scoreDay,
  selectDates,
} from '../../web/src/date-selection/select.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const fragment = fs
  .readFileSync(path.join(root, 'web/calc-widgets/vybor-daty.html'), 'utf8')
  .replace(/<script[^>]*><\/script>/g, '');
const ymd = (c) => `${c.y}-${String(c.m).padStart(2, '0')}-${String(c.d).padStart(2, '0')}`;

test('day score: 宜 +3, 忌 −5, officer, mansion luck ±1', () => {
  const cases = [
    [{ yi: ['嫁娶'], ji: [], officer: '开', xiuLuck: '吉' }, 6, true],
    [{ yi: ['嫁娶'], ji: ['嫁娶'], officer: '成', xiuLuck: '吉' }, 1, true],
    [{ yi: [], ji: ['嫁娶'], officer: '破', xiuLuck: '凶' }, -9, false],
    [{ yi: ['入宅'], ji: [], officer: '建', xiuLuck: '凶' }, -1, false],
    [{ yi: [], ji: [], officer: '危', xiuLuck: '吉' }, -1, false],
    [{ yi: [], ji: [], officer: '闭', xiuLuck: '吉' }, -1, false],
    [{ yi: [], ji: [], officer: '定', xiuLuck: '吉' }, 2, false],
  ];
  for (const [day, score, recommended] of cases) {
    assert.deepEqual(scoreDay(day, '嫁娶'), { score, recommended }, JSON.stringify(day));
  }
  assert.deepEqual(
    [badgeOf(2), badgeOf(3), badgeOf(4), badgeOf(5), badgeOf(6)],
    ['подходит', 'хорошо', 'хорошо', 'отлично', 'отлично'],
  );
  assert.equal(dateText({ y: 2027, m: 3, d: 7 }), '7 марта 2027');
});

// Wedding days from 2026-12-15 to 2027-01-15, scored by hand from
// lunar-javascript's lists, officers and mansion luck for each day.
const WEDDING_WINTER = [
  ['2026-12-17', 5, 'Устранение', 'Коза', true],
  ['2027-01-12', 5, 'Полнота', 'Петух', true],
  ['2027-01-14', 5, 'Стабильность', 'Свинья', true],
  ['2026-12-24', 4, 'Достижение', 'Тигр', true],
  ['2027-01-01', 3, 'Стабильность', 'Собака', true],
  ['2027-01-06', 3, 'Достижение', 'Кролик', false],
  ['2026-12-21', 2, 'Схватывание', 'Свинья', true],
  ['2027-01-02', 2, 'Схватывание', 'Свинья', true],
  ['2027-01-15', 2, 'Схватывание', 'Крыса', true],
];

test('a range across New Year: scores, order, officers and clashes', () => {
  const r = selectDates({ birth: '', event: 'wedding', from: '2026-12-15', to: '2027-01-15' }, lunarLib);
  assert.equal(r.event.label, 'Свадьба, брак');
  assert.equal(r.animal, null);
  assert.equal(r.examined, 32);
  assert.equal(r.skipped, 0);
  assert.deepEqual(
    r.days.map((d) => [ymd(d), d.score, d.officerName, d.clash, d.recommended]),
    WEDDING_WINTER,
  );
  // Every shown day agrees with the library's own almanac for that date.
  for (const d of r.days) {
    const raw = almanacDay(lunarLib.Solar, d);
    assert.equal(raw.ji.includes('嫁娶'), false, ymd(d));
    assert.equal(raw.yi.includes('嫁娶'), d.recommended, ymd(d));
    assert.equal(raw.officer, d.officer, ymd(d));
  }
});

test('the clash with the birth animal drops the day whatever its score', () => {
  // 1995-06-01: a Pig year; the Pig clashes on 12-21, 01-02 and 01-14.
  const pig = selectDates({ birth: '1995-06-01', event: 'wedding', from: '2026-12-15', to: '2027-01-15' }, lunarLib);
  assert.equal(pig.animal, 'Свинья');
  assert.equal(pig.skipped, 3);
  assert.deepEqual(
    pig.days.map((d) => ymd(d)),
    WEDDING_WINTER.filter((w) => w[3] !== 'Свинья').map((w) => w[0]),
  );
  // The count of skipped days matches the library's clash over the range.
  const horse = selectDates({ birth: '1990-05-15', event: 'wedding', from: '2026-12-15', to: '2027-01-15' }, lunarLib);
  let horseDays = 0;
  for (let i = 0; i < 32; i += 1) {
    if (lunarLib.Solar.fromYmd(2026, 12, 15).next(i).getLunar().getDayChongShengXiao() === '马') horseDays += 1;
  }
  assert.equal(horse.animal, 'Лошадь');
  assert.equal(horse.skipped, horseDays);
  assert.equal(horseDays, 3);
});

test('birth animal changes at the Chinese New Year; unreadable birth means none', () => {
  assert.equal(birthAnimal(lunarLib.Solar, '1990-01-26'), '蛇');
  assert.equal(birthAnimal(lunarLib.Solar, '1990-01-27'), '马');
  for (const b of ['', '1990-02-30', 'вчера']) {
    const r = selectDates({ birth: b, event: 'wedding', from: '2026-12-15', to: '2027-01-15' }, lunarLib);
    assert.equal(r.animal, null, b);
    assert.equal(r.skipped, 0, b);
  }
});

test('range checks, the 93-day cut and the unknown event', () => {
  const sel = (from, to, lib = lunarLib, event = 'move') => selectDates({ birth: '', event, from, to }, lib);
  const cases = [
    [sel('2026-12-15', '2026-12-15', null), 'Библиотека календаря ещё загружается, повторите через секунду.'],
    [sel('', '2026-12-15'), 'Укажите диапазон дат (с и по).'],
    [sel('2026-12-15', ''), 'Укажите диапазон дат (с и по).'],
    [sel('2026-12-15', '2026-12-14'), 'Проверьте диапазон дат.'],
    [sel('2026-02-30', '2026-03-10'), 'Проверьте диапазон дат.'],
    [sel('15.12.2026', '2026-12-20'), 'Проверьте диапазон дат.'],
  ];
  for (const [r, error] of cases) assert.deepEqual(r, { error });

  assert.equal(sel('2026-12-15', '2026-12-15').examined, 1);
  // A year-long range is cut at start + 92 days.
  const year = sel('2026-12-15', '2027-12-15');
  assert.equal(year.examined, 93);
  const cut = sel('2026-12-15', '2027-03-17');
  assert.deepEqual(year.days, cut.days);
  assert.ok(year.days.every((d) => ymd(d) <= '2027-03-17'));
  assert.ok(year.days.length <= 10);
  // An unknown event is the first one (wedding).
  assert.equal(sel('2026-12-15', '2027-01-15', lunarLib, 'funeral').event.value, 'wedding');
  assert.deepEqual(
    sel('2026-12-15', '2027-01-15', lunarLib, 'funeral').days.map(ymd),
    WEDDING_WINTER.map((w) => w[0]),
  );
});

test('widget: form, defaults, result markup and the red error', async () => {
  const dom = page(fragment);
  const w = dom.window;
  if (w.document.readyState !== 'complete') await new Promise((r) => w.addEventListener('load', r));
  run(dom, 'engines/lunar.js', 'engines/date-selection.js');
  ready(dom);
  run(dom, 'engines/date-selection.js');
  ready(dom);
  const doc = w.document;
  const select = doc.getElementById('ds-event');
  assert.deepEqual(
    [...select.options].map((o) => [o.value, o.textContent]),
    [
      ['wedding', 'Свадьба, брак'],
      ['move', 'Переезд, новоселье'],
      ['business', 'Открытие бизнеса'],
      ['travel', 'Поездка, путешествие'],
      ['deal', 'Сделка, договор, крупная покупка'],
      ['build', 'Начало стройки или ремонта'],
    ],
  );
  assert.equal(doc.getElementById('ds-birth').value, '1990-05-15');
  assert.equal(doc.getElementById('ds-go').className, 'calc-submit-btn');
  assert.equal(doc.getElementById('ds-res').className, 'calc-res');

  doc.getElementById('ds-birth').value = '1995-06-01';
  doc.getElementById('ds-from').value = '2026-12-15';
  doc.getElementById('ds-to').value = '2027-01-15';
  doc.getElementById('ds-go').click();
  const res = doc.getElementById('ds-res');
  assert.equal(res.style.display, 'block');
  assert.equal(
    res.querySelector('.ds-head').textContent,
    'Лучшие даты для события «Свадьба, брак» (с учётом вашего знака — Свинья):',
  );
  const days = [...res.querySelectorAll('.ds-list .ds-day')];
  assert.equal(days.length, 6);
  assert.equal(days[0].querySelector('.ds-date').textContent, '17 декабря 2026');
  assert.equal(
    days[0].querySelector('.ds-meta').textContent,
    'отлично Цзяньчу: Устранение · день в списке благоприятных (宜) для этого дела · осторожно людям года Коза (день конфликтует с этим знаком)',
  );
  assert.equal(days[0].querySelector('.ds-badge').textContent, 'отлично');
  // 2027-01-06 is not in the day's 宜 list.
  assert.doesNotMatch(days[4].querySelector('.ds-meta').textContent, /宜/);
  const notes = [...res.querySelectorAll('.ds-note')].map((n) => n.textContent);
  assert.equal(notes[0], 'Исключено дней из-за конфликта с вашим знаком (Свинья): 3.');
  assert.match(notes[1], /^Расчёт по традиционному календарю Тун-шу: .* сверяйтесь с личной картой БаЦзы\.$/);
  assert.equal(res.querySelector('.ds-note a').getAttribute('href'), '/kalkulyator-bazi/');

  // No candidate: one day with a forbidden wedding.
  doc.getElementById('ds-from').value = '2026-12-15';
  doc.getElementById('ds-to').value = '2026-12-15';
  doc.getElementById('ds-go').click();
  assert.match(
    res.textContent,
    /В этом диапазоне сильно благоприятных дней не найдено\. Расширьте период или смягчите условия\./,
  );

  doc.getElementById('ds-to').value = '2026-12-01';
  doc.getElementById('ds-go').click();
  const err = res.querySelector('.calc-error');
  assert.equal(err.textContent, 'Проверьте диапазон дат.');
  assert.equal(err.style.color, 'rgb(193, 18, 31)');
  assert.equal(res.children.length, 1);
});

test('widget: without lunar-javascript a red paragraph asks to retry', () => {
  const dom = page(fragment);
  run(dom, 'engines/date-selection.js');
  ready(dom);
  const doc = dom.window.document;
  doc.getElementById('ds-go').click();
  assert.equal(
    doc.querySelector('#ds-res .calc-error').textContent,
    'Библиотека календаря ещё загружается, повторите через секунду.',
  );
});
