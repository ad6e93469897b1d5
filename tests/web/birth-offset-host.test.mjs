// The host writes the birth offset (summer time and historical changes of
// the birth zone) into every offset field it fills, leaves other fields to
// their own rules, names the zone on the field for the widget's hint, and
// uses an offset the user types as typed. Also the real Human Design and
// BaZi fragments opened by the host with a Москва summer birth.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import ephemeris from 'ephemeris';
import { autofill, hostCalc } from '../../web/src/app/host.js';
import { findCalc } from '../../web/src/app/catalog.js';
import { bundle } from './support/widget.mjs';
import { shellPage, withPage, until } from './support/frame.mjs';
import { computeBodygraph } from '../../web/src/human-design/bodygraph.js';
import { POINTS } from '../../web/src/human-design/tables.js';
import { ANNA } from './support/people.mjs';

const MOSCOW_1985 = { ...ANNA, name: 'Ирина', date: '1985-07-01', time: '14:30' };

// Offset fields of the BaZi, Human Design, compatibility and combined report
// forms, and fields that other rules own.
const FIXTURE = `
  <input type="date" id="bd"><input type="time" id="bt" value="12:00"><input type="number" id="btz" value="3" step="0.5">
  <input type="number" id="blon">
  <input type="date" id="hd-date"><input type="time" id="hd-time"><input type="number" id="hd-tz" value="3">
  <input type="date" id="hc-a-date"><input type="number" id="hc-a-tz" value="3"><input type="number" id="hc-b-tz" value="3">
  <input type="date" id="mega-date"><input id="mega-tz" value=""><input id="mega-lat"><input id="mega-lon">
  <input id="x-zone"><input id="x-utc"><input id="x-pojas"><input id="partner-tz" value="1">
  <input type="date" id="tzolkin-dob"><input type="time" id="utc-time"><input type="number" id="cnt" value="5">
  <input id="mega-city"><button type="button" id="go">Рассчитать</button>`;
const OFFSET_IDS = ['btz', 'hd-tz', 'hc-a-tz', 'mega-tz', 'x-zone', 'x-utc', 'x-pojas'];

function widget(html = FIXTURE) {
  const dom = new JSDOM(`<!doctype html><body><div id="mount">${html}</div></body>`);
  const $ = (id) => dom.window.document.getElementById(id);
  return { dom, mount: $('mount'), $ };
}

test('every offset field gets the offset in force at the birth; other fields keep their own rules', () => {
  const cases = [
    // profile, offset written, zone name on the field
    [MOSCOW_1985, '4', 'Европа/Москва, летнее время'],
    [{ ...MOSCOW_1985, date: '1985-01-15' }, '3', 'Европа/Москва, стандартное время'],
    [{ ...MOSCOW_1985, date: '2012-01-15' }, '4', 'Европа/Москва'],
    [{ ...MOSCOW_1985, date: '2016-07-01' }, '3', 'Европа/Москва'],
    [{ ...MOSCOW_1985, date: '1985-03-31', time: '02:30' }, '4', 'Европа/Москва, летнее время'], // skipped hour
    [
      { ...MOSCOW_1985, city: 'Екатеринбург', lat: 56.84, lon: 60.61, tz: 5, date: '1982-07-01' },
      '6',
      'Азия/Екатеринбург, летнее время',
    ],
    [
      { ...MOSCOW_1985, city: 'Лондон', lat: 51.51, lon: -0.13, tz: 0, date: '1985-01-15' },
      '0',
      'Европа/Лондон, стандартное время',
    ],
    [
      { ...MOSCOW_1985, city: 'Катманду', lat: 27.72, lon: 85.32, tz: 5.75, date: '1990-07-01' },
      '5.75',
      'Азия/Катманду',
    ],
    // far from every listed city: the stored standard offset, no zone named
    [{ ...MOSCOW_1985, city: 'Тура', lat: 65, lon: 100, tz: 7 }, '7', null],
  ];
  for (const [profile, want, zone] of cases) {
    for (const calc of ['kalkulyator-bazi', 'hd-sovmestimost', 'mega-kalkulyator']) {
      const { mount, $ } = widget();
      autofill(mount, profile, calc);
      const what = `${profile.city} ${profile.date} ${profile.time} in ${calc}`;
      for (const id of OFFSET_IDS) {
        assert.equal($(id).value, want, `${id}: ${what}`);
        assert.equal($(id).getAttribute('data-zone'), zone, `${id} zone: ${what}`);
      }
      // not offset fields, or not the first person's
      assert.equal($('hc-b-tz').value, '3', what);
      assert.equal($('partner-tz').value, '1', what);
      assert.equal($('tzolkin-dob').value, profile.date, what);
      assert.equal($('utc-time').value, profile.time, what);
      assert.equal($('bt').value, profile.time, what);
      assert.equal($('cnt').value, '5', what);
      assert.deepEqual(
        [$('blon').value, $('mega-lat').value, $('mega-lon').value],
        [String(profile.lon), String(profile.lat), String(profile.lon)],
        what,
      );
      assert.equal($('mega-city').value, profile.city, what);
    }
  }
});

