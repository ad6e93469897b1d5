import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { autofill, computeButton, genderKind, waitAndFill } from '../../web/src/app/host.js';
import { env } from '../../web/src/app/env.js';
import { fakeClock, useClock } from './support/frame.mjs';

const PROFILE = {
  name: 'Анна',
  date: '1985-03-07',
  time: '09:05',
  city: 'Дели',
  lat: 28.61,
  lon: 77.21,
  tz: 5.5,
  gender: 'f',
  lny: true,
  gua: { gua: 8, element: 'Земля', good: [] },
};

// A fixture fragment in a container; every control records its events and
// every button its clicks.
function widget(html) {
  const dom = new JSDOM(`<!doctype html><body><div id="mount">${html}</div></body>`);
  const doc = dom.window.document;
  const events = [];
  const clicks = [];
  for (const el of doc.querySelectorAll('input, select, textarea')) {
    for (const t of ['input', 'change']) el.addEventListener(t, () => events.push(`${el.id || el.name}:${t}`));
  }
  for (const b of doc.querySelectorAll('button, input[type=submit], input[type=button]')) {
    b.addEventListener('click', () => clicks.push(b.id || b.textContent));
  }
  const $ = (id) => doc.getElementById(id);
  return { dom, doc, mount: $('mount'), events, clicks, $ };
}

test('genderKind reads whole words, female first, Latin and Cyrillic alike', () => {
  const cases = [
    ['female', 'f'],
    ['Female', 'f'],
    ['male', 'm'],
    ['f', 'f'],
    ['m', 'm'],
    ['fem', 'f'],
    ['mal', 'm'],
    ['woman', 'f'],
    ['women', 'f'],
    ['man', 'm'],
    ['men', 'm'],
    ['zhen', 'f'],
    ['muzh', 'm'],
    ['ж', 'f'],
    ['Ж', 'f'],
    ['жен', 'f'],
    ['жён', 'f'],
    ['м', 'm'],
    ['муж', 'm'],
    ['М', 'm'],
    ['女', 'f'],
    ['男', 'm'],
    ['sex-f', 'f'],
    ['g_m', 'm'],
    ['gender: female', 'f'],
    // words inside other words do not count
    ['Мужской', null],
    ['Женский', null],
    ['mega', null],
    ['form', null],
    ['manual', null],
    ['human', null],
    ['муза', null],
    ['жёлтый', null],
    ['', null],
    [null, null],
    ['1', null],
  ];
  for (const [text, want] of cases) assert.equal(genderKind(text), want, JSON.stringify(text));
});

test('the id rules fill each control by the first rule that matches, in order', () => {
  const w = widget(`
    <input id="x-lat"><input id="x-lon"><input id="x-lng"><input id="x-tz"><input id="x-zone"><input id="x-utc">
    <input id="x-pojas"><input id="x-city"><input id="x-gorod">
    <input id="x-latdate"><input id="city-time"><input id="dob-name">
    <input id="x-date"><input id="x-dob"><input id="x-bd"><input id="x-rozhd"><input type="date" id="plain">
    <input id="x-time"><input id="x-hour"><input id="x-chas"><input type="time" id="t2x">
    <input type="number" id="x-year"><input type="number" id="n1" max="2100"><input type="number" id="n2" value="1970">
    <input type="number" id="cnt" value="5"><input type="number" id="gy">
    <input id="x-name"><input id="x-fio"><input id="other" value="keep"><textarea id="q-name"></textarea>
  `);
  autofill(w.mount, PROFILE, 'kalkulyator-numerologiya');
  const want = {
    'x-lat': '28.61',
    'x-lon': '77.21',
    'x-lng': '77.21',
    'x-tz': '5.5',
    'x-zone': '5.5',
    'x-utc': '5.5',
    'x-pojas': '5.5',
    'x-city': 'Дели',
    'x-gorod': 'Дели',
    'x-latdate': '28.61', // latitude comes before the date rule
    'city-time': 'Дели', // city before time
    'dob-name': '1985-03-07', // date before name
    'x-date': '1985-03-07',
    'x-dob': '1985-03-07',
    'x-bd': '1985-03-07',
    'x-rozhd': '1985-03-07',
    plain: '1985-03-07',
    'x-time': '09:05',
    'x-hour': '09:05',
    'x-chas': '09:05',
    t2x: '09:05',
    'x-year': '1985',
    n1: '1985',
    n2: '1985',
    cnt: '5',
    gy: '1985',
    'x-name': 'Анна',
    'x-fio': 'Анна',
    other: 'keep',
    'q-name': 'Анна',
  };
  for (const [id, v] of Object.entries(want)) assert.equal(w.$(id).value, v, id);
  // every filled or unchanged control is announced with input then change
  assert.ok(w.events.includes('other:input') && w.events.includes('other:change'));
  assert.ok(w.events.indexOf('x-lat:input') < w.events.indexOf('x-lat:change'));
});

