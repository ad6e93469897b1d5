// One Gua number per person: the profile (and Today, which reads the stored
// record), the Gua calculator, the natal stars, the BaZi chart's Eight
// Mansions and the combined report, each reached the way its screen reaches
// it: the profile form sets its box and saves, the host fills each widget
// from the saved record, the widget computes.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import lunar from 'lunar-javascript';
import { page, run, ready, loadedPage } from './support/widget.mjs';
import { state, setRender } from '../../web/src/app/state.js';
import { viewProfileForm, wireProfileForm, saveProfileForm } from '../../web/src/app/profile.js';
import { myChart } from '../../web/src/app/today.js';
import { autofill } from '../../web/src/app/host.js';
import { CITIES } from '../../web/src/city-picker/cities.js';
import { BaziCalculator } from '../../web/src/bazi/index.js';
import { buildChart } from '../../web/src/bazi-chart/chart.js';

const fragment = (id) =>
  fs
    .readFileSync(new URL(`../../web/calc-widgets/${id}.html`, import.meta.url), 'utf8')
    .replace(/<script[^>]*><\/script>/g, '');
const libs = { Calculator: BaziCalculator, Solar: lunar.Solar };
const city = (name) => CITIES.find((c) => c.name === name);
const pages = [];
after(() => {
  for (const dom of pages) dom.window.close();
});

async function widgetPage(id, engines, body = fragment(id)) {
  const dom = await loadedPage(body, { url: `velmo://app/${id}/` });
  pages.push(dom);
  dom.window.HTMLElement.prototype.scrollIntoView = () => {};
  dom.window.alert = (m) => {
    throw new Error(`alert: ${m}`);
  };
  for (const e of engines) run(dom, e);
  ready(dom);
  return { dom, $: (x) => dom.window.document.getElementById(x) };
}

// Every screen once, reused for each person.
async function screens() {
  const form = page('<div id="app"></div>');
  pages.push(form);
  globalThis.window = form.window;
  run(form, 'engines/gua-spring.js');
  setRender(() => {});
  Object.assign(state, { tab: 'profile', calc: null, editing: false });
  const app = form.window.document.getElementById('app');
  app.innerHTML = viewProfileForm(null);
  wireProfileForm(app);
  globalThis.BaziLib = { BaziCalculator };

  const gua = await widgetPage('kalkulyator-gua', ['engines/gua.js']);
  const natal = await widgetPage('natalnye-zvezdy', ['engines/natal-stars.js']);
  const bazi = await widgetPage('kalkulyator-bazi', ['engines/bazi-wire.js']);
  // The report with only the Gua calculator's hidden form among the others:
  // its press fills and presses the bays it finds.
  const reportBody = fragment('mega-kalkulyator')
    .split('\n')
    .filter((line) => !line.startsWith('<div class="mega-bay"') || line.includes('data-bay="gua"'))
    .join('\n');
  assert.match(reportBody, /data-bay="gua"/);
  assert.doesNotMatch(reportBody, /data-bay="natal"/);
  const report = await widgetPage('mega-kalkulyator', ['engines/gua.js', 'engines/mega-report.js'], reportBody);

  const fire = (dom, el, type) => el.dispatchEvent(new dom.window.Event(type, { bubbles: true }));
  const pick = (id, v) => {
    const el = form.window.document.getElementById(id);
    el.value = v;
    fire(form, el, 'change');
  };

  // { date, time, city, gender, untick? } → the number each screen shows.
  return (person) => {
    const [y, m, d] = person.date.split('-');
    const [hh, mm] = person.time.split(':');
    const c = city(person.city);
    pick('pf-year', y);
    pick('pf-month', String(Number(m)));
    pick('pf-day', String(Number(d)));
    pick('pf-hour', hh);
    pick('pf-min', mm);
    pick('pf-gender', person.gender);
    form.window.document.getElementById('pf-city').value = c.name;
    pick('pf-lat', String(c.lat));
    pick('pf-lon', String(c.lon));
    pick('pf-zone', c.iana);
    const box = form.window.document.getElementById('pf-lny');
    const preset = box.checked;
    if (person.flip) box.checked = !box.checked;
    const record = saveProfileForm();
    assert.ok(record, `${person.date} saved`);

    const today = /Число Гуа: <b>(\d)<\/b>/.exec(myChart(record))[1];

    autofill(gua.dom.window.document.body, record, 'kalkulyator-gua');
    const guaCalc = gua.$('gr').querySelector('.g-big').textContent;

    autofill(natal.dom.window.document.body, record, 'natalnye-zvezdy');
    const natalStar = /Число Гуа \(Мин Гуа\): (\d)/.exec(natal.$('fs-res').textContent)[1];

    // The host fills the BaZi form; its wire reads the form into buildChart.
    autofill(bazi.dom.window.document.body, record, 'kalkulyator-bazi');
    const v = (id) => bazi.$(id).value;
    const chart = buildChart(
      {
        date: v('bd'),
        time: v('bt'),
        zone: v('btz'),
        lon: v('blon'),
        gender: v('bg'),
        before: bazi.$('bz-before')?.checked,
      },
      libs,
    );
    // The number the page's Eight Mansions belong to.
    const baziGua = String(chart.analysis.basicAnalysis.lifeGua);
    const mansions = chart.sections['bz-mansions'];

    // The host fills the report's form and presses "Собрать полный отчёт →".
    autofill(report.dom.window.document.body, record, 'mega-kalkulyator');
    const reportGua = report.$('gr').querySelector('.g-big').textContent;

    return {
      preset,
      lny: record.lny,
      numbers: { today, guaCalc, natalStar, baziGua, reportGua },
      mansions,
      natalNote: natal.$('fs-res').querySelector('.fs-note')?.textContent || '',
      formNote: form.window.document.getElementById('pf-lny-note')?.textContent || '',
    };
  };
}

