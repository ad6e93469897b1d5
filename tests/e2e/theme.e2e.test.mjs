// The desktop's look in the real window: one session in GTK's dark theme
// with animations off (the page answers prefers-color-scheme with its dark
// colours and prefers-reduced-motion with no transitions), one at
// 150 % text scaling (the page drawn larger in the 420 px window, nothing
// cut off or running out sideways). Screenshots of onboarding, Today, a
// calculator, the report and the Profile tab are saved in both; the 150 %
// session looks at Today, a calculator and the report again in the
// narrowest window, 360 px.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Desktop, sampleProfile } from './harness.mjs';

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

// The computed colours of the page and whether the desktop's dark theme
// reached it.
const LOOK = `
  const rgb = (s) => (s.match(/[\\d.]+/g) || []).slice(0, 3).map(Number);
  const lum = (c) => { const l = c.map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2]; };
  const body = getComputedStyle(document.body);
  return {
    dark: matchMedia('(prefers-color-scheme: dark)').matches,
    still: matchMedia('(prefers-reduced-motion: reduce)').matches,
    // the longest transition of a button, in seconds
    motion: (() => { const b = document.querySelector('.btn'); if (!b) return null;
      return Math.max(...getComputedStyle(b).transitionDuration.split(',').map((t) => parseFloat(t) * (/ms/.test(t) ? 0.001 : 1))); })(),
    body: body.backgroundColor,
    bodyLum: lum(rgb(body.backgroundColor)),
    inkLum: lum(rgb(body.color)),
    width: innerWidth,
  };`;

// What is cut off or runs out sideways on the screen now: the page or its
// scrolling area wider than the window, text cut by a box that hides its
// overflow, a select whose chosen option does not fit, tabs overlapping.
const CUT = `
  const name = (e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
    (typeof e.className === 'string' && e.className.trim() ? '.' + e.className.trim().split(/\\s+/).join('.') : '');
  // Drawn for the eye: not in a box kept out of sight (the report keeps the
  // calculators it runs in a 1 px area).
  const shown = (e) => { for (let a = e; a && a.id !== 'app'; a = a.parentElement) { const r = a.getBoundingClientRect(); if (r.width <= 2 || r.height <= 2) return false; }
    return getComputedStyle(e).visibility !== 'hidden'; };
  const out = [];
  const doc = document.documentElement;
  if (doc.scrollWidth > innerWidth + 1) out.push('page ' + doc.scrollWidth + ' > ' + innerWidth);
  for (const s of document.querySelectorAll('main.body, .body')) if (s.scrollWidth > s.clientWidth + 1) out.push('scrolls sideways: ' + name(s) + ' ' + s.scrollWidth + ' > ' + s.clientWidth);
  for (const e of document.querySelectorAll('#app *')) {
    if (!shown(e) || !e.textContent.trim() || e.matches('svg *, option, select')) continue;
    const cs = getComputedStyle(e);
    // A box that scrolls sideways on purpose (a wide table) is usable; any
    // other box whose content is wider than itself cuts it off or lets it
    // run over its neighbours.
    if (/auto|scroll/.test(cs.overflowX) || cs.display === 'inline' || !e.clientWidth) continue;
    if (e.scrollWidth > e.clientWidth + 1) out.push('text out of its box: ' + name(e) + ' "' + e.textContent.trim().slice(0, 40) + '" ' + e.scrollWidth + ' > ' + e.clientWidth);
  }
  const ctx = document.createElement('canvas').getContext('2d');
  for (const s of document.querySelectorAll('#app select')) {
    if (!shown(s) || s.selectedIndex < 0) continue;
    const cs = getComputedStyle(s);
    ctx.font = cs.fontWeight + ' ' + cs.fontSize + ' ' + cs.fontFamily;
    const room = s.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
    const need = ctx.measureText(s.options[s.selectedIndex].text).width;
    if (need > room + 1) out.push('select cut: ' + name(s) + ' "' + s.options[s.selectedIndex].text + '" needs ' + Math.ceil(need) + ' of ' + Math.floor(room));
  }
  const tabs = [...document.querySelectorAll('.tabbar .tab')].map((t) => t.getBoundingClientRect());
  for (let i = 1; i < tabs.length; i++) if (tabs[i].left < tabs[i - 1].right - 1) out.push('tabs overlap at ' + i);
  return out;`;

