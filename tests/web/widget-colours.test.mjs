// Text colours in the widgets' markup, sheets and render code: the theme's
// tokens, which have a light and a dark value measured by contrast.test.mjs.
// A literal text colour reads in one theme at best; the few that stay are
// listed below with the reason, and where they are text on a dark panel of
// their own, measured against that panel.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { JSDOM } from 'jsdom';
import { contrast, parseColour } from './support/contrast.mjs';
import { dropFallbacks, textColours, widgetFiles } from './support/text-colours.mjs';
import { CALCULATORS } from '../../web/src/ethnic/calculators.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const read = (rel) => fs.readFileSync(path.join(root, rel), 'utf8');
const kindOf = (rel) => (rel.endsWith('.js') ? 'js' : 'html');

// Pictures drawn with colours of their own (their text, if any, is checked
// where the picture is drawn), kept out of the scan as a whole.
const PICTURES = ['web/src/charts'];

// Colours that stay literal, by file. `on`: the panel colours the text is
// drawn on there (each text colour must read on each of them). Without
// `on`, the colour may stand in code but is never written as a text colour,
// unless `replaced`: the page's sheet sets a token over it.
const STAYING = [
  {
    file: 'web/src/shared/html.js',
    colours: ['#c1121f'],
    replaced: true,
    why: "the error paragraph's red; the page's sheet sets the theme's red ink over it (.calc-error)",
  },
  {
    file: 'web/src/bazi-chart/dict.js',
    colours: ['#3f9142', '#c1121f', '#d4a017', '#7d848c', '#2a6cb8', '#333'],
    why: "the elements' picture colours, for the five-element cells' borders; their words take the el-* classes",
  },
  { file: 'web/src/bazi-chart/render.js', colours: ['#d4a017'], why: "the day card's gold ring" },
  {
    file: 'web/src/lunar-calendar/moon.js',
    colours: ['#332b52', '#231d3a', '#fffdf3', '#fdf6e3', '#e8c874'],
    why: 'the moon picture',
  },
  {
    file: 'web/src/small-calcs/biorhythm.js',
    colours: ['#c1121f', '#2a9d8f', '#e76f51'],
    why: 'the colours of the three biorhythm curves in their chart',
  },
  {
    file: 'web/src/ethnic/tzolkin.js',
    colours: ['#ff4d4d', '#e6e6e6', '#3366ff', '#ffcc00'],
    why: "the Maya seals' colours: the card's border, and its words through the card's readable form (measured below)",
  },
  {
    file: 'web/src/ethnic/calculators.js',
    colours: ['#3366ff'],
    why: "the blue seal's colour, matched to give its words a lighter blue",
  },
  {
    file: 'web/src/ethnic/calculators.js',
    colours: [
      '#e6edf3',
      '#ffffff',
      '#8b949e',
      '#f0b429',
      '#f85149',
      '#3fb950',
      '#00b853',
      '#d4a017',
      '#ffcc00',
      '#809fff',
    ],
    on: ['#161b22', '#21262d', '#0d1117'],
    why: 'the dark result cards of the ethnic calculators, dark in both themes (measured below card by card)',
  },
  {
    file: 'web/src/flying-stars/natal-render.js',
    colours: ['#f3eee4', '#cfc6b8', '#8fd4a8', '#f0b45a', '#f08a8a', '#e9c46a'],
    on: ['#1f1a2e', '#221c33'],
    why: 'the natal stars form and card, a night panel of their own in both themes',
  },
  {
    file: 'web/src/flying-stars/natal-render.js',
    colours: ['#2b2118'],
    on: ['#ffffff'],
    why: "the natal stars form's white fields",
  },
  {
    file: 'web/src/mbti/questionnaire.js',
    colours: ['#f4eee2', '#e9c46a', '#d8cfbf', '#b9ae9b'],
    on: ['#1f1b2d', '#15121f'],
    why: 'the personality test, a night panel of its own in both themes',
  },
  {
    file: 'web/src/destiny-matrix/matrix.js',
    colours: ['#fff'],
    on: ['#c1121f'],
    why: "the arcana numbers in the brand red's circles",
  },
  {
    file: 'web/src/birthday-character/character.js',
    colours: ['#c1121f'],
    on: ['#fff4dc', '#ffe3cf'],
    large: true,
    why: "the day image's name on its light card, light in both themes",
  },
  {
    file: 'web/calc-widgets/panchang.html',
    colours: ['#2c6e40', '#a10f1a', '#7a5d10'],
    on: ['#e3f3e8', '#fbe3e5', '#f8eed3'],
    why: "the panchang's badges, light tints in both themes",
  },
  {
    file: 'web/calc-widgets/czy-vej.html',
    colours: ['#fff'],
    on: ['#3b1f5c', '#5b2f86'],
    why: "the Zi Wei hero's white on its violet",
  },
  {
    file: 'web/calc-widgets/mega-kalkulyator.html',
    colours: ['#fff'],
    on: ['#3b1f5c', '#5b2f86'],
    why: "the Zi Wei hero's white on its violet, in the report",
  },
];

