import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { env } from '../../web/src/app/env.js';
import { KEYS, loadBook, saveBook, loadProfile } from '../../web/src/app/store.js';
import {
  addPerson,
  editPerson,
  choosePerson,
  deletePerson,
  everyone,
  labelOf,
  searchPeople,
  PEOPLE_MAX,
  SEARCH_FROM,
} from '../../web/src/people/people.js';
import { viewPeople, wirePeople, whoseHtml } from '../../web/src/people/view.js';
import { fillSecond, secondSideHtml } from '../../web/src/people/second.js';
import { viewHistory } from '../../web/src/app/history.js';
import { saveCalcLog, logResult } from '../../web/src/app/calclog.js';
import { findCalc } from '../../web/src/app/catalog.js';
import { memoryStorage } from './support/frame.mjs';
import { HOSTILE, ANNA as STORED } from './support/people.mjs';

// A profile as the app stored it before people existed.
const ANNA = { ...STORED, region: 'Москва, Россия' };
const IVAN = {
  ...ANNA,
  name: 'Иван',
  date: '1990-06-15',
  time: '00:30',
  gender: 'm',
  gua: { gua: 1, element: 'Вода', good: [] },
};
const OLGA = {
  ...ANNA,
  name: 'Ольга',
  date: '2001-11-02',
  time: '23:10',
  city: 'Екатеринбург',
  lat: 56.83,
  lon: 60.6,
  tz: 5,
};

// Storage under env; `failOn(key, nth)` makes the nth later write of a key throw.
function setup(init = {}) {
  const storage = memoryStorage(init);
  const fails = new Map();
  const real = storage.setItem;
  storage.setItem = (k, v) => {
    const left = fails.get(k);
    if (left !== undefined) {
      if (left === 1) {
        fails.delete(k);
        throw new Error('QuotaExceededError');
      }
      fails.set(k, left - 1);
    }
    real(k, v);
  };
  const saved = env.storage;
  env.storage = () => storage;
  return {
    storage,
    failOn: (key, nth = 1) => fails.set(key, nth),
    done: () => {
      env.storage = saved;
    },
  };
}

const ids = (book) => everyone(book).map((p) => `${p.id}:${p.name}`);
const apply = (r) => {
  assert.ok(r.book, r.error);
  assert.equal(saveBook(r.book), true);
  return loadBook();
};

test('an existing profile becomes the first person, its stored text untouched by adding others', () => {
  const text = JSON.stringify(ANNA);
  const t = setup({ [KEYS.profile]: text });
  try {
    const book = loadBook();
    assert.deepEqual(book.chosen, { ...ANNA, id: 'p1', n: 1 });
    assert.deepEqual(book.others, []);
    const after = apply(addPerson(book, IVAN));
    assert.equal(t.storage.getItem(KEYS.profile), text, 'the chosen record keeps its shape and fields');
    assert.deepEqual(ids(after), ['p1:Анна', 'p2:Иван']);
    assert.deepEqual(after.chosen, { ...ANNA, id: 'p1', n: 1 });
    assert.deepEqual(loadProfile(), ANNA);
  } finally {
    t.done();
  }
});

