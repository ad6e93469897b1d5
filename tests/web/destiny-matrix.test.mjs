import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { red22, destinyMatrix, arcanum, matrixHtml } from '../../web/src/destiny-matrix/matrix.js';
import { ARCANA, POSITIONS, TEXTS } from '../../web/src/destiny-matrix/texts.js';
import { showsError } from '../../web/src/shared/html.js';
import { page, run, ready, withoutScripts } from './support/widget.mjs';

const fragment = fs.readFileSync(new URL('../../web/calc-widgets/matrica-sudby.html', import.meta.url), 'utf8');

// In the app the page has long finished loading when an engine runs: it
// draws at once, and the host's page-ready event follows.
const loaded = (dom) =>
  new Promise((resolve) => {
    if (dom.window.document.readyState === 'complete') resolve();
    else dom.window.addEventListener('load', () => resolve());
  });

test('red22 subtracts 22 until the value is an arcanum, without digit sums', () => {
  for (const [n, want] of [
    [1, 1],
    [19, 19],
    [22, 22],
    [23, 1],
    [31, 9],
    [44, 22],
    [45, 1],
    [88, 22],
  ]) {
    assert.equal(red22(n), want, `red22(${n})`);
  }
  assert.throws(() => red22(0), RangeError);
});

test('worked examples give the four energies and the centre', () => {
  const cases = [
    ['1990-05-15', [15, 5, 19, 17, 12], 'Повешенный'],
    ['1985-12-29', [7, 12, 1, 20, 18], 'Луна'],
    ['2000-01-01', [1, 1, 2, 4, 8], 'Сила'],
    ['1977-11-30', [8, 11, 2, 21, 20], 'Суд'],
    ['1999-09-22', [22, 9, 6, 15, 8], 'Сила'],
    ['1999-09-23', [1, 9, 6, 16, 10], 'Колесо Фортуны'],
    ['9999-12-31', [9, 12, 14, 13, 4], 'Император'],
  ];
  for (const [date, points, centreName] of cases) {
    const r = destinyMatrix(date);
    assert.deepEqual([r.p1, r.p2, r.p3, r.p4, r.center], points, date);
    assert.equal(arcanum(r.center).name, centreName, date);
  }
  assert.equal(arcanum(destinyMatrix('1999-09-22').p1).name, 'Шут');
  assert.equal(arcanum(destinyMatrix('1999-09-23').p1).name, 'Маг');
});

test('empty and impossible dates give a message instead of a matrix', () => {
  const cases = [
    ['', TEXTS.noDate],
    ['   ', TEXTS.noDate],
    [undefined, TEXTS.noDate],
    ['1990-02-29', TEXTS.badDate],
    ['1990-13-01', TEXTS.badDate],
    ['1990-00-10', TEXTS.badDate],
    ['1990-04-31', TEXTS.badDate],
    ['0000-05-15', TEXTS.badDate],
    ['15.05.1990', TEXTS.badDate],
    ['abc', TEXTS.badDate],
    ['1990-05-15T00:00', TEXTS.badDate],
  ];
  for (const [text, msg] of cases) assert.deepEqual(destinyMatrix(text), { error: msg }, String(text));
  assert.equal(TEXTS.noDate, 'Укажите дату рождения.');
  // 29 → 7, month 2, 2+0+0+0 = 2; 7+2+2 = 11; 7+2+2+11 = 22.
  assert.deepEqual(destinyMatrix('2000-02-29'), { p1: 7, p2: 2, p3: 2, p4: 11, center: 22 });
});

test('the tables carry the arcana and positions word for word', () => {
  assert.equal(ARCANA.length, 22);
  assert.deepEqual(ARCANA[5], ['Влюблённые', 'выбор, любовь, отношения, партнёрство, ценности']);
  assert.deepEqual(ARCANA[15], ['Башня', 'внезапные перемены, разрушение иллюзий, освобождение через кризис']);
  assert.deepEqual(ARCANA[21], ['Шут', 'свобода, начало пути, спонтанность, вера, чистый потенциал']);
  assert.deepEqual(
    POSITIONS.map((p) => p.key),
    ['p1', 'p2', 'p3', 'p4', 'center'],
  );
  assert.deepEqual(POSITIONS[2], {
    key: 'p3',
    title: 'Родовая программа и ресурсы',
    meaning: 'Что пришло по роду, ваши источники силы и денег.',
  });
  assert.equal(POSITIONS[4].meaning, 'Суть вашего предназначения — то, ради чего вы пришли.');
  assert.ok(TEXTS.note.startsWith('Это базовый квадрат матрицы (4 энергии + центр).'));
  assert.ok(TEXTS.note.includes('линию Небо–Земля и зоны денег/отношений/здоровья'));
});

