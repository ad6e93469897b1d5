import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { followBirthOffset, offsetAt } from '../../web/src/shared/offset-field.js';
import { formHtml as compatForm } from '../../web/src/hd-compat/compat.js';
import { formHtml as hdForm } from '../../web/src/human-design/render.js';
import { autofill } from '../../web/src/app/host.js';

test('offsetAt: the offset in force at the wall-clock birth moment of a zone', () => {
  for (const [zone, date, time, want] of [
    ['Europe/Moscow', '1985-07-15', '12:00', 4], // summer time
    ['Europe/Moscow', '1985-01-15', '12:00', 3],
    ['Europe/Moscow', '2012-01-15', '', 4], // all year +4 in 2011–2014; no time is noon
    ['Asia/Kolkata', '1992-08-20', '18:30', 5.5],
    ['Europe/Berlin', '2021-03-28', '02:30', 2], // skipped by the clocks: the new time
    ['Europe/Moscow', '15.01.1985', '12:00', null],
    ['Nowhere/City', '1985-01-15', '12:00', null],
    ['', '1985-01-15', '12:00', null],
  ])
    assert.equal(offsetAt(zone, date, time), want, `${zone} ${date} ${time}`);
});

const PROFILE = {
  name: 'Анна',
  date: '1985-07-15',
  time: '10:00',
  city: 'Москва',
  lat: 55.75,
  lon: 37.62,
  tz: 3,
  gender: 'f',
};

function compatPage() {
  const dom = new JSDOM(`<!doctype html><body><div id="mount">${compatForm()}</div></body>`);
  const doc = dom.window.document;
  for (const p of ['a', 'b']) {
    followBirthOffset(doc, {
      tzId: `hc-${p}-tz`,
      dateId: `hc-${p}-date`,
      timeId: `hc-${p}-time`,
      ruleId: `hc-${p}-tz-rule`,
      placeId: `hc-${p}-city`,
    });
  }
  const $ = (id) => doc.getElementById(id);
  const type = (id, value) => {
    $(id).value = value;
    $(id).dispatchEvent(new dom.window.Event('input', { bubbles: true }));
    $(id).dispatchEvent(new dom.window.Event('change', { bubbles: true }));
  };
  const shown = (p) => !$(`hc-${p}-tz-rule`).hidden;
  return { dom, doc, $, type, shown };
}

test('the clock-change note shows only while the offset is the one the app filled', () => {
  const { doc, $, type, shown } = compatPage();
  // Nothing filled yet: the defaults are nobody's offset.
  assert.deepEqual([shown('a'), shown('b')], [false, false]);
  // The profile fills partner 1: the summer offset of that birth, and the note.
  autofill(doc.getElementById('mount'), PROFILE, 'hd-sovmestimost');
  assert.equal($('hc-a-tz').value, '4');
  assert.deepEqual([shown('a'), shown('b')], [true, false]);
  assert.equal($('hc-b-date').value, '1992-08-20', 'partner 2 is never filled');
  // A new birth date: the offset in force then, still the app's.
  type('hc-a-date', '1985-01-15');
  assert.deepEqual([$('hc-a-tz').value, shown('a')], ['3', true]);
  // A value typed by hand is the user's: no note, and a later date change keeps it.
  type('hc-a-tz', '2');
  assert.equal(shown('a'), false);
  type('hc-a-date', '1985-07-15');
  assert.deepEqual([$('hc-a-tz').value, shown('a')], ['2', false]);
});

test("partner 2's place fills partner 2's offset in force at that birth, by the same rule", () => {
  const { dom, $, type, shown } = compatPage();
  type('hc-b-date', '1992-08-20');
  type('hc-b-time', '18:30');
  // A built-in city typed in full.
  type('hc-b-city', 'Москва');
  assert.deepEqual([$('hc-b-tz').value, shown('b')], ['4', true]);
  type('hc-b-date', '1992-12-20');
  assert.deepEqual([$('hc-b-tz').value, shown('b')], ['3', true]);
  // A place chosen from the picker's list carries its zone.
  $('hc-b-city').value = 'Пуна';
  $('hc-b-city').dispatchEvent(
    new dom.window.CustomEvent('vemla-place', { bubbles: true, detail: { name: 'Пуна', zone: 'Asia/Kolkata' } }),
  );
  assert.deepEqual([$('hc-b-tz').value, shown('b')], ['5.5', true]);
  assert.equal(shown('a'), false);
});

test("the place fields are the birth-place picker's, wired to their own partner", () => {
  const doc = new JSDOM(`<!doctype html><body>${compatForm()}${hdForm()}</body>`).window.document;
  for (const p of ['hc-a', 'hc-b', 'hd']) {
    const el = doc.getElementById(`${p}-city`);
    assert.ok(el.hasAttribute('data-vemla-city'), p);
    assert.deepEqual([el.dataset.tz, el.dataset.date, el.dataset.time], [`${p}-tz`, `${p}-date`, `${p}-time`], p);
    assert.equal(doc.querySelector(`label[for="${p}-city"]`).textContent.replace(/:$/, ''), 'Место рождения', p);
    assert.equal(doc.getElementById(`${p}-tz-rule`).hidden, true, p);
  }
});
