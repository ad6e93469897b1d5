// The BaZi chart widget on a page: its fragment, the scripts it names, the
// eight sections, the clearing of an earlier chart, errors, escaping, the
// comparison, and the real host filling and pressing it from a profile.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { page, run, ready, bundle } from './support/widget.mjs';
import { shellPage, sleep, root, withPage } from './support/frame.mjs';
import { hostCalc } from '../../web/src/app/host.js';
import { findCalc } from '../../web/src/app/catalog.js';
import { calcLog } from '../../web/src/app/calclog.js';
import { HOSTILE } from './support/people.mjs';

const FRAGMENT = fs.readFileSync(path.join(root, 'web/calc-widgets/kalkulyator-bazi.html'), 'utf8');
const SCRIPTS = ['lib/bazi.bundle.js', 'engines/bazi-render.js', 'engines/lunar.js', 'engines/bazi-wire.js'];
const SECTIONS = ['bz-pillars', 'bz-dm', 'bz-five', 'bz-fav', 'bz-mansions', 'bz-stars', 'bz-inter', 'bz-luck'];

function widget() {
  const dom = page(FRAGMENT.replace(/<script[^>]*><\/script>/g, ''));
  run(dom, ...SCRIPTS);
  ready(dom);
  return dom;
}
const $ = (dom, id) => dom.window.document.getElementById(id);
const text = (el) => el.textContent.replace(/\s+/g, ' ').trim();
function chart(dom, fields) {
  for (const [id, v] of Object.entries(fields)) $(dom, id).value = v;
  $(dom, 'bcalc').click();
}

test('fragment: form, sections in order, headings and the scripts it names', () => {
  const dom = page(FRAGMENT.replace(/<script[^>]*><\/script>/g, ''));
  const d = dom.window.document;
  assert.equal(
    d.querySelector('.calc-lead').textContent,
    'Рассчитайте карту БаЦзы по дате рождения. Определите свой Элемент Личности, 10 Богов и Полезного Бога.',
  );
  assert.ok(d.querySelector('#velmo-calc > #velmo-app-root'));
  assert.ok($(dom, 'bd').closest('.rich-content'), 'the form survives the host stripping article blocks');
  assert.deepEqual(
    ['min', 'max'].map((a) => $(dom, 'bd').getAttribute(a)),
    ['1900-01-01', '2035-12-31'],
  );
  assert.equal($(dom, 'bt').value, '12:00');
  assert.deepEqual(
    ['value', 'min', 'max', 'step'].map((a) => $(dom, 'btz').getAttribute(a)),
    ['3', '-12', '14', '0.5'],
  );
  assert.equal($(dom, 'blon').getAttribute('placeholder'), 'напр. 60.6 — Екатеринбург');
  assert.equal(
    $(dom, 'btz').closest('details').querySelector('summary').textContent,
    'Уточнить час точнее (часовой пояс и долгота места)',
  );
  assert.ok($(dom, 'blon').closest('details'));
  assert.deepEqual(
    [...$(dom, 'bg').options].map((o) => [o.value, o.text]),
    [
      ['male', 'Мужской'],
      ['female', 'Женский'],
    ],
  );
  assert.deepEqual(
    [...$(dom, 'cg1').options].map((o) => o.value),
    ['male', 'female'],
  );
  assert.deepEqual(
    [...$(dom, 'cg2').options].map((o) => [o.value, o.text]),
    [
      ['female', 'Женский'],
      ['male', 'Мужской'],
    ],
  );
  assert.equal($(dom, 'bcalc').textContent, 'Построить карту БаЦзы');
  assert.equal($(dom, 'ccalc').textContent, 'Проверить совместимость');
  assert.equal($(dom, 'bz-res').style.display, 'none');
  assert.equal($(dom, 'cmp-res').style.display, 'none');
  assert.ok($(dom, 'cmp-res').contains($(dom, 'cmp-out')));
  const order = [...$(dom, 'bz-res').children].map((e) => e.id || `${e.tagName.toLowerCase()}:${e.textContent}`);
  assert.deepEqual(order, [
    'bz-pillars',
    'bz-dm',
    'h2:Пять стихий: баланс и роли',
    'bz-five',
    'bz-fav',
    'h2:Восемь дворцов · благоприятные направления',
    'bz-mansions',
    'h2:Скрытые звёзды',
    'bz-stars',
    'h2:Взаимодействия столпов',
    'bz-inter',
    'h2:Столпы удачи · 大運 (10-летние периоды)',
    'bz-luck',
  ]);
  assert.equal($(dom, 'bz-pillars').className, 'bz-grid bz-grid-full');
  const srcs = [...FRAGMENT.matchAll(/<script src="([^"]+)"><\/script>/g)].map((m) => m[1]);
  assert.deepEqual(srcs, [
    '/engines/bazi.bundle.js',
    '/engines/bazi-render.js',
    '/engines/lunar.js',
    '/engines/bazi-wire.js',
  ]);
  // Every script is built from an entry (the BaZi engine is served under both keys from web/lib).
  const build = fs.readFileSync(path.join(root, 'tools/build-web.mjs'), 'utf8');
  assert.match(build, /copyFileSync\(baziLib, path\.join\(outDir, 'engines', 'bazi\.bundle\.js'\)\)/);
  for (const s of srcs.slice(1)) assert.ok(fs.existsSync(path.join(root, 'web', s)), s);
});