// WebDriver's pointer lands off target when GTK scales the page (measured:
// a click on the Калькуляторы tab at 150 % opened a BaZi link), so the
// scaled session presses elements from the page; the dark one clicks.
const press = (app, css, scaled) =>
  scaled ? app.run('document.querySelector(arguments[0]).click()', css) : app.click(css);

// Text drawn below 3:1 against the colour behind it (the first box up the
// tree with a background colour; text over a picture or a gradient is left
// out, its background is not one colour).
// Colours read from computed styles, and the WCAG contrast of two of them.
const CONTRAST = `
  const rgba = (s) => { const n = (s.match(/[\\d.]+/g) || []).map(Number); return [n[0], n[1], n[2], n.length > 3 ? n[3] : 1]; };
  const lum = (c) => { const l = c.slice(0, 3).map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2]; };
  const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };`;
const FAINT = `${CONTRAST}
  const over = (top, under) => [0, 1, 2].map((i) => top[i] * top[3] + under[i] * (1 - top[3])).concat(1);
  const out = [];
  for (const e of document.querySelectorAll('#app *')) {
    if (![...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())) continue;
    const r = e.getBoundingClientRect();
    if (r.width < 1 || r.height < 1 || r.bottom < 0 || r.top > innerHeight) continue;
    const cs = getComputedStyle(e);
    if (cs.visibility === 'hidden' || parseFloat(cs.opacity) < 0.5 || e.closest('svg, [aria-hidden="true"]')) continue;
    let back = null;
    for (let a = e; a; a = a.parentElement) {
      const s = getComputedStyle(a);
      if (s.backgroundImage !== 'none') break;
      const c = rgba(s.backgroundColor);
      if (c[3] > 0.5) { back = c; break; }
    }
    if (!back) continue;
    const text = over(rgba(cs.color), back);
    const k = ratio(text, back);
    if (k < 3) out.push(e.tagName.toLowerCase() + (e.className && typeof e.className === 'string' ? '.' + e.className.trim().split(/\\s+/)[0] : '') +
      ' "' + e.textContent.trim().slice(0, 30) + '" ' + cs.color + ' on ' + 'rgb(' + back.slice(0, 3).join(', ') + ') ' + k.toFixed(2));
  }
  return out;`;

// The chart pictures' labels are shapes, not text: each one's fill against
// the background it is drawn on (the picture's own shapes under its middle,
// else the card), for the labels in view; those with a contrast under 3.
const FAINT_LABELS = `${CONTRAST}
  const labels = [...document.querySelectorAll('#mega-report .vc-fig svg .vc-lbl')];
  const out = [];
  let tested = 0;
  for (const e of labels) {
    const r = e.getBoundingClientRect();
    if (r.bottom < 0 || r.top > innerHeight) continue;
    const under = document.elementsFromPoint(r.left + r.width / 2, r.top + r.height / 2)
      .filter((u) => u !== e && !u.classList.contains('vc-lbl'));
    let back = null;
    for (const u of under) {
      const s = getComputedStyle(u);
      const fill = u instanceof SVGElement && !(u instanceof SVGSVGElement) && s.fill !== 'none' && !/^(line|polyline)$/.test(u.tagName) ? s.fill : null;
      const bg = !(u instanceof SVGElement) && !/rgba\\(.*, 0\\)|transparent/.test(s.backgroundColor) ? s.backgroundColor : null;
      if (fill || bg) { back = rgba(fill || bg); break; }
    }
    if (!back) continue;
    tested += 1;
    const k = ratio(rgba(getComputedStyle(e).fill), back);
    if (k < 3) out.push((e.getAttribute('data-text') || e.getAttribute('class')) + ' ' + getComputedStyle(e).fill + ' on rgb(' + back.slice(0, 3).join(', ') + ') ' + k.toFixed(2));
  }
  return { tested, faint: out };`;

