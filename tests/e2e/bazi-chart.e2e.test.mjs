// The BaZi chart in the real app, one session: a stored profile (Москва,
// 1 July 1985 14:30, stored UTC+3, summer time UTC+4 in force), "БаЦзы · 4 столпа" opened from the
// catalogue, the host fills and computes: eight sections, no red error, the
// hint with the offset in force, the log row under История, one chart on
// reopening, a recompute with bad input showing only the error, the
// comparison, the Today screen's link, the look at 420 and 360 px.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Desktop, sampleProfile, sleep } from './harness.mjs';

const HOSTILE = `<img src=x onerror=alert(1)>"'`;
const SECTIONS = ['bz-pillars', 'bz-dm', 'bz-five', 'bz-fav', 'bz-mansions', 'bz-stars', 'bz-inter', 'bz-luck'];
// The stored offset is Москва's standard UTC+3; at the birth the clocks ran on summer time, UTC+4.
const PROFILE = {
  ...sampleProfile,
  name: HOSTILE,
  city: HOSTILE,
  date: '1985-07-01',
  time: '14:30',
  tz: 3,
  gender: 'm',
  lon: 37.62,
  lat: 55.75,
};

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

// The chart as the page shows it.
const STATE = `
  const mount = document.getElementById('calc-mount');
  if (!mount || !document.getElementById('bz-res')) return null;
  const t = (id) => { const e = document.getElementById(id); return e ? e.innerText.replace(/\\s+/g, ' ').trim() : null; };
  const res = document.getElementById('bz-res');
  return {
    shown: getComputedStyle(res).display !== 'none',
    sections: Object.fromEntries(arguments[0].map((id) => [id, t(id)])),
    hint: t('bz-corr'),
    pillars: [...document.querySelectorAll('#bz-pillars .bz-big')].map((e) => e.textContent),
    errors: [...mount.querySelectorAll('.calc-error')].map((e) => e.textContent),
    visibleHeadings: [...res.querySelectorAll('h2.bz-h')].filter((h) => getComputedStyle(h).display !== 'none').length,
    charts: mount.querySelectorAll('#bz-res').length,
    cards: mount.querySelectorAll('.bz-card').length,
    fields: ['bd', 'bt', 'btz', 'blon', 'bg'].map((id) => document.getElementById(id).value),
    zone: document.getElementById('btz').getAttribute('data-zone'),
    overflow: document.documentElement.scrollWidth - window.innerWidth,
    imgs: [...document.querySelectorAll('img')].filter((i) => /(^|\\/)x$/.test(i.getAttribute('src') || '')).length,
  };`;
const state = (app) => app.run(STATE, SECTIONS);

async function openFromCatalogue(app) {
  await app.click('.tabbar [data-tab="calc"]');
  await app.waitForScreen('catalog');
  await app.click('.calc-tile[data-calc="kalkulyator-bazi"]');
  await app.waitForScreen('calc:kalkulyator-bazi');
}

async function waitForChart(app) {
  let s;
  await app.waitFor(
    async () => {
      s = await state(app);
      return s && s.cards === 4;
    },
    { timeout: 15000, what: 'the four pillar cards' },
  );
  return s;
}

