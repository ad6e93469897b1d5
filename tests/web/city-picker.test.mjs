import { test } from 'node:test';
import assert from 'node:assert/strict';
import { page, run, ready, loadedPage } from './support/widget.mjs';
import { CITIES } from '../../web/src/city-picker/cities.js';
import { lookupCity, normalizeCityName, buildIndex } from '../../web/src/city-picker/lookup.js';

const FORM = `
  <input id="city" data-vemla-city data-lat="lat" data-lon="lon" data-tz="tz">
  <input id="lat" value=""><input id="lon" value=""><input id="tz" value="">`;

function type(dom, id, text, kind = 'input') {
  const el = dom.window.document.getElementById(id);
  el.value = text;
  el.dispatchEvent(new dom.window.Event(kind, { bubbles: true }));
}

const val = (dom, id) => dom.window.document.getElementById(id).value;
const fields = (dom) => [val(dom, 'lat'), val(dom, 'lon'), val(dom, 'tz')];

test('the table: 206 cities with distinct normalised names and plausible records', () => {
  assert.equal(CITIES.length, 206);
  assert.equal(buildIndex(CITIES).size, 206);
  for (const c of CITIES) {
    assert.ok(c.name && c.name === c.name.trim(), c.name);
    assert.ok(Math.abs(c.lat) <= 90 && Math.abs(c.lon) <= 180, c.name);
    assert.ok(Number.isFinite(c.tz) && Math.abs(c.tz) <= 14, c.name);
  }
  assert.deepEqual(CITIES[0], { name: 'Москва', lat: 55.75, lon: 37.62, tz: 3, iana: 'Europe/Moscow' });
  assert.equal(CITIES[205].name, 'Окленд');
  assert.throws(() => buildIndex([{ name: 'Орёл' }, { name: ' орел' }]), /duplicate/);
});

// The offset of a zone at a UTC instant, in hours, from the Intl zone data.
function offsetAt(zone, ms) {
  const part = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'longOffset' })
    .formatToParts(new Date(ms))
    .find((p) => p.type === 'timeZoneName').value;
  const m = /GMT(?:([+-])(\d\d):(\d\d))?/.exec(part);
  return m[1] ? (m[1] === '-' ? -1 : 1) * (Number(m[2]) + Number(m[3]) / 60) : 0;
}

test('every city carries an IANA zone whose standard offset is the listed one', () => {
  const wrong = [];
  for (const c of CITIES) {
    assert.doesNotThrow(() => new Intl.DateTimeFormat('en', { timeZone: c.iana }), c.name);
    const year = [];
    for (let month = 0; month < 12; month++) year.push(offsetAt(c.iana, Date.UTC(2026, month, 15)));
    if (Math.min(...year) !== c.tz) wrong.push(`${c.name} ${c.iana} ${c.tz} vs ${Math.min(...year)}`);
  }
  assert.deepEqual(wrong, []);
});

test('the zones give the historical offsets of summer time and the 2011–2014 Russian rules', () => {
  const at = (name) => lookupCity(name).iana;
  // [city, local noon date, offset in force]
  const cases = [
    ['Москва', [1985, 7, 1], 4],
    ['Москва', [1985, 1, 15], 3],
    ['Москва', [2012, 1, 15], 4],
    ['Москва', [2016, 7, 1], 3],
    ['Екатеринбург', [1982, 7, 1], 6],
    ['Екатеринбург', [1982, 1, 15], 5],
    ['Самара', [1985, 7, 1], 5],
    ['Киев', [1990, 7, 1], 3],
    ['Нью-Йорк', [2000, 1, 15], -5],
    ['Нью-Йорк', [2000, 7, 1], -4],
    ['Дели', [1990, 7, 1], 5.5],
    ['Катманду', [1990, 7, 1], 5.75],
    ['Окленд', [2000, 1, 15], 13],
  ];
  for (const [name, [y, m, d], want] of cases) {
    assert.equal(offsetAt(at(name), Date.UTC(y, m - 1, d, 12 - want)), want, `${name} ${y}-${m}-${d}`);
  }
});

