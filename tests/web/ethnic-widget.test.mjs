// The ethnic calculators' script in a page: which mount each calculator
// finds, the combined report's bay with all eight mounts, repeated openings
// (the host re-runs the script and re-dispatches the page-ready event), and
// what a press shows.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { page, run, ready, loadedPage } from './support/widget.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const ENTRY = 'engines/ethnic-calcs.js';

// widget id → [mount, date input, button, result, card class, default result name]
const WIDGETS = {
  'runicheskij-kod': ['rune-calc-root', 'rune-dob', 'rune-btn', 'rune-res', 'rune-res-box', 'Беркана (Berkana)'],
  'kalendar-majya': [
    'mayan-calc-root',
    'tzolkin-dob',
    'tzolkin-btn',
    'tzolkin-res',
    'tzolkin-res-box',
    'Синяя Рука (Manik)',
  ],
  enneagramma: [
    'enneagram-root',
    'ennea-dob',
    'ennea-btn',
    'ennea-res',
    'ennea-res-box',
    'Тип 9: Миротворец / Посредник',
  ],
  'tibetskaya-astrologiya': ['tibetan-calc-root', 'meva-dob', 'meva-btn', 'meva-res', 'meva-res-box', '6 Белая Мева'],
  'svarozhij-krug': ['slavic-calc-root', 'slavic-dob', 'slavic-btn', 'slavic-res', 'slavic-res-box', 'Чертог Орла'],
  'kabbalah-tree': [
    'kabbalah-calc-root',
    'kabbalah-dob',
    'kabbalah-btn',
    'kabbalah-res',
    'kabbalah-res-box',
    'Бина (Понимание)',
  ],
  'goroskop-druidov': ['druid-calc-root', 'druid-dob', 'druid-btn', 'druid-res', 'druid-res-box', 'Клен (Maple Tree)'],
  'egipetskij-goroskop': ['egyptian-calc-root', 'egypt-dob', 'egypt-btn', 'egypt-res', 'egypt-res-box', 'Мут (Mut)'],
};
const DEFAULTS = {
  'rune-dob': '1992-06-15',
  'tzolkin-dob': '1990-08-24',
  'ennea-dob': '1988-03-15',
  'meva-dob': '1994-05-18',
  'slavic-dob': '1991-07-22',
  'kabbalah-dob': '1991-11-11',
  'druid-dob': '1993-04-12',
  'egypt-dob': '1995-09-08',
};
const ALL_MOUNTS = Object.values(WIDGETS).map((w) => w[0]);

const fragment = (id) => fs.readFileSync(path.join(root, 'web/calc-widgets', id + '.html'), 'utf8');

// The page as the application has it: a calculator container.
const CALC_MOUNT = '<main id="calc-mount"></main>';

// One opening as the host makes it: insert the fragment, take its scripts
// out, run the engine, dispatch the page-ready event.
function open(dom, id) {
  const doc = dom.window.document;
  const box = doc.getElementById('calc-mount');
  box.innerHTML = fragment(id);
  const scripts = [...box.querySelectorAll('script')];
  scripts.forEach((s) => s.remove());
  assert.deepEqual(
    scripts.map((s) => s.getAttribute('src')),
    ['/engines/ethnic-calcs.js'],
  );
  run(dom, ENTRY);
  ready(dom);
  return box;
}

const text = (el) => el.textContent.replace(/\s+/g, ' ').trim();

// Clicks and counts how many times the result block was rewritten.
function pressCounted(dom, button, result) {
  const mo = new dom.window.MutationObserver(() => {});
  mo.observe(result, { childList: true });
  button.click();
  const writes = mo.takeRecords().length;
  mo.disconnect();
  return writes;
}

test('each widget draws its own form into its own mount and computes its default date', async () => {
  for (const [id, [mount, input, button, result, cardClass, name]] of Object.entries(WIDGETS)) {
    const dom = await loadedPage(CALC_MOUNT, { url: `velmo://app/${id}/` });
    const box = open(dom, id);
    const doc = dom.window.document;
    assert.equal(box.querySelectorAll('.calc-box').length, 1, id);
    const m = doc.getElementById(mount);
    assert.ok(m.closest('.calc-container'), `${id}: mount inside calc-container`);
    assert.ok(box.querySelector('p.lead').textContent.length > 20, `${id}: lead line`);
    const inp = m.querySelector('#' + input);
    assert.equal(inp.type, 'date');
    assert.equal(inp.value, DEFAULTS[input]);
    assert.equal(m.querySelector('.calc-inputs-row label').textContent, 'Дата рождения:');
    const btn = m.querySelector('#' + button);
    assert.ok(btn.classList.contains('calc-submit-btn'), id);
    const res = m.querySelector('#' + result);
    assert.equal(res.style.display, 'none');
    assert.equal(res.innerHTML, '');
    assert.equal(pressCounted(dom, btn, res), 1, `${id}: one press computes once`);
    assert.equal(res.style.display, 'block');
    assert.equal(res.querySelectorAll('.' + cardClass).length, 1, id);
    assert.equal(res.querySelector('h3').textContent, name, id);
    assert.equal(res.querySelector('.calc-error'), null);
  }
});

