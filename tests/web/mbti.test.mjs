import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { evaluate, typeCode, share, score, QUESTIONS, TYPES, SCALES } from '../../web/src/mbti/questionnaire.js';
import { showsError } from '../../web/src/shared/html.js';
import { page, run, ready, withoutScripts } from './support/widget.mjs';
import { autofill, genderKind } from '../../web/src/app/host.js';
import { ANNA } from './support/people.mjs';

const fragment = fs.readFileSync(new URL('../../web/calc-widgets/tip-lichnosti.html', import.meta.url), 'utf8');

// Answers built per scale: the letters of `pattern` give the five answers of
// each scale in turn (questions 1–5 are E/I, 6–10 S/N, 11–15 T/F, 16–20 J/P).
const perScale = (...patterns) => patterns.flatMap((p) => [...p]);

test('the type from a full set of answers', () => {
  const cases = [
    [perScale('aaaaa', 'aaaaa', 'aaaaa', 'aaaaa'), 'ESTJ', 'Менеджер / Администратор', [100, 100, 100, 100]],
    [perScale('bbbbb', 'bbbbb', 'bbbbb', 'bbbbb'), 'INFP', 'Посредник / Целитель', [0, 0, 0, 0]],
    [perScale('aaabb', 'ababa', 'bbaaa', 'baaab'), 'ESTJ', 'Менеджер / Администратор', [60, 60, 60, 60]],
    [perScale('bbbaa', 'babab', 'aabbb', 'abbba'), 'INFP', 'Посредник / Целитель', [40, 40, 40, 40]],
    [perScale('bbbba', 'abbbb', 'aaaab', 'aaabb'), 'INTJ', 'Стратег / Архитектор', [20, 20, 80, 60]],
    [perScale('aaaba', 'aaaab', 'bbbab', 'bbaab'), 'ESFP', 'Развлекатель / Артист', [80, 80, 20, 40]],
  ];
  for (const [answers, code, name, bars] of cases) {
    const r = evaluate(answers);
    assert.equal(r.code, code, answers.join(''));
    assert.equal(r.name, name);
    assert.deepEqual(
      SCALES.map((s) => share(r.counts[s[0]], r.counts[s[1]])),
      bars,
    );
  }
});

test('all sixteen codes are reachable and named', () => {
  const seen = new Set();
  for (let mask = 0; mask < 16; mask++) {
    const answers = perScale(...SCALES.map((_, k) => ((mask >> k) & 1 ? 'bbbaa' : 'aaabb')));
    const r = evaluate(answers);
    assert.ok(r.name && r.desc, r.code);
    seen.add(r.code);
  }
  assert.equal(seen.size, 16);
  assert.deepEqual(Object.keys(TYPES).sort(), [...seen].sort());
});

test('a tie on a scale gives its second pole; an empty scale shares 0 %', () => {
  const counts = (e, i, s, n, t, f, j, p) => ({ E: e, I: i, S: s, N: n, T: t, F: f, J: j, P: p });
  const cases = [
    [counts(0, 0, 0, 0, 0, 0, 0, 0), 'INFP'],
    [counts(2, 2, 3, 3, 1, 1, 0, 0), 'INFP'],
    [counts(3, 2, 2, 2, 2, 2, 1, 1), 'ENFP'],
    [counts(2, 2, 2, 2, 2, 2, 3, 2), 'INFJ'],
    [counts(1, 2, 3, 2, 2, 1, 2, 2), 'ISTP'],
  ];
  for (const [c, code] of cases) assert.equal(typeCode(c), code, JSON.stringify(c));
  assert.equal(share(0, 0), 0);
  assert.equal(share(2, 1), 67);
  assert.equal(share(1, 2), 33);
});

test('unanswered questions are counted and give no type', () => {
  const full = perScale('aaaaa', 'aaaaa', 'aaaaa', 'aaaaa');
  const missing = (...idx) => full.map((a, i) => (idx.includes(i) ? null : a));
  const cases = [
    [missing(19), 1],
    [missing(0), 1],
    [missing(3, 7, 11), 3],
    [[], 20],
    [Array(20).fill('x'), 20],
  ];
  for (const [answers, n] of cases) {
    const r = evaluate(answers);
    assert.equal(r.unanswered, n);
    assert.equal(r.code, undefined);
    assert.equal(r.error, `Пожалуйста, ответьте на все вопросы (осталось без ответа: ${n}).`);
  }
  assert.deepEqual(score(missing(0)).counts, { E: 4, I: 0, S: 5, N: 0, T: 5, F: 0, J: 5, P: 0 });
});

