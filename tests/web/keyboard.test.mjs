// The frame from the keyboard and for a screen reader: where the focus goes
// after a screen is redrawn, the frame's keys (Escape, Alt+Left), the names
// of the frame's controls, and the short line the live region says when a
// calculator's result appears.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { appPage, until } from './support/frame.mjs';
import { IVAN as PROFILE } from './support/people.mjs';
import { announcement, watchResults, SETTLE_MS, ANNOUNCE_MAX } from '../../web/src/app/announce.js';

const T = { timeout: 20000 };

const $ = (dom, sel) => dom.window.document.querySelector(sel);
const screen = (dom) => $(dom, '#app').getAttribute('data-screen');
const focused = (dom) => {
  const a = dom.window.document.activeElement;
  if (!a || a === dom.window.document.body) return 'body';
  return a.getAttribute('data-tab') || a.getAttribute('data-calc') || a.id || a.className;
};
const click = (el) =>
  el.dispatchEvent(
    new el.ownerDocument.defaultView.MouseEvent('click', { bubbles: true, cancelable: true, button: 0 }),
  );
// A key pressed on the focused element (or the body); true when the page took it.
const key = (dom, k, mods = {}) => {
  const d = dom.window.document;
  const target = d.activeElement || d.body;
  return !target.dispatchEvent(
    new dom.window.KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ...mods }),
  );
};

test('focus follows the screen: the new tab, the opened calculator title, back to its tile', T, async () => {
  const dom = await appPage({ profile: PROFILE });
  try {
    $(dom, '.tab[data-tab="calc"]').focus();
    click($(dom, '.tab[data-tab="calc"]'));
    assert.equal(screen(dom), 'catalog');
    assert.equal(focused(dom), 'calc', 'the pressed tab, drawn anew, keeps the focus');
    assert.equal($(dom, '.tab[data-tab="calc"]').getAttribute('aria-current'), 'page');
    assert.equal($(dom, '.tab[data-tab="today"]').hasAttribute('aria-current'), false);

    $(dom, '.calc-tile[data-calc="kalkulyator-gua"]').focus();
    click($(dom, '.calc-tile[data-calc="kalkulyator-gua"]'));
    await until(() => screen(dom) === 'calc:kalkulyator-gua', 'the calculator');
    assert.equal(dom.window.document.activeElement, $(dom, 'h1.ab-title'), 'the calculator title');
    assert.equal($(dom, 'h1.ab-title').textContent, 'Число Гуа');

    // Focus inside the calculator, then Alt+Left: back to the catalogue on the same tile.
    $(dom, '[data-back]').focus();
    assert.equal(key(dom, 'ArrowLeft', { altKey: true }), true);
    assert.equal(screen(dom), 'catalog');
    assert.equal(focused(dom), 'kalkulyator-gua');
    await until(() => true);
    assert.deepEqual(dom.errors, []);
  } finally {
    dom.window.close();
  }
});

test('frame keys: what Escape and Alt+Left do on each screen, and what they leave alone', T, async () => {
  const cases = [
    // [what, screen to start from, key, modifiers, taken, screen after]
    ['Escape leaves a calculator', 'calc:kalkulyator-gua', 'Escape', {}, true, 'catalog'],
    ['Alt+Left leaves a calculator', 'calc:kalkulyator-gua', 'ArrowLeft', { altKey: true }, true, 'catalog'],
    [
      'Left alone moves a caret, not the screen',
      'calc:kalkulyator-gua',
      'ArrowLeft',
      {},
      false,
      'calc:kalkulyator-gua',
    ],
    ['Ctrl+Escape is not ours', 'calc:kalkulyator-gua', 'Escape', { ctrlKey: true }, false, 'calc:kalkulyator-gua'],
    ['Escape on a tab screen changes nothing', 'history', 'Escape', {}, false, 'history'],
    ['Alt+Left on a tab screen changes nothing', 'today', 'ArrowLeft', { altKey: true }, false, 'today'],
  ];
  for (const [what, start, k, mods, taken, after] of cases) {
    const dom = await appPage({ profile: PROFILE });
    try {
      if (start.startsWith('calc:')) {
        click($(dom, '.tab[data-tab="calc"]'));
        click($(dom, `.calc-tile[data-calc="${start.slice(5)}"]`));
      } else click($(dom, `.tab[data-tab="${start}"]`));
      await until(() => screen(dom) === start, what);
      assert.equal(key(dom, k, mods), taken, `${what}: taken`);
      assert.equal(screen(dom), after, what);
    } finally {
      dom.window.close();
    }
  }
});

