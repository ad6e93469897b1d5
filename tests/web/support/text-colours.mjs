// Finds text colours written as literals in the widgets' markup, style sheets
// and render code, where the theme's tokens cannot reach them.
//
// A colour literal counts as a text colour when it is the value of a CSS
// `color` (in a style attribute, a <style> sheet or a string of render
// code, directly or through a constant: `color:${GOLD}`), or when it stands
// on its own in code (a constant, a table value, an
// argument), from where it can end up anywhere, text included. A literal
// after any other property (background, border, fill, shadow …) is a fill or
// a line and is not counted; neither is the fallback of a `var(--token, …)`,
// which the page never shows while the token is defined.
import fs from 'node:fs';
import path from 'node:path';

const LITERAL = /#[0-9a-f]{3,8}\b|rgba?\([^)]*\)|\b(?:white|black)\b/gi;

// `var(--a, #fff)` → `var(--a)`, nested fallbacks included.
export function dropFallbacks(text) {
  let out = text;
  for (;;) {
    const next = out.replace(/var\((--[\w-]+)\s*,(?:[^()]|\([^()]*\))*\)/g, 'var($1)');
    if (next === out) return out;
    out = next;
  }
}

// The comments of a JavaScript, CSS or HTML text blanked out (positions kept).
function blankComments(text, kind) {
  const blank = (m) => m.replace(/[^\n]/g, ' ');
  let out = text.replace(/\/\*[\s\S]*?\*\//g, blank).replace(/<!--[\s\S]*?-->/g, blank);
  // Line comments only in code: `//` also starts every URL in markup.
  if (kind === 'js') out = out.replace(/(^|[^:'"`\\])\/\/[^\n]*/g, (m, lead) => lead + blank(m.slice(lead.length)));
  return out;
}

// The CSS property a colour at `at` is the value of: the nearest `name:`
// before it in the same declaration (none when a quote, `;` or `{` comes
// first, e.g. a colour alone in a string literal).
function propertyAt(text, at) {
  const before = text.slice(Math.max(0, at - 400), at);
  const m = /([a-z-]+)\s*:\s*[^;{}'"`:]*$/i.exec(before);
  return m ? m[1].toLowerCase() : null;
}

const lineOf = (text, at) => text.slice(0, at).split('\n').length;

// Every text colour literal of one file's text: { line, colour, how }.
export function textColours(text, kind) {
  const clean = dropFallbacks(blankComments(text, kind));
  const found = [];
  for (const m of clean.matchAll(LITERAL)) {
    // Words such as "white" count only as a value of a property.
    const prop = propertyAt(clean, m.index);
    const word = /^[a-z]/i.test(m[0]);
    if (prop === 'color') found.push({ line: lineOf(clean, m.index), colour: m[0], how: 'color' });
    else if (!prop && !word && kind === 'js') {
      const quoted = /['"`]\s*$/.test(clean.slice(0, m.index)) || /^\s*['"`]/.test(clean.slice(m.index + m[0].length));
      if (quoted) found.push({ line: lineOf(clean, m.index), colour: m[0], how: 'loose' });
    }
  }
  // `color:${NAME}` where NAME is a constant of the file holding a literal.
  if (kind === 'js')
    for (const m of clean.matchAll(/(?<![\w-])color\s*:\s*\$\{\s*([A-Za-z_$][\w$]*)\s*\}/g)) {
      const def = new RegExp(`\\bconst\\s+${m[1].replace(/\$/g, '\\$')}\\s*=\\s*['"\`]([^'"\`]*)['"\`]`).exec(clean);
      const lit = def && def[1].match(LITERAL);
      if (lit) found.push({ line: lineOf(clean, m.index), colour: lit[0], how: 'color' });
    }
  return found;
}

// The files the page's widgets draw from, relative to the repository.
export function widgetFiles(root, skip = []) {
  const out = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(path.join(root, dir), { withFileTypes: true })) {
      const rel = `${dir}/${e.name}`;
      if (skip.some((s) => rel === s || rel.startsWith(`${s}/`))) continue;
      if (e.isDirectory()) walk(rel);
      else if (/\.(js|html)$/.test(e.name)) out.push(rel);
    }
  };
  for (const dir of ['web/src', 'web/engines', 'web/calc-widgets']) walk(dir);
  return out.sort();
}
