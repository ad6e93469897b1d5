// Runs a served script (an entry under web/, bundled exactly as the build
// bundles it) inside a jsdom window, the way the page would run it.
import { buildSync } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { JSDOM } from 'jsdom';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const cache = new Map();

// The bundled text of an entry such as 'engines/gua.js'.
export function bundle(entry) {
  if (!cache.has(entry)) {
    const out = buildSync({
      entryPoints: [path.join(root, 'web', entry)],
      bundle: true,
      format: 'iife',
      platform: 'browser',
      target: ['es2020'],
      write: false,
      charset: 'utf8',
      logLevel: 'silent',
      define: { 'process.env.NODE_ENV': '"production"' },
    });
    cache.set(entry, out.outputFiles[0].text);
  }
  return cache.get(entry);
}

// A jsdom page with the given body markup and address; scripts run in it.
export function page(bodyHtml = '', { url = 'velmo://app/index.html' } = {}) {
  const dom = new JSDOM(`<!doctype html><html lang="ru"><head></head><body>${bodyHtml}</body></html>`, {
    url: url.startsWith('velmo:') ? 'http://app.test' + url.slice('velmo://app'.length) : url,
    runScripts: 'outside-only',
    pretendToBeVisual: true,
  });
  return dom;
}

// Evaluates one or more served scripts in the page, in order.
export function run(dom, ...entries) {
  for (const e of entries) dom.window.eval(bundle(e));
  return dom;
}

// Dispatches the page-ready event the calculator host sends after inserting a fragment.
export function ready(dom) {
  dom.window.document.dispatchEvent(new dom.window.Event('DOMContentLoaded', { bubbles: true }));
}

// A page that has finished loading, as the frame's page has when the host
// runs a calculator's engines.
export async function loadedPage(bodyHtml = '', opts) {
  const dom = page(bodyHtml, opts);
  if (dom.window.document.readyState !== 'complete') {
    await new Promise((resolve) => dom.window.addEventListener('load', resolve, { once: true }));
  }
  return dom;
}

// A calculator's fragment as served, and the same without its script tags
// (a test runs the engines itself).
export const fragment = (id) => fs.readFileSync(path.join(root, 'web/calc-widgets', `${id}.html`), 'utf8');
export const withoutScripts = (html) => html.replace(/<script\b[^>]*>[\s\S]*?<\/script>/g, '');

// The entries a fragment's script tags name, as paths under web/ ("/engines/
// bazi.bundle.js" is served from lib/).
export function scriptsOf(id) {
  return [...fragment(id).matchAll(/<script\b[^>]*\bsrc="\/([^"?]+)/g)].map((m) =>
    m[1] === 'engines/bazi.bundle.js' ? 'lib/bazi.bundle.js' : m[1],
  );
}