test(
  'Escape closes the open collapsible part around the focus first, and a key a widget took is left alone',
  T,
  async () => {
    const dom = await appPage({ profile: PROFILE });
    try {
      click($(dom, '.tab[data-tab="calc"]'));
      click($(dom, '.calc-tile[data-calc="kalkulyator-gua"]'));
      await until(() => screen(dom) === 'calc:kalkulyator-gua', 'the calculator');
      const d = dom.window.document;
      const mount = $(dom, '#calc-mount');
      mount.insertAdjacentHTML(
        'beforeend',
        '<details open id="part"><summary>Подробно</summary><button id="inner">ок</button></details>',
      );
      $(dom, '#inner').focus();
      assert.equal(key(dom, 'Escape'), true);
      assert.equal($(dom, '#part').open, false, 'the part is closed');
      assert.equal(d.activeElement, $(dom, '#part summary'), 'focus on its summary');
      assert.equal(screen(dom), 'calc:kalkulyator-gua', 'the calculator stays open');

      // A confirmation panel is cancelled before anything else closes.
      mount.insertAdjacentHTML(
        'beforeend',
        '<div class="keep-confirm" role="group"><button id="keep-apply">Восстановить</button><button id="keep-cancel">Отмена</button></div>',
      );
      $(dom, '#keep-cancel').addEventListener('click', () => $(dom, '.keep-confirm').remove());
      $(dom, '#keep-apply').focus();
      assert.equal(key(dom, 'Escape'), true);
      assert.equal($(dom, '.keep-confirm'), null, 'the panel is gone');
      assert.equal(screen(dom), 'calc:kalkulyator-gua', 'the calculator stays open');

      // A widget's own Escape (the place list closing) keeps the calculator open.
      mount.insertAdjacentHTML('beforeend', '<input id="own">');
      $(dom, '#own').addEventListener('keydown', (e) => e.preventDefault());
      $(dom, '#own').focus();
      key(dom, 'Escape');
      assert.equal(screen(dom), 'calc:kalkulyator-gua');
    } finally {
      dom.window.close();
    }
  },
);

test('Escape on the edited profile cancels the edit; the form gets the focus when it opens', T, async () => {
  const dom = await appPage({ profile: PROFILE });
  try {
    click($(dom, '.tab[data-tab="profile"]'));
    await until(() => screen(dom) === 'profile', 'the Profile tab');
    const edit = $(dom, '#edit');
    assert.ok(edit, 'the edit button');
    edit.focus();
    click(edit);
    assert.equal(screen(dom), 'form');
    assert.equal(focused(dom), 'pf-name', 'the first field');
    assert.equal(key(dom, 'Escape'), true);
    assert.equal(screen(dom), 'profile');
  } finally {
    dom.window.close();
  }
});

test('frame controls have names, the live region sits outside the redrawn container', T, async () => {
  const dom = await appPage({ profile: PROFILE });
  try {
    const region = $(dom, '#announce');
    assert.ok(region && !$(dom, '#app').contains(region));
    assert.equal(region.getAttribute('aria-live'), 'polite');
    click($(dom, '.tab[data-tab="calc"]'));
    click($(dom, '.calc-tile[data-calc="kalkulyator-gua"]'));
    await until(() => screen(dom) === 'calc:kalkulyator-gua', 'the calculator');
    assert.equal($(dom, '[data-back]').getAttribute('aria-label'), 'Назад');
    assert.equal($(dom, '[data-back] [aria-hidden="true"]').textContent, '‹', 'the arrow itself is not read');
    assert.ok(
      [...dom.window.document.querySelectorAll('.tab-ic')].every((i) => i.getAttribute('aria-hidden') === 'true'),
    );
    assert.ok($(dom, 'nav.tabbar').getAttribute('aria-label'));
  } finally {
    dom.window.close();
  }
});

