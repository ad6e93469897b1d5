import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  birthdayCharacter,
  dayIndex,
  imageOfDay,
  paragraphs,
  characterHtml,
  TEXTS,
} from '../../web/src/birthday-character/character.js';
import { PALETTES, CHARACTERS } from '../../web/src/birthday-character/texts.js';
import { showsError } from '../../web/src/shared/html.js';
import { page, run, ready, withoutScripts } from './support/widget.mjs';

const fragment = fs.readFileSync(new URL('../../web/calc-widgets/harakter-po-dnyu.html', import.meta.url), 'utf8');

// In the app the page has long finished loading when an engine runs: it
// draws at once, and the host's page-ready event follows.
const loaded = (dom) =>
  new Promise((resolve) => {
    if (dom.window.document.readyState === 'complete') resolve();
    else dom.window.addEventListener('load', () => resolve());
  });
const pad = (n) => String(n).padStart(2, '0');
const LEAP_MONTHS = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

test('worked examples', () => {
  const cases = [
    ['2001-01-01', 1, 'Угольный Тигр'],
    ['2001-01-02', 2, 'Васильковый Кит'],
    ['2001-02-28', 59, 'Томатная Комета'],
    ['2000-02-29', 60, 'Серебряный Гном'],
    ['2001-03-01', 61, 'Сливовый Феникс'],
    ['2000-03-01', 61, 'Сливовый Феникс'],
    ['1990-05-15', 136, 'Индиговый Гном'],
    ['1990-01-16', 16, 'Индиговый Гном'],
    ['1999-12-31', 366, 'Оливковый Ландыш'],
  ];
  for (const [date, d, name] of cases) {
    const r = birthdayCharacter(date);
    assert.equal(r.d, d, date);
    assert.equal(r.name, name, date);
  }
});

test('every day of a leap year has its own index and an image; 120 images, three or four days each', () => {
  const byName = new Map();
  let expected = 0;
  for (let m = 1; m <= 12; m++) {
    for (let d = 1; d <= LEAP_MONTHS[m - 1]; d++) {
      const r = birthdayCharacter(`2024-${pad(m)}-${pad(d)}`);
      expected += 1;
      assert.equal(r.d, expected, `2024-${pad(m)}-${pad(d)}`);
      const [masc, fem] = PALETTES[r.a];
      const [noun, gender] = CHARACTERS[r.c];
      assert.equal(r.name, `${gender === 'f' ? fem : masc} ${noun}`);
      byName.set(r.name, (byName.get(r.name) || 0) + 1);
    }
  }
  assert.equal(expected, 366);
  assert.equal(byName.size, 120);
  assert.deepEqual([...new Set(byName.values())].sort(), [3, 4]);
  for (let d = 1; d + 120 <= 366; d++) assert.equal(imageOfDay(d).name, imageOfDay(d + 120).name);
});

test('the year is never read: the same month and day give the same image in any year', () => {
  for (const md of ['01-01', '02-28', '02-29', '03-01', '07-15', '12-31']) {
    const names = ['0000', '1900', '1999', '2023', '2024', '2100'].map((y) => birthdayCharacter(`${y}-${md}`).name);
    assert.equal(new Set(names).size, 1, md);
    assert.ok(names[0], md);
  }
  assert.equal(dayIndex(3, 1), 61);
});

test('the four paragraphs, word for word', () => {
  const text = (img) => paragraphs(img).map(([lead, rest]) => `${lead} ${rest}`);
  assert.deepEqual(text(imageOfDay(1)), [
    'Суть. Вы — <b>Угольный Тигр</b>. Лидер-воин: решимость, воля и защита своих.',
    'Оттенок характера. Ваша палитра — «угольная»: сила, самообладание, притягательная тайна.',
    'Сильные стороны. В вас сочетаются сила и самообладание, а ваш архетип — «лидер-воин». Это ваш ресурс — на него опирайтесь в важных решениях.',
    'Совет дня-образа. Не прячьте свою угольную природу: ваш образ — <b>Угольный Тигр</b>, и именно в нём ваша притягательность.',
  ]);
  // "Палитра" and "природа" are feminine whatever the image's noun is.
  const comet = text(imageOfDay(59));
  assert.equal(comet[1], 'Оттенок характера. Ваша палитра — «томатная»: тепло, живость, притягательность.');
  assert.equal(
    comet[2],
    'Сильные стороны. В вас сочетаются тепло и живость, а ваш архетип — «яркий первопроходец». Это ваш ресурс — на него опирайтесь в важных решениях.',
  );
  assert.equal(
    comet[3],
    'Совет дня-образа. Не прячьте свою томатную природу: ваш образ — <b>Томатная Комета</b>, и именно в нём ваша притягательность.',
  );
  // every palette: "свою …ую природу", never a nominative adjective
  for (let d = 1; d <= 366; d++) {
    const advice = text(imageOfDay(d))[3];
    assert.match(advice, /^Совет дня-образа\. Не прячьте свою [а-яё]+(ую|юю) природу: /, String(d));
    assert.match(text(imageOfDay(d))[1], /палитра — «[а-яё]+(ая|яя)»/, String(d));
  }
});

