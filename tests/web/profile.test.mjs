import { test } from 'node:test';
import assert from 'node:assert/strict';
import { page, run } from './support/widget.mjs';
import { servePlaces } from './support/places.mjs';
import { state, setRender } from '../../web/src/app/state.js';
import {
  loadProfile,
  saveProfile,
  computeGua,
  viewProfileForm,
  viewProfile,
  wireProfileForm,
  wireProfile,
  MONTHS,
  FALLBACK_CITIES,
  SAVE_FAILED,
} from '../../web/src/app/profile.js';
import { HOSTILE, ANNA as MOSCOW } from './support/people.mjs';

// A page with the form drawn and wired the way the frame does it. The module
// reads the page through the global `window`.
function formPage({ profile = null, picker = true, stored = profile, confirm = false, spring = false } = {}) {
  const dom = page('<div id="app"></div>');
  globalThis.window = dom.window;
  const alerts = [];
  dom.window.alert = (m) => alerts.push(m);
  const confirms = [];
  dom.window.confirm = (m) => {
    confirms.push(m);
    return confirm;
  };
  servePlaces(dom);
  if (picker) run(dom, 'engines/city-picker.js');
  // the start-of-spring rule, as the form loads it when it opens
  if (spring) run(dom, 'engines/gua-spring.js');
  if (stored) dom.window.localStorage.setItem('vemla_profile2', JSON.stringify(stored));
  const renders = [];
  setRender(() => renders.push({ ...state }));
  Object.assign(state, { tab: 'profile', calc: 'kalkulyator-gua', editing: !!profile });
  const app = dom.window.document.getElementById('app');
  app.innerHTML = viewProfileForm(profile);
  wireProfileForm(app);
  const doc = dom.window.document;
  const el = (id) => doc.getElementById(id);
  const set = (values) => {
    for (const [id, v] of Object.entries(values)) {
      if (id === 'pf-lny') el(id).checked = v;
      else el(id).value = v;
    }
  };
  // typing into a field, as the user does (fires input, like the browser)
  const typeIn = (id, text) => {
    el(id).value = text;
    el(id).dispatchEvent(new dom.window.Event('input', { bubbles: true }));
  };
  const storedText = () => dom.window.localStorage.getItem('vemla_profile2');
  // the place table, loaded as the first use of the place field loads it
  const places = () => dom.window.VemlaCityPicker.load();
  return {
    dom,
    doc,
    el,
    set,
    typeIn,
    alerts,
    confirms,
    renders,
    storedText,
    places,
    save: () => el('pf-save').click(),
  };
}

const YEAR_ALERT = 'Укажите год рождения (1920–2035)';
const DATE_ALERT = 'Такой даты нет — проверьте день и месяц';
const cityAlert = (text) =>
  `Город «${text}» не распознан. Выберите город из списка (начните вводить название) или уточните координаты вручную — иначе расчёты натальной карты будут неточными.`;

// The Gua worked examples, the profile's record among them, are one table in gua.test.mjs.

test('computeGua agrees with the modular form of the rule for every year and gender', () => {
  // Independent formulation: men (100 − yy) mod 9 before 2000 and (99 − yy) mod 9
  // from 2000; women (yy − 4) mod 9 and (yy − 3) mod 9; 0 → 9, 5 → 2 / 8.
  const ELEMENT = { 1: 'Вода', 2: 'Земля', 3: 'Дерево', 4: 'Дерево', 6: 'Металл', 7: 'Металл', 8: 'Земля', 9: 'Огонь' };
  for (let year = 1920; year <= 2035; year++) {
    for (const gender of ['m', 'f']) {
      for (const lny of [false, true]) {
        const y = lny ? year - 1 : year;
        const yy = y % 100;
        let g = gender === 'm' ? (y < 2000 ? 100 - yy : 99 - yy) : y < 2000 ? yy - 4 : yy - 3;
        g = ((g % 9) + 9) % 9;
        if (g === 0) g = 9;
        if (g === 5) g = gender === 'm' ? 2 : 8;
        const got = computeGua(year, gender, lny);
        assert.equal(got.gua, g, `${year} ${gender} ${lny}`);
        assert.equal(got.element, ELEMENT[g]);
        assert.equal(got.good.length, 4);
      }
    }
  }
});

