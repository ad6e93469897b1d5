// A reading on paper: the heading with the person and the date, every closed
// block opened while the shell prints and closed again afterwards, the file
// name proposed, and the outcome shown. The shell's printing itself is
// checked in the end-to-end test (pdftotext of the saved file).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { env } from '../../web/src/app/env.js';
import { pdfName, personLine, printHeadHtml } from '../../web/src/keep/print.js';
import { preparePrint, printPage, savePdf } from '../../web/src/keep/ui.js';
import { addKeepBar } from '../../web/src/keep/hook.js';
import { HOSTILE } from './support/people.mjs';

const NOW = new Date(2026, 11, 15, 10, 0); // local 15 December 2026
const PROFILE = { name: HOSTILE, date: '1990-05-15', time: '14:30', city: 'Москва' };

// A calculator screen as the frame draws it: the body, the mount with a
// report whose sections are partly closed, and the full text under the cards.
function screen() {
  const dom = new JSDOM(
    `<!doctype html><html lang="ru"><body><div id="app">
<header class="appbar">…</header>
<main class="body"><div class="calc-mount" id="calc-mount">
<div class="sum-box"><details class="sum-full"><summary>Показать полный разбор</summary>
<div id="mega-report"><details class="mega-sec" open><summary>1 БаЦзы</summary>…</details><details class="mega-sec"><summary>2 Гуа</summary>…</details></div>
</details></div></div></main>
<nav class="tabbar"><button>Сегодня</button></nav></div></body></html>`,
    { url: 'http://app.test/mega-kalkulyator/' },
  );
  env.now = () => NOW;
  const doc = dom.window.document;
  const mount = doc.getElementById('calc-mount');
  const bar = addKeepBar(mount, 'Единый отчёт (всё)', PROFILE);
  return { dom, doc, root: doc.querySelector('main.body'), bar, status: bar.querySelector('.keep-status') };
}

const closedCount = (root) => root.querySelectorAll('details:not([open])').length;

test('the printed heading names the person and the date of the reading, escaped', () => {
  assert.equal(
    personLine({ name: 'Анна', date: '1990-05-15', time: '14:30', city: 'Москва' }),
    'Анна · 15 Мая 1990 · 14:30 · Москва',
  );
  assert.equal(personLine({ date: '1990-05-15' }), '15 Мая 1990');
  assert.equal(personLine(null), '');
  const html = printHeadHtml(PROFILE, 'Число Гуа', NOW);
  const doc = new JSDOM(html).window.document;
  assert.equal(doc.querySelectorAll('img').length, 0);
  assert.equal(doc.querySelector('.ph-person').textContent, `${HOSTILE} · 15 Мая 1990 · 14:30 · Москва`);
  assert.equal(doc.querySelector('.ph-date').textContent, 'Разбор от 15 декабря 2026');
  assert.equal(doc.querySelector('.ph-title').textContent, 'Число Гуа');
  assert.equal(
    pdfName({ name: ' Анна ' }, 'Единый отчёт (всё)', NOW),
    'Велмо — Анна — Единый отчёт (всё) — 2026-12-15',
  );
  assert.equal(pdfName({}, 'Гуа', NOW), 'Велмо — Гуа — 2026-12-15');
});

test('the page is in its printed form while the shell prints, and as before afterwards', async () => {
  const { dom, doc, root, bar, status } = screen();
  const closedBefore = closedCount(root);
  assert.equal(closedBefore, 2);
  const seen = [];
  Object.defineProperty(dom.window, '__SHELL__', {
    value: {
      keep: {
        savePdf: async (name) => {
          seen.push({
            name,
            head: doc.querySelector('main.body > .print-head')?.textContent,
            closed: closedCount(root),
            disabled: [...bar.querySelectorAll('button')].map((b) => b.disabled),
            status: status.textContent,
          });
          return { ok: true, path: '/home/u/Документы/отчёт.pdf' };
        },
      },
    },
  });
  const buttons = [...bar.querySelectorAll('button')];
  await savePdf({ root, title: 'Единый отчёт (всё)', profile: PROFILE, status, buttons }, dom.window);
  assert.equal(seen.length, 1);
  assert.equal(seen[0].name, `Велмо — ${HOSTILE} — Единый отчёт (всё) — 2026-12-15`);
  assert.match(seen[0].head, /Единый отчёт \(всё\).*15 Мая 1990.*Разбор от 15 декабря 2026/);
  assert.equal(seen[0].closed, 0, 'every section is open on paper');
  assert.deepEqual(seen[0].disabled, [true, true]);
  assert.equal(seen[0].status, 'Сохраняю PDF…');
  // afterwards: as before
  assert.equal(doc.querySelector('.print-head'), null);
  assert.equal(closedCount(root), closedBefore);
  assert.deepEqual(
    buttons.map((b) => b.disabled),
    [false, false],
  );
  assert.equal(status.textContent, 'PDF сохранён: /home/u/Документы/отчёт.pdf');
});

