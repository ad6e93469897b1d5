// The small-calculators script in a page: which form each opening draws,
// re-openings, and the forms' behaviour.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { showsError } from '../../web/src/shared/html.js';
import fs from 'node:fs';
import { JSDOM } from 'jsdom';
import { page, run, ready, withoutScripts } from './support/widget.mjs';
import {
  drawTarot,
  drawZodiac,
  drawBiorhythm,
  drawNameNumerology,
  drawPeriod9,
  DRAWN_ATTR,
} from '../../web/src/small-calcs/widget.js';

const fragment = (id) => fs.readFileSync(new URL(`../../web/calc-widgets/${id}.html`, import.meta.url), 'utf8');

// Opens a calculator the way the host does: new content in the page
// container, the address "/<id>/", the script run again, the page-ready event.
function open(dom, id, html = withoutScripts(fragment(id))) {
  const doc = dom.window.document;
  doc.getElementById('calc-mount').innerHTML = html;
  dom.window.history.replaceState(null, '', `/${id}/`);
  run(dom, 'engines/new-calcs.js');
  ready(dom);
  return doc.getElementById('calc-mount');
}
const hostPage = () => page('<main class="body"><div id="calc-mount"></div></main>');
const click = (el) => el.dispatchEvent(new el.ownerDocument.defaultView.MouseEvent('click', { bubbles: true }));

// A stand-in for a calculator of another engine that draws into the generic mount.
const OTHER_FRAGMENT = '<p class="lead">…</p><div id="velmo-calc"><div id="velmo-app-root"></div></div>';

const CONTROLS = {
  'kalkulyator-taro': ['taro-deck', 'taro-result'],
  'vostozhny-goroskop-sovmestimost': ['zod-y1', 'zod-y2', 'zod-btn', 'zod-res'],
  'bioritmy-raschet': ['bio-dob', 'bio-btn', 'bio-res'],
  'numerologiya-imeni': ['num-name-input', 'num-name-btn', 'num-name-res'],
  'period-9-fen-shui': ['p9-dir', 'p9-btn', 'p9-res'],
};
const MOUNTS = {
  'kalkulyator-taro': 'taro-calc-root',
  'vostozhny-goroskop-sovmestimost': 'zodiac-compat-root',
  'bioritmy-raschet': 'biorhythm-root',
  'numerologiya-imeni': 'num-name-root',
  'period-9-fen-shui': 'p9-fen-shui-root',
};
const ALL_CONTROLS = Object.values(CONTROLS).flat();

test('each fragment is a lead, one empty mount and the script', () => {
  const leads = {
    'kalkulyator-taro': 'Интерактивный расклад карт Таро на Прошлое, Настоящее и Будущее с мгновенной расшифровкой.',
    'period-9-fen-shui': 'Анализ ориентации вашего дома в 9 Периоде Фэн-Шуй для процветания и здоровья.',
    'numerologiya-imeni': 'Определите число имени и фатальные таланты по Пифагорейской нумерологии.',
  };
  for (const [id, mount] of Object.entries(MOUNTS)) {
    const doc = new JSDOM(fragment(id)).window.document;
    assert.ok(doc.querySelector('p.lead').textContent.length > 20, id);
    if (leads[id]) assert.equal(doc.querySelector('p.lead').textContent, leads[id]);
    const box = doc.querySelector('.calc-container');
    assert.equal(box.children.length, 1, id);
    assert.equal(box.firstElementChild.id, mount, id);
    assert.equal(box.firstElementChild.innerHTML, '', id);
    assert.deepEqual(
      [...doc.querySelectorAll('script')].map((s) => s.getAttribute('src')),
      ['/engines/new-calcs.js'],
      id,
    );
  }
});

