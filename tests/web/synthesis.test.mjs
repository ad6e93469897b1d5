import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { page, run, ready } from './support/widget.mjs';
import { buildSynthesis, statements, readSection, MIN_SYSTEMS } from '../../web/src/synthesis/synthesis.js';
import { synthesisHtml } from '../../web/src/synthesis/render.js';
import { TRAITS, SYSTEM_TRAITS, SIGN_KEYS, ELEMENTS, FIVE } from '../../web/src/synthesis/texts.js';
import { SECTIONS } from '../../web/src/mega-report/report.js';
import { resultData } from '../../web/src/shared/result-data.js';
import { RUNES, SEPHIROT, ENNEAGRAM } from '../../web/src/ethnic/sums.js';
import { SEALS } from '../../web/src/ethnic/tzolkin.js';
import { MEWA } from '../../web/src/ethnic/mewa.js';
import { SVAROG_HALLS, DRUID_TREES, EGYPT_GODS } from '../../web/src/ethnic/horoscopes.js';
import { TYPES } from '../../web/src/human-design/tables.js';
import { MAJOR_STARS, FIVE_ELEMENTS_CLASSES } from '../../web/src/ziwei/texts.js';
import { ARCANA } from '../../web/src/destiny-matrix/texts.js';
import { SIGNS } from '../../web/src/natal-chart/chart.js';
import { GUA_PROFILES } from '../../web/src/gua/tables.js';
import { HOSTILE } from './support/people.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const FRAGMENT = fs.readFileSync(path.join(root, 'web/calc-widgets/mega-kalkulyator.html'), 'utf8');
const SCRIPTS = [...FRAGMENT.matchAll(/<script src="\/engines\/([^"]+)"><\/script>/g)].map((m) => m[1]);
const BODY = FRAGMENT.replace(/<script[^>]*><\/script>/g, '');
const entry = (s) => (s === 'bazi.bundle.js' ? 'lib/bazi.bundle.js' : `engines/${s}`);
const KEYS = SECTIONS.map((s) => s.key);

const at = (obj, p) => p.reduce((o, k) => (o === null || o === undefined ? undefined : o[k]), obj);
const text = (html) => page(html).window.document.body.textContent;

// ---- what a section's data says, read here independently of the synthesis

