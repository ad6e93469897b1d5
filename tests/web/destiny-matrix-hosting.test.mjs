// How the four self-drawing numerology and personality widgets live in the
// single page: every later opening re-announces the page-ready event, and a
// copy of a script may arrive after the user has opened something else.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { page, run, ready } from './support/widget.mjs';
import { autofill } from '../../web/src/app/host.js';
import { showsError } from '../../web/src/shared/html.js';

const widgets = [
  ['engines/destiny-matrix.js', 'matrica-sudby', 'dm-go'],
  ['engines/soul-age.js', 'vozrast-dushi', 'sa-go'],
  ['engines/birthday-character.js', 'harakter-po-dnyu', 'bc-go'],
  ['engines/mbti.js', 'tip-lichnosti', 'tp-go'],
];
const fragment = (id) =>
  fs
    .readFileSync(new URL(`../../web/calc-widgets/${id}.html`, import.meta.url), 'utf8')
    .replace(/<script[^>]*>\s*<\/script>/g, '');
// Another calculator's fragment with the same generic mount.
const foreign = '<p class="calc-lead">Другой калькулятор</p><div id="velmo-calc"><div id="velmo-app-root"></div></div>';

const loaded = (dom) =>
  new Promise((resolve) => {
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
    const win = dom.window,
      doc = win.document;
    let scrolls = 0;
    win.Element.prototype.scrollIntoView = () => {
      scrolls += 1;
    };
    run(dom, engine);
    doc.body.innerHTML = fragment(id);
    run(dom, engine, engine);
    ready(dom);
    assert.equal(doc.querySelectorAll(`#${go}`).length, 1, id);
    doc.getElementById(go).click();
    assert.equal(scrolls, 1, `${id}: one press, one evaluation`);
  }
});

// What the calculation log would take as the result: the first such element.
const LOGGED = '.mega-report, [id$="-res"], [id*="report"], [id*="result"]';

test('the host fills the three date widgets from the profile and presses their button', async () => {
  const hostile = '<img src=x onerror=alert(1)>"\'';
  const profile = {
    name: hostile,
    date: '1985-12-29',
    time: '23:45',
    city: hostile,
    lat: 55.75,
    lon: 37.62,
    tz: 0,
    gender: 'f',
    lny: true,
  };
  const cases = [
    ['engines/destiny-matrix.js', 'matrica-sudby', 'dm-res', (res) => res.querySelector('.dm-t').textContent, 'Луна'],
    [
      'engines/soul-age.js',
      'vozrast-dushi',
      'sa-res',
      (res) => res.querySelector('.sa-t').textContent,
      'Звёздная душа · Плеяды',
    ],
    [
      'engines/birthday-character.js',
      'harakter-po-dnyu',
      'bc-res',
      (res) => res.querySelector('.bc-lbl').textContent,
      'Ваш образ дня (364/366)',
    ],
  ];
  for (const [engine, id, resId, read, want] of cases) {
    const dom = page(`<div class="calc-mount">${fragment(id)}</div>`, { url: `velmo://app/${id}/` });
    await loaded(dom);
    const doc = dom.window.document;
    run(dom, engine);
    ready(dom);
    const mount = doc.querySelector('.calc-mount');
    const pressed = autofill(mount, profile, id);
    assert.ok(pressed, `${id}: a button was pressed`);
    const res = doc.getElementById(resId);
    assert.equal(mount.querySelector(LOGGED), res, `${id}: the log reads the result container`);
    assert.equal(showsError(res), false, id);
    assert.equal(read(res), want, id);
    assert.ok(res.textContent.replace(/\s+/g, ' ').trim().length >= 8);
    assert.equal(doc.querySelector('img'), null);
  }
});
