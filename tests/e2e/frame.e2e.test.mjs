// The frame in the real app with a stored profile: Today with the personal
// chart and the day card, the tabs, the catalogue, the test notification on
// D-Bus, History, a reload while a calculator is open, hostile profile text,
// and the 07:00 morning notification with the app's clock shifted by
// libfaketime (the session starts at 06:59:30; a restart at 07:45 the same
// morning sends none).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { Desktop, binary, sampleProfile, sleep } from './harness.mjs';

const { Solar } = createRequire(import.meta.url)('lunar-javascript');

const HOSTILE = `<img src=x onerror=alert(1)>"'`;
const MORNING = '2027-03-07'; // the faked day: a Sunday
const TEST_TITLE = 'Велмо — прогноз дня';

const STEM_EL = {
  甲: 'Дерево',
  乙: 'Дерево',
  丙: 'Огонь',
  丁: 'Огонь',
  戊: 'Земля',
  己: 'Земля',
  庚: 'Металл',
  辛: 'Металл',
  壬: 'Вода',
  癸: 'Вода',
};
const ANIMAL = {
  子: 'Крыса',
  丑: 'Бык',
  寅: 'Тигр',
  卯: 'Кролик',
  辰: 'Дракон',
  巳: 'Змея',
  午: 'Лошадь',
  未: 'Коза',
  申: 'Обезьяна',
  酉: 'Петух',
  戌: 'Собака',
  亥: 'Свинья',
};
// The day's element against the profile's Gua element Земля (Gua 8): tone,
// note, colour class and the favourable direction the day card names.
const FOR_EARTH = {
  Земля: [
    'ровно',
    'День в вашей стихии (Земля) — «своя» энергия. Хорошо для рутины.',
    'ok',
    'СВ',
    'Фу Вэй (стабильность)',
  ],
  Огонь: [
    'сильный',
    'Стихия дня (Огонь) питает вашу (Земля) — прилив сил. Отличный день для важных дел.',
    'good',
    'ЮЗ',
    'Шэн Ци (богатство)',
  ],
  Металл: [
    'отдача',
    'Ваша стихия (Земля) питает день (Металл) — вы отдаёте энергию. День про заботу; берегите ресурс.',
    'ok',
    'СВ',
    'Фу Вэй (стабильность)',
  ],
  Дерево: [
    'вызов',
    'Стихия дня (Дерево) контролирует вашу (Земля) — действуйте мягко.',
    'warn',
    'СВ',
    'Фу Вэй (стабильность)',
  ],
  Вода: [
    'контроль',
    'Вы контролируете стихию дня (Вода) — вы у руля. Проявите волю.',
    'good',
    'ЮЗ',
    'Шэн Ци (богатство)',
  ],
};

// What the Today screen and the notifications should say about a local day,
// from lunar-javascript's day pillar and Node's Russian date formatting.
function expectedDay(y, m, d) {
  const gz = Solar.fromYmd(y, m, d).getLunar().getDayInGanZhi();
  const el = STEM_EL[gz[0]];
  const [tone, note, cls, dir, star] = FOR_EARTH[el];
  return {
    gz,
    el,
    animal: ANIMAL[gz[1]],
    tone,
    note,
    cls,
    dir,
    star,
    label: new Date(y, m - 1, d)
      .toLocaleDateString('ru-RU', { weekday: 'long', day: 'numeric', month: 'long' })
      .toLowerCase(),
    body: `${ANIMAL[gz[1]]} · ${tone}. ${Array.from(note).slice(0, 80).join('')}`,
  };
}

const pageDay = (app) =>
  app.run(
    'const d = new Date(); return [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes()]',
  );
const text = (app, css) =>
  app.run(
    `const e = document.querySelector(${JSON.stringify(css)}); return e && e.textContent.replace(/\\s+/g, ' ').trim();`,
  );

// A launcher that starts the app with its clock set to `when` and running on.
function clockLauncher(when) {
  const dir = fs.mkdtempSync(path.join(Desktop.dataDir('clock'), 'bin-'));
  const file = path.join(dir, 'velmo-at');
  fs.writeFileSync(file, `#!/bin/sh\nexec faketime '${when}' '${binary}' "$@"\n`, { mode: 0o755 });
  return file;
}