const all = (n) => ({ today: n, guaCalc: n, natalStar: n, baziGua: n, reportGua: n });

test('births minutes around the start of spring get one Gua number on every screen, in Москва and in Владивосток', async () => {
  const show = await screens();
  // Start of spring: 1990-02-04 02:14:00.5 UTC (Москва 05:14, UTC+3);
  // 1997-02-03 19:01:56 UTC: 22:01 on 3 February in Москва, 05:01 on
  // 4 February in Владивосток (UTC+10). Men: 1989 → 2, 1990 → 1,
  // 1996 → 4, 1997 → 3.
  const cases = [
    ['1990-02-04', '05:13', 'Москва', true, '2', '4 февраля в 05:14 (UTC+3)'],
    ['1990-02-04', '05:14', 'Москва', true, '2', '4 февраля в 05:14 (UTC+3)'],
    ['1990-02-04', '05:15', 'Москва', false, '1', '4 февраля в 05:14 (UTC+3)'],
    ['1997-02-03', '22:01', 'Москва', true, '4', '3 февраля в 22:01 (UTC+3)'],
    ['1997-02-03', '22:02', 'Москва', false, '3', '3 февраля в 22:01 (UTC+3)'],
    ['1997-02-04', '05:01', 'Владивосток', true, '4', '4 февраля в 05:01 (UTC+10)'],
    ['1997-02-04', '05:02', 'Владивосток', false, '3', '4 февраля в 05:01 (UTC+10)'],
    ['1990-01-30', '12:00', 'Москва', true, '2', '4 февраля в 05:14 (UTC+3)'],
    ['1984-01-01', '12:00', 'Москва', true, '8', '4 февраля в 18:18 (UTC+3)'],
  ];
  for (const [date, time, where, before, gua, moment] of cases) {
    const label = `${date} ${time} ${where}`;
    const r = show({ date, time, city: where, gender: 'm' });
    assert.equal(r.preset, before, `${label}: the profile's box`);
    assert.deepEqual(r.numbers, all(gua), label);
    const rule = `Китайский солнечный год начинается в момент начала весны (立春): в ${date.slice(0, 4)} году — ${moment}.`;
    assert.ok(r.formNote.startsWith(`${rule} `), `${label}: ${r.formNote}`);
    const year = Number(date.slice(0, 4)) - (before ? 1 : 0);
    assert.equal(
      r.natalNote,
      `* ${rule} Рождение ${before ? 'до' : 'после'} этого момента, поэтому счёт идёт по ${year} году.`,
      label,
    );
    assert.match(r.mansions, new RegExp(`Число Гуа ${gua}\\. `), label);
  }
  // The box changed by hand moves every screen with it, the footnotes say so.
  const flipped = show({ date: '1990-02-04', time: '05:15', city: 'Москва', gender: 'm', flip: true });
  assert.equal(flipped.lny, true);
  assert.deepEqual(flipped.numbers, all('2'));
  assert.match(flipped.natalNote, /Отметка «до начала весны» поставлена вручную, поэтому счёт идёт по 1989 году\.$/);
  assert.match(flipped.mansions, /поставлена вручную/);
  const unticked = show({ date: '1984-01-01', time: '12:00', city: 'Москва', gender: 'f', flip: true });
  assert.equal(unticked.lny, false);
  // Counted as 1984, female: 5 + (8 + 4 = 12 → 3) = 8.
  assert.deepEqual(unticked.numbers, all('8'));
});

// mulberry32: a small seeded generator, so that a failure can be replayed.
function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

test(
  '1,500 random births 1930–2030 in zones around the world: no person gets two Gua numbers',
  { timeout: 600000 },
  async () => {
    const show = await screens();
    const rnd = seeded(20261215);
    const int = (lo, hi) => lo + Math.floor(rnd() * (hi - lo + 1));
    const zoned = CITIES.filter((c) => c.iana);
    const pad = (n) => String(n).padStart(2, '0');
    const mismatches = [];
    let moved = 0;
    for (let i = 0; i < 1500; i++) {
      const year = int(1930, 2030);
      // Half the births fall from 25 January to 14 February, around the start of spring.
      const near = rnd() < 0.5;
      const start = near ? Date.UTC(year, 0, 25) : Date.UTC(year, 0, 1);
      const span = near ? 21 : new Date(Date.UTC(year, 11, 31) - start).getTime() / 86400000 + 1;
      const day = new Date(start + Math.floor(rnd() * span) * 86400000);
      const date = `${year}-${pad(day.getUTCMonth() + 1)}-${pad(day.getUTCDate())}`;
      const time = `${pad(int(0, 23))}:${pad(int(0, 59))}`;
      const person = { date, time, city: zoned[int(0, zoned.length - 1)].name, gender: rnd() < 0.5 ? 'm' : 'f' };
      const r = show(person);
      if (r.preset) moved += 1;
      if (new Set(Object.values(r.numbers)).size !== 1) mismatches.push({ ...person, ...r.numbers });
    }
    assert.deepEqual(mismatches.slice(0, 5), [], `${mismatches.length} persons with differing numbers`);
    assert.ok(moved > 300, `births counted to the previous year: ${moved}`);
  },
);
