// Saved people in the real app: two people added through the form, the
// choice switching Today's chart and the combined report, a restart that
// keeps both and the choice, and Human Design compatibility opening with
// both sides filled; the list looked at 360 px and from the keyboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { By, Key } from 'selenium-webdriver';
import { Desktop, sleep } from './harness.mjs';

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

// Fills the open form through its controls; the city from the suggestions.
async function fillForm(app, { name, day, month, year, hour, min, gender }) {
  await (await app.driver.findElement(By.id('pf-name'))).sendKeys(name);
  await app.choose('pf-day', day);
  await app.choose('pf-month', month);
  const y = await app.driver.findElement(By.id('pf-year'));
  await y.clear();
  await y.sendKeys(year);
  await app.choose('pf-hour', hour);
  await app.choose('pf-min', min);
  await app.choose('pf-gender', gender);
  const city = await app.driver.findElement(By.id('pf-city'));
  await city.sendKeys('Моск');
  await sleep(300);
  await city.sendKeys(Key.ARROW_DOWN, Key.ENTER);
  await app.waitFor(async () => (await app.run("return document.getElementById('pf-lat').value")) !== '', {
    what: 'the city chosen',
  });
}

const todayView = (app) =>
  app.run(`return {
  whose: (document.querySelector('.whose') || {}).textContent || '',
  pillars: [...document.querySelectorAll('.my-chart .pil-gz')].map((e) => e.textContent).join(' ') }`);

const people = (app) =>
  app.run(`return [...document.querySelectorAll('.person')].map((li) =>
  [li.querySelector('.person-name').textContent, li.querySelector('.person-pick').getAttribute('aria-pressed')])`);

// The date fields of the open calculator that hold a date.
const dates = (app) =>
  app.run(`return [...document.querySelectorAll('#calc-mount input')]
  .map((i) => i.value).filter((v) => /^\\d{4}-\\d\\d-\\d\\d$/.test(v))`);

test('people: two added through the form, switching, restart, Human Design compatibility with both filled', async (t) => {
  const dataDir = Desktop.dataDir('people');
  let app = await desktop.launch({ dataDir });
  let annaPillars;
  try {
    await t.test('the first person through onboarding, the second through "Добавить человека"', async () => {
      await app.waitForScreen('form');
      await fillForm(app, { name: 'Анна', day: '15', month: '5', year: '1990', hour: '14', min: '30', gender: 'f' });
      await app.click('#pf-save');
      await app.waitForScreen('today');
      annaPillars = (await todayView(app)).pillars;
      assert.deepEqual(await todayView(app), { whose: '', pillars: annaPillars }, 'one person: no "whose" line');

      await app.click('[data-tab="profile"]');
      await app.waitForScreen('profile');
      assert.deepEqual(await people(app), [['Анна', 'true']]);
      await app.click('#person-add');
      await app.waitForScreen('form');
      assert.equal(await app.run("return document.querySelector('.brand p').textContent"), 'Новый человек');
      await fillForm(app, { name: 'Иван', day: '3', month: '11', year: '1972', hour: '06', min: '05', gender: 'm' });
      await app.click('#pf-save');
      await app.waitForScreen('profile');
      assert.deepEqual(await people(app), [
        ['Анна', 'true'],
        ['Иван', 'false'],
      ]);
      await app.screenshot('people-list-420');
    });

    await t.test("choosing from the keyboard switches Today's chart and the report", async () => {
      const pick = await app.driver.findElement(By.css('[data-choose="p2"]'));
      await app.run('document.querySelector(\'[data-choose="p2"]\').focus()');
      await pick.sendKeys(Key.ENTER);
      await app.waitFor(
        async () =>
          JSON.stringify(await people(app)) ===
          JSON.stringify([
            ['Анна', 'false'],
            ['Иван', 'true'],
          ]),
        { what: 'Иван chosen' },
      );
      await app.setSize(360, 880);
      assert.equal(await app.run('return document.documentElement.scrollWidth'), 360, 'no sideways overflow at 360 px');
      await app.screenshot('people-list-360');
      await app.setSize(420, 880);

      await app.click('[data-tab="today"]');
      await app.waitForScreen('today');
      const v = await todayView(app);
      assert.equal(v.whose, 'Разбор для: Иван');
      assert.notEqual(v.pillars, annaPillars, "the chart is Иван's");
      await app.screenshot('people-today-ivan');

      await app.click('[data-calc="mega-kalkulyator"]');
      await app.waitForScreen('calc:mega-kalkulyator');
      assert.equal(await app.run("return document.querySelector('.whose').textContent"), 'Разбор для: Иван');
      await app.waitFor(async () => (await dates(app)).includes('1972-11-03'), {
        timeout: 15000,
        what: "the report filled with Иван's date",
      });
      assert.ok(!(await dates(app)).includes('1990-05-15'), 'nothing of Анна in the report');
      await app.click('[data-back]');
      await sleep(1000); // the web view writes local storage about half a second after setItem
    });
  } finally {
    await app.quit();
  }

  app = await desktop.launch({ dataDir });
  try {
    await t.test('a restart keeps both people and the choice', async () => {
      await app.waitForScreen('today');
      assert.equal((await todayView(app)).whose, 'Разбор для: Иван');
      await app.click('[data-tab="profile"]');
      await app.waitForScreen('profile');
      assert.deepEqual(await people(app), [
        ['Анна', 'false'],
        ['Иван', 'true'],
      ]);
    });

    await t.test('Human Design compatibility opens with both sides filled', async () => {
      await app.click('[data-tab="calc"]');
      await app.waitForScreen('catalog');
      await app.click('[data-calc="hd-sovmestimost"]');
      await app.waitForScreen('calc:hd-sovmestimost');
      await app.waitFor(
        async () => (await app.run("const e = document.getElementById('hc-b-date'); return e ? e.value : ''")) !== '',
        { timeout: 15000, what: 'the second side filled' },
      );
      const r = await app.run(`return {
        second: document.querySelector('#second-person option:checked').textContent,
        label: document.querySelector('label[for="second-person"]').textContent,
        a: ['hc-a-date', 'hc-a-time'].map((id) => document.getElementById(id).value),
        b: ['hc-b-date', 'hc-b-time', 'hc-b-tz'].map((id) => document.getElementById(id).value) }`);
      assert.deepEqual(r, {
        second: 'Анна',
        label: 'Второй человек:',
        a: ['1972-11-03', '06:05'],
        b: ['1990-05-15', '14:30', '4'],
      });
      await app.screenshot('people-hd-compat');
    });
  } finally {
    await app.quit();
  }
});