test('lookup ignores case, surrounding spaces and ё/е, and finds nothing else', () => {
  const cases = [
    ['Москва', 'Москва'],
    ['  МОСКВА  ', 'Москва'],
    ['москва ', 'Москва'],
    ['Кишинев', 'Кишинёв'],
    ['КИШИНЁВ', 'Кишинёв'],
    ['нью-йорк', 'Нью-Йорк'],
    ['\tсанкт-петербург\n', 'Санкт-Петербург'],
    ['Моск', null],
    ['Москва-1', null],
    ['Санкт Петербург', null],
    ['', null],
    ['   ', null],
    [null, null],
    [undefined, null],
  ];
  for (const [text, want] of cases) {
    const hit = lookupCity(text);
    assert.equal(hit ? hit.name : null, want, JSON.stringify(text));
  }
  assert.equal(normalizeCityName(' Ёлка Орёл '), 'елка орел');
});

test('typing a listed city writes its latitude, longitude and offset (fractional, zero, negative)', async () => {
  const dom = await loadedPage(FORM);
  run(dom, 'engines/city-picker.js');
  const cases = [
    ['Катманду', ['27.72', '85.32', '5.75']],
    ['Тегеран', ['35.69', '51.39', '3.5']],
    ['Лондон', ['51.51', '-0.13', '0']],
    ['Нью-Йорк', ['40.71', '-74.01', '-5']],
    [' кишинев ', ['47.01', '28.86', '2']],
  ];
  for (const [text, want] of cases) {
    type(dom, 'city', text);
    assert.deepEqual(fields(dom), want, text);
  }
  // "change" (choosing from the list) works as well as typing
  type(dom, 'city', 'Дели', 'change');
  assert.deepEqual(fields(dom), ['28.61', '77.21', '5.5']);
});

test('a prefix or an unknown name leaves the companion fields as they were', async () => {
  const dom = await loadedPage(FORM);
  run(dom, 'engines/city-picker.js');
  type(dom, 'city', 'Моск');
  assert.deepEqual(fields(dom), ['', '', '']);
  type(dom, 'city', 'Москва');
  assert.deepEqual(fields(dom), ['55.75', '37.62', '3']);
  for (const text of ['Москв', 'Атлантида', '']) {
    type(dom, 'city', text);
    assert.deepEqual(fields(dom), ['55.75', '37.62', '3'], text);
  }
});

test('each write fires input then change on the companion field, bubbling', async () => {
  const dom = await loadedPage(`<form id="f">${FORM}</form>`);
  run(dom, 'engines/city-picker.js');
  const seen = [];
  dom.window.document.getElementById('f').addEventListener('input', (e) => seen.push(`input:${e.target.id}`));
  dom.window.document.getElementById('f').addEventListener('change', (e) => seen.push(`change:${e.target.id}`));
  type(dom, 'city', 'Минск');
  // the picker listens on the field itself, so its writes come before the
  // field's own event reaches the form
  assert.deepEqual(seen, ['input:lat', 'change:lat', 'input:lon', 'change:lon', 'input:tz', 'change:tz', 'input:city']);
});

test('attaching twice and running the script twice bind once and keep one suggestion list', async () => {
  const dom = await loadedPage(FORM);
  const doc = dom.window.document;
  run(dom, 'engines/city-picker.js');
  const first = dom.window.VemlaCityPicker;
  assert.equal(first.attach('city'), doc.getElementById('city'));
  first.attach(doc.getElementById('city'), { latId: 'lon' });
  run(dom, 'engines/city-picker.js');
  assert.notEqual(dom.window.VemlaCityPicker, first);
  dom.window.VemlaCityPicker.refresh();
  ready(dom);

  // one suggestion list for the input, right after it, owned by it
  const lists = doc.querySelectorAll('[role="listbox"]');
  assert.equal(lists.length, 1);
  assert.equal(lists[0].previousElementSibling, doc.getElementById('city'));
  assert.equal(doc.getElementById('city').getAttribute('aria-controls'), lists[0].id);
  assert.equal(doc.querySelectorAll('style#vemla-place-style').length, 1);

  let writes = 0;
  doc.getElementById('lat').addEventListener('input', () => writes++);
  type(dom, 'city', 'Минск');
  assert.equal(writes, 1);
  // the first binding (from the attributes) is the one that holds
  assert.deepEqual(fields(dom), ['53.9', '27.57', '3']);
  const city = doc.getElementById('city');
  assert.equal(city.getAttribute('role'), 'combobox');
  assert.equal(city.getAttribute('autocomplete'), 'off');
});