test('each opening draws its own calculator and no other', () => {
  for (const id of Object.keys(CONTROLS)) {
    const dom = hostPage();
    const c = open(dom, id);
    assert.equal(c.querySelector(`#${MOUNTS[id]}`).getAttribute(DRAWN_ATTR), id);
    assert.equal(c.querySelectorAll('.calc-box').length, 1, id);
    for (const ctl of ALL_CONTROLS) {
      assert.equal(!!c.querySelector(`[id="${ctl}"]`), CONTROLS[id].includes(ctl), `${id}: ${ctl}`);
    }
  }
});

test('opening another calculator after these draws nothing into its generic mount', () => {
  for (const other of ['hd-sovmestimost', 'kalkulyator-gua', 'taro-extra', 'bioritmy-raschet-2']) {
    const dom = hostPage();
    for (const id of Object.keys(CONTROLS)) open(dom, id);
    const c = open(dom, other, OTHER_FRAGMENT);
    assert.equal(c.querySelector('#velmo-app-root').innerHTML, '', other);
    assert.equal(c.querySelector('.calc-box'), null, other);
  }
});

test('a page with only the generic mount gets the calculator its address names exactly', () => {
  const cases = [
    ['kalkulyator-taro', '<div id="velmo-calc"><div id="velmo-app-root"></div></div>', 'velmo-app-root', 'taro-deck'],
    [
      'vostozhny-goroskop-sovmestimost',
      '<div id="velmo-calc"><div id="velmo-app-root"></div></div>',
      'velmo-app-root',
      'zod-btn',
    ],
    ['period-9-fen-shui', '<div id="velmo-calc"></div>', 'velmo-calc', 'p9-btn'],
  ];
  for (const [id, html, mount, control] of cases) {
    const c = open(hostPage(), id, html);
    assert.equal(c.querySelector(`#${mount}`).getAttribute(DRAWN_ATTR), id);
    assert.ok(c.querySelector(`#${mount} [id="${control}"]`), id);
  }
});

test("the combined report's bay gets only the biorhythm form, which computes", () => {
  const bay =
    '<div id="mega-bays"><div id="biorhythm-root"></div><div id="rune-calc-root"></div></div>' +
    '<div id="velmo-calc"><div id="velmo-app-root"></div></div>';
  const c = open(hostPage(), 'mega-kalkulyator', bay);
  assert.equal(c.querySelectorAll('.calc-box').length, 1);
  assert.ok(c.querySelector('#biorhythm-root #bio-btn'));
  assert.equal(c.querySelector('#velmo-app-root').innerHTML, '');
  assert.equal(c.querySelector('#rune-calc-root').innerHTML, '');
  c.querySelector('#bio-dob').value = '1990-05-15';
  click(c.querySelector('#bio-btn'));
  assert.equal(c.querySelectorAll('#bio-res .bio-item').length, 3);
});

test('re-opened and re-announced, every mount holds one form and one press computes once', () => {
  const dom = hostPage();
  open(dom, 'bioritmy-raschet');
  open(dom, 'numerologiya-imeni');
  const c = open(dom, 'bioritmy-raschet');
  const btn = c.querySelector('#bio-btn');
  c.querySelector('#bio-dob').value = '1990-05-15'; // as the host fills it after the event
  run(dom, 'engines/new-calcs.js');
  ready(dom);
  ready(dom);
  assert.equal(c.querySelectorAll('.calc-box').length, 1);
  assert.equal(c.querySelector('#bio-btn'), btn, 'the drawn form is kept, not drawn again');
  assert.equal(c.querySelector('#bio-dob').value, '1990-05-15');

  const res = c.querySelector('#bio-res');
  const records = [];
  new dom.window.MutationObserver((list) => records.push(...list)).observe(res, { childList: true });
  click(c.querySelector('#bio-btn'));
  return new Promise((resolve) => setTimeout(resolve, 0)).then(() => {
    assert.equal(records.length, 1, 'one render for one press');
    assert.equal(res.querySelectorAll('.bio-item').length, 3);
  });
});