test('the header card and the paragraphs render as text', () => {
  const dom = page(`<div id="r">${characterHtml(imageOfDay(60))}</div>`);
  const doc = dom.window.document;
  assert.equal(doc.querySelector('.bc-lbl').textContent, 'Ваш образ дня (60/366)');
  assert.equal(doc.querySelector('.bc-name').textContent, 'Серебряный Гном');
  const ps = [...doc.querySelectorAll('p')];
  assert.deepEqual(
    ps.map((p) => p.querySelector('b').textContent),
    ['Суть.', 'Оттенок характера.', 'Сильные стороны.', 'Совет дня-образа.'],
  );
  assert.equal(ps[0].textContent, 'Суть. Вы — Серебряный Гном. Хранитель уюта: практичный, надёжный, с добрым юмором.');
});

test('the tables carry the palettes and characters word for word', () => {
  assert.equal(PALETTES.length, 24);
  assert.equal(CHARACTERS.length, 20);
  assert.deepEqual(PALETTES[0], ['Белый', 'Белая', 'Белое', 'ясность, чистота помыслов, честность']);
  assert.deepEqual(PALETTES[17], ['Вишнёвый', 'Вишнёвая', 'Вишнёвое', 'чувственность, тепло, преданность']);
  assert.deepEqual(PALETTES[23], ['Грозовой', 'Грозовая', 'Грозовое', 'бунтарство, харизма, сила перемен']);
  assert.deepEqual(CHARACTERS[6], ['Сова', 'f', 'наблюдатель-аналитик: видите суть, думаете прежде чем действовать']);
  assert.deepEqual(CHARACTERS[11], ['Ёж', 'm', 'заботливый одиночка: мягкий внутри, с колючками для защиты']);
  assert.deepEqual(
    CHARACTERS.filter((c) => c[1] === 'f').map((c) => c[0]),
    ['Орхидея', 'Комета', 'Сова'],
  );
});

test('empty and impossible dates give a message', () => {
  for (const [text, msg] of [
    ['', TEXTS.noDate],
    ['2001-02-30', TEXTS.badDate],
    ['2001-04-31', TEXTS.badDate],
    ['2001-13-01', TEXTS.badDate],
    ['31.12', TEXTS.badDate],
  ]) {
    assert.deepEqual(birthdayCharacter(text), { error: msg }, text);
  }
});

test('widget: empty date field, one handler across re-announcements and reopenings', async () => {
  const dom = page(withoutScripts(fragment));
  await loaded(dom);
  const win = dom.window,
    doc = win.document;
  const before = new Set(Object.keys(win));
  let scrolls = 0;
  win.Element.prototype.scrollIntoView = () => {
    scrolls += 1;
  };
  run(dom, 'engines/birthday-character.js');
  assert.ok(doc.getElementById('bc-go'), 'drawn at once on a loaded page');
  ready(dom);
  assert.deepEqual(
    Object.keys(win).filter((k) => !before.has(k) && !doc.getElementById(k)),
    [],
  );
  assert.equal(doc.querySelector('.calc-lead b').textContent, 'образ дня рождения');
  const input = doc.getElementById('bc-date');
  assert.equal(input.value, '');
  const res = doc.getElementById('bc-res');
  assert.equal(res.style.display, 'none');
  const go = doc.getElementById('bc-go');
  assert.equal(go.textContent, 'Узнать свой образ дня →');

  go.click();
  assert.ok(showsError(res));
  assert.equal(res.textContent, 'Укажите дату рождения.');
  assert.equal(res.style.display, 'block');

  input.value = '1988-02-29';
  go.click();
  assert.equal(scrolls, 2);
  assert.equal(showsError(res), false);
  assert.equal(res.querySelector('.bc-name').textContent, 'Серебряный Гном');
  assert.equal(res.querySelectorAll('p').length, 4);

  doc.body.innerHTML = withoutScripts(fragment);
  run(dom, 'engines/birthday-character.js');
  ready(dom);
  ready(dom);
  doc.getElementById('bc-date').value = '1988-12-31';
  doc.getElementById('bc-go').click();
  assert.equal(scrolls, 3);
  assert.equal(doc.querySelectorAll('.bc-name').length, 1);
  assert.equal(doc.querySelector('.bc-name').textContent, 'Оливковый Ландыш');
});

test('widget: a hostile value in a text field is never put into markup', () => {
  const dom = page(withoutScripts(fragment));
  const doc = dom.window.document;
  run(dom, 'engines/birthday-character.js');
  ready(dom);
  const input = doc.getElementById('bc-date');
  input.type = 'text';
  input.value = '<img src=x onerror=alert(1)>"\'';
  doc.getElementById('bc-go').click();
  assert.equal(doc.querySelector('img'), null);
  assert.equal(doc.getElementById('bc-res').textContent, 'Укажите корректную дату рождения.');
});
