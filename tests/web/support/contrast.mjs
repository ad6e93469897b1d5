// Contrast of a style sheet's text against its backgrounds, light and dark.
// The sheet is parsed by jsdom's CSS parser; colours are resolved through the
// tokens of each theme and measured with the WCAG 2 contrast ratio.
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';

export const DARK = /prefers-color-scheme:\s*dark/;

export function parseSheet(text) {
  const { window } = new JSDOM('<!doctype html><html><head></head></html>');
  const style = window.document.createElement('style');
  // jsdom's parser knows no @namespace rule: it would fold one into the
  // selector of the rule after it. Namespaces do not bear on colours.
  style.textContent = text.replace(/@namespace[^;]*;/g, '');
  window.document.head.append(style);
  return style.sheet;
}

// Style rules with the media condition they sit in ('' at the top level).
export function* styleRules(rules, media = '') {
  for (const r of rules) {
    if (r.selectorText !== undefined) yield { rule: r, media };
    else if (r.cssRules) yield* styleRules(r.cssRules, r.media ? r.media.mediaText : media);
  }
}

export function tokensOf(style) {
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

export function resolve(value, tokens, depth = 0) {
  if (depth > 10) throw new Error(`token cycle in ${value}`);
  const out = value.replace(/var\((--[\w-]+)(?:,\s*([^)]*))?\)/g, (_, name, fallback) => {
    if (tokens.has(name)) return tokens.get(name);
    if (fallback !== undefined) return fallback;
    throw new Error(`undefined token ${name}`);
  });
  return out === value ? out : resolve(out, tokens, depth + 1);
}

export const NAMED = { white: [255, 255, 255, 1], black: [0, 0, 0, 1], transparent: [0, 0, 0, 0] };
export const COLOUR = /#[0-9a-f]{3,8}\b|rgba?\([^)]*\)|\b(?:white|black|transparent)\b/gi;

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
export const coloursIn = (value) => (value.match(COLOUR) || []).map(parseColour).filter(Boolean);

export const over = (top, under) => {
  const a = top[3];
  return [0, 1, 2].map((i) => top[i] * a + under[i] * (1 - a)).concat(1);
};

export function luminance([r, g, b]) {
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
export const SURFACES = ['--bg', '--card', '--cream', '--field', '--pill', '--bar'];

export function isLarge(style) {
  const sizeText = style.getPropertyValue('font-size');
  // rem and em counted from the page's 16 px
  const size = (parseFloat(sizeText) || 0) * (/r?em$/.test(sizeText.trim()) ? 16 : 1);
  const weight = Number(style.getPropertyValue('font-weight')) || 400;
  return size >= 24 || (size >= 18.66 && weight >= 700);
}

const backgroundOf = (style) => style.getPropertyValue('background-color') || style.getPropertyValue('background');

// The rules that give a box a background colour of its own, by selector: the
// panels that text inside them sits on.
function panels(sheet) {
  const out = new Map();
  for (const { rule, media } of styleRules(sheet.cssRules)) {
    if (/print/.test(media) || !backgroundOf(rule.style)) continue;
    for (const sel of rule.selectorText.split(',')) out.set(sel.trim(), backgroundOf(rule.style));
  }
  return out;
}

// The background a selector's text sits on when its rule gives none: that of
// the nearest ancestor in the selector with a panel rule (its whole compound,
// or one of its classes), or null for the page's surfaces.
function panelBehind(selector, byPanel) {
  const compounds = selector
    .trim()
    .split(/\s*[>+~]\s*|\s+/)
    .filter(Boolean);
  for (let i = compounds.length - 2; i >= 0; i--) {
    const c = compounds[i];
    for (const key of [c, ...(c.match(/\.[\w-]+/g) || [])]) if (byPanel.has(key)) return byPanel.get(key);
  }
  return null;
}

// Every (rule, text colour, background) pair below the WCAG minimum in one
// theme: 4.5:1, or 3:1 for large text. Text in a rule without a background
// is measured against the panel its selector puts it in, or else against
// every surface of the page.
export function violations(sheet, tokens) {
  const page = parseColour(tokens.get('--bg'));
  const flat = (c) => (c[3] < 1 ? over(c, page) : c);
  const surfaces = SURFACES.map((name) => ({ name, colour: flat(parseColour(resolve(`var(${name})`, tokens))) }));
  const byPanel = panels(sheet);
  const colours = (bgText) =>
    coloursIn(resolve(bgText, tokens))
      .filter((c) => c[3] > 0)
      .map((c) => ({ name: bgText.trim(), colour: flat(c) }));
  const found = [];
  for (const { rule, media } of styleRules(sheet.cssRules)) {
    if (/print/.test(media)) continue;
    const s = rule.style;
    const colourText = s.getPropertyValue('color').trim();
    if (!colourText || /inherit|currentcolor|initial|unset/i.test(colourText)) continue;
    const text = parseColour(resolve(colourText, tokens));
    if (!text) continue;
    const bgText = backgroundOf(s);
    const own = bgText ? colours(bgText) : [];
    const backs = own.length
      ? own
      : rule.selectorText.split(',').flatMap((sel) => {
          const panel = panelBehind(sel, byPanel);
          const behind = panel ? colours(panel) : [];
          return behind.length ? behind : surfaces;
        });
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
export function withToken(text, theme, name, value) {
  const start = theme === 'dark' ? text.search(DARK) : text.indexOf(':root');
  const at = text.indexOf(`${name}:`, start);
  assert.ok(start >= 0 && at >= 0, `${name} in the ${theme} tokens`);
  const end = text.indexOf(';', at);
  return text.slice(0, at) + `${name}: ${value}` + text.slice(end);
}

export const describe = (list) =>
  list
    .map((v) => `${v.selector} { color: ${v.color} } on ${v.background}: ${v.ratio.toFixed(2)} < ${v.need}`)
    .join('\n');
