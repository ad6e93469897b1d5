import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { soulAge, reduceSoul, heroLine, soulHtml } from '../../web/src/soul-age/age.js';
import { AGES, MASTER_NOTES, TEXTS } from '../../web/src/soul-age/texts.js';
import { showsError } from '../../web/src/shared/html.js';
import { page, run, ready, withoutScripts } from './support/widget.mjs';

const fragment = fs.readFileSync(new URL('../../web/calc-widgets/vozrast-dushi.html', import.meta.url), 'utf8');

// In the app the page has long finished loading when an engine runs: it
// draws at once, and the host's page-ready event follows.
const loaded = (dom) =>
  new Promise((resolve) => {
    if (dom.window.document.readyState === 'complete') resolve();
    else dom.window.addEventListener('load', () => resolve());
  });

test('digit sums fold to 1–12, keeping 10, 11 and 12', () => {
  const cases = [
    [1, 1],
    [9, 9],
    [10, 10],
    [11, 11],
    [12, 12],
    [13, 4],
    [19, 10],
    [22, 4],
    [29, 11],
    [33, 6],
    [38, 11],
    [39, 12],
    [44, 8],
    [48, 12],
    [49, 4],
  ];
  for (const [raw, n] of cases) assert.equal(reduceSoul(raw), n, `reduce ${raw}`);
});

test('worked examples: age, tier and master number', () => {
  const cases = [
    ['1990-05-15', 30, 3, 'Растущая душа', 'молодая душа', null],
    ['2000-01-08', 11, 11, 'Звёздная душа · Орион', 'звёздная душа', 11],
    ['1908-09-29', 38, 11, 'Звёздная душа · Орион', 'звёздная душа', 11],
    ['1900-01-29', 22, 4, 'Опытная душа', 'опытная душа', 22],
    ['1903-09-29', 33, 6, 'Зрелая душа', 'опытная душа', 33],
    ['1900-01-01', 12, 12, 'Звёздная душа · Сириус', 'звёздная душа', null],
    ['1959-09-29', 44, 8, 'Старая душа', 'зрелая / старая душа', null],
    ['1999-09-19', 47, 11, 'Звёздная душа · Орион', 'звёздная душа', 11],
  ];
  for (const [date, raw, n, title, tier, master] of cases) {
    assert.deepEqual(soulAge(date), { raw, n, title, tier, master }, date);
  }
});

test('the line under the number shows the fold only when there was one', () => {
  assert.equal(
    heroLine(soulAge('1908-09-29')),
    'Ваш возраст души — число 11 (звёздная душа). Сумма цифр даты: 38 → 11',
  );
  assert.equal(heroLine(soulAge('1900-01-01')), 'Ваш возраст души — число 12 (звёздная душа). Сумма цифр даты: 12');
  assert.equal(heroLine(soulAge('1990-05-15')), 'Ваш возраст души — число 3 (молодая душа). Сумма цифр даты: 30 → 3');
});

test('master notes: 11 alone, 22 and 33 with the reduction sentence, 44 none', () => {
  const text = (date) => {
    const dom = page(`<div id="r">${soulHtml(soulAge(date))}</div>`);
    const m = dom.window.document.querySelector('.sa-master');
    return (
      m && { text: m.textContent, bold: m.querySelector('b')?.textContent, italic: m.querySelector('i')?.textContent }
    );
  };
  const m22 = text('1900-01-29');
  assert.ok(m22.text.startsWith('⭐ Мастер-число 22 — строитель. Самое сильное число'));
  assert.equal(m22.bold, 'Мастер-число 22 — строитель.');
  assert.equal(
    m22.italic,
    'В возрасте души это число сводится к 4 (Опытная душа), но несёт мастер-вибрацию в своей основе.',
  );
  const m33 = text('1903-09-29');
  assert.equal(m33.bold, 'Мастер-число 33 — учитель.');
  assert.equal(
    m33.italic,
    'В возрасте души это число сводится к 6 (Зрелая душа), но несёт мастер-вибрацию в своей основе.',
  );
  for (const date of ['2000-01-08', '1908-09-29']) {
    const m11 = text(date);
    assert.equal(m11.bold, 'Мастер-число 11 — интуит.');
    assert.ok(m11.text.endsWith('В системе возраста души 11 — это звёздная душа Ориона.'));
    assert.equal(m11.italic, undefined, date);
  }
  assert.equal(text('1959-09-29'), null);
  assert.equal(text('1990-05-15'), null);
});

