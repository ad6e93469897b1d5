// Onboarding and the profile as a new user meets them in the real app: the
// form filled through the UI (selects, the city chosen from the suggestion
// list), saving, a restart with the same data folder, the Profile tab, the
// edit form and its cancel button, a hostile name, and the look at 420 and
// 360 px width.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { By, Key } from 'selenium-webdriver';
import { Desktop, sampleProfile, sleep } from './harness.mjs';

const HOSTILE = `<img src=x onerror=alert(1)>"'`;

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

// Label → value of the Profile tab's rows.
const profileRows = (app) =>
  app.run(`return Object.fromEntries([...document.querySelectorAll('.prow')]
    .map((r) => [r.querySelector('.prow-l').textContent, r.querySelector('.prow-v').textContent]));`);

const formValues = (app) =>
  app.run(`return Object.fromEntries(['pf-name', 'pf-day', 'pf-month', 'pf-year', 'pf-hour', 'pf-min', 'pf-city',
    'pf-lat', 'pf-lon', 'pf-tz', 'pf-gender'].map((id) => [id, document.getElementById(id).value])
    .concat([['pf-lny', document.getElementById('pf-lny').checked]]));`);

const stored = async (app) => JSON.parse(await app.run('return localStorage.getItem("vemla_profile2")'));

// The form's values for the harness's sample profile.
const SAMPLE_FORM = {
  'pf-name': 'Анна',
  'pf-day': '15',
  'pf-month': '5',
  'pf-year': '1990',
  'pf-hour': '14',
  'pf-min': '30',
  'pf-city': 'Москва',
  'pf-lat': '55.75',
  'pf-lon': '37.62',
  'pf-tz': '3',
  'pf-gender': 'f',
  'pf-lny': false,
};

// Types a name and picks the birth date and time through the form's controls.
async function fillBirth(app, { name, day, month, year, hour, min }) {
  await (await app.driver.findElement(By.id('pf-name'))).sendKeys(name);
  await app.choose('pf-day', day);
  await app.choose('pf-month', month);
  const field = await app.driver.findElement(By.id('pf-year'));
  await field.clear();
  await field.sendKeys(year);
  await app.choose('pf-hour', hour);
  await app.choose('pf-min', min);
}

// The screen as it is at 360 px wide: no sideways overflow, and a screenshot;
// then back to 420 px.
async function at360(app, shot) {
  await app.setSize(360, 880);
  assert.equal(await app.run('return document.documentElement.scrollWidth'), 360, 'no sideways overflow at 360 px');
  await app.screenshot(shot);
  await app.setSize(420, 880);
}

// Nothing the hostile name could have turned into: no image from its markup,
// no alert (the page's alert is watched), no dialog open.
async function assertInert(app, where) {
  const imgs = await app.run(
    `return [...document.querySelectorAll('img')].filter((i) => /(^|\\/)x$/.test(i.getAttribute('src') || '')).length`,
  );
  assert.equal(imgs, 0, `${where}: no <img src=x> was created`);
  assert.equal(await app.alertText(), null, `${where}: no dialog is open`);
  const alerts = (await app.pageEvents()).filter((e) => e.kind === 'alert');
  assert.deepEqual(alerts, [], `${where}: alert() was never called`);
}