test('the tables carry the questions and types word for word', () => {
  assert.equal(QUESTIONS.length, 20);
  assert.deepEqual(
    QUESTIONS.map((q) => q[0]),
    [...Array(5).fill('EI'), ...Array(5).fill('SN'), ...Array(5).fill('TF'), ...Array(5).fill('JP')],
  );
  assert.deepEqual(QUESTIONS[0], [
    'EI',
    'В компании я оживаю, легко завожу разговор с новыми людьми',
    'После общения мне нужно побыть одному, чтобы восстановиться',
  ]);
  assert.deepEqual(QUESTIONS[11], [
    'TF',
    'Справедливость для меня — это одинаковые правила для всех',
    'Справедливость для меня — это учесть обстоятельства каждого',
  ]);
  assert.deepEqual(QUESTIONS[19], [
    'JP',
    'Определённость приятнее неизвестности',
    'Неожиданности и спонтанность меня вдохновляют',
  ]);
  assert.equal(TYPES.INTJ[0], 'Стратег / Архитектор');
  assert.equal(TYPES.ENTP[0], 'Полемист / Изобретатель');
  assert.ok(
    TYPES.ISFP[1].startsWith(
      'Мягкий эстет, живущий моментом. <b>Сильные стороны:</b> чувство прекрасного, доброта, чуткость.',
    ),
  );
  assert.ok(TYPES.ESTJ[1].endsWith('<b>Карьера:</b> управление, операционка, госслужба, производство.'));
});

const loaded = (dom) =>
  new Promise((resolve) => {
    if (dom.window.document.readyState === 'complete') resolve();
    else dom.window.addEventListener('load', () => resolve());
  });

test('widget: the questionnaire as drawn, with nothing preselected', async () => {
  const dom = page(withoutScripts(fragment));
  await loaded(dom);
  const win = dom.window,
    doc = win.document;
  const before = new Set(Object.keys(win));
  run(dom, 'engines/mbti.js');
  assert.deepEqual(
    Object.keys(win).filter((k) => !before.has(k) && !doc.getElementById(k)),
    [],
  );
  const box = doc.querySelector('#velmo-app-root > .calc-box');
  assert.equal(box.querySelector('h2').textContent, '🧠 Тест на Тип Личности (MBTI · 16 психотипов)');
  const cards = [...doc.querySelectorAll('#tp-form .tp-q')];
  assert.deepEqual(
    cards.map((c) => c.dataset.i),
    QUESTIONS.map((_, i) => String(i)),
  );
  assert.equal(cards[0].querySelector('h3').textContent, '1. Что вам ближе?');
  assert.equal(cards[19].querySelector('h3').textContent, '20. Что вам ближе?');
  const radios = [...doc.querySelectorAll('#tp-form input[type=radio]')];
  assert.equal(radios.length, 40);
  assert.deepEqual(
    radios.slice(0, 4).map((r) => [r.name, r.value]),
    [
      ['q0', 'a'],
      ['q0', 'b'],
      ['q1', 'a'],
      ['q1', 'b'],
    ],
  );
  assert.equal(radios[1].labels[0].textContent.trim(), QUESTIONS[0][2]);
  assert.equal(radios.filter((r) => r.checked).length, 0);
  assert.equal(doc.getElementById('tp-err').style.display, 'none');
  assert.equal(doc.getElementById('tp-res').style.display, 'none');
  const go = doc.getElementById('tp-go');
  assert.ok(go.classList.contains('calc-submit-btn'));
  assert.equal(go.textContent, 'Определить мой тип →');
  // The article below the widget is the host's to strip; it holds no control.
  assert.equal(doc.querySelector('.rich-content input, .rich-content button'), null);
});

