// Contrast of the style sheet's text against its backgrounds, light and dark.
// The sheet is parsed by jsdom's CSS parser; colours are resolved through the
// tokens of each theme and measured with the WCAG 2 contrast ratio.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { JSDOM } from 'jsdom';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const appCss = fs.readFileSync(path.join(root, 'web/app.css'), 'utf8');

const DARK = /prefers-color-scheme:\s*dark/;

function parseSheet(text) {
  const { window } = new JSDOM('<!doctype html><html><head></head></html>');
  const style = window.document.createElement('style');
  style.textContent = text;
  window.document.head.append(style);
  return style.sheet;
}

// Style rules with the media condition they sit in ('' at the top level).
function* styleRules(rules, media = '') {
  for (const r of rules) {
    if (r.selectorText !== undefined) yield { rule: r, media };
    else if (r.cssRules) yield* styleRules(r.cssRules, r.media ? r.media.mediaText : media);
  }
}

function tokensOf(style) {
  const out = new Map();
  for (let i = 0; i < style.length; i++) {
    const name = style[i];
    if (name.startsWith('--')) out.set(name, style.getPropertyValue(name).trim());
  }
  return out;
}

// { light, dark, darkOwn }: the light tokens, the dark theme (light with the
// dark block over it) and what the dark block itself sets.
export function themes(sheet) {
  const light = new Map();
  const darkOwn = new Map();
  for (const { rule, media } of styleRules(sheet.cssRules)) {
    if (rule.selectorText.trim() !== ':root') continue;
    if (media === '') for (const [k, v] of tokensOf(rule.style)) light.set(k, v);
    else if (DARK.test(media)) for (const [k, v] of tokensOf(rule.style)) darkOwn.set(k, v);
  }
  return { light, dark: new Map([...light, ...darkOwn]), darkOwn };
}

function resolve(value, tokens, depth = 0) {
  if (depth > 10) throw new Error(`token cycle in ${value}`);
  const out = value.replace(/var\((--[\w-]+)(?:,\s*([^)]*))?\)/g, (_, name, fallback) => {
    if (tokens.has(name)) return tokens.get(name);
    if (fallback !== undefined) return fallback;
    throw new Error(`undefined token ${name}`);
  });
  return out === value ? out : resolve(out, tokens, depth + 1);
}

const NAMED = { white: [255, 255, 255, 1], black: [0, 0, 0, 1], transparent: [0, 0, 0, 0] };
const COLOUR = /#[0-9a-f]{3,8}\b|rgba?\([^)]*\)|\b(?:white|black|transparent)\b/gi;

export function parseColour(text) {
  const t = text.trim().toLowerCase();
  if (NAMED[t]) return NAMED[t];
  let m = /^#([0-9a-f]{3,8})$/.exec(t);
  if (m) {
    let h = m[1];
    if (h.length <= 4) h = [...h].map((c) => c + c).join('');
    const n = [0, 2, 4, 6].map((i) => (i < h.length ? parseInt(h.slice(i, i + 2), 16) : 255));
    return [n[0], n[1], n[2], n[3] / 255];
  }
  m = /^rgba?\(([^)]*)\)$/.exec(t);
  if (m) {
    const p = m[1]
      .split(/[\s,/]+/)
      .filter(Boolean)
      .map(Number);
    return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1];
  }
  return null;
}

// Every colour written in a value (one for a plain colour, the stops of a
// gradient).
const coloursIn = (value) => (value.match(COLOUR) || []).map(parseColour).filter(Boolean);

const over = (top, under) => {
  const a = top[3];
  return [0, 1, 2].map((i) => top[i] * a + under[i] * (1 - a)).concat(1);
};

function luminance([r, g, b]) {
  const lin = (v) => {
    const c = v / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

export function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// Surfaces that text without a background of its own can sit on: the page,
// cards, the cream and white fields, pills, and the translucent bars.
const SURFACES = ['--bg', '--card', '--cream', '--field', '--pill', '--bar'];

function isLarge(style) {
  const size = parseFloat(style.getPropertyValue('font-size')) || 0;
  const weight = Number(style.getPropertyValue('font-weight')) || 400;
  return size >= 24 || (size >= 18.66 && weight >= 700);
}

// Every (rule, text colour, background) pair below the WCAG minimum in one
// theme: 4.5:1, or 3:1 for large text.
export function violations(sheet, tokens) {
  const page = parseColour(tokens.get('--bg'));
  const flat = (c) => (c[3] < 1 ? over(c, page) : c);
  const surfaces = SURFACES.map((name) => ({ name, colour: flat(parseColour(resolve(`var(${name})`, tokens))) }));
  const found = [];
  for (const { rule, media } of styleRules(sheet.cssRules)) {
    if (/print/.test(media)) continue;
    const s = rule.style;
    const colourText = s.getPropertyValue('color').trim();
    if (!colourText || /inherit|currentcolor|initial|unset/i.test(colourText)) continue;
    const text = parseColour(resolve(colourText, tokens));
    if (!text) continue;
    const bgText = s.getPropertyValue('background-color') || s.getPropertyValue('background');
    const own = bgText ? coloursIn(resolve(bgText, tokens)).filter((c) => c[3] > 0) : [];
    const backs = own.length ? own.map((c) => ({ name: bgText.trim(), colour: flat(c) })) : surfaces;
    const need = isLarge(s) ? 3 : 4.5;
    for (const back of backs) {
      const ratio = contrast(over(text, back.colour), back.colour);
      if (ratio < need)
        found.push({ selector: rule.selectorText, color: colourText, background: back.name, ratio, need });
    }
  }
  return found;
}

// The sheet with one token of one theme set to another value.
function withToken(text, theme, name, value) {
  const start = theme === 'dark' ? text.search(DARK) : text.indexOf(':root');
  const at = text.indexOf(`${name}:`, start);
  assert.ok(start >= 0 && at >= 0, `${name} in the ${theme} tokens`);
  const end = text.indexOf(';', at);
  return text.slice(0, at) + `${name}: ${value}` + text.slice(end);
}

const describe = (list) =>
  list
    .map((v) => `${v.selector} { color: ${v.color} } on ${v.background}: ${v.ratio.toFixed(2)} < ${v.need}`)
    .join('\n');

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