test('a date or time control never takes a coordinate or an offset (tzolkin-dob is a date)', () => {
  const w = widget(`<input type="date" id="tzolkin-dob" value="1990-08-24"><input type="time" id="utc-lon-time">
    <input type="date" id="lat-day"><input id="tz-text">`);
  autofill(w.mount, { ...PROFILE, tz: 3 }, 'kalendar-majya');
  assert.equal(w.$('tzolkin-dob').value, '1985-03-07');
  assert.equal(w.$('utc-lon-time').value, '09:05');
  assert.equal(w.$('lat-day').value, '1985-03-07');
  // the offset in force at a Дели birth (Asia/Kolkata), not the stored 3
  assert.equal(w.$('tz-text').value, '5.5');
});

test('an offset of zero is written as 0, and a missing coordinate leaves the field as it was', () => {
  const w = widget('<input id="b-tz2" value="x"><input id="my-tz" value="3"><input id="my-lat" value="55">');
  autofill(w.mount, { ...PROFILE, tz: 0, lat: undefined }, 'natalnaya-karta');
  assert.equal(w.$('my-tz').value, '0');
  assert.equal(w.$('my-lat').value, '55');
});

test('fields of a second person and range ends are skipped entirely', () => {
  const ids = [
    'partner-date',
    'd2',
    'x-d2',
    'hc-b-date',
    'b-date',
    'date-to',
    'p-2',
    'y2',
    'cd2',
    'cg2',
    'second-name',
    'drug-dob',
    'name2',
  ];
  const w = widget(ids.map((id) => `<input id="${id}" value="keep">`).join('') + '<input id="date2" value="keep">');
  autofill(w.mount, PROFILE, 'kalkulyator-numerologiya');
  for (const id of ids.filter((i) => i !== 'name2')) {
    assert.equal(w.$(id).value, 'keep', id);
    assert.ok(!w.events.some((e) => e.startsWith(`${id}:`)), `${id} got no events`);
  }
  // "name2": no non-letter before the 2, so it is not a second-person field
  assert.equal(w.$('name2').value, 'Анна');
  assert.equal(w.$('date2').value, '1985-03-07');
});

test('gender radios follow the profile; "female" never counts as male', () => {
  for (const [gender, want] of [
    ['f', 'female'],
    ['m', 'male'],
  ]) {
    const w = widget(`<label><input type="radio" name="g" id="r1" value="male" checked> М</label>
      <label><input type="radio" name="g" id="r2" value="female"> Ж</label>`);
    autofill(w.mount, { ...PROFILE, gender }, 'human-design');
    const checked = [...w.doc.querySelectorAll('input[name=g]')].filter((r) => r.checked).map((r) => r.value);
    assert.deepEqual(checked, [want], gender);
    assert.ok(w.events.includes('r1:change') && w.events.includes('r2:change'));
  }
  // gender read from the label alone
  const w = widget(`<input type="radio" name="s" id="a" value="1"><label for="a">муж</label>
    <input type="radio" name="s" id="b" value="2"><label for="b">жен</label>`);
  autofill(w.mount, PROFILE, 'human-design');
  assert.equal(w.$('a').checked, false);
  assert.equal(w.$('b').checked, true);
});

test('other radio groups get their first option only when nothing is ticked and the calculator is not interactive', () => {
  const html = `<input type="radio" name="mode" id="mode1" value="a"><input type="radio" name="mode" id="mode2" value="b">
    <input type="radio" name="kind" id="k1" value="x"><input type="radio" name="kind" id="k2" value="y" checked>`;
  const w = widget(html);
  autofill(w.mount, PROFILE, 'bioritmy-raschet');
  assert.deepEqual(
    [w.$('mode1').checked, w.$('mode2').checked, w.$('k1').checked, w.$('k2').checked],
    [true, false, false, true],
  );
  const t = widget(html);
  autofill(t.mount, PROFILE, 'tip-lichnosti');
  assert.deepEqual([t.$('mode1').checked, t.$('mode2').checked], [false, false]);
  assert.equal(t.events.length, 0);
});

