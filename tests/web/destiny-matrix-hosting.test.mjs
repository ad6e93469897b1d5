// How the four self-drawing numerology and personality widgets live in the
// single page: every later opening re-announces the page-ready event, and a
// copy of a script may arrive after the user has opened something else.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { page, run, ready } from './support/widget.mjs';

const widgets = [
  ['engines/destiny-matrix.js', 'matrica-sudby', 'dm-go'],
  ['engines/soul-age.js', 'vozrast-dushi', 'sa-go'],
  ['engines/birthday-character.js', 'harakter-po-dnyu', 'bc-go'],
  ['engines/mbti.js', 'tip-lichnosti', 'tp-go'],
];
const fragment = (id) => fs.readFileSync(new URL(`../../web/calc-widgets/${id}.html`, import.meta.url), 'utf8')
  .replace(/<script[^>]*>\s*<\/script>/g, '');
// Another calculator's fragment with the same generic mount.
const foreign = '<p class="calc-lead">Другой калькулятор</p><div id="velmo-calc"><div id="velmo-app-root"></div></div>';

const loaded = (dom) => new Promise((resolve) => {
  if (dom.window.document.readyState === 'complete') resolve();
  else dom.window.addEventListener('load', () => resolve());
});

test('a widget never draws into the next calculator opened in the page', async () => {
  for (const [engine, id, go] of widgets) {
    const dom = page(fragment(id));
    await loaded(dom);
    const doc = dom.window.document;
    run(dom, engine);
    ready(dom);
    assert.ok(doc.getElementById(go), `${id} drawn`);
    // The user opens another calculator: new fragment, page-ready announced again.
    doc.body.innerHTML = foreign;
    ready(dom);
    assert.equal(doc.getElementById('velmo-app-root').innerHTML, '', `${id} stays out of the next widget`);
  }
});

test('a late copy of the script leaves another calculator alone', async () => {
  for (const [engine, id] of widgets) {
    const dom = page(foreign);
    await loaded(dom);
    run(dom, engine);
    ready(dom);
    assert.equal(dom.window.document.getElementById('velmo-app-root').innerHTML, '', id);
  }
});

test('reopening the same calculator while a late copy runs gives one widget with one handler', async () => {
  for (const [engine, id, go] of widgets) {
    const dom = page(fragment(id));
    await loaded(dom);
    const win = dom.window, doc = win.document;
    let scrolls = 0;
    win.Element.prototype.scrollIntoView = () => { scrolls += 1; };
    run(dom, engine);
    doc.body.innerHTML = fragment(id);
    run(dom, engine, engine);
    ready(dom);
    assert.equal(doc.querySelectorAll(`#${go}`).length, 1, id);
    doc.getElementById(go).click();
    assert.equal(scrolls, 1, `${id}: one press, one evaluation`);
  }
});