test('tarot: a spread of three distinct cards, picked state, no fourth card', () => {
  const dom = new JSDOM('<div id="m"></div>');
  const m = dom.window.document.getElementById('m');
  const values = [0.5, 0.5, 0, 0.999];
  let i = 0;
  drawTarot(m, { random: () => values[i++ % values.length] });
  const backs = [...m.querySelectorAll('#taro-deck.taro-cards-grid .taro-card-back')];
  assert.equal(backs.length, 22);
  assert.deepEqual(
    backs.map((b) => b.dataset.pos),
    Array.from({ length: 22 }, (_, k) => String(k)),
  );
  assert.ok(backs.every((b) => b.textContent === '🎴'));
  assert.equal(m.querySelector('button, input, select, textarea'), null, 'nothing for the host to fill or press');
  const result = m.querySelector('#taro-result');
  assert.equal(result.style.display, 'none');

  click(backs[4]);
  click(backs[4]); // chosen already
  assert.deepEqual([backs[4].classList.contains('picked'), backs[4].textContent], [true, '✨']);
  assert.equal(m.querySelectorAll('.picked').length, 1);
  click(backs[0]);
  assert.equal(result.style.display, 'none', 'no result before the third card');
  backs[21].dispatchEvent(new dom.window.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  click(backs[9]); // a fourth choice
  assert.equal(m.querySelectorAll('.picked').length, 3);
  assert.equal(backs[9].classList.contains('picked'), false);

  assert.equal(result.style.display, '');
  assert.equal(result.querySelector('h3').textContent, 'Ваш расклад Таро:');
  const cards = [...result.querySelectorAll('.taro-res-grid .taro-res-card')];
  assert.deepEqual(
    cards.map((c) => [c.querySelector('b').textContent, c.querySelector('h4').textContent]),
    [
      ['Прошлое / Причина', 'XI. Справедливость'],
      ['Настоящее / Ситуация', '0. Дурак (Шут)'],
      ['Будущее / Совет', 'XXI. Мир'],
    ],
  );
  assert.equal(cards[2].querySelector('p').textContent, 'Завершение, целостность, гармония с миром, успех.');
});

test("zodiac: the defaults compute on press; the form suits the host's year rules", () => {
  const dom = new JSDOM('<div id="m"></div>');
  const m = dom.window.document.getElementById('m');
  drawZodiac(m);
  const y1 = m.querySelector('#zod-y1');
  const y2 = m.querySelector('#zod-y2');
  // The host fills a number field whose maximum lies in 1900–2100 with the
  // birth year, and never a field whose id names a second person ("y2").
  for (const el of [y1, y2]) {
    assert.equal(el.type, 'number');
    assert.ok(+el.max >= 1900 && +el.max <= 2100);
  }
  assert.equal(/(^|[^a-z])2$|y2|d2|partner|second/.test(y1.id), false);
  assert.equal(/y2/.test(y2.id), true);
  assert.deepEqual([y1.value, y2.value, y1.min, y1.max], ['1992', '1995', '1920', '2030']);
  assert.ok(m.querySelector('#zod-btn').classList.contains('calc-submit-btn'));

  const res = m.querySelector('#zod-res');
  assert.equal(res.style.display, 'none');
  click(m.querySelector('#zod-btn'));
  assert.deepEqual(
    [...res.querySelectorAll('.zod-res-box .zod-pair span')].map((s) => s.textContent),
    ['🐒 Обезьяна (1992)', '❤️', '🐖 Свинья (1995)'],
  );
  assert.equal(res.querySelector('.zod-pct').textContent, 'Совместимость: 85%');
  assert.equal(res.querySelector('.zod-pct b').textContent, '85%');
  assert.equal(res.querySelector('.zod-desc').textContent, 'Отличная гармония и взаимное дополнение качеств!');

  y1.value = '1990';
  y2.value = '1996';
  click(m.querySelector('#zod-btn'));
  assert.equal(res.querySelector('.zod-pct b').textContent, '45%');

  for (const [a, b] of [
    ['', '1995'],
    ['1992', ''],
    ['0', '1995'],
  ]) {
    y1.value = a;
    y2.value = b;
    click(m.querySelector('#zod-btn'));
    const p = res.querySelector('p.calc-error');
    assert.ok(p, `${a}/${b}`);
    assert.equal(p.textContent, 'Укажите оба года рождения.');
    assert.equal(res.querySelector('.zod-res-box'), null);
  }
});

test('period 9: the first option reads South; another direction reads its own text', () => {
  const dom = new JSDOM('<div id="m"></div>');
  const m = dom.window.document.getElementById('m');
  drawPeriod9(m);
  const sel = m.querySelector('#p9-dir');
  assert.equal(sel.options.length, 8);
  assert.equal(sel.value, 'S');
  assert.equal(sel.options[7].textContent, 'Северо-Восток (Земля) — Мудрость и знания');
  click(m.querySelector('#p9-btn'));
  const res = m.querySelector('#p9-res');
  assert.equal(res.querySelector('.p9-res-box h3').textContent, 'Результат анализа для 9 Периода (2024–2043):');
  assert.ok(
    res
      .querySelector('.p9-res-box p')
      .textContent.startsWith('Южный фасад находится в прямом резонансе со стихией Огня'),
  );
  sel.value = 'NW';
  click(m.querySelector('#p9-btn'));
  assert.equal(
    res.querySelector('.p9-res-box p').textContent,
    'Северо-Западный фасад укрепляет авторитет главы семьи и приносит поддержку влиятельных покровителей.',
  );
});

test('biorhythms: bars, phases and verdict for the local today; bad dates give the red paragraph', () => {
  const dom = new JSDOM('<div id="m"></div>');
  const m = dom.window.document.getElementById('m');
  const now = new Date(2026, 11, 15, 0, 20); // just after local midnight
  drawBiorhythm(m, { now: () => now });
  const dob = m.querySelector('#bio-dob');
  const res = m.querySelector('#bio-res');
  assert.equal(dob.type, 'date');
  assert.equal(dob.value, '1995-05-15');
  const press = (value) => {
    dob.value = value;
    click(m.querySelector('#bio-btn'));
  };

  press('2026-12-05'); // N = 10
  const lines = [...res.querySelectorAll('.bio-bars .bio-item')].map((it) => it.firstElementChild.textContent);
  assert.deepEqual(lines, [
    '💪 Физический (23 дня): 40% (спад)',
    '❤️ Эмоциональный (28 дней): 78% (спад)',
    '🧠 Интеллектуальный (33 дня): 95% (спад)',
  ]);
  const fills = [...res.querySelectorAll('.bio-bar .bio-fill')];
  assert.deepEqual(
    fills.map((f) => f.style.width),
    ['70%', '89%', '97.5%'],
  );
  assert.equal(fills[0].style.background, 'rgb(193, 18, 31)');
  assert.equal(res.querySelector('.bio-phase').tagName, 'I');
  assert.equal(
    res.querySelector('.bio-overall').textContent,
    'Вывод: В целом благоприятный день — энергия и настрой на подъёме.',
  );

  press('2026-12-15'); // born today
  assert.equal(
    res.querySelector('.bio-overall').textContent,
    'Вывод: Внимание: 3 ритм(а/ов) в критической фазе — сегодня осторожнее с нагрузкой и решениями.',
  );

  press('2026-11-24'); // N = 21: emotional at −100
  assert.equal(res.querySelectorAll('.bio-fill')[1].style.width, '5%');

  for (const [value, message] of [
    ['', 'Укажите дату рождения.'],
    ['2026-12-16', 'Дата рождения ещё не наступила.'],
  ]) {
    press(value);
    assert.equal(res.querySelector('p.calc-error')?.textContent, message, value);
    assert.equal(res.querySelector('.bio-item'), null);
  }
});

test('biorhythms on a chosen day: the same rhythms for the same day count, the warning for that day, the host keeps the day', async () => {
  const { autofill } = await import('../../web/src/app/host.js');
  const dom = new JSDOM('<div id="m"></div>');
  const m = dom.window.document.getElementById('m');
  const now = new Date(2026, 11, 15, 0, 20);
  drawBiorhythm(m, { now: () => now });
  const [dob, day, res] = ['#bio-dob', '#bio-day', '#bio-res'].map((q) => m.querySelector(q));
  assert.deepEqual(
    [day.type, day.value, m.querySelector('label[for="bio-day"]').textContent],
    ['date', '2026-12-15', 'День расчёта:'],
  );
  const press = (birth, on) => {
    dob.value = birth;
    day.value = on;
    click(m.querySelector('#bio-btn'));
  };
  const bars = () => [...res.querySelectorAll('.bio-bar .bio-fill')].map((f) => f.style.width);

  // Day 10 of life, a year apart from today's reading of the same count.
  press('2030-01-01', '2030-01-11');
  assert.deepEqual(bars(), ['70%', '89%', '97.5%']);
  press('2030-01-01', '2030-01-22'); // day 21: emotional at −100
  assert.equal(bars()[1], '5%');
  press('2030-01-01', '2030-01-01'); // day 0: all three critical, on a day that is not today
  assert.equal(
    res.querySelector('.bio-overall').textContent,
    'Вывод: Внимание: 3 ритм(а/ов) в критической фазе — в этот день осторожнее с нагрузкой и решениями.',
  );
  // The curves are dated from the chosen day.
  const axis = [...res.querySelectorAll('svg path[data-text]')].map((p) => p.getAttribute('data-text'));
  assert.ok(axis.includes('11.01') && axis.includes('сегодня'), axis.join(' '));
  press('2030-01-01', '2029-12-31');
  assert.equal(res.querySelector('p.calc-error')?.textContent, 'День расчёта раньше даты рождения.');
  press('2026-12-16', '');
  assert.equal(
    res.querySelector('p.calc-error')?.textContent,
    'Дата рождения ещё не наступила.',
    'an empty day is today',
  );

  // The profile fills the birth date; the day stays the one shown.
  day.value = '2027-03-01';
  autofill(m, { name: 'Анна', date: '1988-07-09', time: '08:30', gender: 'f' }, 'bioritmy-raschet');
  assert.deepEqual([dob.value, day.value], ['1988-07-09', '2027-03-01']);
});

test('name numerology: lines, badges and descriptions; empty and letterless names', () => {
  const dom = new JSDOM('<div id="m"></div>');
  const m = dom.window.document.getElementById('m');
  drawNameNumerology(m);
  const input = m.querySelector('#num-name-input');
  const res = m.querySelector('#num-name-res');
  assert.equal(input.placeholder, 'Александр Смирнов');
  const press = (value) => {
    input.value = value;
    click(m.querySelector('#num-name-btn'));
  };

  press('Анна');
  const lines = [...res.querySelectorAll('.num-res-box .num-line')];
  assert.deepEqual(
    lines.map((l) => l.querySelector('h3').textContent),
    [
      'Число Души (гласные) — внутренние желания: 2',
      'Число Личности (согласные) — внешнее впечатление: 3',
      'Число Выражения (все буквы) — потенциал: 5',
    ],
  );
  assert.deepEqual(
    lines.map((l) => l.querySelector('.num-badge').textContent),
    ['2', '3', '5'],
  );
  assert.equal(
    lines[1].querySelector('p').textContent,
    'Творчество, харизма, самовыражение, оптимизм и ораторское искусство.',
  );

  press('ййй');
  assert.equal(res.querySelector('.num-badge').textContent, '0');
  assert.equal(res.querySelector('.num-line p').textContent, 'Уникальная вибрационная характеристика имени.');

  // No name: a neutral line saying where the name goes, not a red error;
  // letters missing from a name given: the error.
  const NO_NAME =
    'Впишите имя и фамилию в поле выше и нажмите кнопку. Чтобы имя подставлялось само, добавьте его в профиль на вкладке «Профиль».';
  for (const [value, cls, message] of [
    ['', 'calc-note', NO_NAME],
    ['   ', 'calc-note', NO_NAME],
    ['123 - 45', 'calc-error', 'В имени нет букв кириллицы или латиницы.'],
  ]) {
    press(value);
    assert.equal(res.querySelector(`p.${cls}`)?.textContent, message, JSON.stringify(value));
    assert.equal(res.querySelectorAll('p.calc-error, p.calc-note').length, 1, JSON.stringify(value));
    assert.equal(res.querySelector('.num-line'), null);
  }
});

test('the host fills from the profile and presses only the non-interactive ones', async () => {
  const { autofill } = await import('../../web/src/app/host.js');
  const profile = {
    name: 'Анна',
    date: '1988-07-09',
    time: '08:30',
    city: 'Москва',
    lat: 55.75,
    lon: 37.62,
    tz: 3,
    gender: 'f',
  };
  const cases = [
    // id, pressed, what the widget shows afterwards
    [
      'kalkulyator-taro',
      false,
      (c) => {
        assert.equal(c.querySelectorAll('.taro-card-back').length, 22);
        assert.equal(c.querySelectorAll('.picked').length, 0);
        assert.equal(c.querySelector('#taro-result').style.display, 'none');
      },
    ],
    [
      'vostozhny-goroskop-sovmestimost',
      false,
      (c) => {
        assert.equal(c.querySelector('#zod-y1').value, '1988', "the birth year, by the field's maximum");
        assert.equal(c.querySelector('#zod-y2').value, '1995', 'the second partner is never filled');
        assert.equal(c.querySelector('#zod-res').innerHTML, '');
      },
    ],
    [
      'bioritmy-raschet',
      true,
      (c) => {
        assert.equal(c.querySelector('#bio-dob').value, '1988-07-09');
        assert.equal(c.querySelectorAll('#bio-res .bio-item').length, 3);
        assert.ok(c.querySelector('#bio-res .bio-overall').textContent.startsWith('Вывод: '));
      },
    ],
    [
      'numerologiya-imeni',
      true,
      (c) => {
        assert.equal(c.querySelector('#num-name-input').value, 'Анна');
        assert.deepEqual(
          [...c.querySelectorAll('#num-name-res .num-badge')].map((b) => b.textContent),
          ['2', '3', '5'],
        );
      },
    ],
    [
      'period-9-fen-shui',
      true,
      (c) => {
        assert.equal(c.querySelector('#p9-dir').value, 'S');
        assert.ok(c.querySelector('#p9-res .p9-res-box p').textContent.startsWith('Южный фасад'));
      },
    ],
  ];
  for (const [id, pressed, check] of cases) {
    const c = open(hostPage(), id);
    const button = autofill(c, profile, id);
    assert.equal(!!button, pressed, id);
    if (pressed) assert.ok(button.classList.contains('calc-submit-btn'), id);
    check(c);
  }
  // A hostile name stays a value: the numbers come from its Latin letters.
  const hostile = open(hostPage(), 'numerologiya-imeni');
  autofill(hostile, { ...profile, name: '<img src=x onerror=alert(1)>"\'' }, 'numerologiya-imeni');
  assert.equal(hostile.querySelector('img'), null);
  assert.equal(hostile.querySelectorAll('#num-name-res .num-line').length, 3);
  // No name stored: the neutral line, no red error, and the log leaves it out.
  const c = open(hostPage(), 'numerologiya-imeni');
  autofill(c, { ...profile, name: '' }, 'numerologiya-imeni');
  assert.equal(c.querySelector('#num-name-res p.calc-error'), null);
  assert.match(c.querySelector('#num-name-res p.calc-note').textContent, /вкладке «Профиль»/);
  assert.equal(showsError(c.querySelector('#num-name-res')), true);
});