test('a gender select takes the profile gender; other selects keep their choice but hear input and change', () => {
  const w =
    widget(`<select id="gs"><option value="m" selected>Мужской</option><option value="f">Женский</option></select>
    <select id="zodiac"><option value="aries">Овен</option><option value="leo" selected>Лев</option></select>
    <select id="partner-sex"><option value="m" selected>Мужской</option><option value="f">Женский</option></select>`);
  autofill(w.mount, PROFILE, 'kalkulyator-gua');
  assert.equal(w.$('gs').value, 'f');
  assert.equal(w.$('zodiac').value, 'leo');
  assert.ok(w.events.includes('zodiac:input') && w.events.includes('zodiac:change'));
  assert.equal(w.$('partner-sex').value, 'm');
  const m = widget('<select id="gs"><option value="f">Женский</option><option value="m">Мужской</option></select>');
  autofill(m.mount, { ...PROFILE, gender: 'm' }, 'kalkulyator-gua');
  assert.equal(m.$('gs').value, 'm');
});

test('check boxes: the Chinese New Year box is ticked for lny, never unticked, and nothing else is touched', () => {
  const html =
    ['gb', 'x-lny', 'before-ny', 'born-feb', 'nov-x', 'gbx', 'other']
      .map((id) => `<input type="checkbox" id="${id}">`)
      .join('') + '<input type="checkbox" id="lny-on" checked>';
  const w = widget(html);
  autofill(w.mount, PROFILE, 'kalkulyator-gua');
  const state = (x) => Object.fromEntries([...x.doc.querySelectorAll('input')].map((i) => [i.id, i.checked]));
  assert.deepEqual(state(w), {
    gb: true,
    'x-lny': true,
    'before-ny': true,
    'born-feb': true,
    'nov-x': true,
    gbx: false,
    other: false,
    'lny-on': true,
  });
  assert.equal(w.events.length, 0, 'check boxes are ticked without events');
  const n = widget(html);
  autofill(n.mount, { ...PROFILE, lny: false }, 'kalkulyator-gua');
  assert.deepEqual(state(n), {
    gb: false,
    'x-lny': false,
    'before-ny': false,
    'born-feb': false,
    'nov-x': false,
    gbx: false,
    other: false,
    'lny-on': true,
  });
});

test('a year field gets the current year for the annual flying stars and the birth year elsewhere', () => {
  const restore = useClock(env, fakeClock(new Date(2031, 5, 1, 12, 0)));
  try {
    const html = '<input type="number" id="gy" min="1920" max="2035"><input type="number" id="fs-y" max="2100">';
    const stars = widget(html);
    autofill(stars.mount, PROFILE, 'letyashchie-zvezdy');
    assert.deepEqual([stars.$('gy').value, stars.$('fs-y').value], ['2031', '2031']);
    const gua = widget(html);
    autofill(gua.mount, PROFILE, 'kalkulyator-gua');
    assert.deepEqual([gua.$('gy').value, gua.$('fs-y').value], ['1985', '1985']);
    const none = widget(html);
    autofill(none.mount, { ...PROFILE, date: '' }, 'kalkulyator-gua');
    assert.equal(none.$('gy').value, '1990');
  } finally {
    restore();
  }
});

test('date selection keeps its event dates and takes the birth date for the clash; day calendars keep date and time', () => {
  const ds =
    widget(`<input type="date" id="ds-date" value="2027-01-10"><input type="date" id="ds-birth" value="1990-05-15">
    <select id="ds-event"><option value="wed">Свадьба</option><option value="move" selected>Переезд</option></select>
    <input id="ds-lat"><input id="ds-lon"><input id="ds-tz"><input id="ds-city"><button id="ds-go">Подобрать</button>`);
  autofill(ds.mount, PROFILE, 'vybor-daty');
  assert.equal(ds.$('ds-date').value, '2027-01-10');
  assert.equal(ds.$('ds-birth').value, '1985-03-07');
  assert.equal(ds.$('ds-event').value, 'move');
  assert.deepEqual(
    ['ds-lat', 'ds-lon', 'ds-tz', 'ds-city'].map((id) => ds.$(id).value),
    ['28.61', '77.21', '5.5', 'Дели'],
  );
  assert.ok(!ds.events.some((e) => e.startsWith('ds-date:')), 'event date not announced');
  assert.deepEqual(ds.clicks, [], 'interactive: nothing pressed');

  for (const id of ['panchang', 'yoga-kalendar']) {
    const pc = widget(`<input type="date" id="pc-date" value="2026-12-15"><input type="time" id="pc-time" value="06:00">
      <input id="pc-lat" value="55.75"><input id="pc-lon" value="37.62"><input id="pc-tz" value="3"><button id="pc-go">Рассчитать</button>`);
    autofill(pc.mount, PROFILE, id);
    assert.deepEqual(
      ['pc-date', 'pc-time', 'pc-lat', 'pc-lon', 'pc-tz'].map((x) => pc.$(x).value),
      ['2026-12-15', '06:00', '28.61', '77.21', '5.5'],
      id,
    );
    assert.deepEqual(pc.clicks, [], id);
  }
});

