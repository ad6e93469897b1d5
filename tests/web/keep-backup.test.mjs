// The copy of the data: made from storage, read back with every check
// before anything is written, replace and merge, and the Profile tab's flow
// with the shell's answers (the shell's dialogs and files are the real ones
// in the end-to-end test; here a function stands in for the reply).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { env } from '../../web/src/app/env.js';
import {
  FORMAT,
  VERSION,
  MAX_BYTES,
  ERRORS,
  makeBackup,
  parseBackup,
  planRestore,
  storedData,
  writeData,
  utf8Bytes,
} from '../../web/src/keep/backup.js';
import { openBackup, saveBackup } from '../../web/src/keep/ui.js';
import { keepDataHtml, wireKeepData } from '../../web/src/keep/hook.js';
import { HOSTILE, ANNA } from './support/people.mjs';

const NOW = new Date('2026-07-01T09:30:00Z');

const profile = (over = {}) =>
  JSON.stringify({
    ...ANNA,
    date: '1990-05-15',
    time: '14:30',
    gua: { gua: 8, element: 'Земля', good: [{ dir: 'ЮЗ', star: 'Шэн Ци (богатство)' }] },
    ...over,
  });
const day = (key, tone = 'ровно') => ({
  key,
  dateLabel: `день ${key}`,
  day: { gz: '甲子', el: 'Дерево', animal: 'Крыса' },
  tone,
  note: 'Заметка',
  sector: { dir: 'ЮЗ', star: 'Шэн Ци' },
});
const row = (id, ts) => ({ id, name: `Расчёт ${id}`, ic: '🔮', ts, summary: 'Итог расчёта' });

// A page with a real (jsdom) local storage holding `data`.
function storagePage(data = {}, opts = {}) {
  const dom = new JSDOM('<!doctype html><html lang="ru"><body><div id="app"></div></body></html>', {
    url: 'http://app.test/index.html',
    ...opts,
  });
  for (const [k, v] of Object.entries(data)) dom.window.localStorage.setItem(k, v);
  return dom;
}

// Every key of a storage with its text: what "byte for byte" compares.
function everything(storage) {
  const out = {};
  for (let i = 0; i < storage.length; i++) out[storage.key(i)] = storage.getItem(storage.key(i));
  return out;
}

const FULL = {
  vemla_profile2: profile({ name: HOSTILE }),
  vemla_history: JSON.stringify([day('2026-06-30', 'сильный'), day('2026-06-29')]),
  vemla_calclog: JSON.stringify([row('kalkulyator-gua', '2026-06-30'), row('natalnaya-karta', '2026-06-29')]),
  vemla_last_push: '2026-6-30',
  vemla_future_setting: '{"anything":[1,2,3]}', // a key a later version may add
};

test('a copy restores exactly what was saved, and only the app’s own keys', () => {
  const a = storagePage({ ...FULL, 'other-site-key': 'x' }).window.localStorage;
  const text = makeBackup(a, { app: '0.5.2', now: NOW });
  const file = JSON.parse(text);
  assert.equal(file.format, FORMAT);
  assert.equal(file.version, VERSION);
  assert.equal(file.app, '0.5.2');
  assert.equal(file.created, '2026-07-01T09:30:00.000Z');
  assert.deepEqual(Object.keys(file.data).sort(), Object.keys(FULL).sort());

  const b = storagePage({ vemla_profile2: profile({ name: 'Борис' }), vemla_only_here: '1', 'other-site-key': 'kept' })
    .window.localStorage;
  const read = parseBackup(text);
  assert.ok(read.ok, read.error);
  assert.deepEqual(writeData(b, planRestore(storedData(b), read.backup, 'replace')), { ok: true });
  assert.deepEqual(storedData(b), storedData(a));
  assert.equal(b.getItem('vemla_only_here'), null);
  assert.equal(b.getItem('other-site-key'), 'kept');
});