test("without a zone and without a stored offset, an offset field keeps the widget's default", () => {
  const { mount, $ } = widget();
  autofill(mount, { ...MOSCOW_1985, lat: 65, lon: 100, tz: undefined }, 'kalkulyator-bazi');
  assert.deepEqual(
    ['btz', 'hd-tz', 'mega-tz'].map((id) => $(id).value),
    ['3', '3', ''],
  );
  assert.equal($('btz').hasAttribute('data-zone'), false);
});

test('an offset the user types is used as typed; the zone name goes with the filled value only', () => {
  const { dom, mount, $ } = widget();
  autofill(mount, MOSCOW_1985, 'kalkulyator-bazi');
  const tz = $('btz');
  assert.equal(tz.value, '4');
  const type = (v) => {
    tz.value = v;
    tz.dispatchEvent(new dom.window.Event('input', { bubbles: true }));
    tz.dispatchEvent(new dom.window.Event('change', { bubbles: true }));
  };
  type('4.0');
  assert.equal(tz.getAttribute('data-zone'), 'Европа/Москва, летнее время');
  type('3');
  $('go').click();
  assert.equal(tz.value, '3', 'nothing writes the field again');
  assert.equal(tz.hasAttribute('data-zone'), false, 'the zone no longer describes the typed offset');
  // the next opening fills a fresh fragment again
  const again = widget();
  autofill(again.mount, MOSCOW_1985, 'kalkulyator-bazi');
  assert.equal(again.$('btz').value, '4');
});

test(
  'the real Human Design and BaZi fragments, opened by the host for a Москва summer birth, compute with +4',
  { timeout: 60000 },
  async () => {
    const files = { '/engines/bazi.bundle.js': bundle('lib/bazi.bundle.js') };
    const dom = shellPage('<div id="mount"></div>', { files });
    const d = dom.window.document;
    await withPage(dom, async () => {
      assert.equal(await hostCalc(d.getElementById('mount'), findCalc('human-design'), MOSCOW_1985), true);
      await until(() => d.querySelector('#hd-res .hd-tab tbody tr'), 'the bodygraph');
      assert.deepEqual(
        ['hd-date', 'hd-time', 'hd-tz'].map((id) => d.getElementById(id).value),
        ['1985-07-01', '14:30', '4'],
      );
      const at4 = computeBodygraph(ephemeris, '1985-07-01', '14:30', 4);
      const at3 = computeBodygraph(ephemeris, '1985-07-01', '14:30', 3);
      const rows = [...d.querySelectorAll('#hd-res .hd-tab tbody tr')].map((tr) => [
        tr.cells[1].textContent,
        tr.cells[2].textContent,
      ]);
      const act = (r) =>
        POINTS.map((k) => [`${r.actP[k].gate}.${r.actP[k].line}`, `${r.actD[k].gate}.${r.actD[k].line}`]);
      assert.deepEqual(rows, act(at4));
      assert.notDeepEqual(act(at4), act(at3), 'the hour matters for this birth (the Moon)');

      d.body.innerHTML = '<div id="mount"></div>';
      assert.equal(await hostCalc(d.getElementById('mount'), findCalc('kalkulyator-bazi'), MOSCOW_1985), true);
      await until(() => d.querySelector('#bz-pillars .bz-card'), 'the BaZi chart');
      const btz = d.getElementById('btz');
      assert.equal(btz.value, '4');
      assert.equal(btz.getAttribute('data-zone'), 'Европа/Москва, летнее время');
      // the correction is taken against the UTC+4 meridian: 37.62° is 90 minutes behind it
      assert.match(d.getElementById('bz-corr').textContent, /пояс UTC\+4\b[^:]*: -90 мин/);
    });
    assert.deepEqual(dom.errors, []);
  },
);
