// The five calendar and divination calculators as the widget host fills
// them from a profile: the host's own autofill on the real fragments and
// engines.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { page, run, ready } from './support/widget.mjs';
import { autofill } from '../../web/src/app/host.js';
import { todayYmd } from '../../web/src/shared/dates.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const EVIL = '<img src=x onerror=alert(1)>"\'';
const PROFILE = {
  name: EVIL,
  date: '2000-08-16',
  time: '23:30',
  city: EVIL,
  lat: 55.75,
  lon: 37.62,
  tz: 3,
  gender: 'f',
  lny: false,
  gua: { gua: 2, element: 'Земля', good: [] },
};

// Opens a calculator as the host does: fragment in a mount, scripts run in
// order, page-ready event, then the host's autofill.
function open(id) {
  const html = fs.readFileSync(path.join(root, 'web/calc-widgets', `${id}.html`), 'utf8');
  const scripts = [...html.matchAll(/<script src="\/([^"?]+)[^"]*"><\/script>/g)].map((m) => m[1]);
  const dom = page(`<div id="calc-mount">${html.replace(/<script[^>]*><\/script>/g, '')}</div>`);
  run(dom, ...scripts);
  ready(dom);
  const mount = dom.window.document.getElementById('calc-mount');
  const pressed = autofill(mount, PROFILE, id);
  return { dom, doc: dom.window.document, pressed, scripts };
}

test('fragments load lunar-javascript or iztro before their engine', () => {
  const cases = [
    ['czy-vej', ['engines/iztro.js', 'engines/ziwei.js']],
    ['lunnyj-kalendar', ['engines/lunar.js', 'engines/lunar-calendar.js']],
    ['vybor-daty', ['engines/lunar.js', 'engines/date-selection.js']],
    ['yoga-kalendar', ['engines/lunar.js', 'engines/yoga-calendar.js']],
    ['i-czin', ['engines/iching.js']],
  ];
  for (const [id, scripts] of cases) assert.deepEqual(open(id).scripts, scripts, id);
});

test('Zi Wei: filled from the profile and computed, late Rat hour', () => {
  const { doc, pressed } = open('czy-vej');
  assert.equal(pressed.id, 'zw-go');
  assert.equal(doc.getElementById('zw-date').value, '2000-08-16');
  assert.equal(doc.getElementById('zw-time').value, '23:30');
  assert.equal(doc.getElementById('zw-gender').value, 'f');
  const res = doc.getElementById('zw-res');
  assert.equal(res.querySelector('.calc-error'), null);
  assert.equal(res.querySelectorAll('.zw-cell').length, 12);
});

test('lunar calendar: birth date filled and computed', () => {
  const { doc, pressed } = open('lunnyj-kalendar');
  assert.equal(pressed.id, 'mc-go');
  assert.equal(doc.getElementById('mc-date').value, '2000-08-16');
  // 2000-08-16 is the 17th day of the seventh lunar month.
  assert.match(doc.getElementById('mc-res').textContent, /17-й Лунный День/);
});

test('interactive calendars are filled but never computed', () => {
  const today = todayYmd();
  const ds = open('vybor-daty');
  assert.equal(ds.pressed, null);
  assert.equal(ds.doc.getElementById('ds-birth').value, '2000-08-16');
  assert.equal(ds.doc.getElementById('ds-from').value, today);
  assert.equal(ds.doc.getElementById('ds-res').style.display, 'none');

  const yc = open('yoga-kalendar');
  assert.equal(yc.pressed, null);
  assert.equal(yc.doc.getElementById('yc-date').value, today);
  assert.equal(yc.doc.getElementById('yc-res').style.display, 'none');

  const ic = open('i-czin');
  assert.equal(ic.pressed, null);
  // The hexagram of the day: the field keeps today, not the birth date.
  assert.equal(ic.doc.getElementById('ic-date').value, today);
  assert.equal(ic.doc.getElementById('ic-question').value, '');
  assert.equal(ic.doc.getElementById('ic-res').style.display, 'none');
});

test('an engine that loads after the user moved on draws nothing into the next calculator', () => {
  const cases = [
    ['engines/lunar-calendar.js', 'mc-go', 'lunnyj-kalendar'],
    ['engines/yoga-calendar.js', 'yc-go', 'yoga-kalendar'],
    ['engines/date-selection.js', 'ds-go', 'vybor-daty'],
  ];
  const iczin = fs
    .readFileSync(path.join(root, 'web/calc-widgets/i-czin.html'), 'utf8')
    .replace(/<script[^>]*><\/script>/g, '');
  for (const [engine, button, own] of cases) {
    // The I Ching is open (its fragment has an empty mount) when the engine runs.
    const dom = page(`<div id="calc-mount">${iczin}</div>`, { url: 'velmo://app/i-czin/' });
    run(dom, engine);
    ready(dom);
    assert.equal(dom.window.document.getElementById(button), null, engine);
    assert.equal(dom.window.document.getElementById('velmo-app-root').innerHTML, '', engine);
    // On its own address it draws.
    const mine = page('<div id="velmo-calc"><div id="velmo-app-root"></div></div>', { url: `velmo://app/${own}/` });
    run(mine, engine);
    ready(mine);
    assert.ok(mine.window.document.getElementById(button), engine);
  }
});
