import { test } from 'node:test';
import assert from 'node:assert/strict';
import { page, run, ready } from './support/widget.mjs';

const PROBE = '../tests/web/support/widget-probe.js';
const MOUNT = '<div data-engine="probe"><div id="velmo-app-root"></div></div>';

const loaded = (dom) =>
  new Promise((resolve) => {
    if (dom.window.document.readyState === 'complete') resolve();
    else dom.window.addEventListener('load', () => resolve());
  });

// Records the elements brought into view.
function watchScrolls(dom) {
  const scrolled = [];
  dom.window.HTMLElement.prototype.scrollIntoView = function scrollIntoView(opts) {
    scrolled.push([this.id, { ...opts }]);
  };
  return scrolled;
}

test('repeated runs of an engine add one page-ready listener and bind its button once', async () => {
  const dom = page(MOUNT);
  await loaded(dom);
  const w = dom.window;
  const before = new Set(Object.keys(w));
  run(dom, PROBE, PROBE, PROBE);
  // Each run starts at once on a loaded page; the form is drawn by the first.
  assert.deepEqual([...w.probeLog], ['start', 'drawn', 'start', 'start']);
  ready(dom);
  ready(dom);
  assert.deepEqual([...w.probeLog.slice(4)], ['start', 'start'], 'one listener hears each page-ready event');
  assert.equal(w.document.querySelectorAll('#pr-go').length, 1);
  assert.equal(w.document.getElementById('pr-go').getAttribute('data-pr-bound'), '1');

  w.probeLog.length = 0;
  w.document.getElementById('pr-go').click();
  assert.deepEqual([...w.probeLog], ['compute'], 'one press computes once');
  assert.equal(w.document.getElementById('pr-res').style.display, 'block');

  // The listener's flag is the Symbol: no named global besides the probe's
  // own (and the window's named access to elements by id).
  const added = Object.keys(w)
    .filter((k) => !before.has(k) && !w.document.getElementById(k))
    .sort();
  assert.deepEqual(added, ['probeHelpers', 'probeLog']);
  assert.equal(typeof w[Symbol.for('velmo.probe.listening')], 'function');
});

test('an engine run while the page is still loading starts on the page-ready event', async () => {
  const dom = page(MOUNT);
  assert.equal(dom.window.document.readyState, 'loading');
  run(dom, PROBE, PROBE);
  assert.deepEqual([...(dom.window.probeLog || [])], []);
  ready(dom);
  assert.deepEqual([...dom.window.probeLog], ['start', 'drawn']);
});

test('bindOnce binds an element once and reports whether it bound', async () => {
  const dom = page('<button id="b">x</button>');
  await loaded(dom);
  run(dom, PROBE);
  const { bindOnce } = dom.window.probeHelpers;
  const b = dom.window.document.getElementById('b');
  const hits = [];
  assert.equal(
    bindOnce(null, 'data-x-bound', () => hits.push('null')),
    false,
  );
  assert.equal(
    bindOnce(b, 'data-x-bound', () => hits.push('first')),
    true,
  );
  assert.equal(
    bindOnce(b, 'data-x-bound', () => hits.push('second')),
    false,
  );
  // Another key is another binding; another event type is honoured.
  assert.equal(
    bindOnce(b, 'data-y-bound', (ev) => hits.push(ev.type), 'mouseover'),
    true,
  );
  b.click();
  b.dispatchEvent(new dom.window.Event('mouseover'));
  assert.deepEqual(hits, ['first', 'mouseover']);
});

test('findMount gives an engine only its own mount', async () => {
  const marked = { engine: 'probe' };
  const unmarked = { engine: 'probe', page: 'probe' };
  const own = { own: 'pr-root', page: 'probe', standalone: false };
  const generic = '<div id="velmo-calc"><div id="velmo-app-root"></div></div>';
  const cases = [
    // [body, address, options, expected mount id or null]
    [MOUNT, '/probe/', marked, 'velmo-app-root'],
    ['<div data-engine="probe"><div id="velmo-calc"></div></div>', '/probe/', marked, 'velmo-calc'],
    ['<div data-engine="other"><div id="velmo-app-root"></div></div>', '/probe/', marked, null],
    ['<div data-engine="other"><div id="velmo-app-root"></div></div>', '/probe/', unmarked, null],
    ['<div id="velmo-app-root"></div>', '/probe/', marked, null],
    ['<div id="velmo-app-root"></div>', '/probe/', unmarked, 'velmo-app-root'],
    ['<div id="velmo-app-root"></div>', '/index.html', unmarked, 'velmo-app-root'],
    ['<div id="velmo-app-root"></div>', '/other/', unmarked, null],
    ['<div data-engine="probe"></div>', '/probe/', unmarked, null],
    // An own mount element wins wherever it stands; without one, a
    // several-calculator script takes the generic mount only on its own page.
    ['<div id="pr-root"></div>' + generic, '/other/', own, 'pr-root'],
    ['<div data-engine="other"><div id="pr-root"></div></div>', '/other/', own, 'pr-root'],
    [generic, '/probe/', own, 'velmo-app-root'],
    ['<div id="velmo-calc"></div>', '/calc-widgets/probe.html', own, 'velmo-calc'],
    [generic, '/index.html', own, null],
    [generic, '/', own, null],
    [generic, '/other/', own, null],
  ];
  for (const [body, address, options, want] of cases) {
    const dom = page(body, { url: `velmo://app${address}` });
    await loaded(dom);
    run(dom, PROBE);
    const mount = dom.window.probeHelpers.findMount(options);
    assert.equal(mount ? mount.id : null, want, `${body} at ${address} ${JSON.stringify(options)}`);
  }
});