// The four western elements of the signs, in sign order from Aries.
const WESTERN = ['Огонь', 'Земля', 'Воздух', 'Вода'];
const signElement = (i) => WESTERN[i % 4];
const PLANETS = ['sun', 'moon', 'mercury', 'venus', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune', 'pluto'];

// Whether `data` of `system` names `element` at support `s`.
function namesElement(system, data, s, element) {
  const v = at(data, s.path);
  switch (system) {
    case 'natal': {
      const counts = {};
      for (const b of data.bodies)
        if (PLANETS.includes(b.key)) {
          const el = signElement(SIGN_KEYS.indexOf(b.sign));
          counts[el] = (counts[el] || 0) + 1;
        }
      return v === data.bodies && counts[element] === s.count && s.count === Math.max(...Object.values(counts));
    }
    case 'jyotish':
      return signElement(v) === element;
    case 'ziwei':
      return FIVE_ELEMENTS_CLASSES[v].startsWith(element);
    case 'tibetan':
      return v.split(' / ')[0] === element;
    case 'runes':
      return v.split(' / ').some((w) => w === element || (element === 'Вода' && w === 'Лед'));
    default:
      return v === element;
  }
}

// The number a support names: a zero-based index counts from one.
const numberAt = (s) => (/index$/i.test(String(s.path[s.path.length - 1])) ? s.value + 1 : s.value);
const root9 = (n) =>
  n > 9
    ? root9(
        String(n)
          .split('')
          .reduce((a, c) => a + Number(c), 0),
      )
    : n;

// The trait table row a support's value stands for.
function traitRow(system, s) {
  if (system === 'natal') return SYSTEM_TRAITS.signs[s.value];
  if (system === 'jyotish') return SYSTEM_TRAITS.signs[SIGN_KEYS[s.value]];
  if (system === 'mayan' || system === 'enneagram')
    return SYSTEM_TRAITS[system][system === 'enneagram' ? s.value + 1 : s.value];
  if (system === 'ziwei') return s.value.flatMap((star) => SYSTEM_TRAITS.ziwei[star] || []);
  return SYSTEM_TRAITS[system][s.value];
}

// Checks every statement of a synthesis against the sections' data and, when
// `sectionText` is given, against what each section shows.
function checkTraceable(syn, sections, sectionText = null) {
  const all = statements(syn);
  assert.ok(all.length > 0);
  for (const st of all) {
    assert.ok(st.support.length > 0, `${st.part} ${st.about} names its systems`);
    for (const s of st.support) {
      const data = sections[s.system];
      const where = `${st.part} ${JSON.stringify(st.about)}: ${s.name} (${s.what})`;
      assert.ok(data, `${where}: the section has data`);
      assert.deepEqual(
        at(data, s.path),
        s.value,
        `${where}: the data says ${JSON.stringify(s.value)} at ${s.path.join('.')}`,
      );
      if (st.part === 'elements') assert.ok(namesElement(s.system, data, s, st.about), `${where} names ${st.about}`);
      if (st.part === 'numbers') assert.equal(root9(numberAt(s)), st.about, where);
      if (st.part === 'traits')
        assert.ok((traitRow(s.system, s) || []).includes(st.about), `${where} stands for ${st.about}`);
      if (st.part === 'favourable') assert.deepEqual(data.favourable.primary, st.about, where);
      if (sectionText)
        for (const shown of s.shown)
          assert.ok(sectionText(s.system).includes(shown), `${where}: the section shows "${shown}"`);
    }
  }
  // a trait named as shared has at least three systems behind it
  for (const t of syn.traits.agreed) assert.ok(new Set(t.support.map((s) => s.system)).size >= 3, t.label);
}

// ---- small sections, as the engines keep them

const FIXTURE = {
  bazi: {
    dayMaster: { stem: '丙', element: 'Огонь' },
    year: { chinese: '丙寅', element: 'Огонь', animal: 'Тигр' },
    favourable: { primary: ['Земля', 'Металл'], unfavorable: ['Дерево', 'Огонь'] },
    luck: { chinese: '庚子', element: 'Металл', animal: 'Крыса', yearStart: 2020, yearEnd: 2029 },
    today: { chinese: '甲辰', element: 'Дерево', animal: 'Дракон' },
  },
  gua: { gua: 9, element: 'Огонь', group: 'Восточная группа' },
  tibetan: { tibYear: 1986, number: 7, row: MEWA[6] },
  runes: { index: 2, rune: RUNES[2], aett: '' },
  hd: { typeKey: 'mani', type: 'Манифестор', authKey: 'spl', profile: '1/3', centres: [] },
  numerology: { lifePath: { n: 1 }, birthday: { n: 7 }, personalYear: { n: 5 } },
  druid: { tree: DRUID_TREES.find((t) => t.name.startsWith('Дуб')) },
  enneagram: { index: 6, type: ENNEAGRAM[6] },
  kabbalah: { index: 1, sephira: SEPHIROT[1] },
};

test('tallies of a small profile: each system counts once per element, the dominant and the absent, recurring numbers, traits three systems share', () => {
  const syn = buildSynthesis({ sections: FIXTURE, name: 'Анна' });
  const tally = Object.fromEntries(syn.elements.rows.map((r) => [r.element, r.count]));
  // BaZi names Fire twice (Day Master and year) and counts once; the rune
  // Thurisaz is Fire, the Mewa 7 is Fire, Gua 9 is Fire.
  assert.deepEqual(tally, { Дерево: 0, Огонь: 4, Земля: 0, Металл: 0, Вода: 0 });
  assert.deepEqual(syn.elements.dominant, ['Огонь']);
  assert.deepEqual(syn.elements.absent, ['Дерево', 'Земля', 'Металл', 'Вода']);
  assert.equal(syn.elements.favourable.dominantIs, 'bad', 'Fire is unfavourable for this Day Master');
  // 7: Mewa 7, enneagram 7; 1: life path 1, sephira Kether 1; 9: Gua 9 alone
  assert.deepEqual(
    syn.numbers.recurring.map((n) => [n.n, n.support.map((s) => s.system)]),
    [
      [1, ['numerology', 'kabbalah']],
      [7, ['tibetan', 'enneagram']],
    ],
  );
  // lead: a Fire Day Master, Gua 9, Manifestor, life path 1, Mewa 7,
  // Kether, Oak; social: Fire, Gua 9, Mewa 7, enneagram 7; will: life path
  // 1, Thurisaz, Oak. Freedom has only two (Manifestor, enneagram 7).
  assert.deepEqual(
    syn.traits.agreed.map((t) => [t.label, t.support.map((s) => s.system)]),
    [
      ['лидерство', ['bazi', 'gua', 'hd', 'numerology', 'tibetan', 'kabbalah', 'druid']],
      ['общительность', ['bazi', 'gua', 'tibetan', 'enneagram']],
      ['сила воли', ['numerology', 'runes', 'druid']],
    ],
  );
  assert.deepEqual(syn.traits.tensions, []);
  assert.equal(
    syn.headline,
    'Главное по 9 системам: ведущая стихия — Огонь; число 1; черты: лидерство, общительность, сила воли.',
  );
  assert.deepEqual(
    syn.now.map((n) => n.kind),
    ['luck', 'year', 'day'],
  );
  assert.match(syn.now[0].text, /^Столп удачи 庚子 \(2020–2029\): десятилетие стихии Металл, благоприятной для вас/);
  checkTraceable(syn, FIXTURE);

  const d = page(synthesisHtml(syn)).window.document;
  assert.equal(d.querySelector('.mega-syn-title').textContent, '✨ Сводный разбор: Анна');
  assert.deepEqual(
    [...d.querySelectorAll('.mega-syn-h')].map((h) => h.textContent),
    ['Стихии', 'Числа', 'Характер', 'Сейчас'],
  );
  assert.equal(d.querySelector('.mega-syn-list li').textContent, 'Дерево — ни одна система');
  assert.equal(
    d.querySelectorAll('.mega-syn-list')[2].querySelector('li').textContent,
    'лидерство — БаЦзы (Господин дня — Огонь), число Гуа (9), Human Design (Манифестор), нумерология (1), Мева (7 Красная Мева), каббала (Кетер), друиды (Дуб)',
  );
  assert.ok(d.body.textContent.includes(ELEMENTS.Огонь.strong));
  assert.ok(d.body.textContent.includes(ELEMENTS.Вода.absent));
});

test('partial reports: sections missing or unreadable are named; fewer than three systems give no synthesis', () => {
  const cases = [
    // [sections, systems used, enough]
    [{}, 0, false],
    [{ gua: FIXTURE.gua, hd: FIXTURE.hd }, 2, false],
    [{ gua: FIXTURE.gua, hd: FIXTURE.hd, druid: { tree: null } }, 2, false],
    [{ gua: FIXTURE.gua, hd: FIXTURE.hd, druid: FIXTURE.druid }, 3, true],
    [{ ...FIXTURE, natal: { bodies: 'not a list' }, ziwei: 42 }, 9, true],
  ];
  for (const [sections, used, enough] of cases) {
    const syn = buildSynthesis({ sections });
    assert.equal(syn.systems.length, used, JSON.stringify(Object.keys(sections)));
    assert.equal(syn.enough, enough);
    assert.equal(syn.missing.length, 18 - used);
    const d = page(synthesisHtml(syn)).window.document;
    assert.equal(d.querySelectorAll('.mega-syn-h').length, enough ? 4 : 0);
    if (!enough)
      assert.equal(
        syn.headline,
        `Для сводного разбора нужны хотя бы три системы, а готово ${used}. Проверьте дату рождения и соберите отчёт ещё раз.`,
      );
    const missing = d.querySelector('.mega-syn-missing').textContent;
    for (const sec of SECTIONS)
      assert.equal(
        missing.includes(sec.title),
        !syn.systems.includes(sec.key),
        `${sec.title} named as missing only when it is`,
      );
  }
  assert.equal(MIN_SYSTEMS, 3);
  assert.equal(readSection('druid', { tree: null }), null, 'data of another shape is no data');
});

test('determinism: the same sections give the same text, in whatever order they are handed over', () => {
  const reversed = Object.fromEntries(Object.entries(structuredClone(FIXTURE)).reverse());
  const a = synthesisHtml(buildSynthesis({ sections: FIXTURE, name: 'Анна' }));
  const b = synthesisHtml(buildSynthesis({ sections: reversed, name: 'Анна' }));
  assert.equal(a, b);
  assert.equal(a, synthesisHtml(buildSynthesis({ sections: FIXTURE, name: 'Анна' })));
});

test('hostile text in the name and in section data stays text', () => {
  const sections = structuredClone(FIXTURE);
  sections.hd.type = HOSTILE;
  sections.bazi.luck.chinese = HOSTILE;
  const d = page(synthesisHtml(buildSynthesis({ sections, name: HOSTILE }))).window.document;
  assert.equal(d.querySelector('img'), null);
  assert.equal(d.querySelector('.mega-syn-title').textContent, `✨ Сводный разбор: ${HOSTILE}`);
  assert.ok(d.body.textContent.includes(`Human Design (${HOSTILE})`));
  assert.ok(d.body.textContent.includes(`Столп удачи ${HOSTILE}`));
});

test('the vocabulary covers every value the engines compute, with traits of the vocabulary and elements the tally knows', () => {
  const tables = [
    ['runes', RUNES.map((r) => r.name)],
    ['mayan', SEALS.map((s) => s.name)],
    ['slavic', SVAROG_HALLS.map((h) => h.name)],
    ['druid', DRUID_TREES.map((t) => t.name)],
    ['egyptian', EGYPT_GODS.map((g) => g.name)],
    ['kabbalah', SEPHIROT.map((s) => s.number)],
    ['tibetan', MEWA.map((_, i) => i + 1)],
    ['enneagram', ENNEAGRAM.map((_, i) => i + 1)],
    ['hd', Object.keys(TYPES)],
    ['ziwei', Object.keys(MAJOR_STARS)],
    ['matrix', ARCANA.map((_, i) => i + 1)],
    ['signs', Object.keys(SIGNS)],
    ['gua', Object.keys(GUA_PROFILES).map(Number)],
    ['numerology', [1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 22, 33]],
    ['bazi', FIVE],
  ];
  for (const [system, values] of tables) {
    for (const v of values) {
      const ids = SYSTEM_TRAITS[system][v];
      assert.ok(Array.isArray(ids) && ids.length > 0, `${system}: ${v} has traits`);
      for (const id of ids) assert.ok(Object.hasOwn(TRAITS, id), `${system}: ${v} → ${id}`);
    }
    assert.equal(
      Object.keys(SYSTEM_TRAITS[system]).length,
      values.length,
      `${system}: no traits for values the engine never gives`,
    );
  }
  // every rune, Mewa and Gua element and Zi Wei class names an element
  const named = (t) => readSection('runes', { rune: { name: 'x', element: t } }).elements.length;
  for (const r of RUNES) assert.ok(named(r.element) > 0, r.element);
  for (const m of MEWA) assert.ok(FIVE.includes(m.element.split(' / ')[0]), m.element);
  for (const g of Object.values(GUA_PROFILES)) assert.ok(FIVE.includes(g.element), g.element);
  for (const k of Object.keys(FIVE_ELEMENTS_CLASSES))
    assert.equal(readSection('ziwei', { fiveElementsClass: k, lifeStars: [] }).elements.length, 1, k);
});

// ---- the real report: engines, sections and synthesis in one page

async function openReport() {
  const dom = page('<div id="mount"></div>', { url: 'velmo://app/mega-kalkulyator/' });
  const w = dom.window;
  if (w.document.readyState !== 'complete') await new Promise((r) => w.addEventListener('load', r));
  w.document.getElementById('mount').innerHTML = BODY;
  for (const s of SCRIPTS) run(dom, entry(s));
  ready(dom);
  return { w, $: (id) => w.document.getElementById(id) };
}

async function press($, { name = '', date, time = '12:00', gender = 'm' }) {
  $('mega-name').value = name;
  $('mega-date').value = date;
  $('mega-time').value = time;
  $('mega-gender').value = gender;
  $('mega-go').click();
  const report = $('mega-report');
  for (let t = 0; t < 20000 && !report.hasAttribute('data-mega-done'); t += 20)
    await new Promise((r) => setTimeout(r, 20));
  return report;
}

// Profiles and their element tallies, each read off the sections by hand:
// 1990-05-15 (man): Day Master 庚 and year 庚午 Metal; Gua 1 and Mewa 1
// Water; Algiz is Air; the Moon in Makara, Zi Wei's Earth 5 and six of ten
// planets in earth signs. 1984-02-03 (woman): Day Master 丁 and Zi Wei's
// Fire 6; year 甲子 Wood; Gua 8, Mewa 8, Berkana, the Moon in Makara and
// four planets in earth signs Earth. 1915-06-01: no Gua section (the year
// is outside its table).
const PROFILES = [
  {
    name: 'Александр Смирнов',
    date: '1990-05-15',
    time: '14:30',
    gender: 'm',
    systems: 18,
    tally: { Дерево: 0, Огонь: 0, Земля: 3, Металл: 1, Вода: 2, Воздух: 1 },
  },
  {
    name: HOSTILE,
    date: '1984-02-03',
    time: '00:15',
    gender: 'f',
    systems: 18,
    tally: { Дерево: 1, Огонь: 2, Земля: 5, Металл: 0, Вода: 0 },
  },
  { name: '', date: '1915-06-01', time: '', gender: 'm', systems: 17, tally: null },
];

test(
  "the real report over a table of profiles: tallies, every statement traceable to its section's data and text, same text on a second press, another date another synthesis",
  { timeout: 180000 },
  async () => {
    const { $ } = await openReport();
    const headlines = [];
    for (const p of PROFILES) {
      const report = await press($, p);
      const sections = resultData(report);
      assert.ok(sections, `${p.date}: the report keeps its sections' data`);
      const syn = buildSynthesis({ sections, name: p.name });
      assert.equal(syn.systems.length, p.systems, `${p.date}: systems with data`);
      if (p.tally)
        assert.deepEqual(Object.fromEntries(syn.elements.rows.map((r) => [r.element, r.count])), p.tally, p.date);
      const shownIn = (system) => report.querySelector(`.mega-sec[data-sec="${system}"] .mega-body`).textContent;
      checkTraceable(syn, sections, shownIn);
      // the page shows that very synthesis
      const block = $('mega-syn');
      assert.equal(block.textContent, text(synthesisHtml(syn)));
      assert.equal(block.querySelector('img'), null);
      assert.equal(block.querySelectorAll('.mega-syn-h').length, 4);
      if (p.systems < 18)
        assert.match(
          block.querySelector('.mega-syn-missing').textContent,
          /^Нет данных: Число Гуа · направления фэн-шуй\./,
        );
      // pressed again: the same text
      const first = block.innerHTML;
      await press($, p);
      assert.equal($('mega-syn').innerHTML, first, `${p.date}: deterministic`);
      headlines.push(block.querySelector('[data-headline]').textContent);
    }
    assert.equal(new Set(headlines).size, PROFILES.length, headlines.join(' | '));
    for (const k of KEYS) assert.ok(SECTIONS.some((s) => s.key === k));
  },
);
