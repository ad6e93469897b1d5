// The README's layout section and its table of calculators describe the tree
// as it is: every path the layout names exists and every shell source and
// tool is named; every catalogue calculator has one row whose fragment,
// entries, source folders and tests are the files that serve and test it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildSync } from 'esbuild';
import { CATALOG } from '../../web/src/app/catalog.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const README = fs.readFileSync(path.join(root, 'README.md'), 'utf8');
const exists = (p) => fs.existsSync(path.join(root, p));

// The section under a level-two heading.
function section(title) {
  const start = README.indexOf(`\n## ${title}\n`);
  assert.ok(start >= 0, `README has a section "${title}"`);
  const end = README.indexOf('\n## ', start + 1);
  return README.slice(start, end < 0 ? undefined : end);
}

// The paths the layout block names: each line's name column (indented by
// two spaces a level, names ending in "/" are folders), under the folder of
// the line above at a smaller indent. Placeholders such as <engine>/ are
// passed over with what is under them; wrapped descriptions (indented past
// the name columns) are not names.
function layoutPaths() {
  const block = /```\n([\s\S]*?)```/.exec(section('How the code is laid out'))[1];
  const parents = [];
  const out = [];
  for (const line of block.split('\n')) {
    const indent = line.length - line.trimStart().length;
    if (!line.trim() || indent % 2 || indent > 8) continue;
    const level = indent / 2;
    const names = line
      .trim()
      .split(/\s{2,}/)[0]
      .split(' ');
    parents.length = level;
    if (parents.some((p) => p === null)) continue;
    for (const name of names) {
      if (name.includes('<')) {
        parents[level] = null;
        continue;
      }
      const full = [...parents, name].join('');
      out.push(full);
      if (name.endsWith('/')) parents[level] = name;
    }
  }
  return out;
}

test('README layout: every path it names exists; every shell source and tool is named', () => {
  const named = layoutPaths();
  assert.ok(named.includes('shell/main.cpp') && named.includes('web/src/shared/'), 'the layout block was read');
  const missing = named.filter((p) => !exists(p));
  assert.deepEqual(missing, [], 'named in the layout but not in the tree');
  const unnamed = [
    ...fs
      .readdirSync(path.join(root, 'shell'))
      .filter((f) => f.endsWith('.cpp'))
      .map((f) => `shell/${f}`),
    ...fs
      .readdirSync(path.join(root, 'tools'), { withFileTypes: true })
      .map((e) => `tools/${e.name}${e.isDirectory() ? '/' : ''}`),
  ].filter((p) => !named.includes(p));
  assert.deepEqual(unnamed, [], 'in the tree but not named in the layout');
});

// The calculators table: id → { entries, folders, tests }.
function calculatorRows() {
  const rows = new Map();
  for (const line of section('Calculators').split('\n')) {
    const cells = line
      .split('|')
      .slice(1, -1)
      .map((c) => c.trim());
    if (cells.length !== 4 || cells[0] === 'id' || /^-+$/.test(cells[0])) continue;
    const list = (c) => c.split(',').map((s) => s.trim());
    assert.ok(!rows.has(cells[0]), `one row for ${cells[0]}`);
    rows.set(cells[0], { entries: list(cells[1]), folders: list(cells[2]), tests: list(cells[3]) });
  }
  return rows;
}

// The files under web/src that an entry's bundle is built from.
function sourcesOf(entry) {
  const out = buildSync({
    entryPoints: [path.join(root, 'web/engines', `${entry}.js`)],
    bundle: true,
    write: false,
    metafile: true,
    logLevel: 'silent',
    absWorkingDir: root,
  });
  return Object.keys(out.metafile.inputs);
}

test('README calculators: one row a catalogue id, with its fragment, entries, folders and tests', () => {
  const rows = calculatorRows();
  assert.deepEqual([...rows.keys()].sort(), CATALOG.map((c) => c.id).sort());
  for (const [id, row] of rows) {
    const fragment = `web/calc-widgets/${id}.html`;
    assert.ok(exists(fragment), fragment);
    const scripts = [...fs.readFileSync(path.join(root, fragment), 'utf8').matchAll(/<script src="([^"]+)"/g)].map(
      (m) => m[1],
    );
    for (const entry of row.entries) {
      assert.ok(scripts.includes(`/engines/${entry}.js`), `${id}: the fragment loads /engines/${entry}.js`);
    }
    const sources = row.entries.flatMap(sourcesOf);
    for (const folder of row.folders) {
      assert.ok(
        sources.some((s) => s.startsWith(`web/src/${folder}/`)),
        `${id}: an entry is built from web/src/${folder}/`,
      );
    }
    for (const name of row.tests) assert.ok(exists(`tests/web/${name}.test.mjs`), `${id}: tests/web/${name}.test.mjs`);
  }
});