test('profile: onboarding through the form, restart, Profile tab, edit and cancel, hostile name, look', async (t) => {
  const dataDir = Desktop.dataDir('profile');
  let app = await desktop.launch({ dataDir });
  try {
    await t.test('a new user sees only the onboarding form', async () => {
      await app.waitForScreen('form');
      const r = await app.run(`return {
        tabs: document.querySelectorAll('.tabbar').length, cancel: !!document.getElementById('pf-cancel'),
        brand: document.querySelector('.brand').innerText.replace(/\\s+/g, ' ').trim(),
        save: document.getElementById('pf-save').textContent }`);
      assert.deepEqual(r, {
        tabs: 0,
        cancel: false,
        brand: '瑞 Велмо Единый профиль для всех калькуляторов',
        save: 'Сохранить профиль →',
      });
      await app.screenshot('profile-onboarding-420');
      await at360(app, 'profile-onboarding-360');
    });

    await t.test('the form is filled through its controls; the city comes from the suggestion list', async () => {
      await app.watchPage();
      await fillBirth(app, { name: 'Анна', day: '15', month: '5', year: '1990', hour: '14', min: '30' });
      await app.choose('pf-gender', 'f');

      const city = await app.driver.findElement(By.id('pf-city'));
      await city.sendKeys('Моск');
      await sleep(300);
      let v = await formValues(app);
      assert.deepEqual([v['pf-lat'], v['pf-lon'], v['pf-tz']], ['', '', ''], 'a prefix fills nothing');
      await app.screenshot('profile-city-suggestions');
      await city.sendKeys(Key.ARROW_DOWN, Key.ENTER); // the first suggestion: Москва
      await app.waitFor(async () => (await formValues(app))['pf-lat'] !== '', { what: 'the city coordinates' });
      v = await formValues(app);
      assert.deepEqual(v, SAMPLE_FORM);
    });

    await t.test('a city text that no longer names a listed city is refused on saving', async () => {
      const city = await app.driver.findElement(By.id('pf-city'));
      await city.clear();
      await city.sendKeys('Атлантида-под-водой');
      const v = await formValues(app);
      assert.deepEqual([v['pf-lat'], v['pf-lon'], v['pf-tz']], ['', '', ''], 'the earlier coordinates are dropped');
      await app.click('#pf-save');
      const alerts = (await app.pageEvents()).filter((e) => e.kind === 'alert').map((e) => e.text);
      assert.deepEqual(alerts, [
        'Город «Атлантида-под-водой» не распознан. Выберите город из списка (начните вводить название) или уточните координаты вручную — иначе расчёты натальной карты будут неточными.',
      ]);
      assert.equal(await app.screen(), 'form');
      assert.equal(await app.run('return localStorage.getItem("vemla_profile2")'), null, 'nothing is stored');
      await city.clear();
      await city.sendKeys('Моск', Key.ARROW_DOWN, Key.ENTER);
      await app.waitFor(async () => (await formValues(app))['pf-tz'] === '3', { what: 'Москва chosen again' });
    });

    await t.test('saving stores the record and opens Today', async () => {
      await app.click('#pf-save');
      await app.waitForScreen('today');
      assert.deepEqual(await stored(app), sampleProfile);
      assert.deepEqual(Object.keys(await stored(app)), Object.keys(sampleProfile), 'fields in the order of the record');
      const r = await app.run(`return { tabs: document.querySelectorAll('.tabbar .tab').length,
        active: document.querySelector('.tab.active').getAttribute('data-tab'),
        title: document.querySelector('.ab-title').textContent,
        line: document.querySelector('.my-chart .muted').textContent }`);
      assert.deepEqual(r, { tabs: 4, active: 'today', title: 'Сегодня', line: 'Анна · 15 Мая 1990 · 14:30 · Москва' });
      await sleep(1000); // the web view writes local storage about half a second after setItem
    });
  } finally {
    await app.quit();
  }

  app = await desktop.launch({ dataDir });
  try {
    await t.test('after a restart the profile is still there and Today is the first screen', async () => {
      await app.waitForScreen('today');
      assert.deepEqual(await stored(app), sampleProfile);
      await app.screenshot('profile-today-420');
    });

    await t.test('the Profile tab shows the stored values', async () => {
      await app.click('[data-tab="profile"]');
      await app.waitForScreen('profile');
      assert.deepEqual(await profileRows(app), {
        Имя: 'Анна',
        'Дата рождения': '1990-05-15',
        Время: '14:30',
        Город: 'Москва',
        Координаты: '55.75, 37.62',
        'Часовой пояс': 'UTC+3 — поясное время города',
        'В момент рождения': 'UTC+4 (Европа/Москва, летнее время)',
        Пол: 'Женский',
        'Число Гуа': '8 (Земля)',
      });
      assert.equal(await app.run("return document.querySelector('.ab-title').textContent"), 'Профиль');
      await app.screenshot('profile-tab-420');
    });

    await t.test(
      '"Изменить данные" opens the form prefilled; "Отмена" returns to the Profile tab unchanged',
      async () => {
        await app.click('#edit');
        await app.waitForScreen('form');
        assert.deepEqual(await formValues(app), SAMPLE_FORM);
        assert.equal(await app.run("return document.getElementById('pf-cancel').textContent"), 'Отмена');
        await app.screenshot('profile-edit-420');
        await (await app.driver.findElement(By.id('pf-name'))).sendKeys('-черновик');
        await app.click('#pf-cancel');
        await app.waitForScreen('profile');
        assert.equal(await app.run("return document.querySelector('.tab.active').getAttribute('data-tab')"), 'profile');
        assert.deepEqual(await stored(app), sampleProfile, 'cancel stores nothing');
      },
    );

    await t.test('the look at 360 px: Today, Profile tab and the edit form', async () => {
      await app.setSize(360, 880);
      for (const [tab, name] of [
        ['today', 'today'],
        ['profile', 'tab'],
      ]) {
        await app.click(`[data-tab="${tab}"]`);
        await app.waitForScreen(tab);
        assert.equal(await app.run('return document.documentElement.scrollWidth'), 360, `${tab}: no sideways overflow`);
        const wide = await app.run(`return [...document.querySelectorAll('#app *')]
          .filter((e) => e.getBoundingClientRect().right > window.innerWidth + 0.5 && e.getClientRects().length)
          .map((e) => e.tagName + '.' + e.className).slice(0, 5)`);
        assert.deepEqual(wide, [], `${tab}: nothing reaches past the right edge`);
        await app.screenshot(`profile-${name}-360`);
      }
      await app.click('[data-tab="today"]');
      await app.waitForScreen('today');
      await app.run("const b = document.querySelector('main.body'); b.scrollTop = b.scrollHeight;");
      await app.screenshot('profile-today-bottom-360');
      await app.click('[data-tab="profile"]');
      await app.waitForScreen('profile');
      await app.click('#edit');
      await app.waitForScreen('form');
      assert.equal(await app.run('return document.documentElement.scrollWidth'), 360);
      await app.screenshot('profile-edit-360');
      await app.click('#pf-cancel');
      await app.waitForScreen('profile');
      await app.setSize(420, 880);
    });

    await t.test('a hostile name is stored as typed and shows as text on every tab', async () => {
      await app.watchPage();
      await app.click('#edit');
      await app.waitForScreen('form');
      const name = await app.driver.findElement(By.id('pf-name'));
      await name.clear();
      await name.sendKeys(HOSTILE);
      await app.click('#pf-save');
      await app.waitForScreen('today');
      assert.equal((await stored(app)).name, HOSTILE);
      await assertInert(app, 'Today');
      assert.equal(
        await app.run("return document.querySelector('.my-chart .muted').textContent"),
        `${HOSTILE} · 15 Мая 1990 · 14:30 · Москва`,
      );

      await app.click('[data-tab="calc"]');
      await app.waitForScreen('catalog');
      assert.equal(
        await app.run("return document.querySelector('.body > p.muted').textContent"),
        `Все считаются из вашего профиля (${HOSTILE}, 1990-05-15).`,
      );
      await assertInert(app, 'Калькуляторы');

      await app.click('[data-tab="history"]');
      await app.waitForScreen('history');
      await assertInert(app, 'История');

      await app.click('[data-tab="profile"]');
      await app.waitForScreen('profile');
      assert.equal((await profileRows(app))['Имя'], HOSTILE);
      await assertInert(app, 'Профиль');
      await app.screenshot('profile-hostile-tab');

      await app.click('#edit');
      await app.waitForScreen('form');
      assert.equal((await formValues(app))['pf-name'], HOSTILE, 'the edit form gives the name back as typed');
      await assertInert(app, 'the edit form');
      await app.click('#pf-cancel');
      await app.waitForScreen('profile');
    });
  } finally {
    await app.quit();
  }
});

