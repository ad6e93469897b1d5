// Accessibility in the real window, in one app session: axe-core (read from
// node_modules and run inside the page) over onboarding, Today, the
// catalogue, History, the Profile tab, every calculator with its result and
// the combined report, with no violation of impact serious or critical, no
// text below its contrast minimum and headings in order; and a walk through
// onboarding, three calculators, the report and History with the keyboard
// alone (keys sent to the focused element, never a click). A second session
// in the desktop's dark theme measures text contrast over the same screens.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import { Desktop, root, sampleProfile, sleep } from './harness.mjs';
import { CATALOG, NO_AUTO } from '../../web/src/app/catalog.js';

const AXE = fs.readFileSync(path.join(root, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
const MEGA = 'mega-kalkulyator';
const GRAVE = new Set(['serious', 'critical']);

// Runs axe over the whole page (the frame, the open screen and the live
// region outside it) and returns its violations in short form; `rules`
// limits the run to those rules.
async function axe(app, rules = null) {
  if (!(await app.run('return !!window.axe'))) await app.run(AXE);
  const options = { resultTypes: ['violations'], ...(rules ? { runOnly: rules } : {}) };
  return app.runAsync(`() => window.axe.run(document, ${JSON.stringify(options)}).then((r) =>
    r.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help, count: v.nodes.length,
      nodes: v.nodes.slice(0, 6).map((n) => n.target.join(' ') + ' :: ' + String(n.failureSummary || '').split('\\n').slice(1, 2).join('').trim() +
        (n.any && n.any[0] && n.any[0].data && n.any[0].data.contrastRatio ? ' [' + n.any[0].data.fgColor + ' on ' + n.any[0].data.bgColor + ' = ' + n.any[0].data.contrastRatio + ']' : '')) })))`);
}

// The text of the open calculator's result container (pictures left out), or ''.
const RESULT = `const m = document.getElementById('calc-mount'); if (!m) return '';
  const r = m.querySelector('.mega-report, [id$="-res"], [id*="report"], [id*="result"]') || m.querySelector('#gr, .g-res');
  if (!r) return ''; const c = r.cloneNode(true); c.querySelectorAll('style, script, svg').forEach((x) => x.remove());
  return c.textContent.replace(/\\s+/g, ' ').trim();`;

// Waits until the open calculator's result has a text that stays the same
// over two looks 300 ms apart (the report: until all of it is done).
async function settled(app, id) {
  let last = null;
  await app.waitFor(
    async () => {
      if (id === MEGA) return app.run("return !!document.querySelector('#mega-report[data-mega-done]')");
      const text = await app.run(RESULT);
      const same = text.length >= 8 && text === last;
      last = text.length >= 8 ? text : null;
      return same;
    },
    { timeout: id === MEGA ? 40000 : 10000, interval: 300, what: `${id}: a settled result` },
  );
}

// The interactive calculators are driven to a result: their main button
// pressed (the tarot deck drawn, the personality test answered).
const DRIVE = `const m = document.getElementById('calc-mount'); const id = arguments[0];
  const visible = (e) => e.getClientRects().length > 0 && !e.disabled;
  if (id === 'tip-lichnosti') {
    for (let i = 0; i < 40; i++) { const opt = [...m.querySelectorAll('input[type="radio"], button')].filter(visible).find((b) => b.type === 'radio' || /^(?!.*(назад|сначала)).+/i.test(b.textContent)); if (!opt) break; opt.click(); }
    return 'answered';
  }
  if (id === 'kalkulyator-taro') { const b = [...m.querySelectorAll('button, [role="button"]')].filter(visible); b.forEach((x) => x.click()); return b.length + ' pressed'; }
  const go = [...m.querySelectorAll('button')].filter(visible).find((b) => /рассч|постро|показ|узна|проверить|подобрать|найти|гексаграмма|совмест|выбрать/i.test(b.textContent));
  if (go) { go.click(); return go.textContent.trim(); }
  return 'no button';`;

// Opens a calculator from the catalogue and brings it to its result: the
// interactive ones are looked at with `opened` first, then driven.
async function visit(app, id, opened) {
  await app.openCalc(id);
  await app.waitFor(
    () => app.run("const m = document.getElementById('calc-mount'); return m && m.textContent.trim() !== 'Загрузка…'"),
    { what: `${id}: its widget` },
  );
  if (NO_AUTO.has(id)) {
    await sleep(700);
    await opened();
    await app.run(DRIVE, id);
    await sleep(1500);
  } else {
    await settled(app, id);
    if (id === MEGA)
      await app.run("document.querySelectorAll('#calc-mount details').forEach((d) => { d.open = true; })");
  }
}

const TABS = [
  ['today', 'today'],
  ['calc', 'catalog'],
  ['history', 'history'],
  ['profile', 'profile'],
];

// ---------------------------------------------------------------- keyboard

// Pointer events the page has seen since the walk began (none are allowed).
const WATCH_POINTER = `if (!window.__e2ePointer) { window.__e2ePointer = [];
  for (const t of ['pointerdown', 'mousedown', 'mouseup']) document.addEventListener(t, (e) => window.__e2ePointer.push(t + ' ' + (e.target.id || e.target.className)), true); }`;
// The focused element in short: "#id", "tag.class" and its data-tab/data-calc.
const FOCUSED = `const a = document.activeElement; if (!a || a === document.body) return 'body';
  return (a.id ? '#' + a.id : a.tagName.toLowerCase() + '.' + String(a.className).trim().split(/\\s+/).join('.')) +
    (a.getAttribute('data-tab') ? '[' + a.getAttribute('data-tab') + ']' : '') + (a.getAttribute('data-calc') ? '[' + a.getAttribute('data-calc') + ']' : '');`;

class Keyboard {
  constructor(app) {
    this.app = app;
  }

  // Keys typed into whatever has the focus: sent to the focused element, or
  // for a date or time field through WebDriver's keyboard actions (keys sent
  // to such a field as an element set its value instead of moving on). A
  // select never gets keyboard actions: an arrow would open its menu, which
  // holds the keyboard. The pointer is never used.
  async press(...keys) {
    const dated = await this.app.run(
      "const a = document.activeElement; return !!a && a.tagName === 'INPUT' && /^(date|time|datetime-local|month|week)$/.test(a.type)",
    );
    if (dated)
      await this.app.driver
        .actions()
        .sendKeys(...keys)
        .perform();
    else await (await this.app.driver.switchTo().activeElement()).sendKeys(...keys);
  }

  focused() {
    return this.app.run(FOCUSED);
  }

  // Presses Tab (Shift+Tab with back) until the focused element matches css.
  async tabTo(css, { back = false } = {}) {
    const seen = [];
    for (let i = 0; i < 200; i++) {
      if (await this.app.run('const a = document.activeElement; return !!a && a.matches(arguments[0])', css)) return;
      seen.push(await this.focused());
      await this.press(back ? Key.chord(Key.SHIFT, Key.TAB) : Key.TAB);
    }
    throw new Error(`${css} not reached with ${back ? 'Shift+Tab' : 'Tab'}; passed ${seen.slice(-12).join(' → ')}`);
  }

  // A select moved with the arrow keys to the option with `value`.
  async pick(css, value) {
    await this.tabTo(css);
    for (let i = 0; i < 70; i++) {
      const now = await this.app.run('return document.activeElement.value');
      if (now === value) return;
      await this.press(Key.ARROW_DOWN);
    }
    throw new Error(`${css}: ${value} not reached with the arrow keys`);
  }

  // Opens a calculator from the catalogue: its tile, then Enter.
  async openCalc(id) {
    if ((await this.app.screen()) !== 'catalog') {
      await this.tabTo('.tabbar [data-tab="calc"]');
      await this.press(Key.ENTER);
      await this.app.waitForScreen('catalog');
    }
    await this.tabTo(`.calc-tile[data-calc="${id}"]`, { back: true });
    await this.press(Key.ENTER);
    await this.app.waitForScreen(`calc:${id}`);
  }
}

const announced = (app) => app.run("return document.getElementById('announce').textContent");

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

test('accessibility: axe-core over every screen, and a walk with the keyboard alone', async (t) => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('a11y') });
  const found = new Map(); // screen → violations other than contrast
  const contrast = new Map(); // screen → contrast violations
  const check = async (where) => {
    const v = await axe(app);
    const rest = v.filter((x) => x.id !== 'color-contrast');
    const low = v.filter((x) => x.id === 'color-contrast');
    if (rest.length) found.set(where, rest);
    if (low.length) contrast.set(where, low);
    return rest.filter((x) => GRAVE.has(x.impact));
  };
  try {
    await app.waitForScreen('form');
    await t.test('onboarding', async () => assert.deepEqual(await check('onboarding'), []));

    await t.test('the keyboard alone: onboarding, three calculators, the report and History', async () => {
      const kb = new Keyboard(app);
      await app.run(WATCH_POINTER);
      await app.watchPage();

      await kb.tabTo('#pf-name');
      await kb.press('Анна');
      await kb.pick('#pf-day', '15');
      await kb.pick('#pf-month', '5');
      await kb.tabTo('#pf-year');
      await kb.press(Key.chord(Key.CONTROL, 'a'), '1990');
      await kb.pick('#pf-hour', '14');
      await kb.pick('#pf-min', '30');
      await kb.tabTo('#pf-city');
      await kb.press('Моск');
      await app.waitFor(
        () =>
          app.run(
            "return document.querySelectorAll('[role=listbox] [role=option]').length > 0 && document.getElementById('pf-city').getAttribute('aria-expanded') === 'true'",
          ),
        {
          what: 'the place suggestions',
        },
      );
      await kb.press(Key.ARROW_DOWN);
      assert.ok(
        await app.run(
          "const c = document.getElementById('pf-city'); const a = c.getAttribute('aria-activedescendant'); return !!a && document.getElementById(a).getAttribute('aria-selected') === 'true'",
        ),
        'the arrow marks a suggestion as the active one',
      );
      await kb.press(Key.ENTER);
      assert.equal(
        await app.run("return document.getElementById('pf-city').getAttribute('aria-expanded')"),
        'false',
        'Enter chose and closed the list',
      );
      await kb.pick('#pf-gender', 'f');
      await kb.tabTo('#pf-save');
      await kb.press(Key.ENTER);
      await app.waitForScreen('today');
      const stored = await app.run("return JSON.parse(localStorage.getItem('vemla_profile2'))");
      assert.deepEqual(
        [stored.name, stored.date, stored.time, stored.city, stored.gender],
        ['Анна', '1990-05-15', '14:30', 'Москва', 'f'],
      );
      assert.match(await kb.focused(), /ab-title/, 'after saving, the focus is on the new screen title');

      // Three calculators, each computed with its own button and left another way.
      await kb.openCalc('kalkulyator-gua');
      assert.match(await kb.focused(), /ab-title/, 'the opened calculator title has the focus');
      await kb.tabTo('#gcalc');
      await kb.press(Key.ENTER);
      await settled(app, 'kalkulyator-gua');
      await app.waitFor(async () => (await announced(app)).length > 0, { what: 'the result told to the live region' });
      assert.match(await announced(app), /Гуа|\d/);
      await kb.press(Key.chord(Key.ALT, Key.ARROW_LEFT));
      await app.waitForScreen('catalog');
      assert.equal(await kb.focused(), 'button.calc-tile[kalkulyator-gua]', 'Alt+Left: back on the tile');

      await kb.openCalc('kalkulyator-numerologiya');
      await kb.tabTo('#num-go');
      await kb.press(Key.SPACE);
      await settled(app, 'kalkulyator-numerologiya');
      await kb.press(Key.ESCAPE);
      await app.waitForScreen('catalog');
      assert.equal(await kb.focused(), 'button.calc-tile[kalkulyator-numerologiya]', 'Escape: back on the tile');

      await kb.openCalc('kalkulyator-taro');
      for (let i = 0; i < 3; i++) {
        await kb.tabTo('.taro-card-back:not(.picked)');
        if (i === 1) await app.screenshot('a11y-keyboard-tarot');
        await kb.press(i % 2 ? Key.SPACE : Key.ENTER);
      }
      await app.waitFor(
        () =>
          app.run(
            "const r = document.getElementById('taro-result'); return !!r && r.style.display !== 'none' && r.textContent.length > 20",
          ),
        {
          what: 'the three cards read',
        },
      );
      await kb.tabTo('[data-back]', { back: true });
      await kb.press(Key.ENTER);
      await app.waitForScreen('catalog');

      // The report, then one of its parts folded from the keyboard.
      await kb.openCalc(MEGA);
      await kb.tabTo('#mega-go');
      await kb.press(Key.ENTER);
      await settled(app, MEGA);
      assert.deepEqual(
        await app.run(`const secs = [...document.querySelectorAll('#mega-report .mega-sec')];
          return [secs.length, secs.filter((x) => x.querySelector('.mega-empty, .calc-error')).length];`),
        [18, 0],
        'every part of the report has its data',
      );
      await kb.tabTo('#calc-mount details > summary');
      const isOpen = () => app.run('return document.activeElement.parentElement.open');
      const was = await isOpen();
      await kb.press(Key.ENTER);
      assert.equal(await isOpen(), !was, 'Enter folds or unfolds the part');
      await kb.press(Key.SPACE);
      assert.equal(await isOpen(), was, 'Space turns it back');

      await kb.tabTo('.tabbar [data-tab="history"]');
      await kb.press(Key.ENTER);
      await app.waitForScreen('history');
      assert.equal(await kb.focused(), 'button.tab.active[history]', 'the pressed tab keeps the focus');
      const rows = await app.run(
        "return [...document.querySelectorAll('.logrow')].map((b) => b.getAttribute('data-calc'))",
      );
      for (const id of ['kalkulyator-gua', 'kalkulyator-numerologiya', MEGA])
        assert.ok(rows.includes(id), `${id} in History`);
      await kb.tabTo('.logrow', { back: true });

      assert.deepEqual(await app.run('return window.__e2ePointer'), [], 'not a single pointer event');
      assert.deepEqual(await app.pageEvents(), []);
      await app.screenshot('a11y-keyboard-history');
    });

    // The axe pass starts from the stored sample profile on Today, whatever
    // the walk left behind.
    if (await app.run("return !!document.querySelector('.tabbar')")) await app.click('.tabbar [data-tab="today"]');
    await app.storeProfile(sampleProfile);
    await app.waitForScreen('today');
    await app.watchPage();
    for (const [tab, screen] of TABS) {
      await t.test(screen, async () => {
        await app.click(`.tabbar [data-tab="${tab}"]`);
        await app.waitForScreen(screen);
        assert.deepEqual(await check(screen), []);
      });
    }

    for (const { id } of CATALOG) {
      await t.test(id, async () => {
        await visit(app, id, async () => assert.deepEqual(await check(`${id} (opened)`), [], 'opened'));
        assert.deepEqual(await check(id), [], 'with its result');
      });
    }
    await t.test('no page errors meanwhile', async () => assert.deepEqual(await app.pageEvents(), []));

    await t.test('text contrast on every screen', () => assert.deepEqual(Object.fromEntries(contrast), {}));
    await t.test('headings in order on every screen', () => {
      const skips = [...found].flatMap(([where, list]) =>
        list.filter((v) => v.id === 'heading-order').map((v) => `${where}: ${v.nodes.join(' | ')}`),
      );
      assert.deepEqual(skips, []);
    });
  } finally {
    const out = path.join(root, 'tests', 'e2e', 'artifacts', 'axe.json');
    fs.writeFileSync(
      out,
      JSON.stringify({ other: Object.fromEntries(found), contrast: Object.fromEntries(contrast) }, null, 1),
    );
    await app.quit();
  }
});

// The same screens in the desktop's dark theme, for text contrast: the
// dark values of the colours, measured in the window.
test('accessibility in the dark theme: text contrast on every screen', async () => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('a11y-dark'), env: { GTK_THEME: 'Adwaita:dark' } });
  const low = {};
  const look = async (where) => {
    const v = await axe(app, ['color-contrast']);
    if (v.length) low[where] = v;
  };
  try {
    await app.waitForScreen('form');
    assert.equal(await app.run("return matchMedia('(prefers-color-scheme: dark)').matches"), true);
    await look('onboarding');
    await app.storeProfile(sampleProfile);
    await app.waitForScreen('today');
    for (const [tab, screen] of TABS) {
      await app.click(`.tabbar [data-tab="${tab}"]`);
      await app.waitForScreen(screen);
      await look(screen);
    }
    for (const { id } of CATALOG) {
      await visit(app, id, () => look(`${id} (opened)`));
      await look(id);
    }
  } finally {
    fs.writeFileSync(path.join(root, 'tests', 'e2e', 'artifacts', 'axe-dark.json'), JSON.stringify(low, null, 1));
    await app.quit();
  }
  assert.deepEqual(low, {});
});