test('the tables carry the ages and notes word for word', () => {
  assert.equal(AGES.length, 12);
  assert.deepEqual(AGES[0], ['Младенческая душа', 'молодая душа']);
  assert.deepEqual(AGES[4], ['Странствующая душа', 'опытная душа']);
  assert.deepEqual(AGES[8], ['Древняя душа', 'зрелая / старая душа']);
  assert.deepEqual(AGES[9], ['Звёздная душа · Плеяды', 'звёздная душа']);
  assert.ok(MASTER_NOTES[22].includes('бизнес-империи, институты, системы. Давление собственного потенциала велико'));
  assert.ok(MASTER_NOTES[33].endsWith('Базовое число — 6 (забота, гармония, дом). Редчайшее из мастер-чисел.'));
  assert.equal(TEXTS.masterEnd, '), но несёт мастер-вибрацию в своей основе.</i>');
});

test('every date from 1900 to 2035 gives an age of 2–12 from a digit sum of at least 4', () => {
  const days = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
  const pad = (n) => String(n).padStart(2, '0');
  let minRaw = Infinity,
    count = 0;
  const seen = new Set();
  for (let y = 1900; y <= 2035; y++) {
    for (let m = 1; m <= 12; m++) {
      const last = m === 2 && !((y % 4 === 0 && y % 100 !== 0) || y % 400 === 0) ? 28 : days[m - 1];
      for (let d = 1; d <= last; d++) {
        const r = soulAge(`${y}-${pad(m)}-${pad(d)}`);
        minRaw = Math.min(minRaw, r.raw);
        seen.add(r.n);
        count++;
      }
    }
  }
  assert.equal(count, 136 * 365 + 33);
  assert.equal(minRaw, 4);
  assert.deepEqual(
    [...seen].sort((a, b) => a - b),
    [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12],
  );
});

test('empty and impossible dates give a message', () => {
  for (const [text, msg] of [
    ['', TEXTS.noDate],
    [null, TEXTS.noDate],
    ['1990-02-30', TEXTS.badDate],
    ['1990/05/15', TEXTS.badDate],
    ['1990-05', TEXTS.badDate],
  ]) {
    assert.deepEqual(soulAge(text), { error: msg }, String(text));
  }
});

test('widget: draws its form, binds once, copies the page paragraphs for the age', async () => {
  const extra = '<div id="soul-3" hidden><p>Третья <b>ступень</b></p><p>Второй абзац</p></div>';
  const dom = page(withoutScripts(fragment) + extra);
  await loaded(dom);
  const win = dom.window,
    doc = win.document;
  const before = new Set(Object.keys(win));
  let scrolls = 0;
  win.Element.prototype.scrollIntoView = () => {
    scrolls += 1;
  };
  run(dom, 'engines/soul-age.js');
  assert.ok(doc.getElementById('sa-go'), 'drawn at once on a loaded page');
  ready(dom);
  ready(dom);
  assert.deepEqual(
    Object.keys(win).filter((k) => !before.has(k) && !doc.getElementById(k)),
    [],
  );
  assert.equal(doc.querySelector('.rich-content h2').textContent, 'Как считается возраст души');
  assert.equal(doc.getElementById('sa-date').value, '1990-05-15');
  const go = doc.getElementById('sa-go');
  assert.equal(go.textContent, 'Рассчитать возраст души →');
  assert.ok(go.classList.contains('calc-submit-btn'));
  const res = doc.getElementById('sa-res');
  assert.equal(res.style.display, 'none');
  go.click();
  go.click();
  assert.equal(scrolls, 2);
  assert.equal(res.querySelector('.sa-big').textContent, '3');
  assert.equal(res.querySelector('.sa-t').textContent, 'Растущая душа');
  assert.deepEqual(
    [...res.querySelectorAll('.sa-desc p')].map((p) => p.innerHTML),
    ['Третья <b>ступень</b>', 'Второй абзац'],
  );
  assert.equal(res.querySelector('.sa-master'), null);

  doc.getElementById('sa-date').value = '1900-01-29';
  go.click();
  assert.equal(res.querySelector('.sa-big').textContent, '4');
  assert.equal(res.querySelectorAll('.sa-desc p').length, 0);
  assert.ok(res.querySelector('.sa-master i'));

  doc.getElementById('sa-date').value = '';
  go.click();
  assert.ok(showsError(res));
  assert.equal(res.textContent, 'Укажите дату рождения.');
});

test('widget: binds to the combined report copy and escapes a hostile value', () => {
  const dom = page(
    '<div class="bay"><input type="text" id="sa-date" value="1908-09-29"><button id="sa-go">go</button><div id="sa-res"></div></div>',
  );
  const doc = dom.window.document;
  run(dom, 'engines/soul-age.js');
  ready(dom);
  doc.getElementById('sa-go').click();
  assert.equal(
    doc.querySelector('#sa-res .sa-s').textContent,
    'Ваш возраст души — число 11 (звёздная душа). Сумма цифр даты: 38 → 11',
  );
  doc.getElementById('sa-date').value = '<img src=x onerror=alert(1)>';
  doc.getElementById('sa-go').click();
  assert.equal(doc.querySelector('img'), null);
  assert.ok(showsError(doc.getElementById('sa-res')));
});