test('the card text keeps spaces between its parts (the log reads it)', async () => {
  const dom = await loadedPage(CALC_MOUNT, { url: 'velmo://app/svarozhij-krug/' });
  open(dom, 'svarozhij-krug');
  const doc = dom.window.document;
  doc.getElementById('slavic-btn').click();
  assert.equal(
    text(doc.getElementById('slavic-res')),
    '☀️ Чертог Орла Бог-Покровитель: Перун Дерево-Тотем: Дуб Архетип: Воля и Защита Бог Перун наделяет бесстрашием и авторитетом.',
  );
  doc.getElementById('slavic-dob').value = '1991-08-29';
  doc.getElementById('slavic-btn').click();
  assert.match(
    text(doc.getElementById('slavic-res')),
    /^☀️ Чертог Раса \(Белого Леопарда\) Бог-Покровитель: Тарх \(Даждьбог\)/,
  );
});

test('opening a widget three times gives one form and one result; a press computes once', async () => {
  for (const id of ['kalendar-majya', 'goroskop-druidov']) {
    const [, input, button, result] = WIDGETS[id];
    const dom = await loadedPage(CALC_MOUNT, { url: `velmo://app/${id}/` });
    for (let i = 0; i < 3; i++) open(dom, id);
    ready(dom); // a stray extra page-ready event changes nothing
    const doc = dom.window.document;
    assert.equal(doc.querySelectorAll('.calc-box').length, 1);
    assert.equal(doc.querySelectorAll('#' + input).length, 1);
    assert.equal(pressCounted(dom, doc.getElementById(button), doc.getElementById(result)), 1, id);
    assert.equal(doc.getElementById(result).children.length, 1);
  }
});

test('a page-ready event after the user typed keeps the form, the date and the result', async () => {
  const dom = await loadedPage(CALC_MOUNT, { url: 'velmo://app/tibetskaya-astrologiya/' });
  open(dom, 'tibetskaya-astrologiya');
  const doc = dom.window.document;
  const form = doc.querySelector('.calc-box');
  doc.getElementById('meva-dob').value = '1994-02-04';
  doc.getElementById('meva-btn').click();
  run(dom, ENTRY);
  ready(dom);
  assert.equal(doc.querySelector('.calc-box'), form);
  assert.equal(doc.getElementById('meva-dob').value, '1994-02-04');
  assert.equal(doc.querySelector('#meva-res h3').textContent, '7 Красная Мева');
  assert.equal(pressCounted(dom, doc.getElementById('meva-btn'), doc.getElementById('meva-res')), 1);
});

test('the script draws on the page-ready event when it runs before the page has loaded', () => {
  const dom = page('<div id="rune-calc-root"></div>', { url: 'velmo://app/runicheskij-kod/' });
  assert.equal(dom.window.document.readyState, 'loading');
  run(dom, ENTRY);
  assert.equal(dom.window.document.getElementById('rune-btn'), null);
  ready(dom);
  assert.ok(dom.window.document.getElementById('rune-btn'));
});