async function reportOpen(app, scaled) {
  await press(app, '.tabbar [data-tab="today"]', scaled);
  await app.waitForScreen('today');
  await press(app, '[data-calc="mega-kalkulyator"].mega-btn', scaled);
  await app.waitForScreen('calc:mega-kalkulyator');
  await app.waitFor(() => app.run("return !!document.querySelector('#mega-report[data-mega-done]')"), {
    timeout: 30000,
    what: 'the report done',
  });
}

async function guaOpen(app, scaled) {
  await press(app, '.tabbar [data-tab="calc"]', scaled);
  await app.waitForScreen('catalog');
  await press(app, '.calc-tile[data-calc="kalkulyator-gua"]', scaled);
  await app.waitForScreen('calc:kalkulyator-gua');
  await app.waitFor(() => app.run("return !!document.querySelector('#calc-mount .g-hero')"), {
    timeout: 10000,
    what: 'the Gua result',
  });
}

// Scrolls the app's scrolling area to the first element a selector names.
const scrollTo = (app, css) =>
  app.runAsync(
    `(css) => { const b = document.querySelector('main.body'); const e = document.querySelector(css);
      if (b && e) b.scrollTop += e.getBoundingClientRect().top - b.getBoundingClientRect().top;
      return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); }`,
    css,
  );

const top = (app) => app.run("const b = document.querySelector('main.body'); if (b) b.scrollTop = 0;");