test('add, edit, choose and delete; deleting the chosen person chooses the first', () => {
  const t = setup({ [KEYS.profile]: JSON.stringify(ANNA) });
  try {
    let b = apply(addPerson(loadBook(), IVAN));
    b = apply(addPerson(b, OLGA));
    assert.deepEqual(ids(b), ['p1:Анна', 'p2:Иван', 'p3:Ольга']);

    b = apply(choosePerson(b, 'p3'));
    assert.deepEqual(loadProfile(), OLGA, 'the chosen person is the stored profile');
    assert.deepEqual(ids(b), ['p1:Анна', 'p2:Иван', 'p3:Ольга'], 'choosing keeps the list order');

    b = apply(editPerson(b, 'p2', { ...IVAN, name: 'Иван Петрович', id: 'p9', n: 99 }));
    assert.deepEqual(ids(b), ['p1:Анна', 'p2:Иван Петрович', 'p3:Ольга'], 'an edit keeps id and place');
    b = apply(editPerson(b, 'p3', { ...OLGA, time: '05:00' }));
    assert.equal(loadProfile().time, '05:00', 'editing the chosen person edits the profile');

    b = apply(deletePerson(b, 'p3'));
    assert.deepEqual(ids(b), ['p1:Анна', 'p2:Иван Петрович']);
    assert.equal(b.chosen.id, 'p1');
    assert.deepEqual(loadProfile(), ANNA);

    b = apply(deletePerson(b, 'p1'));
    assert.deepEqual(loadProfile().name, 'Иван Петрович');
    assert.deepEqual(deletePerson(b, 'p2'), { error: 'last' });
    assert.deepEqual(deletePerson(b, 'p7'), { error: 'missing' });
    assert.deepEqual(editPerson(b, 'p7', IVAN), { error: 'missing' });
    // a new person after deletions takes a fresh id
    b = apply(addPerson(b, ANNA));
    assert.deepEqual(ids(b), ['p2:Иван Петрович', 'p4:Анна']);
  } finally {
    t.done();
  }
});

test('a damaged or mis-shaped list shows what can be read and loses nothing on the next write', () => {
  const ok = { ...IVAN, id: 'p2', n: 2 };
  const cases = [
    // stored list text, people read beside the chosen p1, kept entries
    ['{not json', ['p1:Анна'], []],
    ['{"p2":{}}', ['p1:Анна'], []],
    ['"x"', ['p1:Анна'], []],
    [
      JSON.stringify([
        1,
        ok,
        null,
        { id: 'p3', date: '1990-13-45' },
        { ...ok, name: 'дубль' },
        { id: 'p1', n: 1, chosen: true },
      ]),
      ['p1:Анна', 'p2:Иван'],
      [1, null, { id: 'p3', date: '1990-13-45' }],
    ],
  ];
  for (const [text, want, kept] of cases) {
    const t = setup({ [KEYS.profile]: JSON.stringify(ANNA), [KEYS.people]: text });
    try {
      const before = loadBook();
      assert.deepEqual(ids(before), want, text);
      assert.equal(saveBook(addPerson(before, OLGA).book), true, text);
      const stored = JSON.parse(t.storage.getItem(KEYS.people));
      for (const k of kept)
        assert.ok(
          stored.some((e) => JSON.stringify(e) === JSON.stringify(k)),
          `${text} keeps ${JSON.stringify(k)}`,
        );
      if (!before.damaged) assert.equal(t.storage.getItem(KEYS.peopleDamaged), null, text);
      else
        assert.deepEqual(JSON.parse(t.storage.getItem(KEYS.peopleDamaged)), [text], 'the unreadable text is set aside');
      assert.deepEqual(ids(loadBook()).length, want.length + 1, text);
    } finally {
      t.done();
    }
  }
});

test('a failed write at any step reports it and loses nobody', () => {
  const start = () => {
    const t = setup({ [KEYS.profile]: JSON.stringify(ANNA) });
    apply(addPerson(loadBook(), IVAN));
    return t;
  };
  // key, nth write of it that fails while choosing Иван
  for (const [key, nth] of [
    [KEYS.people, 1],
    [KEYS.profile, 1],
    [KEYS.people, 2],
  ]) {
    const t = start();
    try {
      t.failOn(key, nth);
      assert.equal(saveBook(choosePerson(loadBook(), 'p2').book), false, `${key} #${nth}`);
      const b = loadBook();
      assert.deepEqual(ids(b), ['p1:Анна', 'p2:Иван'], `${key} #${nth}`);
      assert.deepEqual(loadProfile(), ANNA, 'the choice did not happen');
    } finally {
      t.done();
    }
  }
  // a damaged list whose text cannot be set aside is not overwritten
  const t = setup({ [KEYS.profile]: JSON.stringify(ANNA), [KEYS.people]: '{bad' });
  try {
    t.failOn(KEYS.peopleDamaged);
    assert.equal(saveBook(addPerson(loadBook(), IVAN).book), false);
    assert.equal(t.storage.getItem(KEYS.people), '{bad');
  } finally {
    t.done();
  }
});