// ---------------------------------------------------------------- announcements

const box = (html) => {
  const dom = new JSDOM(`<div id="m">${html}</div>`);
  return dom.window.document.getElementById('m');
};
const LONG = 'Очень длинный результат без точки '.repeat(8).trim();

test('the line said for a result: headline, first sentence, error, nothing for a report being built', () => {
  const cases = [
    [
      'a headline wins',
      '<div id="x-res"><p>Много текста. Ещё текст.</p><b data-headline>Ваш тип — Земля</b></div>',
      'Ваш тип — Земля',
    ],
    [
      'the first sentence',
      '<div id="x-res"><p>Ваше число Гуа — 8. Запад благоприятен.</p></div>',
      'Ваше число Гуа — 8.',
    ],
    ['a short sentence is not cut short', '<div id="x-res">Да. Ваше число Гуа — 8.</div>', 'Да. Ваше число Гуа — 8.'],
    [
      'an error is said',
      '<div id="x-res"><p class="calc-error">Укажите дату рождения.</p></div>',
      'Укажите дату рождения.',
    ],
    ['too short to be a result', '<div id="x-res">8</div>', null],
    ['no result container', '<p>Загрузка…</p>', null],
    [
      'a long line is cut with an ellipsis',
      `<div id="x-res">${LONG}</div>`,
      `${Array.from(LONG)
        .slice(0, ANNOUNCE_MAX - 1)
        .join('')}…`,
    ],
    [
      'the report while it runs',
      '<div data-mega><div id="mega-report" class="mega-report">Собираем: 5 из 18 разделов</div></div>',
      null,
    ],
    [
      'the report when done: its headline',
      '<div data-mega><div id="mega-report" class="mega-report" data-mega-done><p data-headline>Год роста и перемен</p>…</div></div>',
      'Год роста и перемен',
    ],
  ];
  for (const [what, html, want] of cases) assert.equal(announcement(box(html)), want, what);
});

test('the live region says a result once it settles, and never the placeholder or a superseded screen', T, async () => {
  const dom = new JSDOM(
    '<div id="announce" aria-live="polite"></div><div id="m"><div id="x-res">Нажмите «Рассчитать» для результата.</div></div>',
  );
  const d = dom.window.document;
  const m = d.getElementById('m');
  const region = d.getElementById('announce');
  let live = true;
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  try {
    watchResults(m, () => live, d);
    const t0 = Date.now();
    d.getElementById('x-res').innerHTML = '<p>Ваше число Гуа — 8. Подробности ниже.</p>';
    await wait(SETTLE_MS / 2);
    const t1 = Date.now();
    d.getElementById('x-res').innerHTML += '<p>Ещё строка.</p>'; // still drawing
    await until(() => region.textContent, 'the line');
    assert.ok(Date.now() - t1 >= SETTLE_MS, 'said only after the result stayed the same for the quiet time');
    assert.ok(Date.now() - t0 >= SETTLE_MS * 1.5, 'the first change did not count');
    assert.equal(region.textContent, 'Ваше число Гуа — 8.');

    d.getElementById('x-res').appendChild(d.createElement('span')); // the same line again
    region.textContent = 'прочитано';
    await wait(SETTLE_MS * 2);
    assert.equal(region.textContent, 'прочитано', 'an unchanged line is not said again');

    live = false; // another screen was drawn
    d.getElementById('x-res').innerHTML = '<p>Поздний результат другого экрана.</p>';
    await wait(SETTLE_MS * 2);
    assert.equal(region.textContent, 'прочитано');
  } finally {
    dom.window.close();
  }
});