test('dark desktop theme: the page is dark from onboarding to the report', { timeout: 180000 }, async () => {
  // The same desktop also turns animations off (GTK's gtk-enable-animations).
  const config = Desktop.dataDir('dark-config');
  fs.mkdirSync(path.join(config, 'gtk-3.0'));
  fs.writeFileSync(path.join(config, 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-enable-animations=false\n');
  const app = await desktop.launch({
    dataDir: Desktop.dataDir('dark'),
    env: { GTK_THEME: 'Adwaita:dark', XDG_CONFIG_HOME: config },
  });
  try {
    const first = await app.run(LOOK);
    assert.equal(first.dark, true, 'prefers-color-scheme: dark in the page');
    assert.ok(first.bodyLum < 0.05, `body background ${first.body} is dark`);
    assert.ok(first.inkLum > 0.6, 'text is light');
    assert.equal(first.still, true, 'prefers-reduced-motion: reduce in the page');
    assert.ok(first.motion !== null && first.motion < 0.001, `buttons move for ${first.motion} s`);
    await app.screenshot('theme-dark-onboarding');

    await app.storeProfile(sampleProfile);
    await app.waitForScreen('today');
    assert.ok((await app.run(LOOK)).bodyLum < 0.05);
    await app.screenshot('theme-dark-today');
    const faint = {};
    const look = async (name) => {
      const found = await app.run(FAINT);
      if (found.length) faint[name] = found;
    };
    await look('today');

    await guaOpen(app);
    await app.screenshot('theme-dark-calc');
    await look('calc');

    await reportOpen(app);
    await app.screenshot('theme-dark-report');
    await scrollTo(app, '#mega-report .mega-sec');
    await app.screenshot('theme-dark-report-sections');
    await look('report sections');
    await app.run("const f = document.querySelector('.sum-full'); if (f) f.open = true;");
    for (const [sec, least] of [
      ['natal', 40],
      ['matrix', 8],
      ['bio', 10],
    ]) {
      await scrollTo(app, `#mega-report .mega-sec[data-sec="${sec}"] figure.vc-fig`);
      await app.screenshot(`theme-dark-report-${sec}`);
      const labels = await app.run(FAINT_LABELS);
      assert.ok(labels.tested >= least, `${sec}: the picture's labels in view (${labels.tested})`);
      assert.deepEqual(labels.faint, [], `${sec}: picture labels that do not stand out`);
    }
    await scrollTo(app, '.sum-box');
    await app.screenshot('theme-dark-report-summary');
    await look('report summary');
    assert.ok((await app.run(LOOK)).bodyLum < 0.05);
    assert.deepEqual(faint, {}, 'text that does not stand out from its background');
    // The probe sees faint text where there is some: a line in the page's
    // dark ink colour on the dark card.
    await app.run(
      "const p = document.createElement('p'); p.id = 'e2e-faint'; p.textContent = 'проба'; p.style.color = '#3a3027';" +
        "document.querySelector('main.body .card, main.body .calc-box, main.body').prepend(p); p.scrollIntoView();",
    );
    const probe = await app.run(FAINT);
    await app.run("document.getElementById('e2e-faint').remove()");
    assert.ok(
      probe.some((f) => f.includes('"проба"')),
      `the probe finds a faint line: ${JSON.stringify(probe)}`,
    );
  } finally {
    await app.quit();
  }
});

test('150 % text: the page is drawn larger, nothing is cut off, text stands out', { timeout: 180000 }, async () => {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('large'), env: { GDK_DPI_SCALE: '1.5' } });
  try {
    const look = await app.run(LOOK);
    assert.equal(look.dark, false, 'the light theme without a dark desktop');
    assert.equal(look.still, false, 'animations on without the desktop asking otherwise');
    assert.ok(look.motion >= 0.1, `buttons move for ${look.motion} s`);
    assert.ok(look.bodyLum > 0.8, `body background ${look.body} is light`);
    // 420 px of window at 1.5 device pixels per CSS pixel.
    assert.ok(look.width <= 290, `page width ${look.width} CSS px: the text scaling reached the page`);

    // A tab of the tab bar pressed, and its screen drawn.
    const tab = (id, screen) => async () => {
      await press(app, `.tabbar [data-tab="${id}"]`, true);
      await app.waitForScreen(screen);
    };
    const screens = [
      ['onboarding', async () => {}],
      [
        'today',
        async () => {
          await app.storeProfile(sampleProfile);
          await app.waitForScreen('today');
        },
      ],
      ['catalog', tab('calc', 'catalog')],
      ['calc', () => guaOpen(app, true)],
      ['report', () => reportOpen(app, true)],
      ['history', tab('history', 'history')],
      ['profile', tab('profile', 'profile')],
    ];
    const cut = {};
    // One screen opened, looked at from its top (the report also at its
    // sections) and saved.
    const check = async (name, go) => {
      await go();
      await top(app);
      const found = [...(await app.run(CUT)), ...(await app.run(FAINT))];
      if (found.length) cut[name] = found;
      await app.screenshot(`theme-150-${name}`);
      if (name.endsWith('report')) {
        await scrollTo(app, '#mega-report .mega-sec');
        await app.screenshot(`theme-150-${name}-sections`);
        const sections = await app.run(CUT);
        if (sections.length) cut[`${name} sections`] = sections;
      }
    };
    for (const [name, go] of screens) await check(name, go);

    // The narrowest window, 360 px: 240 CSS px of page at this scale.
    await app.driver.manage().window().setRect({ width: 360, height: 880 });
    await app.waitFor(async () => (await app.run('return innerWidth')) <= 240, { what: 'a window 360 px wide' });
    await check('360-today', tab('today', 'today'));
    await check('360-calc', () => guaOpen(app, true));
    await check('360-report', () => reportOpen(app, true));
    assert.deepEqual(cut, {});
  } finally {
    await app.quit();
  }
});
