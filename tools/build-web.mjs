#!/usr/bin/env node
// Builds the served tree from web/.
//
//   node tools/build-web.mjs <out-dir>
//
// - web/app.js, web/lib/*.js and web/engines/*.js are entry points: each is
//   bundled by esbuild into one minified IIFE at the same relative path.
// - web/src/ holds modules imported by the entries; it is not served.
// - Everything else (HTML, CSS, images) is copied as it is.
// - /engines/bazi.bundle.js is the same file as /lib/bazi.bundle.js.
// - The licence texts of every npm package that ended up in a bundle are
//   collected into /licenses.txt, after the application's own licence.
import { build } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const webDir = path.join(root, 'web');
const outDir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));

// Files under web/ that are served as they are (everything except sources
// that esbuild bundles and the private module folder).
function walk(dir, rel = '') {
  const out = [];
  for (const ent of fs.readdirSync(dir, { withFileTypes: true })) {
    const r = rel ? `${rel}/${ent.name}` : ent.name;
    if (ent.isDirectory()) out.push(...walk(path.join(dir, ent.name), r));
    else out.push(r);
  }
  return out.sort();
}

const isEntry = (rel) => rel === 'app.js' || /^(lib|engines)\/[^/]+\.js$/.test(rel);
const isPrivate = (rel) => rel.startsWith('src/') || /(^|\/)\./.test(rel);

const files = walk(webDir).filter((rel) => !isPrivate(rel));
const entries = files.filter(isEntry);
const copies = files.filter((rel) => !isEntry(rel));

fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });

for (const rel of copies) {
  const dst = path.join(outDir, rel);
  fs.mkdirSync(path.dirname(dst), { recursive: true });
  fs.copyFileSync(path.join(webDir, rel), dst);
}

const options = {
  outdir: outDir,
  bundle: true,
  format: 'iife',
  platform: 'browser',
  target: ['es2020'],
  minify: true,
  legalComments: 'none',
  charset: 'utf8',
  metafile: true,
  logLevel: 'warning',
  // Libraries that test for Node's `module`/`process` must take their
  // browser path: nothing of Node's exists in the page.
  define: { 'process.env.NODE_ENV': '"production"' },
};
const entryPoint = (rel) => ({ in: path.join(webDir, rel), out: rel.replace(/\.js$/, '') });
const result = await build({ ...options, entryPoints: entries.map(entryPoint) });

// The web process keeps a script's source as 8-bit text only when every
// character fits in one byte; a single Cyrillic letter makes the whole text
// 16-bit. A bundle that is mostly ASCII (library code and tables with a few
// Russian or Chinese strings) takes less memory and parses faster with those
// few characters written as \u escapes; a bundle that is mostly Russian text
// stays UTF-8. Each bundle gets the smaller of the two forms.
function memoryForms(text) {
  let wide = 0;
  let astral = 0;
  for (const ch of text) {
    const c = ch.codePointAt(0);
    if (c > 0xff) wide += 1;
    if (c > 0xffff) astral += 1;
  }
  const units = text.length;
  return { wide, utf16: 2 * units, escaped: units + 5 * wide + 6 * astral };
}
const escapeEntries = entries.filter((rel) => {
  const f = memoryForms(fs.readFileSync(path.join(outDir, rel), 'utf8'));
  return f.wide > 0 && f.escaped < f.utf16;
});
if (escapeEntries.length) {
  await build({ ...options, metafile: false, charset: 'ascii', entryPoints: escapeEntries.map(entryPoint) });
  // esbuild leaves the characters of regular expression literals as they
  // are; \uXXXX means the same character there (a surrogate pair of escapes
  // is one code point under the u flag). An identity escape such as \ص
  // becomes the plain escape of the character.
  for (const rel of escapeEntries) {
    const file = path.join(outDir, rel);
    const text = fs.readFileSync(file, 'utf8');
    const ascii = text.replace(
      /(\\*)([\u0080-\uffff])/g,
      (all, slashes, ch) =>
        slashes.slice(0, slashes.length - (slashes.length % 2)) +
        `\\u${ch.charCodeAt(0).toString(16).padStart(4, '0')}`,
    );
    new vm.Script(ascii, { filename: rel }); // still valid JavaScript
    fs.writeFileSync(file, ascii);
  }
}

const baziLib = path.join(outDir, 'lib', 'bazi.bundle.js');
if (fs.existsSync(baziLib)) {
  fs.mkdirSync(path.join(outDir, 'engines'), { recursive: true });
  fs.copyFileSync(baziLib, path.join(outDir, 'engines', 'bazi.bundle.js'));
}

// Licences: every package directory that contributed input to a bundle.
const packages = new Map();
for (const input of Object.keys(result.metafile.inputs)) {
  const m = input.match(/(?:^|\/)node_modules\/((?:@[^/]+\/)?[^/]+)\//);
  if (!m) continue;
  const idx = input.lastIndexOf(`node_modules/${m[1]}/`);
  const dir = path.resolve(root, input.slice(0, idx + `node_modules/${m[1]}`.length));
  packages.set(m[1], dir);
}
const licenceFile = (dir) => fs.readdirSync(dir).find((f) => /^(licen[cs]e|copying)(\.(md|txt))?$/i.test(f));
let licences =
  `Velmo is free software, distributed under the GNU General Public License,\n` +
  `version 3 or (at your option) any later version. The full text follows the\n` +
  `notices of the bundled libraries.\n\n`;
for (const [name, dir] of [...packages].sort()) {
  const pkg = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8'));
  const lf = licenceFile(dir);
  licences += `${'='.repeat(72)}\n${name} ${pkg.version} — ${pkg.license || 'see below'}\n${'='.repeat(72)}\n`;
  licences += lf
    ? fs.readFileSync(path.join(dir, lf), 'utf8').trim() + '\n\n'
    : `(the package ships no licence file; package.json declares: ${pkg.license})\n\n`;
}
// Data files served as they are carry their own notice.
if (fs.existsSync(path.join(webDir, 'data', 'places.txt'))) {
  licences += `${'='.repeat(72)}\nGeoNames place data (/data/places.txt) — CC-BY-4.0\n${'='.repeat(72)}\n`;
  licences += fs.readFileSync(path.join(root, 'tools', 'geonames', 'DATA-LICENSE.txt'), 'utf8').trim() + '\n\n';
}
// The chart pictures draw their numbers, labels and the natal wheel's signs
// and points from outlines of Noto Sans and Noto Sans Symbols
// (web/src/charts/outlines.js).
licences += `${'='.repeat(72)}\nNoto Sans and Noto Sans Symbols outlines (in the chart pictures) — OFL-1.1\n${'='.repeat(72)}\n`;
licences += fs.readFileSync(path.join(root, 'tools', 'NOTO-LICENSE.txt'), 'utf8').trim() + '\n\n';
licences += `${'='.repeat(72)}\nVelmo — GNU General Public License v3\n${'='.repeat(72)}\n`;
licences += fs.readFileSync(path.join(root, 'LICENSE'), 'utf8');
fs.writeFileSync(path.join(outDir, 'licenses.txt'), licences);

console.log(
  `web: ${entries.length} bundles (${escapeEntries.length} ASCII-escaped), ${copies.length} copied files, ${packages.size} npm packages -> ${outDir}`,
);