test('page address names a calculator by its whole id', async () => {
  const dom = page('');
  await loaded(dom);
  run(dom, PROBE);
  const { pageCalcId } = dom.window.probeHelpers;
  const cases = [
    ['/kalkulyator-taro/', 'kalkulyator-taro'],
    ['/Bioritmy-Raschet/', 'bioritmy-raschet'],
    ['/calc-widgets/numerologiya-imeni.html', 'numerologiya-imeni'],
    ['/hd-sovmestimost/', 'hd-sovmestimost'],
    ['/', ''],
    ['/index.html', ''],
    ['', ''],
  ];
  for (const [path, id] of cases) assert.equal(pageCalcId(path), id, path);
});

test("another calculator's mount gets no form from a late page-ready event", async () => {
  const dom = page('<div data-engine="other"><div id="velmo-app-root"><p id="theirs">их форма</p></div></div>');
  await loaded(dom);
  run(dom, PROBE);
  ready(dom);
  assert.equal(dom.window.document.getElementById('pr-go'), null);
  assert.equal(dom.window.document.getElementById('theirs').textContent, 'их форма');
});

test('showResult shows the container and scrolls to it, never inside a hidden copy', async () => {
  const dom = page(
    '<div id="shown" style="display:none"></div>' +
      '<div aria-hidden="true"><div><div id="hidden" style="display:none"></div></div></div>',
  );
  await loaded(dom);
  run(dom, PROBE);
  const { showResult } = dom.window.probeHelpers;
  const $ = (id) => dom.window.document.getElementById(id);
  const scrolled = watchScrolls(dom);
  showResult($('hidden'));
  showResult($('shown'));
  assert.equal($('hidden').style.display, 'block');
  assert.equal($('shown').style.display, 'block');
  assert.deepEqual(scrolled, [['shown', { behavior: 'smooth', block: 'nearest' }]]);

  // The desktop asks for less motion: the jump is immediate.
  for (const [reduce, behavior] of [
    [true, 'auto'],
    [false, 'smooth'],
  ]) {
    dom.window.matchMedia = (q) => ({ matches: reduce && q === '(prefers-reduced-motion: reduce)' });
    scrolled.length = 0;
    showResult($('shown'));
    assert.deepEqual(scrolled, [['shown', { behavior, block: 'nearest' }]], `reduced motion ${reduce}`);
  }
  delete dom.window.matchMedia;

  // A page that cannot scroll still shows the result.
  dom.window.HTMLElement.prototype.scrollIntoView = () => {
    throw new Error('no layout');
  };
  $('shown').style.display = 'none';
  assert.doesNotThrow(() => showResult($('shown')));
  assert.equal($('shown').style.display, 'block');
});

test('quietly passes the arguments and keeps a failure inside', async () => {
  const dom = page('');
  await loaded(dom);
  run(dom, PROBE);
  const { quietly } = dom.window.probeHelpers;
  const seen = [];
  quietly((a, b) => seen.push(a + b))(2, 3);
  assert.deepEqual(seen, [5]);
  assert.equal(
    quietly(() => {
      throw new Error('сбой');
    })(),
    undefined,
  );
});

test('fieldValue reads a field of the page, and a missing field as empty', async () => {
  const dom = page(
    '<input id="f-date" value="1990-05-15"><select id="f-sel"><option value="a">А</option><option value="b" selected>Б</option></select>',
  );
  await loaded(dom);
  run(dom, PROBE);
  const { fieldValue } = dom.window.probeHelpers;
  assert.equal(fieldValue('f-date'), '1990-05-15');
  assert.equal(fieldValue('f-sel'), 'b');
  assert.equal(fieldValue('f-none'), '');
  const other = page('<input id="f-date" value="2000-01-01">').window.document;
  assert.equal(fieldValue('f-date', other), '2000-01-01');
});