test("the I Ching day field keeps the day it holds; only the question box is the user's", () => {
  const ic = widget(`<input type="date" id="ic-date" value="2026-12-15"><input type="text" id="ic-question">
    <button id="ic-day">Гексаграмма дня</button><button id="ic-cast">Задать вопрос и бросить монеты</button>`);
  autofill(ic.mount, PROFILE, 'i-czin');
  assert.equal(ic.$('ic-date').value, '2026-12-15');
  assert.equal(ic.$('ic-question').value, '');
  assert.deepEqual(ic.clicks, []);
});

test('the compute button: first recognised by class, id or text, else the first candidate; burger, search and close never', () => {
  const cases = [
    [
      '<button class="burger">≡</button><button id="s" class="x-search">Найти</button><button id="find">Поиск</button><button id="reset">Сброс</button><button id="ok">Рассчитать</button>',
      'ok',
    ],
    ['<button id="reset">Сброс</button><button id="x-go">Ок</button>', 'x-go'],
    ['<button id="info">Инфо</button><button id="b" class="btn calc-submit-btn">Дальше</button>', 'b'],
    ['<button id="x-algo">Инфо</button><button id="mega-go">Ок</button>', 'mega-go'],
    ['<button id="gocart">A</button><button id="cast_1">B</button>', 'cast_1'],
    ['<button id="info">Инфо</button><input type="submit" id="sub" value="Узнать результат">', 'sub'],
    ['<button id="a">Сброс</button><button id="b">Далее</button>', 'a'],
    ['<button id="x" class="Close">×</button><button id="y">Далее</button>', 'y'],
    ['<button id="p">ПОСТРОИТЬ</button><button id="q" class="calc-submit-btn">Go</button>', 'p'],
    ['<button id="gcalc">Рассчитать число Гуа</button>', 'gcalc'],
    ['<button class="close">×</button>', null],
  ];
  for (const [html, want] of cases) {
    const w = widget(html);
    const b = computeButton(w.mount);
    assert.equal(b ? b.id : null, want, html);
    autofill(w.mount, PROFILE, 'kalkulyator-numerologiya');
    assert.deepEqual(w.clicks, want ? [want] : [], `pressed once: ${html}`);
  }
});

test('interactive calculators are filled but never pressed', () => {
  for (const id of ['tip-lichnosti', 'kalkulyator-taro', 'hd-sovmestimost', 'vostozhny-goroskop-sovmestimost']) {
    const w = widget(
      '<input type="date" id="ic-date"><input type="radio" name="ans" value="1"><button id="ic-go" class="calc-submit-btn">Рассчитать</button>',
    );
    autofill(w.mount, PROFILE, id);
    assert.equal(w.$('ic-date').value, '1985-03-07', id);
    assert.deepEqual(w.clicks, [], id);
    assert.equal(w.doc.querySelector('[name=ans]').checked, false, id);
  }
});

test('waitAndFill fills as soon as a button exists, or inputs from the third try, or after 15 tries', () => {
  const clock = fakeClock(new Date(2026, 11, 15, 10, 0));
  const restore = useClock(env, clock);
  try {
    const w = widget('<input id="w-date">');
    waitAndFill(w.mount, PROFILE, 0, 'harakter-po-dnyu');
    assert.equal(w.$('w-date').value, '', 'not ready on the first try');
    clock.advance(200);
    assert.equal(w.$('w-date').value, '', 'nor on the second');
    clock.advance(200);
    assert.equal(w.$('w-date').value, '1985-03-07', 'inputs count from the third try');

    const late = widget('');
    waitAndFill(late.mount, PROFILE, 0, 'matrica-sudby');
    clock.advance(400);
    late.mount.innerHTML = '<input id="dm-date"><button id="dm-go">Построить</button>';
    late.$('dm-go').addEventListener('click', () => late.clicks.push('dm-go'));
    clock.advance(200);
    assert.equal(late.$('dm-date').value, '1985-03-07');
    assert.deepEqual(late.clicks, ['dm-go']);
    assert.equal(clock.pending(), 0, 'no retries after filling');

    const empty = widget('<div></div>');
    let tries = 0;
    const live = () => (tries++, true);
    waitAndFill(empty.mount, PROFILE, 0, 'matrica-sudby', live);
    clock.advance(10000);
    assert.equal(tries, 16, 'tries 0..15, then it fills once and stops');

    const gone = widget('<input id="g-date">');
    let alive = true;
    waitAndFill(gone.mount, PROFILE, 0, 'matrica-sudby', () => alive);
    alive = false;
    clock.advance(1000);
    assert.equal(gone.$('g-date').value, '', 'a superseded opening stops retrying');
    assert.equal(clock.pending(), 0);
  } finally {
    restore();
  }
});
