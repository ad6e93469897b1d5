// Chart pictures in the real app: the natal wheel, the bodygraph, the pair's
// bodygraphs, the destiny matrix and the biorhythm curves each appear beside
// their calculator's text, fit the window at 420 and 360 px, overlap neither
// the text nor each other's labels, and show in the combined report's
// sections too. Screenshots of each picture in tests/e2e/artifacts/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Desktop, sampleProfile } from './harness.mjs';

// The pictures of the open screen and how they lie in the window.
const LAYOUT = `
  const scope = document.querySelector(arguments[0]);
  if (!scope) return null;
  const box = (el) => { const r = el.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom, w: r.width, h: r.height }; };
  return [...scope.querySelectorAll('figure.vc-fig')].map((fig) => {
    const prev = fig.previousElementSibling;
    const next = fig.nextElementSibling;
    const svgs = [...fig.querySelectorAll('svg.vc-svg')];
    // Labels of the wheel's planets, drawn as shapes: glyph and degree of each.
    const labels = [...fig.querySelectorAll('g[data-point]')].flatMap((g, i) =>
      [...g.querySelectorAll('path.vc-lbl')].map((t, k) => ({ ...box(t), planet: i, text: g.dataset.point + (k ? ' degree' : ' glyph') })));
    return {
      cls: fig.className, fig: box(fig), prev: prev && box(prev), next: next && box(next),
      svgs: svgs.map((s) => ({ box: box(s), label: s.getAttribute('aria-label') || '' })),
      labels, width: window.innerWidth,
    };
  });`;

const overlap = (a, b) =>
  Math.max(0, Math.min(a.r, b.r) - Math.max(a.l, b.l)) * Math.max(0, Math.min(a.b, b.b) - Math.max(a.t, b.t));

function checkFigures(figs, what) {
  assert.ok(figs && figs.length, `${what}: a picture`);
  for (const f of figs) {
    for (const s of f.svgs) {
      assert.ok(s.box.w > 120 && s.box.h > 80, `${what}: ${f.cls} drawn at ${s.box.w}×${s.box.h}`);
      assert.ok(
        s.box.l >= -0.5 && s.box.r <= f.width + 0.5,
        `${what}: ${f.cls} inside the window (${s.box.l}…${s.box.r} of ${f.width})`,
      );
      assert.match(s.label, /[А-Яа-яё]/, `${what}: ${f.cls} has a Russian text alternative`);
    }
    for (const n of [f.prev, f.next])
      if (n) assert.equal(overlap(f.fig, n), 0, `${what}: ${f.cls} overlaps the text beside it`);
    if (f.cls.includes('vc-natal')) {
      assert.equal(f.labels.length, 26, `${what}: a glyph and a degree for each of 13 points`);
      for (const l of f.labels) assert.ok(l.w > 2 && l.h > 2, `${what}: ${l.text} drawn at ${l.w}×${l.h}`);
    }
    // Two planets' labels never overlap (a planet's glyph and its degree sit together).
    for (let i = 0; i < f.labels.length; i += 1) {
      for (let j = i + 1; j < f.labels.length; j += 1) {
        const [a, b] = [f.labels[i], f.labels[j]];
        if (a.planet !== b.planet)
          assert.ok(
            overlap(a, b) < 2,
            `${what}: "${a.text}" and "${b.text}" overlap by ${overlap(a, b).toFixed(1)} px²`,
          );
      }
    }
  }
}

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

test("chart pictures: every calculator's picture and the report's, at 420 and 360 px", async () => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('charts') });
  try {
    await app.storeProfile(sampleProfile);
    await app.waitForScreen('today');
    await app.watchPage();
    const calcs = [
      ['natalnaya-karta', '#nt-res', 1],
      ['human-design', '#hd-res', 1],
      ['matrica-sudby', '#dm-res', 1],
      ['bioritmy-raschet', '#bio-res', 1],
      ['hd-sovmestimost', '#hc-res', 3],
    ];
    for (const [id, res, count] of calcs) {
      await app.setSize(420, 880);
      await app.openCalc(id);
      if (id === 'hd-sovmestimost') {
        await app.waitFor(
          () => app.run("const b = document.getElementById('hc-go'); return !!(b && b.hasAttribute('data-hc-bound'))"),
          { timeout: 15000, what: 'the compatibility form' },
        );
        await app.click('#hc-go');
      }
      await app.waitFor(
        () => app.run(`return document.querySelectorAll('${res} figure.vc-fig svg.vc-svg').length === ${count}`),
        { timeout: 20000, what: `${id}: its picture` },
      );
      assert.equal(
        await app.run(`return document.querySelectorAll('${res} .calc-error').length`),
        0,
        `${id}: no error`,
      );
      for (const width of [420, 360]) {
        await app.setSize(width, 880);
        checkFigures(await app.run(LAYOUT, res), `${id} at ${width} px`);
        await app.run(`document.querySelector('${res} figure.vc-fig').scrollIntoView({ block: 'start' })`);
        await app.screenshot(`chart-${id}-${width}`);
      }
    }
    // The combined report: its sections show the pictures of the bays' results.
    await app.setSize(420, 880);
    await app.run('document.querySelector(\'.tabbar [data-tab="today"]\').click()');
    await app.waitForScreen('today');
    await app.click('[data-calc="mega-kalkulyator"].mega-btn');
    await app.waitFor(
      () => app.run("const r = document.getElementById('mega-report'); return r && r.getAttribute('data-mega-done')"),
      { timeout: 30000, what: 'the report' },
    );
    assert.equal(
      await app.run("return document.getElementById('mega-report').getAttribute('data-mega-done')"),
      '18/18',
    );
    // The summary cards fold the report away; open it as a user does.
    await app.run("const f = document.querySelector('.sum-full'); if (f) f.open = true;");
    for (const [key, kind] of [
      ['natal', 'vc-natal'],
      ['hd', 'vc-hd'],
      ['matrix', 'vc-dm'],
      ['bio', 'vc-bio'],
    ]) {
      const sel = `#mega-report .mega-sec[data-sec="${key}"] .mega-body`;
      assert.equal(
        await app.run(`return document.querySelectorAll('${sel} figure.${kind}').length`),
        1,
        `report ${key}: its picture`,
      );
      for (const width of [420, 360]) {
        await app.setSize(width, 880);
        checkFigures(await app.run(LAYOUT, sel), `report ${key} at ${width} px`);
      }
      await app.run(`document.querySelector('${sel} figure').scrollIntoView({ block: 'start' })`);
      await app.screenshot(`chart-report-${key}-360`);
    }
    assert.deepEqual(await app.pageEvents(), [], 'no page error');
    // Summary cards read text, not the pictures' labels.
    const cards = await app.run("return [...document.querySelectorAll('.sum-card')].map((c) => c.textContent)");
    assert.ok(cards.length >= 17, `cards: ${cards.length}`);
    assert.ok(!cards.some((c) => /Натальная карта:|Бодиграф:|Биоритмы за|☉/.test(c)), cards.join(' | '));
  } finally {
    await app.quit();
  }
});
