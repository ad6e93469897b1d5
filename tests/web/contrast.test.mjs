// Contrast of the style sheet's text against its backgrounds, light and dark.
// The sheet is parsed by jsdom's CSS parser; colours are resolved through the
// tokens of each theme and measured with the WCAG 2 contrast ratio.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  COLOUR,
  contrast,
  describe,
  luminance,
  parseColour,
  parseSheet,
  styleRules,
  themes,
  violations,
  withToken,
} from './support/contrast.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const appCss = fs.readFileSync(path.join(root, 'web/app.css'), 'utf8');

test('every text colour reads against its background in both themes', () => {
  const sheet = parseSheet(appCss);
  const { light, dark } = themes(sheet);
  for (const [theme, tokens] of [
    ['light', light],
    ['dark', dark],
  ]) {
    const found = violations(sheet, tokens);
    assert.deepEqual(found, [], `${theme} theme:\n${describe(found)}`);
  }
});

// The widgets' own style sheets: the <style> of each calculator's fragment
// and the sheets the widget modules add to the page.
async function widgetSheets() {
  const dir = path.join(root, 'web/calc-widgets');
  const out = [];
  for (const f of fs.readdirSync(dir).sort()) {
    const css = [...fs.readFileSync(path.join(dir, f), 'utf8').matchAll(/<style>([\s\S]*?)<\/style>/g)].map(
      (m) => m[1],
    );
    if (css.length) out.push([f, css.join('\n')]);
  }
  for (const m of ['hd-compat/compat.js', 'human-design/render.js'])
    out.push([m, (await import(`../../web/src/${m}`)).STYLE]);
  return out;
}

test("the widgets' own sheets: their text reads in both themes", async () => {
  const { light, dark } = themes(parseSheet(appCss));
  const sheets = await widgetSheets();
  const names = sheets.map(([name]) => name);
  for (const name of ['kalkulyator-bazi.html', 'letyashchie-zvezdy.html', 'panchang.html', 'hd-compat/compat.js'])
    assert.ok(names.includes(name), name);
  const found = [];
  for (const [name, css] of sheets) {
    const sheet = parseSheet(css);
    for (const [theme, tokens] of [
      ['light', light],
      ['dark', dark],
    ])
      for (const v of violations(sheet, tokens)) found.push(`${name}, ${theme}: ${describe([v])}`);
  }
  assert.deepEqual(found, []);
  // Gold text on the page, as the compatibility sheet once had it, is caught.
  const gold = violations(parseSheet('.x h4 { color: #d4a017 } .y { font-size: 2.4rem; color: #d4a017 }'), light);
  assert.deepEqual([...new Set(gold.map((v) => `${v.selector} ${v.need}`))], ['.x h4 4.5', '.y 3']);
});

test('the dark theme gives every colour token its own value and the page a dark background', () => {
  const sheet = parseSheet(appCss);
  const { light, dark, darkOwn } = themes(sheet);
  const colourTokens = [...light].filter(([, v]) => COLOUR.test(v) || /url\(/.test(v)).map(([k]) => k);
  COLOUR.lastIndex = 0;
  assert.ok(colourTokens.includes('--bg') && colourTokens.includes('--ink'));
  assert.deepEqual(
    colourTokens.filter((k) => !darkOwn.has(k)),
    [],
    'colour tokens without a dark value',
  );
  assert.deepEqual(
    [...darkOwn.keys()].filter((k) => !light.has(k)),
    [],
    'dark tokens that the light theme lacks',
  );
  assert.ok(luminance(parseColour(dark.get('--bg'))) < 0.05, `dark --bg ${dark.get('--bg')}`);
  assert.ok(luminance(parseColour(light.get('--bg'))) > 0.8, `light --bg ${light.get('--bg')}`);
  // The brand keeps its red and gold.
  for (const k of ['--red', '--gold']) assert.equal(dark.get(k), light.get(k), k);
});

test('colours are written only as tokens (print aside)', () => {
  const sheet = parseSheet(appCss);
  const literal = [];
  for (const { rule, media } of styleRules(sheet.cssRules)) {
    if (rule.selectorText.trim() === ':root' || /print/.test(media)) continue;
    for (let i = 0; i < rule.style.length; i++) {
      const name = rule.style[i];
      const value = rule.style.getPropertyValue(name);
      if (/url\(/.test(value)) continue;
      const hits = value.match(COLOUR) || [];
      if (hits.some((h) => h.toLowerCase() !== 'transparent'))
        literal.push(`${rule.selectorText} { ${name}: ${value} }`);
    }
  }
  assert.deepEqual(literal, []);
});

test('a token that is too faint is caught, in the theme where it is faint', () => {
  const cases = [
    { theme: 'dark', token: '--muted', value: '#4a4036', color: 'var(--muted)' },
    { theme: 'light', token: '--muted', value: '#b0a28c', color: 'var(--muted)' },
    { theme: 'dark', token: '--red-ink', value: '#c1121f', color: 'var(--red-ink)' },
    { theme: 'light', token: '--ink', value: '#c8c0b0', color: 'var(--ink)' },
    { theme: 'dark', token: '--card', value: '#d8d0c0', color: 'var(--ink)' },
    { theme: 'light', token: '--on-gold', value: '#fff', color: 'var(--on-gold)' },
    // an element's word in the picture gold, too light on the page
    { theme: 'light', token: '--el-earth', value: '#d4a017', color: 'var(--el-earth)' },
    // text inside the night panel is measured against the panel
    { theme: 'dark', token: '--on-night-muted', value: '#4a4560', color: 'var(--on-night-muted)' },
    // (a grey that would read on the light page, not on the night panel)
    { theme: 'light', token: '--on-night-muted', value: '#5a5468', color: 'var(--on-night-muted)' },
  ];
  for (const c of cases) {
    const sheet = parseSheet(withToken(appCss, c.theme, c.token, c.value));
    const t = themes(sheet);
    const other = c.theme === 'dark' ? 'light' : 'dark';
    const found = violations(sheet, t[c.theme]);
    assert.ok(
      found.some((v) => v.color === c.color),
      `${c.theme} ${c.token}: ${c.value} should fail for ${c.color}; found:\n${describe(found)}`,
    );
    assert.deepEqual(violations(sheet, t[other]), [], `${other} theme untouched by ${c.theme} ${c.token}`);
  }
});

test('the WCAG ratio and colour parsing on known values', () => {
  const cases = [
    ['#000', '#fff', 21],
    ['#fff', '#fff', 1],
    ['#777777', '#ffffff', 4.48],
    ['rgb(193, 18, 31)', 'white', 6.22],
  ];
  for (const [a, b, want] of cases)
    assert.ok(Math.abs(contrast(parseColour(a), parseColour(b)) - want) < 0.01, `${a} on ${b}`);
  assert.deepEqual(parseColour('rgba(255, 255, 255, 0.14)'), [255, 255, 255, 0.14]);
  assert.deepEqual(parseColour('#0000'), [0, 0, 0, 0]);
});