test('saving refuses bad years first, then impossible dates, and stores nothing', () => {
  const cases = [
    // year, day, month, the one alert
    ['1919', '1', '1', YEAR_ALERT],
    ['2036', '1', '1', YEAR_ALERT],
    ['', '1', '1', YEAR_ALERT],
    ['0', '1', '1', YEAR_ALERT],
    ['1990.5', '15', '1', YEAR_ALERT], // a whole year only
    ['1919', '31', '4', YEAR_ALERT], // the year is checked before the date
    ['1990', '29', '2', DATE_ALERT],
    ['2000', '31', '4', DATE_ALERT],
    ['2001', '31', '2', DATE_ALERT],
  ];
  for (const [year, day, month, want] of cases) {
    const f = formPage();
    f.set({ 'pf-year': year, 'pf-day': day, 'pf-month': month, 'pf-city': 'Атлантида' });
    f.save();
    assert.deepEqual(f.alerts, [want], `${day}.${month}.${year}`);
    assert.equal(f.storedText(), null);
    assert.equal(f.renders.length, 0);
    assert.equal(f.el('pf-year').value, year, 'the form keeps its input');
    assert.equal(f.el('pf-city').value, 'Атлантида');
  }
});

test('an empty city is never Москва silently: stored only after the user agrees to the default shown', () => {
  // the user declines: nothing is stored, the form stays, the place field has the cursor
  const no = formPage();
  no.set({ 'pf-day': '29', 'pf-month': '2', 'pf-year': '1988' });
  no.save();
  assert.equal(no.confirms.length, 1);
  assert.match(no.confirms[0], /не указан.*Москв.*55\.75, 37\.62, UTC\+3/);
  assert.equal(no.storedText(), null);
  assert.equal(no.renders.length, 0);
  assert.equal(no.doc.activeElement, no.el('pf-city'));

  // the user agrees: Москва, and the record in field order, then Today
  const f = formPage({ confirm: true });
  f.set({
    'pf-name': '  Мария  ',
    'pf-day': '29',
    'pf-month': '2',
    'pf-year': '1988',
    'pf-gender': 'f',
    'pf-lny': true,
  });
  f.save();
  assert.deepEqual(f.alerts, []);
  assert.equal(f.confirms.length, 1);
  const text = f.storedText();
  const p = JSON.parse(text);
  assert.deepEqual(Object.keys(p), ['name', 'date', 'time', 'city', 'lat', 'lon', 'tz', 'gender', 'lny', 'gua']);
  assert.deepEqual(
    { ...p, gua: undefined },
    {
      name: 'Мария',
      date: '1988-02-29',
      time: '12:00',
      city: 'Москва',
      lat: 55.75,
      lon: 37.62,
      tz: 3,
      gender: 'f',
      lny: true,
      gua: undefined,
    },
  );
  assert.deepEqual(p.gua, computeGua(1988, 'f', true));
  assert.equal(f.renders.length, 1);
  assert.deepEqual(f.renders[0], { tab: 'today', calc: null, editing: false });
  assert.deepEqual(loadProfile(), p);

  // without a dialog to ask with, nothing is stored
  const mute = formPage();
  mute.dom.window.confirm = () => {
    throw new Error('no dialogs');
  };
  mute.set({ 'pf-year': '1990' });
  mute.save();
  assert.equal(mute.storedText(), null);
});

test('a city chosen from the list stores its coordinates and offset; the tab shows the offset', () => {
  const cases = [
    ['Дели', 28.61, 77.21, 5.5, 'UTC+5.5'],
    ['Нью-Йорк', 40.71, -74.01, -5, 'UTC-5'],
    ['Лондон', 51.51, -0.13, 0, 'UTC+0'],
    ['Катманду', 27.72, 85.32, 5.75, 'UTC+5.75'],
  ];
  for (const [city, lat, lon, tz, shown] of cases) {
    const f = formPage();
    f.set({ 'pf-year': '1990', 'pf-hour': '07', 'pf-min': '30' });
    f.typeIn('pf-city', city);
    f.save();
    const p = JSON.parse(f.storedText());
    assert.deepEqual([p.city, p.lat, p.lon, p.tz, p.time], [city, lat, lon, tz, '07:30']);
    const tab = f.doc.createElement('div');
    tab.innerHTML = viewProfile(p);
    const rows = Object.fromEntries(
      [...tab.querySelectorAll('.prow')].map((r) => [r.children[0].textContent, r.children[1].textContent]),
    );
    assert.equal(rows['Часовой пояс'], shown);
    assert.equal(rows['Координаты'], `${lat}, ${lon}`);
  }
});