test('BaZi chart: from the catalogue, filled and computed from the profile, logged, reopened, Today link', async (t) => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('bazi-chart') });
  try {
    await app.waitForStartPage();
    await app.storeProfile(PROFILE);
    await app.watchPage();

    await t.test('opened from the catalogue, the host fills it and the chart has all eight sections', async () => {
      await openFromCatalogue(app);
      const s = await waitForChart(app);
      assert.deepEqual(s.fields, ['1985-07-01', '14:30', '4', '37.62', 'male']);
      assert.equal(s.shown, true);
      assert.deepEqual(s.errors, []);
      for (const id of SECTIONS) assert.ok(s.sections[id] && s.sections[id].length > 5, `${id}: ${s.sections[id]}`);
      assert.equal(s.visibleHeadings, 5);
      // 1985-07-01: 乙丑 year, 壬午 month (after 芒种, before 小暑).
      assert.deepEqual(s.pillars.slice(0, 2), ['乙丑', '壬午']);
      // Day Master 辛 Metal; stems and hidden stems: Earth 4, Metal 3, Water 3,
      // Wood 2, Fire 2 — support 7 = weakening 7, balanced: the resource and
      // companion keep it so.
      assert.match(
        s.sections['bz-dm'],
        /^Господин дня \(вы\): 辛 — Металл \(Инь\)\. Сила Господина дня: Сбалансированный/,
      );
      assert.equal(
        s.sections['bz-fav'],
        'Благоприятные стихии: Земля, Металл. Неблагоприятные: Вода, Дерево, Огонь Господин дня сбалансирован: опора и ослабление равны, и равновесие держат стихии, которые его питают (Ресурс и Соратник).',
      );
      // A man of 1985 (born after that year's start of spring): 8 + 5 = 13 → 4,
      // 10 − 4 = 6, the West group.
      assert.equal(
        s.sections['bz-mansions'],
        'Группа триграмм: Западная Число Гуа 6. Китайский солнечный год начинается в момент начала весны (立春): в 1985 году — 4 февраля в 01:11 (UTC+4). Рождение после этого момента, поэтому счёт идёт по 1985 году. Благоприятные направления Запад — Богатство (Шэн Ци) Северо-восток — Здоровье (Тянь И) Юго-запад — Любовь (Янь Нянь) Северо-запад — Стабильность (Фу Вэй) Неблагоприятные направления Юго-восток — Неудачи (Хо Хай) Север — Шесть убийц (Лю Ша) Восток — Пять призраков (У Гуй) Юг — Крах (Цзюэ Мин)',
      );
      // The offset in force (summer time, UTC+4), not the stored UTC+3, with its zone.
      assert.equal(s.zone, 'Европа/Москва, летнее время');
      assert.equal(
        s.hint,
        'Поправка на истинное солнечное время: -94 мин (долгота 37.62°, пояс UTC+4 (Европа/Москва, летнее время): -90 мин; уравнение времени: -4 мин)',
      );
      assert.equal(s.imgs, 0);
      assert.equal(s.overflow, 0, 'no sideways overflow at 420 px');
      await app.screenshot('bazi-chart-420-top');
      await app.run("document.getElementById('bd').scrollIntoView({ block: 'start' })");
      await app.screenshot('bazi-chart-420-form');
      await app.run("document.getElementById('bz-stars').scrollIntoView({ block: 'start' })");
      await app.screenshot('bazi-chart-420-stars');
      await app.run("document.getElementById('bz-luck').scrollIntoView({ block: 'end' })");
      await app.screenshot('bazi-chart-420-luck');
    });

    await t.test('the log row appears under История', async () => {
      await sleep(2200);
      const log = await app.run(`return JSON.parse(localStorage.getItem('vemla_calclog') || '[]')`);
      const rows = log.filter((r) => r.id === 'kalkulyator-bazi');
      assert.equal(rows.length, 1);
      assert.equal(rows[0].name, 'БаЦзы · 4 столпа');
      assert.match(rows[0].summary, /^Год 乙丑/);
      await app.click('.tabbar [data-tab="history"]');
      await app.waitForScreen('history');
      const row = await app.run(
        `const r = document.querySelector('[data-calc="kalkulyator-bazi"]'); return r && r.innerText;`,
      );
      assert.ok(row && row.includes('БаЦзы · 4 столпа'), row);
    });

    await t.test('reopening gives one chart', async () => {
      await openFromCatalogue(app);
      await waitForChart(app);
      await sleep(500);
      const s = await state(app);
      assert.equal(s.charts, 1);
      assert.equal(s.cards, 4);
      assert.deepEqual(s.errors, []);
    });

    await t.test(
      'a recompute with a date out of range shows only the error; a good one brings the chart back',
      async () => {
        await app.run(
          `const d = document.getElementById('bd'); d.value = '1850-01-01'; document.getElementById('bcalc').click();`,
        );
        let s = await state(app);
        assert.equal(s.errors.length, 1);
        assert.match(s.errors[0], /1900-01-01 до 2035-12-31/);
        for (const id of SECTIONS.slice(1)) assert.equal(s.sections[id], '', id);
        assert.equal(s.visibleHeadings, 0);
        await app.screenshot('bazi-chart-error');
        await app.run(
          `document.getElementById('bd').value = '2024-02-06'; document.getElementById('blon').value = ''; document.getElementById('btz').value = '3'; document.getElementById('bcalc').click();`,
        );
        s = await state(app);
        assert.deepEqual(s.errors, []);
        assert.deepEqual(s.pillars.slice(0, 2), ['甲辰', '丙寅']);
        assert.equal(s.hint, 'Укажите долготу для точного часа (истинное солнечное время).');
      },
    );

    await t.test('the comparison of two people', async () => {
      await app.run(`document.getElementById('cd2').value = '2000-01-01';`);
      await app.click('#ccalc');
      const out = await app.run(`return document.getElementById('cmp-out').innerText.trim()`);
      assert.match(out, /^Господа дня: \S+ \(\S+\) · 戊午 \(Земля\)$/);
      await app.screenshot('bazi-chart-compare');
    });

    await t.test('360 px: nothing sticks out sideways', async () => {
      await app.setSize(360, 880);
      const s = await state(app);
      assert.equal(s.overflow, 0);
      await app.run("document.getElementById('bz-pillars').scrollIntoView({ block: 'start' })");
      await app.screenshot('bazi-chart-360');
      await app.run("document.getElementById('bz-stars').scrollIntoView({ block: 'start' })");
      await app.screenshot('bazi-chart-360-stars');
      await app.setSize(420, 880);
    });

    await t.test('the Today screen link "Полный разбор БаЦзы →" opens the chart', async () => {
      await app.click('.tabbar [data-tab="today"]');
      await app.waitForScreen('today');
      const label = await app.run(
        `const b = document.querySelector('.my-chart [data-calc="kalkulyator-bazi"]'); return b && b.textContent;`,
      );
      assert.equal(label, 'Полный разбор БаЦзы →');
      await app.click('.my-chart [data-calc="kalkulyator-bazi"]');
      await app.waitForScreen('calc:kalkulyator-bazi');
      const s = await waitForChart(app);
      assert.deepEqual(s.errors, []);
      assert.deepEqual(s.pillars.slice(0, 2), ['乙丑', '壬午']);
    });

    await t.test('nothing threw, nothing alerted', async () => {
      const events = await app.pageEvents();
      assert.deepEqual(events, []);
    });
  } finally {
    await app.quit();
  }
});