test('generic mounts are used only when the page address names the calculator', async () => {
  const generic = '<div id="velmo-calc"><div id="velmo-app-root"></div></div>';
  const cases = [
    // [path, body, element id → expected calculator input id, or null when nothing is drawn]
    ['/goroskop-druidov/', generic, { 'velmo-app-root': 'druid-dob' }],
    ['/goroskop-druidov/', '<div id="velmo-calc"></div>', { 'velmo-calc': 'druid-dob' }],
    ['/egipetskij-goroskop/', generic, { 'velmo-app-root': 'egypt-dob' }],
    ['/tibetskaya-astrologiya/', generic, { 'velmo-app-root': 'meva-dob' }],
    ['/runicheskij-kod/', generic, { 'velmo-app-root': 'rune-dob' }],
    ['/enneagramma/', generic, { 'velmo-app-root': 'ennea-dob' }],
    ['/kabbalah-tree/', generic, { 'velmo-app-root': 'kabbalah-dob' }],
    ['/svarozhij-krug/', generic, { 'velmo-app-root': 'slavic-dob' }],
    ['/kalendar-majya/', generic, { 'velmo-app-root': 'tzolkin-dob' }],
    ['/calc-widgets/kalendar-majya.html', '<div id="velmo-calc"></div>', { 'velmo-calc': 'tzolkin-dob' }],
    // An own mount wins: the generic one stays empty.
    [
      '/svarozhij-krug/',
      '<div id="slavic-calc-root"></div>' + generic,
      { 'slavic-calc-root': 'slavic-dob', 'velmo-app-root': null },
    ],
    // A page naming no calculator, or only part of an id, gets nothing.
    ['/index.html', generic, { 'velmo-app-root': null }],
    ['/', generic, { 'velmo-app-root': null }],
    ['/runicheskij-kod-2/', generic, { 'velmo-app-root': null }],
  ];
  for (const [p, body, expect] of cases) {
    const dom = await loadedPage(body, { url: 'velmo://app' + p });
    run(dom, ENTRY);
    ready(dom);
    const doc = dom.window.document;
    for (const [elId, inputId] of Object.entries(expect)) {
      const inputs = [...doc.getElementById(elId).querySelectorAll('input')].map((i) => i.id);
      assert.deepEqual(inputs, inputId ? [inputId] : [], `${p} ${elId}`);
    }
  }
});

test('no other calculator page gets an ethnic calculator in its generic mount', async () => {
  const others = [
    'kalkulyator-bazi',
    'kalkulyator-gua',
    'kalkulyator-numerologiya',
    'numerologiya-imeni',
    'matrica-sudby',
    'natalnaya-karta',
    'dzhyotish',
    'human-design',
    'hd-sovmestimost',
    'czy-vej',
    'i-czin',
    'letyashchie-zvezdy',
    'natalnye-zvezdy',
    'lunnyj-kalendar',
    'vybor-daty',
    'vozrast-dushi',
    'tip-lichnosti',
    'bioritmy-raschet',
    'period-9-fen-shui',
    'kalkulyator-taro',
    'vostozhny-goroskop-sovmestimost',
    'harakter-po-dnyu',
    'panchang',
    'yoga-kalendar',
    'mega-kalkulyator',
  ];
  for (const id of others) {
    const dom = await loadedPage('<div id="velmo-calc"><div id="velmo-app-root"></div></div>', {
      url: `velmo://app/${id}/`,
    });
    run(dom, ENTRY);
    ready(dom);
    assert.equal(dom.window.document.getElementById('velmo-app-root').innerHTML, '', id);
  }
});

const BAY = `<div id="mega-report" class="mega-report"></div>
<div id="mega-bays" aria-hidden="true" style="position:absolute;left:-9999px;width:1px;height:1px;overflow:hidden">
  <input id="gy" type="number"><button id="gcalc">Рассчитать</button><div id="gr"></div>
  <div id="biorhythm-root"></div>
  ${ALL_MOUNTS.map((m) => `<div id="${m}"></div>`).join('\n  ')}
</div>`;

test('the combined report bay: all eight mounts at once, each drawn once and pressed on its own', async () => {
  const dom = await loadedPage(BAY, { url: 'velmo://app/mega-kalkulyator/' });
  run(dom, ENTRY);
  ready(dom);
  run(dom, ENTRY);
  ready(dom);
  const doc = dom.window.document;
  assert.equal(doc.querySelectorAll('#mega-bays .calc-box').length, 8);
  for (const m of ALL_MOUNTS) assert.equal(doc.getElementById(m).querySelectorAll('.calc-box').length, 1, m);
  assert.equal(doc.getElementById('biorhythm-root').innerHTML, '');
  assert.equal(doc.getElementById('gr').innerHTML, '');

  // Pressing one calculator changes only its own result block.
  doc.getElementById('kabbalah-dob').value = '1990-05-15';
  doc.getElementById('kabbalah-btn').click();
  for (const [, , , result] of Object.values(WIDGETS)) {
    const filled = doc.getElementById(result).innerHTML !== '';
    assert.equal(filled, result === 'kabbalah-res', result);
  }

  // What the report does: set all eight dates, press all eight buttons.
  const want = {
    'rune-res': 'Альгиз (Algiz)', // 15 + 5 + 90 = 110 → 14
    'tzolkin-res': 'Белый Соединитель Миров (Cimi)', // 3787 days after 1980-01-01 → kin 6
    'ennea-res': 'Тип 4: Индивидуалист / Романтик',
    'meva-res': '1 Белая Мева',
    'slavic-res': 'Чертог Лося',
    'kabbalah-res': 'Малкут (Царство)',
    'druid-res': 'Каштан (Chestnut Tree)',
    'egypt-res': 'Анубис (Anubis)',
  };
  for (const [, input, button, result] of Object.values(WIDGETS)) {
    doc.getElementById(input).value = '1990-05-15';
    assert.equal(pressCounted(dom, doc.getElementById(button), doc.getElementById(result)), 1, button);
  }
  for (const [result, name] of Object.entries(want)) {
    const res = doc.getElementById(result);
    assert.equal(res.children.length, 1, result);
    assert.equal(res.querySelector('h3').textContent, name, result);
  }
  assert.match(text(doc.getElementById('tzolkin-res')), /^Кинь № 6 /);
});