test('BaziRender: the global of the renderer script', () => {
  const dom = page('');
  run(dom, 'engines/bazi-render.js');
  const R = dom.window.BaziRender;
  assert.deepEqual(
    [
      R.el('WATER'),
      R.an('Goat'),
      R.br('酉'),
      R.nat('Yang'),
      R.str('Weak'),
      R.pil('hour'),
      R.god('Power'),
      R.sphere('Control'),
      R.itype('StemClash'),
      R.cycle('Grave'),
      R.nayin('Sea metal'),
      R.dir('SW'),
    ],
    [
      'Вода',
      'Коза',
      'Петух',
      'Ян',
      'Слабый',
      'Час',
      'Власть',
      'Карьера, дисциплина, статус',
      'Столкновение стволов',
      'Могила',
      'Морской металл',
      'ЮЗ',
    ],
  );
  assert.deepEqual(
    [R.elc('WOOD'), R.elc('FIRE'), R.elc('METAL'), R.elc('WATER'), R.elc('AIR')],
    ['#3f9142', '#c1121f', '#7d848c', '#2a6cb8', '#333'],
  );
  assert.equal(R.el('AIR'), 'AIR');
  assert.equal(R.star.intelligence.name, 'Академическая звезда');
  assert.equal(R.relative('Control', 'x', 'female'), 'Муж');
  assert.equal(
    R.strength('METAL', 'WOOD', { WOOD: 3, FIRE: 3, EARTH: 3, METAL: 1, WATER: 3 }, ['METAL'], ['EARTH']).strength,
    'Weak',
  );
  assert.equal(
    R.shenSha({
      year: { stem: '甲', branch: '子' },
      month: { stem: '丙', branch: '寅' },
      day: { stem: '甲', branch: '子' },
      hour: { stem: '甲', branch: '子' },
    }).stars.at(-1).d,
    '戌亥',
  );
});