// A birth place beyond the built-in cities, as a new user meets it: Подольск
// typed and chosen from the real suggestion list, saved, the app restarted,
// and the natal chart and Human Design forms filled with its coordinates and
// the offset in force on 1 July 1985 at 14:30 (Moscow summer time, +4).
test('profile: a town from the gazetteer chosen in onboarding drives the natal chart and Human Design after a restart', async (t) => {
  const dataDir = Desktop.dataDir('profile-place');
  let app = await desktop.launch({ dataDir });
  const place = () =>
    app.run(`const v = (id) => document.getElementById(id).value;
    const list = document.getElementById(document.getElementById('pf-city').getAttribute('aria-controls'));
    return { city: v('pf-city'), lat: v('pf-lat'), lon: v('pf-lon'), tz: v('pf-tz'), zone: v('pf-zone'),
      where: document.getElementById('pf-where').textContent, open: !list.hidden,
      options: [...list.querySelectorAll('[role="option"]')].map((o) => o.textContent),
      expanded: document.getElementById('pf-city').getAttribute('aria-expanded') };`);
  try {
    await t.test('Подольск typed and chosen from the suggestion list, then saved', async () => {
      await app.waitForScreen('form');
      await app.watchPage();
      await fillBirth(app, { name: 'Ольга', day: '1', month: '7', year: '1985', hour: '14', min: '30' });
      await app.click('#pf-manual summary'); // the fields for coordinates by hand, then closed again
      await app.screenshot('profile-place-manual-420');
      await app.click('#pf-manual summary');
      const city = await app.driver.findElement(By.id('pf-city'));
      await city.sendKeys('Подольс');
      let s;
      await app.waitFor(
        async () => {
          s = await place();
          return s.options.length > 0;
        },
        { what: 'the suggestions' },
      );
      assert.equal(s.expanded, 'true');
      assert.equal(s.options[0], 'ПодольскМосковская область, Россия');
      await app.screenshot('profile-place-suggestions-420');
      await at360(app, 'profile-place-suggestions-360');
      await city.sendKeys(Key.ARROW_DOWN, Key.ENTER);
      s = await place();
      assert.deepEqual(
        { ...s, options: undefined },
        {
          city: 'Подольск',
          lat: '55.42',
          lon: '37.55',
          tz: '3',
          zone: 'Europe/Moscow',
          where: 'Московская область, Россия · Europe/Moscow',
          open: false,
          options: undefined,
          expanded: 'false',
        },
      );
      await app.click('#pf-save');
      await app.waitForScreen('today');
      assert.deepEqual(await app.pageEvents(), [], 'no alert, no page error');
      const p = await stored(app);
      assert.deepEqual(
        [p.city, p.lat, p.lon, p.tz, p.zone, p.region, p.date, p.time],
        ['Подольск', 55.42, 37.55, 3, 'Europe/Moscow', 'Московская область, Россия', '1985-07-01', '14:30'],
      );
      await sleep(1000); // the web view writes local storage about half a second after setItem
    });
  } finally {
    await app.quit();
  }

  app = await desktop.launch({ dataDir });
  try {
    await t.test("after a restart the natal chart takes Подольск's coordinates", async () => {
      await app.waitForScreen('today');
      await app.openCalc('natalnaya-karta');
      let s;
      await app.waitFor(
        async () => {
          s =
            await app.run(`const v = (id) => document.getElementById(id).value; const r = document.getElementById('nt-res');
          return { city: v('nt-city'), lat: v('nt-lat'), lon: v('nt-lon'), shown: r.style.display !== 'none',
            hero: (r.querySelector('.nt-t') || {}).textContent || '', errors: document.querySelectorAll('#calc-mount .calc-error').length };`);
          return s.shown && s.hero;
        },
        { timeout: 20000, what: 'the natal chart' },
      );
      assert.deepEqual([s.city, s.lat, s.lon, s.errors], ['Подольск', '55.42', '37.55', 0]);
      assert.match(s.hero, /^Асцендент: /);
    });

    await t.test('and Human Design the offset in force at the birth', async () => {
      await app.openCalc('human-design');
      let s;
      await app.waitFor(
        async () => {
          s = await app.run(`const el = document.getElementById('hd-tz'); const r = document.getElementById('hd-res');
          return { tz: el ? el.value : null, zone: el ? el.getAttribute('data-zone') : null,
            shown: !!r && r.style.display !== 'none' && r.textContent.trim() !== '' };`);
          return s.tz !== null && s.shown;
        },
        { timeout: 20000, what: 'the bodygraph' },
      );
      assert.deepEqual([s.tz, s.zone], ['4', 'Европа/Москва, летнее время']);
      assert.deepEqual(await app.pageEvents(), []);
    });
  } finally {
    await app.quit();
  }
});