test('an empty or impossible date shows the red paragraph; a good date replaces it', async () => {
  const dom = await loadedPage(CALC_MOUNT, { url: 'velmo://app/kalendar-majya/' });
  open(dom, 'kalendar-majya');
  const doc = dom.window.document;
  const input = doc.getElementById('tzolkin-dob');
  const res = doc.getElementById('tzolkin-res');
  const press = () => doc.getElementById('tzolkin-btn').click();

  input.value = '';
  press();
  assert.equal(res.style.display, 'block');
  assert.equal(res.querySelectorAll('p.calc-error').length, 1);
  assert.equal(res.querySelector('p.calc-error').style.color, 'rgb(193, 18, 31)');
  assert.equal(text(res), 'Укажите дату рождения.');

  // A web view without a date picker keeps the typed text as it is.
  input.setAttribute('type', 'text');
  for (const bad of ['1990-02-30', '24.08.1990', '<img src=x onerror=alert(1)>']) {
    input.value = bad;
    press();
    assert.equal(res.children.length, 1, bad);
    assert.ok(res.querySelector('p.calc-error'), bad);
    assert.match(text(res), /^Некорректная дата рождения/);
    assert.equal(res.querySelector('img'), null);
  }

  input.value = '2012-12-21';
  press();
  assert.equal(res.querySelector('.calc-error'), null);
  assert.equal(res.querySelector('h3').textContent, 'Белый Ветер (Ik)');
});

test('the calendar day selects the row in any time zone', () => {
  // Boundary days of every calculator, computed in a page running in far
  // western and far eastern zones; a reading through UTC would move them.
  const probe = `
    import { page, run } from ${JSON.stringify(path.join(here, 'support/widget.mjs'))};
    const dom = page(${JSON.stringify(ALL_MOUNTS.map((m) => `<div id="${m}"></div>`).join(''))}, { url: 'velmo://app/mega-kalkulyator/' });
    dom.window.addEventListener('load', () => {
      run(dom, 'engines/ethnic-calcs.js');
      const doc = dom.window.document;
      const out = [];
      const dates = ['1991-08-29', '1991-08-30', '2024-02-29', '1979-09-05', '1994-02-04', '1994-02-05', '2000-01-01', '1999-12-31'];
      for (const [input, button, result] of ${JSON.stringify(Object.values(WIDGETS).map((w) => [w[1], w[2], w[3]]))}) {
        for (const d of dates) {
          doc.getElementById(input).value = d;
          doc.getElementById(button).click();
          out.push(doc.getElementById(result).querySelector('h3').textContent);
        }
      }
      console.log(JSON.stringify(out));
    });
  `;
  const results = {};
  for (const tz of ['Pacific/Pago_Pago', 'Pacific/Kiritimati', 'America/Sao_Paulo']) {
    const r = spawnSync(process.execPath, ['--input-type=module', '-e', probe], {
      env: { ...process.env, TZ: tz },
      encoding: 'utf8',
      cwd: root,
    });
    assert.equal(r.status, 0, r.stderr);
    results[tz] = JSON.parse(r.stdout.trim());
  }
  const [a, b, c] = Object.values(results);
  assert.deepEqual(b, a);
  assert.deepEqual(c, a);
  // Spot checks of the boundary days themselves.
  const at = (calc, i) => a[calc * 8 + i];
  assert.equal(at(4, 0), 'Чертог Раса (Белого Леопарда)');
  assert.equal(at(4, 1), 'Чертог Девы');
  assert.equal(at(4, 2), 'Чертог Волка');
  assert.equal(at(1, 3), 'Красный Дракон (Imix)');
  assert.equal(at(3, 4), '7 Красная Мева');
  assert.equal(at(3, 5), '6 Белая Мева');
  assert.equal(at(0, 6), 'Турисаз (Thurisaz)');
  assert.equal(at(6, 2), 'Сосна (Pine Tree)');
  assert.equal(at(7, 2), 'Геб (Geb)');
});