test('a full chart: eight sections, the longitude hint, the day card ring', () => {
  const dom = widget();
  chart(dom, { bd: '2024-02-06', bt: '12:00', btz: '3', blon: '', bg: 'male' });
  assert.equal($(dom, 'bz-res').style.display, 'block');
  assert.equal($(dom, 'bz-corr').textContent, 'Укажите долготу для точного часа (истинное солнечное время).');
  for (const id of SECTIONS) assert.ok(text($(dom, id)).length > 5, id);
  assert.equal($(dom, 'bz-res').querySelector('.calc-error'), null);
  const cards = [...$(dom, 'bz-pillars').querySelectorAll('.bz-card')];
  assert.deepEqual(
    cards.map((c) => c.querySelector('.bz-cap').textContent),
    ['Год', 'Месяц', 'День', 'Час'],
  );
  assert.deepEqual(
    cards.map((c) => c.querySelector('.bz-big').textContent),
    ['甲辰', '丙寅', '庚子', '壬午'],
  );
  assert.deepEqual(
    cards.map((c) => c.querySelector('.bz-god').textContent),
    ['Богатство', 'Власть', 'Господин дня (вы)', 'Творчество'],
  );
  assert.match(cards[2].getAttribute('style'), /#d4a017/);
  assert.equal(cards[0].querySelector('.bz-hh').textContent, 'Скрытые стволы');
  assert.deepEqual([...cards[0].querySelectorAll('.bz-hs')].map(text), ['戊 Ресурс', '乙 Богатство', '癸 Творчество']);
  assert.equal(
    text($(dom, 'bz-dm')),
    'Господин дня (вы): 庚 — Металл (Ян). Сила Господина дня: Слабый · опоры мало: не сезон',
  );
  assert.equal($(dom, 'bz-dm').querySelector('.bz-dm-reason').textContent, 'опоры мало: не сезон');
  // Thirteen stems: 3 3 3 1 3 → 23 23 23 8 23.
  assert.deepEqual([...$(dom, 'bz-five').querySelectorAll('.bz-five-cell')].map(text), [
    'Дерево 23%',
    'Огонь 23%',
    'Земля 23%',
    'Металл 8%',
    'Вода 23%',
  ]);
  // A weak Metal Day Master is fed by Earth (resource) and Metal (companion).
  assert.equal(
    $(dom, 'bz-fav').querySelector('p').textContent,
    'Благоприятные стихии: Земля, Металл. Неблагоприятные: Вода, Дерево, Огонь',
  );
  assert.equal(
    text($(dom, 'bz-fav').querySelector('.bz-fav-why')),
    'Слабому Господину дня помогают стихии, которые его питают: Ресурс и Соратник.',
  );
  // A man of the 甲辰 year (2024): Gua 3, East group; its four good and four
  // bad directions in the usual order (Sheng Qi … Fu Wei, Huo Hai … Jue Ming).
  assert.equal($(dom, 'bz-mansions').querySelector('p').textContent, 'Группа триграмм: Восточная');
  const mansionCol = (cls) => [...$(dom, 'bz-mansions').querySelectorAll(`.bz-mans-i.${cls}`)].map(text);
  assert.deepEqual(mansionCol('bz-good'), [
    'Юг — Богатство (Шэн Ци)',
    'Север — Здоровье (Тянь И)',
    'Юго-восток — Любовь (Янь Нянь)',
    'Восток — Стабильность (Фу Вэй)',
  ]);
  assert.deepEqual(mansionCol('bz-bad'), [
    'Юго-запад — Неудачи (Хо Хай)',
    'Северо-восток — Шесть убийц (Лю Ша)',
    'Северо-запад — Пять призраков (У Гуй)',
    'Запад — Крах (Цзюэ Мин)',
  ]);
  assert.deepEqual([...$(dom, 'bz-mansions').querySelectorAll('.bz-mans-h')].map(text), [
    'Благоприятные направления',
    'Неблагоприятные направления',
  ]);
  assert.equal($(dom, 'bz-mansions').querySelectorAll('.bz-mans-col').length, 2);
  assert.equal($(dom, 'bz-mansions').querySelectorAll('.bz-mans-i.bz-good').length, 4);
  assert.equal($(dom, 'bz-mansions').querySelectorAll('.bz-mans-i.bz-bad').length, 4);
  const stars = text($(dom, 'bz-stars'));
  assert.match(stars, /Небесная лошадь \(перемены\): 寅 Тигр ● есть в карте/);
  assert.match(stars, /Шэнь-ша — полная таблица звёзд/);
  assert.match(stars, /● — звезда присутствует в вашей карте \(ветвь совпала\)\./);
  const hits = [...$(dom, 'bz-stars').querySelectorAll('tr.bz-ss-hit td:first-child')].map((td) => td.textContent);
  assert.deepEqual(hits, [
    'Почтовая лошадь ●',
    'Цветущий Балдахин ●',
    'Золотая карета ●',
    'Демон Красной Красоты ●',
    'Пустота ●',
  ]);
  assert.ok($(dom, 'bz-inter').querySelector('.bz-inter-i b').textContent.length > 0);
  assert.ok($(dom, 'bz-inter').querySelector('.bz-inter-n'));
  const luck = [...$(dom, 'bz-luck').querySelectorAll('.bz-luck-i')];
  assert.equal(luck.length, 8);
  assert.deepEqual(
    luck.map((l) => l.querySelector('.bz-luck-age').textContent),
    ['с 10', 'с 20', 'с 30', 'с 40', 'с 50', 'с 60', 'с 70', 'с 80'],
  );
  assert.deepEqual(
    [
      luck[0].querySelector('.bz-cn').textContent,
      luck[0].querySelector('.bz-luck-el').textContent,
      luck[0].querySelector('.bz-luck-an').textContent,
    ],
    ['丁卯', 'Огонь', 'Кролик'],
  );

  chart(dom, { blon: '60.6', btz: '5', bd: '2024-04-15', bt: '00:30' });
  assert.equal(
    $(dom, 'bz-corr').textContent,
    'Поправка на истинное солнечное время: -58 мин (долгота 60.6°, пояс UTC+5: -58 мин; уравнение времени: +0 мин)',
  );
  assert.deepEqual([...$(dom, 'bz-pillars').querySelectorAll('.bz-big')].map((e) => e.textContent).slice(2), [
    '戊申',
    '甲子',
  ]);
});

test('a new chart clears every section of the previous one; an error shows only the error', () => {
  const dom = widget();
  chart(dom, { bd: '2024-02-06' });
  assert.ok(text($(dom, 'bz-inter')).length > 0 && text($(dom, 'bz-luck')).length > 0);

  // An error: nothing of the earlier chart stays, headings included.
  chart(dom, { bd: '1850-01-01' });
  const err = $(dom, 'bz-pillars').querySelector('.calc-error');
  assert.ok(err);
  assert.equal(err.getAttribute('style'), 'color:#c1121f');
  assert.match(err.textContent, /1900-01-01 до 2035-12-31/);
  for (const id of SECTIONS.slice(1)) assert.equal($(dom, id).innerHTML, '', id);
  const heads = $(dom, 'bz-res').querySelectorAll('h2.bz-h');
  assert.equal(heads.length, 5);
  for (const h of heads) assert.equal(h.style.display, 'none');
  const shown = [...$(dom, 'bz-res').children].filter((e) => e.style.display !== 'none' && text(e));
  assert.deepEqual(
    shown.map((e) => e.id),
    ['bz-pillars'],
  );
  assert.equal($(dom, 'bz-corr').textContent, '');

  // A chart whose engine gives no interactions and no luck pillars (and no
  // lunar-javascript): those sections stay empty, not the earlier ones.
  chart(dom, { bd: '2024-02-06' });
  const real = dom.window.BaziLib.BaziCalculator;
  dom.window.BaziLib = {
    BaziCalculator: class extends real {
      getCompleteAnalysis() {
        const a = super.getCompleteAnalysis();
        return { ...a, interactions: [], luckPillars: null };
      }
    },
  };
  const solar = dom.window.Solar;
  dom.window.Solar = undefined;
  chart(dom, { bd: '1990-08-15' });
  assert.equal($(dom, 'bz-inter').innerHTML, '');
  assert.equal($(dom, 'bz-luck').innerHTML, '');
  assert.ok(text($(dom, 'bz-pillars')).length > 0);
  const shownHeads = $(dom, 'bz-res').querySelectorAll('h2.bz-h');
  assert.equal(shownHeads.length, 5);
  for (const h of shownHeads) assert.equal(h.style.display, '');
  dom.window.Solar = solar;
  dom.window.BaziLib = { BaziCalculator: real };
});

test('bad input and engine failures: one red paragraph, text escaped', () => {
  const dom = widget();
  const cases = [
    [{ bd: '' }, 'Укажите дату рождения.'],
    [{ bd: '2024-02-06', btz: '20' }, 'Часовой пояс должен быть числом от -12 до 14.'],
    [{ bd: '2024-02-06', btz: '3', blon: '-200' }, 'Долгота должна быть числом от -180 до 180.'],
    [{ bd: '2040-01-01', blon: '' }, 'Дата рождения должна быть в пределах от 1900-01-01 до 2035-12-31.'],
  ];
  for (const [fields, msg] of cases) {
    chart(dom, fields);
    const errs = $(dom, 'bz-res').querySelectorAll('.calc-error');
    assert.equal(errs.length, 1, msg);
    assert.equal(errs[0].textContent, msg);
    assert.equal($(dom, 'bz-res').style.display, 'block');
  }
  const real = dom.window.BaziLib.BaziCalculator;
  dom.window.BaziLib = {
    BaziCalculator: class {
      constructor() {
        throw new Error(HOSTILE);
      }
    },
  };
  chart(dom, { bd: '2024-02-06' });
  assert.equal($(dom, 'bz-pillars').querySelector('.calc-error').textContent, HOSTILE);
  assert.equal($(dom, 'bz-res').querySelector('img'), null);
  dom.window.BaziLib = undefined;
  chart(dom, { bd: '2024-02-06' });
  assert.equal($(dom, 'bz-pillars').querySelector('.calc-error').textContent, 'Модуль БаЦзы не загружен.');
  dom.window.BaziLib = { BaziCalculator: real };
  // A zone name given to the offset field is shown as text.
  $(dom, 'btz').setAttribute('data-zone', HOSTILE);
  chart(dom, { bd: '2024-02-06', btz: '3', blon: '37.6' });
  assert.ok($(dom, 'bz-corr').textContent.includes(`UTC+3 (${HOSTILE})`));
  assert.equal($(dom, 'bz-corr').children.length, 0);
});

test('comparison: defaults, both dates required, errors in red', () => {
  const dom = widget();
  $(dom, 'cd1').value = '1900-01-01';
  $(dom, 'ccalc').click();
  assert.equal($(dom, 'cmp-res').style.display, 'block');
  assert.equal($(dom, 'cmp-out').querySelector('.calc-error').textContent, 'Введите обе даты.');
  const calls = [];
  const real = dom.window.BaziLib.BaziCalculator;
  dom.window.BaziLib = {
    BaziCalculator: class extends real {
      constructor(m, g) {
        super(m, g);
        calls.push(g);
      }
    },
  };
  $(dom, 'cd2').value = '2000-01-01';
  $(dom, 'ccalc').click();
  assert.equal(text($(dom, 'cmp-out')), 'Господа дня: 甲戌 (Дерево) · 戊午 (Земля)');
  assert.deepEqual(calls, ['male', 'female']);
  assert.equal($(dom, 'bz-res').style.display, 'none', 'the comparison leaves the chart alone');
});

test(
  'the host fills the chart from a profile, presses compute and logs it; hostile profile text stays out of markup',
  { timeout: 30000 },
  async () => {
    const profile = {
      // The stored offset is Москва's standard one; the clocks ran on summer time.
      name: HOSTILE,
      date: '1985-07-01',
      time: '14:30',
      city: HOSTILE,
      lat: 55.75,
      lon: 37.62,
      tz: 3,
      gender: 'f',
      lny: false,
      gua: { gua: 1, element: 'Вода', good: [] },
    };
    const files = { '/engines/bazi.bundle.js': bundle('lib/bazi.bundle.js') };
    const dom = shellPage('<div id="mount"></div>', { files });
    await withPage(dom, async () => {
      const mount = dom.window.document.getElementById('mount');
      assert.equal(await hostCalc(mount, findCalc('kalkulyator-bazi'), profile), true);
      const d = dom.window.document;
      for (let i = 0; i < 200 && !d.querySelector('#bz-pillars .bz-card'); i++) await sleep(10);
      assert.deepEqual(
        ['bd', 'bt', 'btz', 'blon', 'bg', 'cd1', 'cd2', 'cg1'].map((id) => d.getElementById(id).value),
        ['1985-07-01', '14:30', '4', '37.62', 'female', '1985-07-01', '', 'female'],
      );
      for (const id of SECTIONS) assert.ok(text(d.getElementById(id)).length > 0, id);
      assert.equal(d.querySelector('#bz-res .calc-error'), null);
      assert.equal(d.getElementById('cmp-res').style.display, 'none', 'the host pressed only the chart');
      // Москва in summer: the field and the hint carry the offset in force
      // (UTC+4), not the stored UTC+3, and the hint names the zone.
      assert.equal(d.getElementById('btz').getAttribute('data-zone'), 'Европа/Москва, летнее время');
      assert.equal(
        d.getElementById('bz-corr').textContent,
        'Поправка на истинное солнечное время: -94 мин (долгота 37.62°, пояс UTC+4 (Европа/Москва, летнее время): -90 мин; уравнение времени: -4 мин)',
      );
      assert.equal(mount.querySelector('img'), null);
      await sleep(150);
      const log = calcLog();
      assert.equal(log.length, 1);
      assert.equal(log[0].name, 'БаЦзы · 4 столпа');
      assert.match(log[0].summary, /^Год 乙丑/);
      assert.deepEqual(dom.errors, []);
    });
  },
);