test('at most PEOPLE_MAX people; same names told apart by birth date; search by name or date', () => {
  let book = { chosen: null, others: [] };
  for (let i = 0; i < PEOPLE_MAX; i += 1) book = addPerson(book, { ...IVAN, name: `Имя ${i}` }).book;
  assert.equal(everyone(book).length, PEOPLE_MAX);
  assert.deepEqual(addPerson(book, IVAN), { error: 'full' });

  const all = [
    { ...ANNA, id: 'p1' },
    { ...ANNA, name: 'анна ', date: '1999-01-20', id: 'p2' },
    { ...IVAN, id: 'p3' },
    { ...IVAN, name: '', id: 'p4' },
  ];
  assert.deepEqual(
    all.map((p) => labelOf(p, all)),
    ['Анна · 7 марта 1985', 'анна · 20 января 1999', 'Иван', 'Без имени'],
  );
  assert.deepEqual(
    searchPeople(all, 'АНН').map((p) => p.id),
    ['p1', 'p2'],
  );
  assert.deepEqual(
    searchPeople(all, 'января').map((p) => p.id),
    ['p2'],
  );
  assert.deepEqual(
    searchPeople(all, '1990-06').map((p) => p.id),
    ['p3', 'p4'],
  );
  assert.deepEqual(searchPeople(all, '  ').length, 4);
});

test('the Profile list: hostile names stay text, search from SEARCH_FROM people, choose and delete from the keyboard buttons', () => {
  const t = setup({ [KEYS.profile]: JSON.stringify(ANNA) });
  try {
    let b = apply(addPerson(loadBook(), { ...IVAN, name: HOSTILE }));
    const dom = new JSDOM(`<div id="root">${viewPeople(b)}</div>`);
    const doc = dom.window.document;
    assert.equal(doc.querySelector('img'), null);
    assert.equal(doc.querySelector('[data-person="p2"] .person-name').textContent, HOSTILE);
    assert.equal(doc.querySelector('#people-q'), null, 'no search for two people');
    assert.equal(doc.querySelector('[data-choose="p1"]').getAttribute('aria-pressed'), 'true');
    assert.equal(doc.querySelector('[data-delete-person="p2"]').getAttribute('aria-label'), `Удалить: ${HOSTILE}`);
    assert.equal(new JSDOM(whoseHtml(b)).window.document.body.textContent, 'Разбор для: Анна');

    const calls = [];
    const ui = {
      open: (w) => calls.push(['open', w]),
      render: () => calls.push(['render']),
      alert: (m) => calls.push(['alert', m]),
      confirm: () => true,
    };
    wirePeople(doc.getElementById('root'), ui);
    doc.querySelector('[data-choose="p2"]').click();
    assert.equal(loadProfile().name, HOSTILE);
    doc.querySelector('[data-edit-person="p1"]').click();
    doc.querySelector('#person-add').click();
    doc.querySelector('[data-delete-person="p2"]').click();
    assert.equal(loadProfile().name, 'Анна', 'the chosen person deleted: the first is chosen');
    assert.deepEqual(calls, [['render'], ['open', 'p1'], ['open', 'new'], ['render']]);

    for (let i = 1; i < SEARCH_FROM; i += 1) b = apply(addPerson(loadBook(), { ...OLGA, name: `Ольга ${i}` }));
    assert.equal(everyone(b).length, SEARCH_FROM);
    const many = new JSDOM(`<div id="root">${viewPeople(b)}</div>`);
    wirePeople(many.window.document.getElementById('root'), ui);
    const q = many.window.document.getElementById('people-q');
    q.value = 'ольга 7';
    q.dispatchEvent(new many.window.Event('input'));
    assert.deepEqual(
      [...many.window.document.querySelectorAll('.person')].map((li) => li.getAttribute('data-person')),
      ['p9'],
      'Ольга 7 is p9: the deleted p2 is not given again',
    );
  } finally {
    t.done();
  }
});