// Each file the user could pick by mistake or malice: refused with a
// Russian message before anything is written.
test('bad copies are refused with a Russian message', () => {
  const good = makeBackup(storagePage(FULL).window.localStorage, { app: '0.5.2', now: NOW });
  const withData = (data) =>
    JSON.stringify({ format: FORMAT, version: 1, app: '0.5.2', created: NOW.toISOString(), data });
  const withProfile = (over) => withData({ vemla_profile2: profile(over) });
  const big = withData({ vemla_profile2: profile(), vemla_pad: 'x'.repeat(MAX_BYTES) });
  const cases = [
    ['not JSON', 'Привет, это просто текст', ERRORS.notJson],
    ['empty file', '', ERRORS.notJson],
    ['truncated', good.slice(0, Math.floor(good.length / 2)), ERRORS.notJson],
    ['truncated by one byte', good.slice(0, -1), ERRORS.notJson],
    ['a list, not a copy', '[1,2,3]', ERRORS.notBackup],
    ['another program’s JSON', '{"format":"other","version":1,"data":{}}', ERRORS.notBackup],
    ['a later format version', good.replace('"version": 1', '"version": 2'), ERRORS.version('2')],
    ['the version as text', good.replace('"version": 1', '"version": "1"'), ERRORS.version('?')],
    ['no version', good.replace('"version": 1,', ''), ERRORS.version('?')],
    ['over 10 MB', big, ERRORS.tooBig],
    ['no data part', '{"format":"velmo-backup","version":1}', ERRORS.bad('нет раздела данных')],
    ['no profile', withData({ vemla_history: '[]' }), ERRORS.noProfile],
    [
      'a key of another program',
      withData({ vemla_profile2: profile(), evil: 'x' }),
      ERRORS.bad('в ней есть посторонние записи'),
    ],
    [
      'a key that is markup',
      withData({ vemla_profile2: profile(), [`vemla_${HOSTILE}`]: 'x' }),
      ERRORS.bad('в ней есть посторонние записи'),
    ],
    [
      'a __proto__ key',
      `{"format":"velmo-backup","version":1,"data":{"__proto__":{"polluted":1},"vemla_profile2":${JSON.stringify(profile())}}}`,
      ERRORS.bad('в ней есть посторонние записи'),
    ],
    ['a value that is no text', withData({ vemla_profile2: { name: 'x' } }), ERRORS.bad('запись не текстовая')],
    [
      'a profile that is no JSON',
      withData({ vemla_profile2: '<script>alert(1)</script>' }),
      ERRORS.bad('профиль не читается'),
    ],
    [
      'a birth date that does not exist',
      withProfile({ date: '1990-02-30' }),
      ERRORS.bad('в профиле нет верной даты рождения'),
    ],
    [
      'a name of 100 000 characters',
      withProfile({ name: HOSTILE.repeat(4000) }),
      ERRORS.bad('в профиле слишком длинное имя или город'),
    ],
    ['a latitude out of range', withProfile({ lat: 1e9 }), ERRORS.bad('в профиле неверная широта')],
    ['a time zone as text', withProfile({ tz: '3; drop' }), ERRORS.bad('в профиле неверный часовой пояс')],
    ['an odd gender', withProfile({ gender: HOSTILE }), ERRORS.bad('в профиле неверно указан пол')],
    [
      'history not a list',
      withData({ vemla_profile2: profile(), vemla_history: '{"a":1}' }),
      ERRORS.bad('история дней не читается'),
    ],
    [
      'a history row with a huge text',
      withData({
        vemla_profile2: profile(),
        vemla_history: JSON.stringify([{ ...day('2026-01-01'), note: 'x'.repeat(5000) }]),
      }),
      ERRORS.bad('история дней: неверная запись'),
    ],
    [
      'a log row whose id is an object',
      withData({
        vemla_profile2: profile(),
        vemla_calclog: JSON.stringify([{ ...row('a', '2026-01-01'), id: { toString: 1 } }]),
      }),
      ERRORS.bad('журнал расчётов: неверная запись'),
    ],
    [
      'a deeply nested row',
      withData({
        vemla_profile2: profile(),
        vemla_history: JSON.stringify([{ a: { b: { c: { d: { e: { f: 1 } } } } } }]),
      }),
      ERRORS.bad('история дней: неверная запись'),
    ],
    [
      'a push mark that is markup',
      withData({ vemla_profile2: profile(), vemla_last_push: HOSTILE }),
      ERRORS.bad('неверная отметка уведомления'),
    ],
  ];
  for (const [what, text, error] of cases) {
    const r = parseBackup(text);
    assert.equal(r.ok, false, what);
    assert.equal(r.error, error, what);
    assert.match(r.error, /[а-яё]/i, what);
  }
  assert.ok(utf8Bytes(big) > MAX_BYTES);
  assert.equal({}.polluted, undefined);
});