const norm = (c) => {
  const [r, g, b] = parseColour(c);
  return `#${[r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
};

// Every literal text colour not listed as staying: "file:line colour (how)".
function unlisted(files, staying) {
  const out = [];
  for (const rel of files) {
    const entries = staying.filter((s) => s.file === rel);
    const asText = new Set(entries.filter((s) => s.on || s.replaced).flatMap((s) => s.colours.map(norm)));
    const inCode = new Set(entries.flatMap((s) => s.colours.map(norm)));
    for (const f of textColours(read(rel), kindOf(rel)))
      if (!(f.how === 'loose' ? inCode : asText).has(norm(f.colour)))
        out.push(`${rel}:${f.line} ${f.colour} (${f.how})`);
  }
  return out;
}

test('text colours in the widgets are the theme tokens, apart from the listed few', () => {
  const files = widgetFiles(root, PICTURES);
  assert.ok(files.includes('web/src/yoga/render.js') && files.includes('web/calc-widgets/kalkulyator-bazi.html'));
  assert.deepEqual(unlisted(files, STAYING), []);
  // Nothing listed that is no longer there.
  const left = STAYING.flatMap((s) => {
    const found = new Set(textColours(read(s.file), kindOf(s.file)).map((f) => norm(f.colour)));
    return s.colours.filter((c) => !found.has(norm(c))).map((c) => `${s.file} ${c}`);
  });
  assert.deepEqual(left, []);
});

test('the literal text colours that stay read on the panels they are drawn on', () => {
  const faint = [];
  for (const s of STAYING.filter((x) => x.on))
    for (const c of s.colours)
      for (const on of s.on) {
        const k = contrast(parseColour(c), parseColour(on));
        if (k < (s.large ? 3 : 4.5)) faint.push(`${s.file}: ${c} on ${on} ${k.toFixed(2)}`);
      }
  assert.deepEqual(faint, []);
});

// The nearest inline background colour at or above an element.
function panelOf(el) {
  for (let a = el; a; a = a.parentElement) {
    const bg = a.style && (a.style.backgroundColor || a.style.background);
    const c = bg && /#[0-9a-f]{3,8}\b|rgba?\([^)]*\)/i.exec(bg);
    if (c) return c[0];
  }
  return null;
}

test("the ethnic calculators' cards: every coloured word reads on its card, for every day of a year", () => {
  const { document } = new JSDOM('<!doctype html><body></body>').window;
  const faint = new Set();
  let seen = 0;
  for (const calc of CALCULATORS) {
    const drawn = new Set();
    for (let d = 0; d < 366; d++) {
      const t = new Date(Date.UTC(1990, 0, 1 + d));
      const html = calc.card(calc.compute({ year: 1990, month: t.getUTCMonth() + 1, day: t.getUTCDate() }));
      if (drawn.has(html)) continue;
      drawn.add(html);
      document.body.innerHTML = html;
      for (const el of document.body.querySelectorAll('[style*="color"]')) {
        const colour = el.style.color;
        const on = panelOf(el);
        if (!colour || !on || !el.textContent.trim()) continue;
        seen++;
        const k = contrast(parseColour(colour), parseColour(on));
        if (k < 4.5)
          faint.add(`${calc.key}: "${el.textContent.trim().slice(0, 20)}" ${colour} on ${on} ${k.toFixed(2)}`);
      }
    }
  }
  assert.ok(seen > 100, `coloured words measured: ${seen}`);
  assert.deepEqual([...faint], []);
});

test('the scan: what counts as a literal text colour, and what does not', () => {
  const cases = [
    ['js', '`<b style="color:#d4a017">`', ['#d4a017 color']],
    ['js', "const GOLD = '#d4a017';", ['#d4a017 loose']],
    ['js', "bold(x, '#d4a017')", ['#d4a017 loose']],
    ['js', 'const GOLD = \'#d4a017\';\nconst a = `<b style="color:${GOLD}">`;', ['#d4a017 loose', '#d4a017 color']],
    ['js', 'const GOLD = \'var(--gold-ink)\';\nconst a = `<b style="color:${GOLD}">`;', []],
    ['js', '\'<p style="font-size:12px;color:rgba(0,0,0,.5)">\'', ['rgba(0,0,0,.5) color']],
    ['js', '`<div style="background:#1f1a33;border:1px solid #d4a017">`', []],
    ['js', '\'<b style="color:var(--gold-ink,#8a6400)">\'', []],
    ['js', "// the old gold '#d4a017'\nconst x = 1;", []],
    ['html', '<style>.a{color:#fff;background:#000}</style>', ['#fff color']],
    ['html', '<style>.a{color:var(--ink,#3a3027)}</style>', []],
    ['html', '<style>.a{border-left-color:#7fbf9b}</style>', []],
  ];
  for (const [kind, text, want] of cases)
    assert.deepEqual(
      textColours(text, kind).map((f) => `${f.colour} ${f.how}`),
      want,
      text,
    );
  assert.equal(dropFallbacks('color:var(--a, var(--b, #fff))'), 'color:var(--a)');
});