test('the result lists the five positions with the centre last and the note', () => {
  const dom = page(`<div id="r">${matrixHtml(destinyMatrix('1985-12-29'))}</div>`);
  const doc = dom.window.document;
  assert.equal(doc.querySelector('.dm-center .dm-big').textContent, '18');
  assert.equal(doc.querySelector('.dm-center .dm-t').textContent, 'Луна');
  assert.equal(doc.querySelector('.dm-center .dm-s').textContent, 'Главная задача души (Комета)');
  const items = [...doc.querySelectorAll('.dm-list .dm-item')];
  assert.deepEqual(
    items.map((i) => i.querySelector('.dm-num').textContent),
    ['7', '12', '1', '20', '18'],
  );
  assert.deepEqual(
    items.map((i) => i.classList.contains('dm-item-c')),
    [false, false, false, false, true],
  );
  assert.equal(items[0].querySelector('.dm-pt').textContent, 'Ядро личности (зона комфорта) — Колесница');
  assert.equal(items[0].querySelector('.dm-pt b').textContent, 'Колесница');
  assert.equal(items[0].querySelector('.dm-pd').textContent, 'воля к победе, движение, целеустремлённость, контроль');
  assert.equal(
    items[3].querySelector('.dm-pos').textContent,
    'Кармические задачи, партнёрство, что прорабатывается через людей.',
  );
  assert.equal(doc.querySelector('.dm-note').textContent, TEXTS.note);
});

function openWidget(dom) {
  run(dom, 'engines/destiny-matrix.js');
  ready(dom);
}

test('widget: draws its form, computes on the button and shows one result per press', async () => {
  const dom = page(withoutScripts(fragment));
  await loaded(dom);
  const win = dom.window,
    doc = win.document;
  const before = new Set(Object.keys(win));
  let scrolls = 0;
  win.Element.prototype.scrollIntoView = () => {
    scrolls += 1;
  };
  run(dom, 'engines/destiny-matrix.js');
  assert.ok(doc.getElementById('dm-go'), 'drawn at once on a loaded page');
  ready(dom);
  // Elements with ids show up as named properties of the window; nothing else may appear.
  assert.deepEqual(
    Object.keys(win).filter((k) => !before.has(k) && !doc.getElementById(k)),
    [],
    'no new global',
  );
  const root = doc.getElementById('velmo-app-root');
  assert.ok(root.querySelector('.calc-box #dm-date'));
  assert.equal(doc.getElementById('dm-date').value, '1990-05-15');
  const go = doc.getElementById('dm-go');
  assert.ok(go.classList.contains('calc-submit-btn'));
  assert.equal(go.textContent, 'Построить матрицу судьбы →');
  const res = doc.getElementById('dm-res');
  assert.equal(res.style.display, 'none');

  // The page-ready event again (later openings re-announce it) binds nothing new.
  ready(dom);
  go.click();
  assert.equal(scrolls, 1);
  assert.equal(res.style.display, 'block');
  assert.equal(res.querySelectorAll('.dm-center').length, 1);
  assert.equal(res.querySelector('.dm-t').textContent, 'Повешенный');

  doc.getElementById('dm-date').value = '1977-11-30';
  go.click();
  assert.equal(res.querySelectorAll('.dm-center').length, 1);
  assert.equal(res.querySelector('.dm-t').textContent, 'Суд');
  assert.equal(res.textContent.includes('Повешенный'), false);

  // Reopening: the fragment is inserted afresh and the engine runs again.
  doc.body.innerHTML = withoutScripts(fragment);
  openWidget(dom);
  doc.getElementById('dm-go').click();
  assert.equal(scrolls, 3);
  assert.equal(doc.querySelectorAll('#dm-res').length, 1);
  assert.equal(doc.querySelectorAll('.dm-center').length, 1);
});

test('widget: an empty date shows the red paragraph and nothing else', () => {
  const dom = page(withoutScripts(fragment));
  openWidget(dom);
  const doc = dom.window.document;
  doc.getElementById('dm-go').click();
  doc.getElementById('dm-date').value = '';
  doc.getElementById('dm-go').click();
  const res = doc.getElementById('dm-res');
  assert.ok(showsError(res));
  assert.equal(res.textContent, 'Укажите дату рождения.');
  assert.equal(res.querySelector('p').style.color, 'rgb(193, 18, 31)');
  assert.equal(res.querySelector('.dm-list'), null);
  assert.equal(res.style.display, 'block');
});

test('widget: binds to an existing form (the combined report) and escapes what it shows', () => {
  const hostile = '<img src=x onerror=alert(1)>"\'';
  const dom = page(
    '<div id="velmo-app-root"></div><div class="bay" aria-hidden="true"><input type="text" id="dm-date"><button id="dm-go">go</button><div id="dm-res"></div></div>',
  );
  const doc = dom.window.document;
  let scrolls = 0;
  dom.window.Element.prototype.scrollIntoView = () => {
    scrolls += 1;
  };
  doc.getElementById('dm-date').value = '1985-12-29';
  openWidget(dom);
  assert.equal(doc.getElementById('velmo-app-root').innerHTML, '', 'no form drawn over the bay');
  doc.getElementById('dm-go').click();
  assert.equal(doc.querySelector('#dm-res .dm-t').textContent, 'Луна');
  assert.equal(scrolls, 0, 'a hidden copy does not scroll the page');
  doc.getElementById('dm-date').value = hostile;
  doc.getElementById('dm-go').click();
  assert.equal(doc.querySelector('img'), null);
  assert.equal(doc.getElementById('dm-res').textContent, 'Укажите корректную дату рождения.');
});

test('widget: without mount or button the engine does nothing', () => {
  const dom = page('<p>пусто</p>');
  openWidget(dom);
  assert.equal(dom.window.document.body.innerHTML, '<p>пусто</p>');
});