test('a copy with markup in its texts is valid and shown as text', async () => {
  const dom = storagePage({ vemla_profile2: profile({ name: 'Сейчас' }) });
  const text = makeBackup(storagePage(FULL).window.localStorage, { app: '0.5.2', now: NOW });
  const { panel, status } = profileTab(dom, { openBackup: async () => ({ ok: true, name: `${HOSTILE}.json`, text }) });
  await openBackup(ctxOf(dom), dom.window);
  assert.equal(status().textContent, '');
  assert.equal(panel().querySelectorAll('img, script').length, 0);
  assert.match(panel().textContent, /Копия «<img src=x onerror=alert\(1\)>"'\.json»/);
  assert.match(panel().textContent, /Профиль: <img src=x onerror=alert\(1\)>"' · 15 Мая 1990 · 14:30 · Москва/);
  assert.match(panel().textContent, /Дней в истории: 2/);
  assert.match(panel().textContent, /Записей в журнале расчётов: 2/);
  assert.match(panel().textContent, /Сделана: 1 июля 2026 \(Велмо 0\.5\.2\)/);
  assert.match(panel().textContent, /сейчас: профиль Сейчас · 15 Мая 1990 · 14:30 · Москва, дней 0, расчётов 0/);
});

test('merge keeps the current profile and adds the copy’s days and log rows, newest first', () => {
  const current = {
    vemla_profile2: profile({ name: 'Сейчас' }),
    vemla_history: JSON.stringify([day('2026-06-30', 'сильный'), day('2026-06-28')]),
    vemla_calclog: JSON.stringify([row('gua', '2026-06-30')]),
  };
  const copy = {
    vemla_profile2: profile({ name: 'Из копии' }),
    vemla_history: JSON.stringify([day('2026-06-30', 'вызов'), day('2026-06-29'), day('2026-06-27')]),
    vemla_calclog: JSON.stringify([row('gua', '2026-06-30'), row('gua', '2026-06-29'), row('natal', '2026-07-01')]),
    vemla_last_push: '2026-6-30',
  };
  const merged = planRestore(current, { data: copy }, 'merge');
  assert.equal(JSON.parse(merged.vemla_profile2).name, 'Сейчас');
  const days = JSON.parse(merged.vemla_history);
  assert.deepEqual(
    days.map((d) => d.key),
    ['2026-06-30', '2026-06-29', '2026-06-28', '2026-06-27'],
  );
  assert.equal(days[0].tone, 'сильный', 'a day present in both keeps the current record');
  assert.deepEqual(
    JSON.parse(merged.vemla_calclog).map((r) => `${r.id} ${r.ts}`),
    ['natal 2026-07-01', 'gua 2026-06-30', 'gua 2026-06-29'],
  );
  assert.equal(merged.vemla_last_push, '2026-6-30', 'a record only the copy has is added');

  // Within the usual limits: 60 days, 40 log rows.
  const many = (n, f) => JSON.stringify(Array.from({ length: n }, (_, i) => f(i)));
  const dayKey = (i) => new Date(Date.UTC(2026, 0, 1 + i)).toISOString().slice(0, 10);
  const big = planRestore(
    { vemla_history: many(50, (i) => day(dayKey(i))), vemla_calclog: many(30, (i) => row(`a${i}`, dayKey(i))) },
    {
      data: {
        vemla_history: many(50, (i) => day(dayKey(100 + i))),
        vemla_calclog: many(30, (i) => row(`b${i}`, dayKey(100 + i))),
      },
    },
    'merge',
  );
  assert.equal(JSON.parse(big.vemla_history).length, 60);
  assert.equal(JSON.parse(big.vemla_history)[0].key, dayKey(149));
  assert.equal(JSON.parse(big.vemla_calclog).length, 40);
});

test('a write that fails half way puts every value back', () => {
  // A real storage with a small quota: the second large value does not fit.
  const dom = storagePage(
    { vemla_profile2: profile(), vemla_history: '[]', 'other-site-key': 'x' },
    { storageQuota: 4000 },
  );
  const storage = dom.window.localStorage;
  const before = everything(storage);
  const target = {
    vemla_profile2: profile({ name: 'Новое' }),
    vemla_calclog: JSON.stringify([row('x', 'y'.repeat(2500))]),
    vemla_pad: 'z'.repeat(2500),
  };
  const r = writeData(storage, target);
  assert.deepEqual(r, { ok: false, error: ERRORS.writeFailed });
  assert.deepEqual(everything(storage), before);
});

// ---------------------------------------------------------------- the Profile tab's flow

function profileTab(dom, shell) {
  const w = dom.window;
  env.storage = () => w.localStorage;
  env.now = () => NOW;
  Object.defineProperty(w, '__SHELL__', { value: { keep: shell }, configurable: true });
  const app = w.document.getElementById('app');
  app.innerHTML = keepDataHtml();
  return {
    panel: () => w.document.getElementById('keep-panel'),
    status: () => w.document.getElementById('keep-status'),
  };
}

const ctxOf = (dom, render = () => {}) => {
  const doc = dom.window.document;
  return {
    panel: doc.getElementById('keep-panel'),
    status: doc.getElementById('keep-status'),
    buttons: [doc.getElementById('keep-save'), doc.getElementById('keep-open')],
    render,
    opener: doc.getElementById('keep-open'),
  };
};

test('a bad file, a failed read or a cancelled dialog leaves storage byte for byte as it was', async () => {
  const good = makeBackup(storagePage(FULL).window.localStorage, { app: '0.5.2', now: NOW });
  const replies = [
    ['not JSON', { ok: true, name: 'a.json', text: 'не JSON' }, ERRORS.notJson],
    ['truncated', { ok: true, name: 'a.json', text: good.slice(0, 200) }, ERRORS.notJson],
    [
      'other version',
      { ok: true, name: 'a.json', text: good.replace('"version": 1', '"version": 7') },
      ERRORS.version('7'),
    ],
    [
      'over 10 MB (refused by the shell)',
      { ok: false, error: 'Файл больше 10 МБ — такой копии данных Велмо не бывает.' },
      'Файл больше 10 МБ — такой копии данных Велмо не бывает.',
    ],
    [
      'hostile key',
      { ok: true, name: 'a.json', text: good.replace('"vemla_last_push"', '"__proto__"') },
      ERRORS.bad('в ней есть посторонние записи'),
    ],
    ['cancelled dialog', { ok: false, cancelled: true }, ''],
  ];
  for (const [what, reply, message] of replies) {
    const dom = storagePage({
      vemla_profile2: profile({ name: 'Сейчас' }),
      vemla_history: '[]',
      'other-site-key': 'x',
    });
    const before = everything(dom.window.localStorage);
    const { panel, status } = profileTab(dom, { openBackup: async () => reply });
    let renders = 0;
    await openBackup(
      ctxOf(dom, () => {
        renders += 1;
      }),
      dom.window,
    );
    assert.deepEqual(everything(dom.window.localStorage), before, what);
    assert.equal(status().textContent, message, what);
    assert.equal(status().getAttribute('role'), message ? 'alert' : 'status', what);
    assert.equal(panel().innerHTML, '', what);
    assert.equal(renders, 0, what);
  }
});

test('a checked copy is written only on "Восстановить": cancel keeps everything, replace and merge write', async () => {
  const text = makeBackup(storagePage(FULL).window.localStorage, { app: '0.5.2', now: NOW });
  const current = {
    vemla_profile2: profile({ name: 'Сейчас' }),
    vemla_history: JSON.stringify([day('2026-05-01')]),
    'other-site-key': 'x',
  };
  for (const [choice, expectName, expectDays] of [
    ['cancel', 'Сейчас', 1],
    ['replace', HOSTILE, 2],
    ['merge', 'Сейчас', 3],
  ]) {
    const dom = storagePage(current);
    const w = dom.window;
    const before = everything(w.localStorage);
    profileTab(dom, { openBackup: async () => ({ ok: true, name: 'copy.json', text }) });
    let renders = 0;
    const ctx = ctxOf(dom, () => {
      renders += 1;
    });
    await openBackup(ctx, w);
    assert.equal(w.document.activeElement.id, 'keep-c-h', 'the confirmation takes the focus');
    assert.deepEqual(everything(w.localStorage), before, `${choice}: nothing written before the choice`);
    if (choice === 'cancel') {
      w.document.getElementById('keep-cancel').click();
      assert.equal(w.document.activeElement.id, 'keep-open');
      assert.deepEqual(everything(w.localStorage), before);
      assert.equal(renders, 0);
      continue;
    }
    w.document.querySelector(`input[name="keep-mode"][value="${choice}"]`).checked = true;
    w.document.getElementById('keep-apply').click();
    assert.equal(renders, 1, choice);
    assert.equal(JSON.parse(w.localStorage.getItem('vemla_profile2')).name, expectName, choice);
    assert.equal(JSON.parse(w.localStorage.getItem('vemla_history')).length, expectDays, choice);
    assert.equal(w.localStorage.getItem('other-site-key'), 'x');
    assert.equal(w.document.getElementById('keep-status').textContent, 'Данные восстановлены из копии.');
  }
});

test('"Сохранить копию данных" sends the whole copy with the app version and a dated name', async () => {
  const dom = storagePage(FULL);
  const sent = [];
  const { status } = profileTab(dom, {
    version: async () => ({ ok: true, version: '0.5.2' }),
    saveBackup: async (name, data) => {
      sent.push({ name, data, disabled: dom.window.document.getElementById('keep-save').disabled });
      return { ok: true, path: '/home/u/Документы/копия.json' };
    },
  });
  await saveBackup(ctxOf(dom), dom.window);
  assert.equal(sent.length, 1);
  assert.equal(sent[0].name, 'Велмо — копия данных — 2026-07-01');
  assert.equal(sent[0].disabled, true, 'the buttons wait while the dialog is open');
  assert.equal(dom.window.document.getElementById('keep-save').disabled, false);
  const read = parseBackup(sent[0].data);
  assert.ok(read.ok);
  assert.equal(read.backup.app, '0.5.2');
  assert.deepEqual({ ...read.backup.data }, FULL);
  assert.equal(status().textContent, 'Копия сохранена: /home/u/Документы/копия.json');

  // The shell's refusal is shown; a failed bridge too.
  for (const [shell, message] of [
    [
      {
        version: async () => ({}),
        saveBackup: async () => ({ ok: false, error: 'Не удалось сохранить копию: на диске не хватает места.' }),
      },
      'Не удалось сохранить копию: на диске не хватает места.',
    ],
    [
      {
        version: async () => ({}),
        saveBackup: async () => {
          throw new Error('gone');
        },
      },
      'Не удалось связаться с приложением — попробуйте ещё раз.',
    ],
  ]) {
    const d = storagePage(FULL);
    const t = profileTab(d, shell);
    await saveBackup(ctxOf(d), d.window);
    assert.equal(t.status().textContent, message);
    assert.equal(t.status().classList.contains('err'), true);
  }
});

test('the Profile tab block: named buttons wired once, engine loaded on the first press', () => {
  const dom = storagePage({});
  const doc = dom.window.document;
  const app = doc.getElementById('app');
  app.innerHTML = keepDataHtml();
  const names = [...app.querySelectorAll('button')].map((b) => [b.textContent, b.type]);
  assert.deepEqual(names, [
    ['Сохранить копию данных', 'button'],
    ['Восстановить из копии', 'button'],
  ]);
  assert.equal(app.querySelector('section').getAttribute('aria-labelledby'), 'keep-h');
  wireKeepData(app, () => {});
  wireKeepData(app, () => {});
  doc.getElementById('keep-save').click();
  const loads = [...doc.querySelectorAll('script')].map((s) => s.getAttribute('src'));
  assert.deepEqual(loads, ['/engines/keep.js'], 'one load for one press, however often the tab was wired');
});