test('"москва " typed in lower case keeps the typed label with the coordinates the picker wrote', () => {
  const f = formPage();
  f.set({ 'pf-year': '1990' });
  f.typeIn('pf-city', 'москва ');
  assert.equal(f.el('pf-lat').value, '55.75');
  f.save();
  const p = JSON.parse(f.storedText());
  assert.deepEqual([p.city, p.lat, p.lon, p.tz], ['москва ', 55.75, 37.62, 3]);
});

test('a city text that stops naming a listed city drops the earlier coordinates and is refused', async () => {
  // editing a stored Москва profile
  const f = formPage({ profile: MOSCOW });
  await f.places();
  const before = f.storedText();
  f.typeIn('pf-city', 'Атлантида-под-водой');
  assert.deepEqual(
    [f.el('pf-lat').value, f.el('pf-lon').value, f.el('pf-tz').value, f.el('pf-zone').value],
    ['', '', '', ''],
  );
  f.save();
  assert.deepEqual(f.alerts, [cityAlert('Атлантида-под-водой')]);
  assert.equal(f.storedText(), before);
  assert.equal(f.renders.length, 0);

  // a city chosen from the list with the keyboard, then another text typed
  const k = formPage();
  await k.places();
  k.el('pf-city').focus();
  k.typeIn('pf-city', 'Моск');
  for (const key of ['ArrowDown', 'Enter']) {
    k.el('pf-city').dispatchEvent(new k.dom.window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  }
  assert.deepEqual([k.el('pf-city').value, k.el('pf-lat').value, k.el('pf-tz').value], ['Москва', '55.75', '3']);
  k.typeIn('pf-city', 'А');
  assert.deepEqual(
    [k.el('pf-lat').value, k.el('pf-lon').value, k.el('pf-tz').value, k.el('pf-zone').value],
    ['', '', '', ''],
  );

  // a new user who first picked a city, then typed another name that is listed
  const g = formPage();
  g.set({ 'pf-year': '1990' });
  g.typeIn('pf-city', 'Москва');
  g.typeIn('pf-city', 'Казан');
  g.typeIn('pf-city', 'Казань');
  g.save();
  const p = JSON.parse(g.storedText());
  assert.deepEqual([p.city, p.lat, p.lon, p.tz], ['Казань', 55.79, 49.12, 3]);

  // editing without touching the city keeps the stored coordinates
  const h = formPage({ profile: { ...MOSCOW, city: 'Мой посёлок', lat: 56.1, lon: 38.2, tz: 3 } });
  h.save();
  const q = JSON.parse(h.storedText());
  assert.deepEqual([q.city, q.lat, q.lon, q.tz], ['Мой посёлок', 56.1, 38.2, 3]);
});

test('without the picker the fallback list resolves exact names only', () => {
  const hit = formPage({ picker: false });
  hit.set({ 'pf-year': '1990', 'pf-city': 'Дели' });
  hit.save();
  const p = JSON.parse(hit.storedText());
  assert.deepEqual([p.city, p.lat, p.lon, p.tz], ['Дели', 28.61, 77.21, 5.5]);

  const miss = formPage({ picker: false });
  miss.set({ 'pf-year': '1990', 'pf-city': 'дели' });
  miss.save();
  assert.deepEqual(miss.alerts, [cityAlert('дели')]);
  assert.equal(miss.storedText(), null);
  assert.equal(FALLBACK_CITIES[1].name, 'Москва');
});

test('the form prefills from a stored profile and has defaults for a new user', () => {
  const fresh = formPage();
  const v = (id) => fresh.el(id).value;
  assert.deepEqual(
    [v('pf-day'), v('pf-month'), v('pf-year'), v('pf-hour'), v('pf-min'), v('pf-gender')],
    ['1', '1', '1990', '12', '00', 'm'],
  );
  assert.equal(fresh.el('pf-cancel'), null);
  assert.equal(fresh.el('pf-day').options.length, 31);
  assert.deepEqual(
    [...fresh.el('pf-month').options].map((o) => o.textContent),
    MONTHS,
  );
  assert.equal(fresh.el('pf-hour').options.length, 24);
  assert.equal(fresh.el('pf-min').options.length, 60);
  assert.ok(fresh.el('pf-city').hasAttribute('data-vemla-city'));
  // the picker's own list, not the page's native one
  assert.equal(fresh.el('pf-city').getAttribute('list'), null);
  assert.equal(fresh.el('pf-city').getAttribute('role'), 'combobox');
  assert.equal(
    fresh.doc.getElementById(fresh.el('pf-city').getAttribute('aria-controls')).getAttribute('role'),
    'listbox',
  );

  const ed = formPage({ profile: { ...MOSCOW, lny: true } });
  const w = (id) => ed.el(id).value;
  assert.deepEqual(
    [
      w('pf-name'),
      w('pf-day'),
      w('pf-month'),
      w('pf-year'),
      w('pf-hour'),
      w('pf-min'),
      w('pf-city'),
      w('pf-lat'),
      w('pf-lon'),
      w('pf-tz'),
      w('pf-gender'),
    ],
    ['Анна', '7', '3', '1985', '07', '05', 'Москва', '55.75', '37.62', '3', 'f'],
  );
  assert.equal(ed.el('pf-lny').checked, true);
  assert.ok(ed.el('pf-cancel'));

  for (const [time, want] of [
    ['7:05', ['07', '05']],
    ['25:00', ['12', '00']],
    ['', ['12', '00']],
    ['12:3', ['12', '00']],
  ]) {
    const t = formPage({ profile: { ...MOSCOW, time } });
    assert.deepEqual([t.el('pf-hour').value, t.el('pf-min').value], want, time);
  }
});

test('cancel returns to the Profile tab; "Изменить данные" opens the form; wiring twice binds once', () => {
  const f = formPage({ profile: MOSCOW });
  f.el('pf-cancel').click();
  assert.deepEqual(f.renders, [{ tab: 'profile', calc: 'kalkulyator-gua', editing: false }]);

  const g = formPage();
  wireProfileForm(g.doc.getElementById('app'));
  g.set({ 'pf-year': '1900' });
  g.save();
  assert.equal(g.alerts.length, 1);

  const tab = g.doc.getElementById('app');
  tab.innerHTML = viewProfile(MOSCOW);
  wireProfile(tab);
  wireProfile(tab);
  g.renders.length = 0;
  state.editing = false;
  g.doc.getElementById('edit').click();
  assert.equal(g.renders.length, 1);
  assert.equal(g.renders[0].editing, true);
});

test('stored and typed texts show as text in the form and on the Profile tab', () => {
  const hostile = { ...MOSCOW, name: HOSTILE, city: HOSTILE };
  const f = formPage({ profile: hostile });
  assert.equal(f.doc.querySelector('img'), null);
  assert.equal(f.el('pf-name').value, HOSTILE);
  assert.equal(f.el('pf-city').value, HOSTILE);
  f.save();
  assert.equal(JSON.parse(f.storedText()).name, HOSTILE);

  const tab = f.doc.createElement('div');
  tab.innerHTML = viewProfile(hostile);
  assert.equal(tab.querySelector('img'), null);
  const rows = [...tab.querySelectorAll('.prow')].map((r) => [r.children[0].textContent, r.children[1].textContent]);
  assert.deepEqual(rows, [
    ['Имя', HOSTILE],
    ['Дата рождения', '1985-03-07'],
    ['Время', '07:05'],
    ['Город', HOSTILE],
    ['Координаты', '55.75, 37.62'],
    ['Часовой пояс', 'UTC+3'],
    ['Пол', 'Женский'],
    ['Число Гуа', '8 (Земля)'],
  ]);
  assert.equal(tab.querySelector('#edit').textContent, 'Изменить данные');
});

test('the Profile tab shows dashes for an empty name and city', () => {
  const f = formPage();
  const tab = f.doc.createElement('div');
  tab.innerHTML = viewProfile({ ...MOSCOW, name: '', city: '', gender: 'm' });
  const rows = Object.fromEntries(
    [...tab.querySelectorAll('.prow')].map((r) => [r.children[0].textContent, r.children[1].textContent]),
  );
  assert.equal(rows['Имя'], '—');
  assert.equal(rows['Город'], '—');
  assert.equal(rows['Пол'], 'Мужской');
});

test('loadProfile reads only a stored record; saveProfile answers whether the storage took it', () => {
  const f = formPage();
  const store = f.dom.window.localStorage;
  const cases = [
    [null, null],
    ['{not json', null],
    ['42', null],
    ['null', null],
    ['[1,2]', null],
    ['{"name":"x"}', null],
    [JSON.stringify(MOSCOW), MOSCOW],
  ];
  for (const [text, want] of cases) {
    if (text === null) store.removeItem('vemla_profile2');
    else store.setItem('vemla_profile2', text);
    assert.deepEqual(loadProfile(), want, String(text));
  }
  const original = f.dom.window.localStorage;
  Object.defineProperty(f.dom.window, 'localStorage', {
    configurable: true,
    get() {
      return {
        setItem() {
          throw new Error('QuotaExceededError');
        },
        getItem() {
          throw new Error('denied');
        },
      };
    },
  });
  assert.equal(saveProfile(MOSCOW), false);
  assert.equal(loadProfile(), null);
  Object.defineProperty(f.dom.window, 'localStorage', { configurable: true, get: () => original });
  assert.equal(saveProfile(MOSCOW), true);
  assert.deepEqual(loadProfile(), MOSCOW);
});

test('a save the storage refuses shows the Russian error and keeps the form as typed, on first run and when editing', () => {
  const typed = {
    'pf-name': 'Ольга',
    'pf-day': '9',
    'pf-month': '11',
    'pf-year': '1979',
    'pf-hour': '05',
    'pf-min': '45',
    'pf-gender': 'f',
    'pf-lny': true,
  };
  for (const profile of [null, MOSCOW]) {
    const f = formPage({ profile });
    const real = f.dom.window.localStorage;
    const refusing = {
      setItem() {
        throw new Error('QuotaExceededError');
      },
      getItem: (k) => real.getItem(k),
      removeItem: (k) => real.removeItem(k),
    };
    Object.defineProperty(f.dom.window, 'localStorage', { configurable: true, get: () => refusing });
    f.set(typed);
    f.typeIn('pf-city', 'Казань');
    assert.equal(f.el('pf-error').textContent, '', 'no message before a save');
    f.save();
    const label = profile ? 'editing' : 'first run';
    assert.equal(f.el('pf-error').textContent, SAVE_FAILED, label);
    assert.equal(f.el('pf-error').getAttribute('role'), 'alert');
    assert.deepEqual(f.alerts, [], label);
    assert.equal(f.renders.length, 0, `${label}: the form stays on screen`);
    assert.equal(state.editing, !!profile, label);
    assert.equal(
      real.getItem('vemla_profile2'),
      profile ? JSON.stringify(profile) : null,
      `${label}: the earlier record is untouched`,
    );
    for (const [id, v] of Object.entries(typed)) {
      assert.equal(id === 'pf-lny' ? f.el(id).checked : f.el(id).value, v, `${label}: ${id} keeps its input`);
    }
    assert.equal(f.el('pf-city').value, 'Казань');
    // Storage back: the same press stores the typed record and leaves the form.
    Object.defineProperty(f.dom.window, 'localStorage', { configurable: true, get: () => real });
    f.save();
    assert.equal(f.el('pf-error').textContent, '');
    assert.deepEqual(
      [JSON.parse(real.getItem('vemla_profile2')).name, JSON.parse(real.getItem('vemla_profile2')).date],
      ['Ольга', '1979-11-09'],
    );
    assert.deepEqual(f.renders, [{ tab: 'today', calc: null, editing: false }]);
  }
  assert.match(SAVE_FAILED, /^Профиль не сохранён/);
});

test('the Profile tab shows the offset in force at the birth beside the stored one when they differ', () => {
  const MSK = { city: 'Москва', lat: 55.75, lon: 37.62, tz: 3, gender: 'm', time: '12:00' };
  const cases = [
    // Moscow summer time of 1985 was UTC+4; 2012 ran on UTC+4 all year; January 1985 on UTC+3.
    [{ ...MSK, date: '1985-07-07' }, 'UTC+3 — поясное время города', 'UTC+4 (Европа/Москва, летнее время)', 'UTC+4'],
    [{ ...MSK, date: '2012-01-15' }, 'UTC+3 — поясное время города', 'UTC+4 (Европа/Москва)', 'UTC+4'],
    [{ ...MSK, date: '1985-01-07' }, 'UTC+3', undefined, null],
    // A stored offset that already is the one in force: one row.
    [{ ...MSK, date: '1985-07-07', tz: 4 }, 'UTC+4', undefined, null],
    // A place the app cannot place in a zone keeps the stored offset alone.
    [{ ...MSK, city: 'Атлантида', lat: 0, lon: -30, tz: -2, date: '1985-07-07' }, 'UTC-2', undefined, null],
  ];
  const f = formPage();
  for (const [p, zoneRow, birthRow, inForce] of cases) {
    const tab = f.doc.createElement('div');
    tab.innerHTML = viewProfile(p);
    const rows = Object.fromEntries(
      [...tab.querySelectorAll('.prow')].map((r) => [r.children[0].textContent, r.children[1].textContent]),
    );
    assert.equal(rows['Часовой пояс'], zoneRow, `${p.city} ${p.date}`);
    assert.equal(rows['В момент рождения'], birthRow, `${p.city} ${p.date}`);
    const note = tab.querySelector('.prof-offset-note');
    if (inForce)
      assert.equal(
        note.textContent,
        `В день и час рождения часы шли по ${inForce}, а не по UTC+3: все калькуляторы считают момент рождения по ${inForce}.`,
      );
    else assert.equal(note, null);
  }
});

test('a stored profile whose birth date names no real day counts as no profile', () => {
  const store = formPage().dom.window.localStorage;
  const cases = [
    ['1990-13-45', false],
    ['1990-02-30', false],
    ['1900-02-29', false],
    ['1990-00-10', false],
    ['1990-5-15', false],
    ['15.05.1990', false],
    [' 1990-05-15', false],
    [19900515, false],
    ['', false],
    ['2000-02-29', true],
    [MOSCOW.date, true],
  ];
  for (const [date, kept] of cases) {
    const record = { ...MOSCOW, date };
    store.setItem('vemla_profile2', JSON.stringify(record));
    assert.deepEqual(loadProfile(), kept ? record : null, String(date));
  }
});

test('a gazetteer place chosen from the list stores its own coordinates, zone and region', async () => {
  const f = formPage();
  await f.places();
  f.set({ 'pf-year': '1990', 'pf-month': '7', 'pf-day': '1' });
  f.el('pf-city').focus();
  f.typeIn('pf-city', 'Подол');
  const option = f.doc.querySelector('#' + f.el('pf-city').getAttribute('aria-controls') + ' [role="option"]');
  option.dispatchEvent(new f.dom.window.MouseEvent('click', { bubbles: true }));
  assert.equal(f.el('pf-where').textContent, 'Московская область, Россия · Europe/Moscow');
  f.save();
  assert.deepEqual(f.alerts, []);
  const p = JSON.parse(f.storedText());
  assert.deepEqual(
    [p.city, p.lat, p.lon, p.tz, p.zone, p.region],
    ['Подольск', 55.42, 37.55, 3, 'Europe/Moscow', 'Московская область, Россия'],
  );
  const tab = f.doc.createElement('div');
  tab.innerHTML = viewProfile(p);
  assert.match(tab.textContent, /Подольск \(Московская область, Россия\)/);

  // the same place typed in full without choosing, and in Latin
  for (const text of ['Подольск', 'podolsk']) {
    const g = formPage();
    await g.places();
    g.set({ 'pf-year': '1990' });
    g.typeIn('pf-city', text);
    g.save();
    const q = JSON.parse(g.storedText());
    assert.deepEqual([q.city, q.lat, q.lon, q.zone], ['Подольск', 55.42, 37.55, 'Europe/Moscow'], text);
  }
});

test('a name several places share, a very long text and a table still loading are refused with a message', async () => {
  const f = formPage();
  await f.places();
  f.set({ 'pf-year': '1990' });
  f.typeIn('pf-city', 'Кировск');
  f.save();
  assert.deepEqual(f.alerts, [
    'Мест с названием «Кировск» несколько. Выберите нужное из списка — там указаны область и страна.',
  ]);
  f.typeIn('pf-city', 'Кировск, ленинградская');
  f.save();
  assert.deepEqual(JSON.parse(f.storedText()).region, 'Ленинградская область, Россия');

  const g = formPage({ profile: MOSCOW });
  const before = g.storedText();
  g.typeIn('pf-city', 'ж'.repeat(10240));
  g.save();
  assert.deepEqual(g.alerts, ['Название места слишком длинное — не больше 100 знаков.']);
  assert.equal(g.storedText(), before);

  const h = formPage();
  h.set({ 'pf-year': '1990' });
  h.typeIn('pf-city', 'Обнинск');
  h.save(); // the table was never asked for yet: saving starts it and asks to wait
  assert.deepEqual(h.alerts, ['Список мест ещё загружается — сохраните профиль через секунду.']);
  assert.equal(h.storedText(), null);
  await h.places();
  h.save();
  assert.equal(JSON.parse(h.storedText()).city, 'Обнинск');
});

test('coordinates typed by hand: checked with Russian messages, the zone suggested, and a round trip through the form', async () => {
  const cases = [
    // lat, lon, zone → alert or [stored lat, lon, tz, zone]
    [
      '95',
      '37.5',
      'Europe/Moscow',
      'Широта — число от −90 до 90 (север — со знаком плюс, юг — с минусом), например 55.42.',
    ],
    ['55.4', '', '', 'Укажите долготу места рождения.'],
    ['55.4', '200', '', 'Долгота — число от −180 до 180 (восток — со знаком плюс, запад — с минусом), например 37.55.'],
    [
      '55.4',
      '37.5',
      'Europe/Atlantis',
      'Такого часового пояса нет. Укажите пояс вида Europe/Moscow или смещение вида UTC+3.',
    ],
    ['0', '-140', '', 'Укажите часовой пояс места рождения (например, Europe/Moscow или UTC+3).'],
    ['66,53', '66,6', '', [66.53, 66.6, 5, 'Asia/Yekaterinburg']],
    ['-33.9', '18.4', 'africa/johannesburg', [-33.9, 18.4, 2, 'Africa/Johannesburg']],
    ['10.5', '-66.9', 'UTC-4', [10.5, -66.9, -4, undefined]],
  ];
  for (const [lat, lon, zone, want] of cases) {
    const f = formPage();
    await f.places();
    f.set({ 'pf-year': '1990', 'pf-city': 'Мой посёлок', 'pf-lat': lat, 'pf-lon': lon, 'pf-zone': zone });
    f.save();
    if (typeof want === 'string') {
      assert.deepEqual(f.alerts, [want], `${lat} ${lon} ${zone}`);
      assert.equal(f.storedText(), null);
      assert.equal(f.el('pf-manual').open, true);
      continue;
    }
    const p = JSON.parse(f.storedText());
    assert.deepEqual([p.city, p.lat, p.lon, p.tz, p.zone], ['Мой посёлок', ...want], `${lat} ${lon} ${zone}`);
    // the edit form shows what was stored, and saving it again stores the same
    const g = formPage({ profile: p });
    assert.deepEqual(
      ['pf-lat', 'pf-lon', 'pf-zone'].map((id) => g.el(id).value),
      [String(want[0]), String(want[1]), want[3] || ''],
    );
    g.save();
    assert.deepEqual(JSON.parse(g.storedText()), p);
  }
  // typed coordinates stay when the label is edited afterwards
  const h = formPage();
  h.set({ 'pf-year': '1990' });
  h.typeIn('pf-lat', '66.53');
  h.typeIn('pf-lon', '66.6');
  h.typeIn('pf-city', 'Салехард, у реки');
  assert.deepEqual([h.el('pf-lat').value, h.el('pf-lon').value], ['66.53', '66.6']);
});

test('a stored profile of a built-in city reads and saves exactly as before', () => {
  for (const city of ['Москва', 'Калининград', 'Катманду', 'Нью-Йорк']) {
    const c = FALLBACK_CITIES.find((x) => x.name === city) || null;
    const f = formPage();
    f.set({
      'pf-year': '1985',
      'pf-month': '3',
      'pf-day': '7',
      'pf-hour': '07',
      'pf-min': '05',
      'pf-gender': 'f',
      'pf-name': 'Анна',
    });
    f.typeIn('pf-city', city);
    f.save();
    const p = JSON.parse(f.storedText());
    assert.deepEqual(
      Object.keys(p),
      ['name', 'date', 'time', 'city', 'lat', 'lon', 'tz', 'gender', 'lny', 'gua'],
      city,
    );
    if (c) assert.deepEqual([p.lat, p.lon, p.tz], [c.lat, c.lon, c.tz]);
    const g = formPage({ profile: p });
    g.save();
    assert.equal(g.storedText(), JSON.stringify(p), city);
  }
});

test('the form adds a person to the list; a failed write says so and keeps what was typed', async () => {
  const { openPersonForm } = await import('../../web/src/app/profile.js');
  const { loadBook } = await import('../../web/src/app/store.js');
  const typed = {
    'pf-name': HOSTILE,
    'pf-day': '15',
    'pf-month': '6',
    'pf-year': '1990',
    'pf-city': 'Москва',
    'pf-gender': 'm',
  };

  openPersonForm('new');
  const f = formPage({ stored: MOSCOW });
  const blank = page(viewProfileForm(null, true)).window.document;
  assert.equal(blank.querySelector('.brand p').textContent, 'Новый человек');
  assert.ok(blank.getElementById('pf-cancel'), 'a new person can be cancelled');
  f.set(typed);
  f.save();
  assert.deepEqual(f.alerts, []);
  assert.equal(f.storedText(), JSON.stringify(MOSCOW), 'the chosen person stays as stored');
  const book = loadBook();
  assert.deepEqual(
    book.others.map((p) => [p.id, p.name, p.date]),
    [['p2', HOSTILE, '1990-06-15']],
  );
  assert.deepEqual(f.renders.at(-1), { tab: 'profile', calc: null, editing: false });

  // storage that refuses every write
  openPersonForm('new');
  const g = formPage({ stored: MOSCOW });
  const kept = g.dom.window.localStorage;
  Object.defineProperty(g.dom.window, 'localStorage', {
    configurable: true,
    value: {
      getItem: (k) => kept.getItem(k),
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    },
  });
  g.set(typed);
  const before = g.renders.length;
  g.save();
  assert.deepEqual(g.alerts, [
    'Не удалось сохранить: память приложения недоступна или заполнена. Введённые данные остались в форме.',
  ]);
  assert.equal(g.renders.length, before, 'the form stays on screen');
  assert.deepEqual([g.el('pf-name').value, g.el('pf-year').value, g.el('pf-city').value], [HOSTILE, '1990', 'Москва']);
});

test('the "before the start of spring" box is set from the birth date, time and place; a box changed by hand is saved as it is', () => {
  const f = formPage({ spring: true });
  // A new profile's form (1 January 1990, 12:00, Москва by default) is set at once.
  assert.equal(f.el('pf-lny').checked, true);
  assert.match(
    f.el('pf-lny-note').textContent,
    /^Китайский солнечный год начинается в момент начала весны \(立春\): в 1990 году — 4 февраля в 05:14 \(UTC\+3\)\. /,
  );
  const change = (id, v) => {
    f.el(id).value = v;
    f.el(id).dispatchEvent(new f.dom.window.Event('change', { bubbles: true }));
  };
  // 1997's start of spring: 3 February 19:01:56 UTC, 22:01 in Москва, 05:01 on 4 February in Владивосток.
  const cases = [
    ['Москва', '3', '22', '01', true, '3 февраля в 22:01 (UTC+3)'],
    ['Москва', '3', '22', '02', false, '3 февраля в 22:01 (UTC+3)'],
    ['Владивосток', '4', '05', '01', true, '4 февраля в 05:01 (UTC+10)'],
    ['Владивосток', '4', '05', '02', false, '4 февраля в 05:01 (UTC+10)'],
    ['Владивосток', '3', '23', '30', true, '4 февраля в 05:01 (UTC+10)'],
  ];
  for (const [city, day, hour, min, before, moment] of cases) {
    const label = `${city} 1997-02-0${day} ${hour}:${min}`;
    f.typeIn('pf-city', city);
    change('pf-year', '1997');
    change('pf-month', '2');
    change('pf-day', day);
    change('pf-hour', hour);
    change('pf-min', min);
    assert.equal(f.el('pf-lny').checked, before, label);
    assert.ok(
      f.el('pf-lny-note').textContent.includes(`в 1997 году — ${moment}.`),
      `${label}: ${f.el('pf-lny-note').textContent}`,
    );
  }
  // The user unticks the box set for 05:01 in Владивосток: the record follows the box.
  change('pf-day', '4');
  change('pf-hour', '05');
  change('pf-min', '01');
  assert.equal(f.el('pf-lny').checked, true);
  f.el('pf-lny').checked = false;
  f.set({ 'pf-gender': 'm' });
  f.save();
  const p = JSON.parse(f.storedText());
  // 1997, male: 10 − (1 + 6 = 7) = 3
  assert.deepEqual([p.date, p.time, p.lny, p.gua.gua], ['1997-02-04', '05:01', false, 3]);

  // A stored profile opens with its own box; the note names its year's moment.
  const ed = formPage({ profile: { ...MOSCOW, lny: true }, spring: true });
  assert.equal(ed.el('pf-lny').checked, true);
  assert.match(ed.el('pf-lny-note').textContent, /в 1985 году — 4 февраля в 00:11 \(UTC\+3\)\./);
});