test("History shows the chosen person's entries; the log records whose they are", () => {
  const t = setup({ [KEYS.profile]: JSON.stringify(ANNA) });
  try {
    apply(addPerson(loadBook(), IVAN));
    saveCalcLog([
      { id: 'kalkulyator-gua', name: 'Число Гуа', ts: '2026-12-16', summary: 'старая запись' },
      { id: 'kalkulyator-gua', name: 'Число Гуа', ts: '2026-12-16', summary: 'запись Ивана', pid: 'p2' },
    ]);
    const text = () => new JSDOM(viewHistory()).window.document.body.textContent;
    assert.match(text(), /^Разбор для: Анна.*старая запись/);
    assert.doesNotMatch(text(), /запись Ивана/);
    apply(choosePerson(loadBook(), 'p2'));
    assert.match(text(), /^Разбор для: Иван.*запись Ивана/);
    assert.doesNotMatch(text(), /старая запись/);

    const box = new JSDOM('<div><div id="g-res">Число Гуа 1, стихия Вода, восток и юг благоприятны</div></div>').window
      .document.body.firstChild;
    assert.equal(logResult(box, findCalc('kalkulyator-gua')).pid, 'p2');
  } finally {
    t.done();
  }
});

test('the compatibility calculators offer the others and fill the second side', () => {
  const t = setup({ [KEYS.profile]: JSON.stringify(ANNA) });
  try {
    const b = apply(addPerson(apply(addPerson(loadBook(), { ...IVAN, name: HOSTILE })), OLGA));
    const html = secondSideHtml('hd-sovmestimost', b);
    const dom = new JSDOM(html);
    const opts = [...dom.window.document.querySelectorAll('option')];
    assert.deepEqual(
      opts.map((o) => [o.value, o.textContent, o.selected]),
      [
        ['', '— ввести вручную —', false],
        ['p2', HOSTILE, true],
        ['p3', 'Ольга', false],
      ],
    );
    assert.equal(secondSideHtml('kalkulyator-gua', b), '');
    assert.equal(secondSideHtml('hd-sovmestimost', { chosen: b.chosen, others: [] }), '');

    const form =
      '<input id="hc-b-date" type="date"><input id="hc-b-time" type="time"><input id="hc-b-tz" type="number">' +
      '<input id="zod-y2" type="number"><input id="cd2" type="date"><select id="cg2"><option value="female">Ж</option><option value="male">М</option></select>';
    const cases = [
      // calculator, person, field values after filling
      ['hd-sovmestimost', OLGA, { 'hc-b-date': '2001-11-02', 'hc-b-time': '23:10', 'hc-b-tz': '5' }],
      [
        'hd-sovmestimost',
        { ...IVAN, time: 'утро' },
        { 'hc-b-date': '1990-06-15', 'hc-b-time': '12:00', 'hc-b-tz': '4' },
      ],
      ['vostozhny-goroskop-sovmestimost', IVAN, { 'zod-y2': '1990' }],
      ['kalkulyator-bazi', IVAN, { cd2: '1990-06-15', cg2: 'male' }],
      ['kalkulyator-bazi', OLGA, { cd2: '2001-11-02', cg2: 'female' }],
    ];
    for (const [calc, person, want] of cases) {
      const d = new JSDOM(`<div>${form}</div>`).window.document;
      const changed = [];
      d.body.addEventListener('change', (e) => changed.push(e.target.id));
      assert.equal(fillSecond(d.body, calc, person), Object.keys(want).length, calc);
      for (const [id, v] of Object.entries(want)) assert.equal(d.getElementById(id).value, v, `${calc} ${id}`);
      assert.deepEqual(changed, Object.keys(want), 'the widget hears each change');
    }
  } finally {
    t.done();
  }
});