async function assertInert(app, where) {
  const imgs = await app.run(
    `return [...document.querySelectorAll('img')].filter((i) => /(^|\\/)x$/.test(i.getAttribute('src') || '')).length`,
  );
  assert.equal(imgs, 0, `${where}: no <img src=x> was created`);
  assert.equal(await app.alertText(), null, `${where}: no dialog is open`);
  assert.deepEqual(
    (await app.pageEvents()).filter((e) => e.kind === 'alert'),
    [],
    `${where}: alert() was never called`,
  );
}

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

test('frame: Today, tabs, catalogue, notifications, History, reload, hostile text, the 07:00 morning push', async (t) => {
  const dataDir = Desktop.dataDir('frame');
  let app = await desktop.launch({ dataDir, launcher: clockLauncher(`${MORNING} 06:59:30`) });
  try {
    await app.storeProfile(sampleProfile);
    await app.waitForScreen('today');
    const [y, m, d, hh, mm] = await pageDay(app);
    const day = expectedDay(y, m, d);

    await t.test("the app's clock is the shifted one", () => {
      assert.deepEqual([y, m, d, hh, mm], [2027, 3, 7, 6, 59], 'libfaketime reaches the page');
    });

    await t.test('Today shows the four pillars of the profile and the day card', async () => {
      const pillars = await app.run(`return [...document.querySelectorAll('.pillars .pil')].map((p) => [
        p.querySelector('.pil-h').textContent, p.querySelector('.pil-gz').textContent, p.querySelector('.pil-s').innerText.replace(/\\s+/g, ' ')])`);
      const ref = Solar.fromYmdHms(1990, 5, 15, 14, 30, 0).getLunar().getEightChar();
      assert.deepEqual(
        pillars.map((p) => p[1]),
        [ref.getYear(), ref.getMonth(), ref.getDay(), ref.getTime()],
      );
      assert.deepEqual(pillars, [
        ['Год', '庚午', 'Металл Лошадь'],
        ['Месяц', '辛巳', 'Металл Змея'],
        ['День', '庚辰', 'Металл Дракон'],
        ['Час', '癸未', 'Вода Коза'],
      ]);
      assert.equal(await text(app, '.my-chart h2'), 'Моя карта — 4 столпа судьбы (БаЦзы)');
      assert.match(
        await text(app, '.my-chart p.muted:last-of-type'),
        /^Господин дня \(вы\): Металл .*· Число Гуа: 8 \(Земля\)$/,
      );

      const card = await app.run(`const c = document.querySelector('.today'); return { cls: c.className,
        date: c.querySelector('.t-date').textContent, energy: c.querySelector('.t-energy').textContent,
        tone: c.querySelector('.t-tone').textContent, note: c.querySelector('.t-note').textContent,
        sector: c.querySelector('.t-sector').textContent }`);
      assert.deepEqual(card, {
        cls: `today ${day.cls}`,
        date: `⚡ Энергия сегодня · ${day.label}`,
        energy: `${day.gz} · ${day.el} · ${day.animal}`,
        tone: `Тон дня для вас: ${day.tone}`,
        note: day.note,
        sector: `Сектор дня: ${day.dir} — ${day.star}.`,
      });
      assert.equal(await text(app, '.notice b'), '🔔 Утренний пуш');
      assert.equal(await text(app, '#notify'), 'Проверить уведомление');
      assert.equal(await text(app, '.mega-btn'), '✨ Полный разбор по всем системам');
    });

    await t.test('the tabs switch screens, titles and the active tab', async () => {
      for (const [tab, screen, title] of [
        ['calc', 'catalog', 'Калькуляторы'],
        ['history', 'history', 'История'],
        ['profile', 'profile', 'Профиль'],
        ['today', 'today', 'Сегодня'],
      ]) {
        await app.click(`.tabbar [data-tab="${tab}"]`);
        await app.waitForScreen(screen);
        const r = await app.run(`return { title: document.querySelector('.ab-title').textContent,
          active: [...document.querySelectorAll('.tab.active')].map((b) => b.getAttribute('data-tab')),
          back: !!document.querySelector('[data-back]') }`);
        assert.deepEqual(r, { title, active: [tab], back: false }, tab);
      }
    });

    await t.test('the catalogue shows 33 tiles in 8 sections', async () => {
      await app.click('.tabbar [data-tab="calc"]');
      await app.waitForScreen('catalog');
      const cat = await app.run(`return { line: document.querySelector('.body > p.muted').textContent,
        sections: [...document.querySelectorAll('.cat-h')].map((h) => [h.textContent, h.nextElementSibling.querySelectorAll('.calc-tile').length]),
        tiles: [...document.querySelectorAll('.calc-tile')].map((b) => b.getAttribute('data-calc')) }`);
      assert.equal(cat.line, 'Все считаются из вашего профиля (Анна, 1990-05-15).');
      assert.deepEqual(cat.sections, [
        ['Китайская метафизика', 9],
        ['Лунные практики', 1],
        ['Западная и ведическая астрология', 5],
        ['Нумерология и матрица', 5],
        ['Гадания', 2],
        ['Психотипы', 3],
        ['Этнические', 7],
        ['Всё сразу', 1],
      ]);
      assert.equal(cat.tiles.length, 33);
      assert.equal(new Set(cat.tiles).size, 33, 'every calculator once');
      assert.deepEqual(cat.tiles.slice(0, 3), ['kalkulyator-bazi', 'kalkulyator-gua', 'czy-vej']);
      assert.equal(cat.tiles[32], 'mega-kalkulyator');
      // Every icon is drawn: a glyph the web view cannot lay out is 0 px wide.
      const blank = await app.run(`return [...document.querySelectorAll('.calc-tile')]
        .filter((b) => b.querySelector('.ct-ic').getBoundingClientRect().width < 16).map((b) => b.getAttribute('data-calc'))`);
      assert.deepEqual(blank, [], 'tiles whose icon is not drawn');
      await app.screenshot('frame-catalog');
    });

    await t.test('"Проверить уведомление" posts the reading of the day, once per press', async () => {
      await app.click('.tabbar [data-tab="today"]');
      await app.waitForScreen('today');
      const lastPush = await app.run('return localStorage.getItem("vemla_last_push")');
      const seen = () => desktop.notifications().filter((n) => n.title === TEST_TITLE && n.body === day.body);
      const before = seen().length;
      await app.click('#notify');
      await app.waitFor(() => seen().length === before + 1, { what: 'the first test notification' });
      await app.click('#notify');
      await app.waitFor(() => seen().length === before + 2, { what: 'the second test notification' });
      await sleep(500);
      assert.equal(seen().length, before + 2, 'two presses, two notifications');
      assert.equal(seen()[0].app, 'Velmo');
      assert.equal(
        await app.run('return localStorage.getItem("vemla_last_push")'),
        lastPush,
        'the morning mark is untouched',
      );
    });

    await t.test('History lists the day once, however often Today was drawn', async () => {
      await app.click('.tabbar [data-tab="history"]');
      await app.waitForScreen('history');
      const h = await app.run(`return { heads: [...document.querySelectorAll('.cat-h')].map((e) => e.textContent),
        rows: [...document.querySelectorAll('.hist .hrow:not(.logrow)')].map((r) => [r.className,
          r.querySelector('.h-d').textContent, r.querySelector('.h-e').textContent, r.querySelector('.h-t').textContent]) }`);
      assert.deepEqual(h.heads, ['Энергия по дням']);
      assert.deepEqual(h.rows, [[`hrow ${day.cls}`, day.label, `${day.gz} · ${day.el} · ${day.animal}`, day.tone]]);
      const stored = JSON.parse(await app.run('return localStorage.getItem("vemla_history")'));
      assert.deepEqual(
        stored.map((r) => r.key),
        [MORNING],
      );
      await app.screenshot('frame-history');
    });

    await t.test('a reload while a calculator is open stays on it; back returns to the catalogue', async () => {
      await app.click('.tabbar [data-tab="calc"]');
      await app.waitForScreen('catalog');
      await app.click('[data-calc="kalkulyator-gua"]');
      await app.waitForScreen('calc:kalkulyator-gua');
      const result = () => text(app, '#gr');
      await app.waitFor(async () => /8/.test((await result()) || ''), { what: 'the Gua result' });
      assert.match(await app.driver.getCurrentUrl(), /^velmo:\/\/app\/kalkulyator-gua\/$/);
      await app.reload();
      await app.waitForScreen('calc:kalkulyator-gua');
      await app.waitFor(async () => /8/.test((await result()) || ''), { what: 'the Gua result after the reload' });
      const r =
        await app.run(`return { title: document.querySelector('.ab-title').textContent, back: !!document.querySelector('[data-back]'),
        forms: document.querySelectorAll('#gcalc').length, results: document.querySelectorAll('#gr').length }`);
      assert.deepEqual(r, { title: 'Число Гуа', back: true, forms: 1, results: 1 });
      assert.match(await app.driver.getCurrentUrl(), /^velmo:\/\/app\/kalkulyator-gua\/$/);
      await app.click('[data-back]');
      await app.waitForScreen('catalog');
      assert.match(await app.driver.getCurrentUrl(), /^velmo:\/\/app\/index\.html$/);
    });

    await t.test(
      'a link inside a result to another calculator opens it in the frame, without a page load',
      async () => {
        await app.click('.tabbar [data-tab="calc"]');
        await app.waitForScreen('catalog');
        await app.click('[data-calc="natalnaya-karta"]');
        await app.waitForScreen('calc:natalnaya-karta');
        await app.run('window.__e2eSamePage = true');
        const link = '#nt-res a[href="/dzhyotish/"]';
        await app.waitFor(() => app.run(`return !!document.querySelector(${JSON.stringify(link)})`), {
          what: 'the natal chart with its link to Jyotish',
        });
        await app.click(link);
        await app.waitForScreen('calc:dzhyotish');
        await app.waitFor(async () => ((await text(app, '#jy-res')) || '').length > 20, { what: 'the Jyotish result' });
        assert.match(await app.driver.getCurrentUrl(), /^velmo:\/\/app\/dzhyotish\/$/);
        assert.equal(await app.run('return window.__e2eSamePage === true'), true, 'the page was not reloaded');
        assert.equal(await text(app, '.ab-title'), 'Джйотиш');
        await app.click('[data-back]');
        await app.waitForScreen('catalog');
        assert.match(await app.driver.getCurrentUrl(), /^velmo:\/\/app\/index\.html$/);
      },
    );

    await t.test('a hostile name and city show as text on every tab and in calculators that print them', async () => {
      await app.storeProfile({ ...sampleProfile, name: HOSTILE, city: HOSTILE });
      await app.watchPage();
      for (const [tab, screen] of [
        ['today', 'today'],
        ['calc', 'catalog'],
        ['history', 'history'],
        ['profile', 'profile'],
      ]) {
        await app.click(`.tabbar [data-tab="${tab}"]`);
        await app.waitForScreen(screen);
        await assertInert(app, screen);
        if (tab === 'today')
          assert.equal(await text(app, '.my-chart .muted'), `${HOSTILE} · 15 Мая 1990 · 14:30 · ${HOSTILE}`);
        if (tab === 'profile') {
          const rows = await app.run("return [...document.querySelectorAll('.prow-v')].map((e) => e.textContent)");
          assert.equal(rows.filter((v) => v === HOSTILE).length, 2, 'name and city');
        }
      }
      for (const id of ['numerologiya-imeni', 'kalkulyator-numerologiya']) {
        await app.click('.tabbar [data-tab="calc"]');
        await app.waitForScreen('catalog');
        await app.click(`[data-calc="${id}"]`);
        await app.waitForScreen(`calc:${id}`);
        await app.waitFor(
          () =>
            app.run(
              "return JSON.parse(localStorage.getItem('vemla_calclog') || '[]').some((r) => r.id === arguments[0])",
              id,
            ),
          { timeout: 8000, what: `${id}: computed and logged` },
        );
        await assertInert(app, id);
      }
      await app.storeProfile(sampleProfile);
    });

    await t.test('the morning notification arrives when the clock reads 07:00', async () => {
      const title = `Велмо — прогноз на ${expectedDay(2027, 3, 7).label}`;
      const n = await desktop.waitForNotification((c) => c.title === title, 80000);
      const [, , , h, min] = await pageDay(app);
      assert.ok(h === 7 && min <= 1, `posted at 07:0x (page clock ${h}:${min})`);
      assert.equal(n.body, expectedDay(2027, 3, 7).body);
      assert.equal(await app.run('return localStorage.getItem("vemla_last_push")'), '2027-3-7');
      assert.equal(desktop.notifications().filter((c) => c.title === title).length, 1);
      await sleep(1000); // the mark reaches the disk
    });
  } finally {
    await app.quit();
  }

  app = await desktop.launch({ dataDir, launcher: clockLauncher(`${MORNING} 07:45:00`) });
  try {
    await t.test('a restart at 07:45 the same morning sends no second morning notification', async () => {
      await app.waitForScreen('today');
      const [, , , h, min] = await pageDay(app);
      assert.deepEqual([h, min], [7, 45]);
      const before = desktop.notifications().length;
      await sleep(3000); // the morning check runs at start
      assert.deepEqual(desktop.notifications().slice(before), []);
      assert.equal(await app.run('return localStorage.getItem("vemla_last_push")'), '2027-3-7');
    });
  } finally {
    await app.quit();
  }
});
