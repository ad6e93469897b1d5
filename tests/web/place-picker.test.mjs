import { test } from 'node:test';
import assert from 'node:assert/strict';
import { page, run } from './support/widget.mjs';
import { servePlaces } from './support/places.mjs';

const FORM = `
  <input id="date" value="1985-07-01"><input id="time" value="14:30">
  <input id="city" data-vemla-city data-lat="lat" data-lon="lon" data-tz="tz" data-zone="zone" data-date="date" data-time="time">
  <input id="lat"><input id="lon"><input id="tz"><input id="zone">`;

async function pickerPage({ html = FORM, fail = false } = {}) {
  const dom = page(html);
  await new Promise((resolve) => dom.window.addEventListener('load', resolve));
  const requests = servePlaces(dom, { fail });
  run(dom, 'engines/city-picker.js');
  const doc = dom.window.document;
  const el = (id) => doc.getElementById(id);
  const city = el('city');
  const list = () => doc.getElementById(city.getAttribute('aria-controls'));
  const type = (text) => {
    city.focus();
    city.value = text;
    city.dispatchEvent(new dom.window.Event('input', { bubbles: true }));
  };
  const key = (k) =>
    city.dispatchEvent(new dom.window.KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  const options = () => [...list().querySelectorAll('[role="option"]')].map((li) => li.textContent);
  const fields = () => ['lat', 'lon', 'tz', 'zone'].map((id) => el(id).value);
  return { dom, doc, el, city, list, type, key, options, fields, requests, cp: dom.window.VemlaCityPicker };
}

test('the table is fetched only when a place field is first used, and once per page', async () => {
  const p = await pickerPage();
  assert.deepEqual(p.requests, []);
  p.city.focus();
  p.city.dispatchEvent(new p.dom.window.Event('focus'));
  await p.cp.load();
  run(p.dom, 'engines/city-picker.js'); // a widget loads the picker again
  await p.dom.window.VemlaCityPicker.load();
  assert.deepEqual(p.requests, ['/data/places.txt']);
  assert.equal(p.dom.window.VemlaCityPicker.loaded(), true);
});

test('typing shows places with region and country; arrows, Enter and Escape work the list', async () => {
  const p = await pickerPage();
  p.type('Кировск');
  assert.match(p.list().textContent, /Загружаю список мест/);
  await p.cp.load();
  await new Promise((r) => setTimeout(r, 0));
  assert.equal(p.city.getAttribute('aria-expanded'), 'true');
  assert.deepEqual(p.options().slice(0, 3), [
    'КировскМурманская область, Россия',
    'КировскЛуганская область, Украина',
    'КировскЛенинградская область, Россия',
  ]);
  p.key('ArrowDown');
  p.key('ArrowDown');
  p.key('ArrowDown');
  const active = p.doc.getElementById(p.city.getAttribute('aria-activedescendant'));
  assert.equal(active.getAttribute('aria-selected'), 'true');
  assert.match(active.textContent, /Ленинградская/);
  const chosen = [];
  p.city.addEventListener('vemla-place', (e) => chosen.push(e.detail.region));
  p.key('Enter');
  assert.deepEqual(chosen, ['Ленинградская область']);
  assert.equal(p.city.value, 'Кировск');
  assert.equal(p.list().hidden, true);
  assert.equal(p.city.getAttribute('aria-expanded'), 'false');
  // the place's own zone; the offset in force at the form's summer 1985 birth
  assert.deepEqual(p.fields(), ['59.88', '31', '4', 'Europe/Moscow']);

  p.type('Влади');
  assert.equal(p.list().hidden, false);
  p.key('Escape');
  assert.equal(p.list().hidden, true);
  assert.deepEqual(p.fields(), ['59.88', '31', '4', 'Europe/Moscow'], 'nothing chosen, nothing written');
  // a press with the mouse chooses too
  p.type('podolsk');
  p.list()
    .querySelector('[role="option"]')
    .dispatchEvent(new p.dom.window.MouseEvent('click', { bubbles: true }));
  assert.deepEqual([p.city.value, ...p.fields()], ['Подольск', '55.42', '37.55', '4', 'Europe/Moscow']);
});

test('the built-in cities still fill at once; a unique gazetteer name typed in full is taken on change', async () => {
  const p = await pickerPage({ html: FORM.replace(' data-date="date" data-time="time"', '') });
  p.type('Катманду');
  assert.deepEqual(p.fields(), ['27.72', '85.32', '5.75', 'Asia/Kathmandu']);
  await p.cp.load();
  p.type('Обнинск');
  assert.deepEqual(p.fields(), ['27.72', '85.32', '5.75', 'Asia/Kathmandu'], 'typing alone writes nothing');
  p.city.dispatchEvent(new p.dom.window.Event('change', { bubbles: true }));
  assert.deepEqual(p.fields(), ['55.1', '36.61', '3', 'Europe/Moscow'], 'the standard offset without a birth date');
  // several places of that name: nothing is guessed
  p.type('Кировск');
  p.city.dispatchEvent(new p.dom.window.Event('change', { bubbles: true }));
  assert.deepEqual(p.fields(), ['55.1', '36.61', '3', 'Europe/Moscow']);
});

test('unknown text and markup show a note as text; a failed table says so and writes nothing', async () => {
  const p = await pickerPage();
  await p.cp.load();
  p.type('<img src=x onerror=alert(1)>"\'');
  assert.equal(p.list().querySelector('img'), null);
  assert.match(p.list().textContent, /Такого места нет в списке — укажите координаты вручную/);
  assert.deepEqual(p.options(), []);
  p.type('ж'.repeat(10240));
  assert.deepEqual(p.options(), []);
  assert.deepEqual(p.fields(), ['', '', '', '']);

  const f = await pickerPage({ fail: true });
  f.type('Подольск');
  await f.cp.load();
  await new Promise((r) => setTimeout(r, 0));
  assert.equal(f.cp.failed(), true);
  assert.match(f.list().textContent, /Список мест не загрузился — укажите координаты вручную/);
  assert.deepEqual(f.fields(), ['', '', '', '']);
});
