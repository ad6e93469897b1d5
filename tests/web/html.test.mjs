import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { esc, errorHtml, showsError } from '../../web/src/shared/html.js';

test('esc replaces the four markup characters and keeps the rest', () => {
  const cases = [
    [null, ''],
    [undefined, ''],
    [0, '0'],
    ['Москва', 'Москва'],
    ['<img src=x onerror=alert(1)>"\'', "&lt;img src=x onerror=alert(1)&gt;&quot;'"],
    ['a & b && c', 'a &amp; b &amp;&amp; c'],
    ['&amp;', '&amp;amp;'],
  ];
  for (const [input, want] of cases) assert.equal(esc(input), want, `esc(${input})`);
});

test('an escaped hostile text stays text inside a double-quoted attribute and in content', () => {
  const hostile = '<img src=x onerror=alert(1)>"\'';
  const dom = new JSDOM(`<div title="${esc(hostile)}">${esc(hostile)}</div>`);
  const div = dom.window.document.querySelector('div');
  assert.equal(div.getAttribute('title'), hostile);
  assert.equal(div.textContent, hostile);
  assert.equal(dom.window.document.querySelector('img'), null);
});

test('errorHtml is one red, marked paragraph that showsError recognises', () => {
  const dom = new JSDOM(`<div id="r">${errorHtml('Укажите <дату>')}</div><div id="ok"><p>Результат</p></div>`);
  const r = dom.window.document.getElementById('r');
  assert.equal(r.children.length, 1);
  assert.equal(r.firstElementChild.tagName, 'P');
  assert.equal(r.firstElementChild.style.color, 'rgb(193, 18, 31)');
  assert.equal(r.textContent, 'Укажите <дату>');
  assert.equal(showsError(r), true);
  assert.equal(showsError(dom.window.document.getElementById('ok')), false);
});