test('attach options take precedence over the attributes; missing companions are skipped', async () => {
  const dom = await loadedPage(`
    <input id="c1" data-lat="lat" data-lon="lon" data-tz="tz" list="mine" autocomplete="on">
    <input id="lat"><input id="lon"><input id="tz">
    <input id="a-lat"><input id="a-lon">`);
  run(dom, 'engines/city-picker.js');
  const el = dom.window.VemlaCityPicker.attach('c1', { latId: 'a-lat', lonId: 'a-lon', tzId: 'nowhere' });
  assert.equal(el.getAttribute('list'), 'mine');
  assert.equal(el.getAttribute('autocomplete'), 'on');
  type(dom, 'c1', 'Токио');
  assert.equal(val(dom, 'a-lat'), '35.69');
  assert.equal(val(dom, 'a-lon'), '139.69');
  assert.deepEqual(fields(dom), ['', '', '']);
  assert.equal(dom.window.VemlaCityPicker.attach('no-such-id'), null);
});

test('marked inputs are bound when the page becomes ready, including widgets inserted later', async () => {
  // script runs while the page is still loading: binds on the page-ready event
  const dom = page(FORM);
  run(dom, 'engines/city-picker.js');
  await new Promise((resolve) => dom.window.addEventListener('load', resolve));
  type(dom, 'city', 'Баку');
  assert.deepEqual(fields(dom), ['40.41', '49.87', '4']);

  // a widget inserted afterwards, announced by the host's synthetic page-ready event
  const doc = dom.window.document;
  const w = doc.createElement('div');
  w.innerHTML =
    '<input id="w-city" data-vemla-city data-lat="w-lat" data-lon="w-lon"><input id="w-lat"><input id="w-lon">';
  doc.body.insertBefore(w, doc.body.firstChild);
  ready(dom);
  ready(dom);
  let writes = 0;
  doc.getElementById('w-lat').addEventListener('change', () => writes++);
  type(dom, 'w-city', 'Перт');
  assert.equal(val(dom, 'w-lat'), '-31.95');
  assert.equal(val(dom, 'w-lon'), '115.86');
  assert.equal(writes, 1);
  assert.equal(doc.querySelectorAll('[role="listbox"]').length, 2); // one per bound input
});

test('the global object exposes the table and the same lookup', async () => {
  const dom = await loadedPage('');
  run(dom, 'engines/city-picker.js');
  const cp = dom.window.VemlaCityPicker;
  assert.equal(cp.cities.length, 206);
  assert.equal(cp.lookup(' КАТМАНДУ ').tz, 5.75);
  assert.equal(cp.lookup('Катм'), null);
});

test('nearestCity finds the listed city of a point within the radius, and nothing farther', async () => {
  const { nearestCity, distanceKm } = await import('../../web/src/city-picker/lookup.js');
  // Москва–Санкт-Петербург is about 634 km
  assert.ok(Math.abs(distanceKm(55.75, 37.62, 59.94, 30.31) - 634) < 5);
  const cases = [
    [[55.75, 37.62], 'Москва'], // exactly a listed centre
    [[56.83, 60.6], 'Екатеринбург'], // the fallback list's slightly different coordinates
    [[55.98, 37.18], 'Москва'], // Зеленоград, ~35 km
    [[53.51, 49.42], 'Тольятти'], // nearer to Тольятти than to Самара
    [[40.71, -74.01], 'Нью-Йорк'],
    [[-33.87, 151.21], 'Сидней'],
    [[64.0, 100.0], null], // the middle of Siberia
    [[0, 0], null],
    [['', 37.62], null],
    [[null, null], null],
    [['x', 37], null],
  ];
  for (const [[lat, lon], want] of cases) {
    const hit = nearestCity(lat, lon);
    assert.equal(hit ? hit.name : null, want, `${lat}, ${lon}`);
  }
  assert.equal(nearestCity(55.98, 37.18, 10), null);
  assert.equal(nearestCity(55.75, 37.62).iana, 'Europe/Moscow');
});
