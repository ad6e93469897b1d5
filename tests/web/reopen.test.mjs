// Reopening a calculator binds once. The host runs a calculator's engines
// anew on every opening, in the same page, and announces the page-ready
// event each time, which the listeners of every earlier opening hear too.
// For every engine: three openings (a fresh fragment, its engines, the
// page-ready event) and a stray event more leave one form, and one press
// computes once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadedPage, run, ready, fragment, withoutScripts, scriptsOf } from './support/widget.mjs';

// Counts the renders of a result container: each innerHTML write is one
// record.
function watchDraws(w, el) {
  const seen = { draws: 0 };
  new w.MutationObserver((list) => {
    seen.draws += list.length;
  }).observe(el, { childList: true });
  return seen;
}
const tick = () => new Promise((r) => setTimeout(r, 0));

// id: the calculator; form: an element that must stay single; res: the
// result container. A row either fills `fill` and presses `go` (counting
// renders of the result), or presses itself (`press` returns the count of
// computations) and checks its own result (`check`).
const ROWS = [
  {
    id: 'i-czin',
    form: 'ic-cast',
    res: 'ic-res',
    // Three coin tosses per line, six lines: 18 draws of the random source.
    press: ({ w, $ }) => {
      const seen = { calls: 0 };
      w.Math.random = () => {
        seen.calls += 1;
        return 0.9;
      };
      $('ic-cast').click();
      return () => seen.calls / 18;
    },
    // Six 6s: 2 changing into 1, drawn once.
    check: ({ w }) =>
      assert.deepEqual(
        [...w.document.querySelectorAll('#ic-res .ic-name')].map((e) => e.textContent),
        ['№2 · Кунь', '№1 · Цянь'],
      ),
  },
  {
    id: 'tip-lichnosti',
    form: 'tp-form',
    res: 'tp-res',
    // Nothing answered: the error shows and is scrolled to once.
    press: ({ $, scrolls }) => {
      $('tp-go').click();
      return () => scrolls.count;
    },
    check: ({ w }) => assert.equal(w.document.querySelectorAll('.tp-q').length, 20),
  },
  {
    id: 'kalkulyator-bazi',
    form: 'bcalc',
    res: 'bz-res',
    press: ({ w, $ }) => {
      const seen = { made: 0 };
      const Real = w.BaziLib.BaziCalculator;
      w.BaziLib = {
        BaziCalculator: class extends Real {
          constructor(m, g) {
            super(m, g);
            seen.made += 1;
          }
        },
      };
      $('bd').value = '2024-02-06';
      $('bcalc').click();
      return () => seen.made;
    },
    check: ({ $ }) => assert.equal($('bz-pillars').querySelectorAll('.bz-card').length, 4),
  },
  { id: 'matrica-sudby', form: 'dm-go', res: 'dm-res', fill: { 'dm-date': '1990-05-15' }, go: 'dm-go' },
  { id: 'vozrast-dushi', form: 'sa-go', res: 'sa-res', fill: { 'sa-date': '1990-05-15' }, go: 'sa-go' },
  { id: 'harakter-po-dnyu', form: 'bc-go', res: 'bc-res', fill: { 'bc-date': '1988-02-29' }, go: 'bc-go' },
  { id: 'natalnye-zvezdy', form: 'fs-go', res: 'fs-res', fill: { 'fs-date': '1990-05-15' }, go: 'fs-go' },
  { id: 'letyashchie-zvezdy', form: 'as-go', res: 'as-res', fill: { 'as-year': '2024' }, go: 'as-go' },
  { id: 'kalkulyator-gua', form: 'gcalc', res: 'gr', fill: { gy: '1986' }, go: 'gcalc' },
  { id: 'kalkulyator-numerologiya', form: 'num-go', res: 'num-res', fill: { 'num-date': '2000-01-08' }, go: 'num-go' },
  { id: 'lunnyj-kalendar', form: 'mc-go', res: 'mc-res', fill: { 'mc-date': '2024-02-24' }, go: 'mc-go' },
  { id: 'yoga-kalendar', form: 'yc-go', res: 'yc-res', fill: { 'yc-date': '2024-02-24' }, go: 'yc-go' },
  { id: 'vybor-daty', form: 'ds-go', res: 'ds-res', fill: { 'ds-birth': '1990-05-15' }, go: 'ds-go' },
  { id: 'czy-vej', form: 'zw-go', res: 'zw-res', fill: { 'zw-date': '1990-05-15' }, go: 'zw-go' },
  {
    id: 'natalnaya-karta',
    form: 'nt-go',
    res: 'nt-res',
    fill: { 'nt-date': '1982-07-01', 'nt-lat': '56.84', 'nt-lon': '60.61' },
    go: 'nt-go',
  },
  {
    id: 'dzhyotish',
    form: 'jy-go',
    res: 'jy-res',
    fill: { 'jy-date': '1990-05-15', 'jy-lat': '55.75', 'jy-lon': '37.62' },
    go: 'jy-go',
  },
  { id: 'panchang', form: 'pc-go', res: 'pc-res', fill: { 'pc-lat': '55.75', 'pc-lon': '37.62' }, go: 'pc-go' },
];

for (const row of ROWS) {
  test(`${row.id}: three openings and a stray page-ready event leave one form; one press computes once`, async () => {
    const html = withoutScripts(fragment(row.id));
    const dom = await loadedPage(html, { url: `velmo://app/${row.id}/` });
    const w = dom.window;
    const $ = (id) => w.document.getElementById(id);
    const scrolls = { count: 0 };
    w.HTMLElement.prototype.scrollIntoView = () => {
      scrolls.count += 1;
    };
    for (let opening = 0; opening < 3; opening++) {
      w.document.body.innerHTML = html;
      run(dom, ...scriptsOf(row.id));
      ready(dom);
    }
    ready(dom);
    assert.equal(w.document.querySelectorAll(`#${row.form}`).length, 1, 'one form');
    assert.equal(w.document.querySelectorAll(`#${row.res}`).length, 1, 'one result container');
    const page = { dom, w, $, scrolls };
    let computed;
    if (row.press) {
      computed = row.press(page);
    } else {
      for (const [id, value] of Object.entries(row.fill)) $(id).value = value;
      const seen = watchDraws(w, $(row.res));
      $(row.go).click();
      computed = () => seen.draws;
    }
    await tick();
    assert.equal(computed(), 1, 'one computation for one press');
    if (row.check) row.check(page);
    else {
      assert.equal($(row.res).querySelector('.calc-error'), null, 'a result, not an error');
      assert.ok($(row.res).textContent.trim(), 'the result shows');
    }
  });
}