test('widget: the host cannot answer for the user', async () => {
  const dom = page(withoutScripts(fragment));
  await loaded(dom);
  const doc = dom.window.document;
  run(dom, 'engines/mbti.js');
  ready(dom);
  const radios = [...doc.querySelectorAll('#tp-form input[type=radio]')];
  for (const r of radios) {
    const label = r.labels[0] ? r.labels[0].textContent : r.parentElement.textContent;
    assert.equal(genderKind(r.value) || genderKind(r.id) || genderKind(label), null, label);
  }
  // The host's own filling, with a full profile: it presses nothing and ticks nothing.
  const profile = { ...ANNA, date: '1990-05-15', time: '08:30' };
  const mount = doc.querySelector('.calc-lead').parentElement;
  assert.equal(autofill(mount, profile, 'tip-lichnosti'), null);
  assert.equal(radios.filter((r) => r.checked).length, 0);
  assert.equal(doc.getElementById('tp-res').style.display, 'none');
  assert.equal(doc.getElementById('tp-err').style.display, 'none');
  // Even a press gives no type without the user's answers.
  doc.getElementById('tp-go').click();
  const err = doc.getElementById('tp-err');
  assert.equal(err.style.display, 'block');
  assert.ok(showsError(err));
  assert.equal(err.textContent, 'Пожалуйста, ответьте на все вопросы (осталось без ответа: 20).');
  assert.equal(doc.getElementById('tp-res').style.display, 'none');
});

test('widget: the user answers, changes answers and presses again', async () => {
  const dom = page(withoutScripts(fragment));
  await loaded(dom);
  const win = dom.window,
    doc = win.document;
  const scrolls = [];
  win.Element.prototype.scrollIntoView = function (opts) {
    scrolls.push([this.id, opts.block]);
  };
  run(dom, 'engines/mbti.js');
  ready(dom);
  ready(dom);
  const pick = (i, v) => doc.querySelector(`input[name="q${i}"][value="${v}"]`).click();
  const go = doc.getElementById('tp-go');
  const res = doc.getElementById('tp-res');
  const err = doc.getElementById('tp-err');

  QUESTIONS.forEach((_, i) => {
    if (i !== 7) pick(i, 'a');
  });
  go.click();
  assert.equal(err.textContent, 'Пожалуйста, ответьте на все вопросы (осталось без ответа: 1).');
  assert.deepEqual(scrolls, [['tp-err', 'center']]);

  pick(7, 'a');
  go.click();
  assert.equal(err.style.display, 'none');
  assert.equal(res.style.display, 'block');
  assert.equal(res.querySelector('h3').textContent, 'Ваш психотип: ESTJ — Менеджер / Администратор');
  assert.deepEqual(
    [...res.querySelectorAll('.tp-lr')].map((e) => e.textContent),
    ['E 5 — 0 I', 'S 5 — 0 N', 'T 5 — 0 F', 'J 5 — 0 P'],
  );
  assert.deepEqual(
    [...res.querySelectorAll('.tp-fill')].map((e) => e.style.width),
    ['100%', '100%', '100%', '100%'],
  );
  assert.equal(res.querySelector('.tp-text b').textContent, 'Сильные стороны:');
  assert.equal(
    res.querySelector('.tp-close').textContent,
    'Результат описывает предпочтения, а не жёсткие рамки: при пограничных шкалах повторное прохождение может уточнить тип.',
  );
  assert.deepEqual(scrolls[1], ['tp-res', 'start']);
  assert.equal(scrolls.length, 2, 'one evaluation per press');

  [0, 1, 2, 5, 6, 7, 10, 11, 12, 15, 16].forEach((i) => pick(i, 'b'));
  go.click();
  assert.equal(res.querySelector('h3').textContent, 'Ваш психотип: INFJ — Активист / Наставник');
  assert.deepEqual(
    [...res.querySelectorAll('.tp-lr')].map((e) => e.textContent),
    ['E 2 — 3 I', 'S 2 — 3 N', 'T 2 — 3 F', 'J 3 — 2 P'],
  );
  assert.deepEqual(
    [...res.querySelectorAll('.tp-fill')].map((e) => e.style.width),
    ['40%', '40%', '40%', '60%'],
  );

  // A previous result is hidden as soon as an answer is missing again.
  doc.querySelector('input[name="q4"]:checked').checked = false;
  go.click();
  assert.equal(res.style.display, 'none');
  assert.equal(err.textContent, 'Пожалуйста, ответьте на все вопросы (осталось без ответа: 1).');

  const submit = new win.Event('submit', { cancelable: true });
  doc.getElementById('tp-form').dispatchEvent(submit);
  assert.equal(submit.defaultPrevented, true);
});
