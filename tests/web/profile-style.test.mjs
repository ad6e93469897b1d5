import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const css = fs.readFileSync(path.join(root, 'web/app.css'), 'utf8');

function files(dir) {
  const out = [];
  for (const ent of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, ent.name);
    if (ent.isDirectory()) out.push(...files(p));
    else if (/\.(css|html|js)$/.test(ent.name)) out.push(p);
  }
  return out;
}

const declared = (text) => new Set([...text.matchAll(/(?:^|[\s;{"'`])(--[\w-]+)\s*:/g)].map((m) => m[1]));

test('every design token the pages use is defined by the style sheet (or by the same file)', () => {
  const rootBlock = /:root\s*\{([^}]*)\}/.exec(css)[1];
  const tokens = declared(rootBlock);
  for (const name of ['--cream', '--gold-l', '--red-d', '--r', '--bg', '--red', '--appbar-h', '--tabbar-h']) {
    assert.ok(tokens.has(name), name);
  }
  const missing = [];
  for (const file of files(path.join(root, 'web'))) {
    const text = fs.readFileSync(file, 'utf8');
    const local = declared(text);
    for (const m of text.matchAll(/var\(\s*(--[\w-]+)/g)) {
      if (!tokens.has(m[1]) && !local.has(m[1])) missing.push(`${path.relative(root, file)}: ${m[1]}`);
    }
  }
  assert.deepEqual([...new Set(missing)], []);
});

test('the style sheet is well formed: balanced blocks and comments', () => {
  const bare = css.replace(/\/\*[\s\S]*?\*\//g, '');
  assert.ok(!bare.includes('/*') && !bare.includes('*/'));
  let depth = 0;
  for (const ch of bare.replace(/"[^"]*"/g, '""')) {
    if (ch === '{') depth++;
    if (ch === '}') depth--;
    assert.ok(depth >= 0);
  }
  assert.equal(depth, 0);
});