test('outcomes: an error is shown, a cancel says nothing, a broken bridge is reported', async () => {
  const cases = [
    [
      'the shell could not write',
      async () => ({ ok: false, error: 'Не удалось сохранить PDF: нет прав на запись в эту папку, выберите другую.' }),
      'Не удалось сохранить PDF: нет прав на запись в эту папку, выберите другую.',
      true,
    ],
    ['the dialog was cancelled', async () => ({ ok: false, cancelled: true }), '', false],
    [
      'no answer',
      async () => {
        throw new Error('closed');
      },
      'Не удалось связаться с приложением — попробуйте ещё раз.',
      true,
    ],
  ];
  for (const [what, reply, message, error] of cases) {
    const { dom, doc, root, status } = screen();
    Object.defineProperty(dom.window, '__SHELL__', { value: { keep: { savePdf: reply, print: reply } } });
    await savePdf({ root, title: 'Гуа', profile: PROFILE, status, buttons: [] }, dom.window);
    assert.equal(status.textContent, message, what);
    assert.equal(status.classList.contains('err'), error, what);
    assert.equal(doc.querySelector('.print-head'), null, what);
    await printPage({ root, title: 'Гуа', profile: PROFILE, status, buttons: [] }, dom.window);
    assert.equal(status.textContent, message, `${what} (print)`);
  }
});

test('outside the app: PDF says where it works, print uses the browser’s own printing', async () => {
  const { dom, root, status } = screen();
  let printed = null;
  dom.window.print = () => {
    printed = root.querySelector('.print-head') !== null;
  };
  await savePdf({ root, title: 'Гуа', profile: PROFILE, status }, dom.window);
  assert.equal(status.textContent, 'Сохранять файлы можно в приложении Велмо.');
  await printPage({ root, title: 'Гуа', profile: PROFILE, status }, dom.window);
  assert.equal(printed, true, 'printed in the printed form');
  assert.equal(root.querySelector('.print-head'), null);
});

test('the calculator bar: two named buttons before the widget, once per screen', () => {
  const { doc, root, bar } = screen();
  assert.equal(bar.getAttribute('role'), 'toolbar');
  assert.equal(bar.getAttribute('aria-label'), 'Сохранить разбор');
  assert.deepEqual(
    [...bar.querySelectorAll('button')].map((b) => [b.textContent, b.type]),
    [
      ['Сохранить PDF', 'button'],
      ['Печать', 'button'],
    ],
  );
  assert.equal(bar.nextElementSibling.id, 'calc-mount');
  assert.equal(addKeepBar(doc.getElementById('calc-mount'), 'x', PROFILE), null);
  assert.equal(root.querySelectorAll('.keep-bar').length, 1);
});

test('preparePrint closes only what it opened, even when the report redraws meanwhile', () => {
  const { doc, root } = screen();
  const undo = preparePrint(root, { profile: PROFILE, title: 'x', now: NOW });
  // a later pass of the report replaces a section while the shell prints
  doc.querySelectorAll('.mega-sec')[1].remove();
  const fresh = doc.createElement('details');
  fresh.open = true;
  doc.getElementById('mega-report').append(fresh);
  undo();
  assert.equal(doc.querySelector('.mega-sec').open, true, 'the section the user had open');
  assert.equal(doc.querySelector('.sum-full').open, false, 'the block prepared for paper');
  assert.equal(fresh.open, true, 'the redrawn section');
  assert.equal(doc.querySelector('.print-head'), null);
});
