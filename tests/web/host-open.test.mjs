import { test } from 'node:test';
import assert from 'node:assert/strict';
import { hostCalc, supersede, LOAD_FAILED } from '../../web/src/app/host.js';
import { findCalc } from '../../web/src/app/catalog.js';
import { calcLog } from '../../web/src/app/calclog.js';
import { shellPage, sleep, loaded, START_PAGE, withPage } from './support/frame.mjs';
import { ANNA } from './support/people.mjs';

// A fault that makes a page wait forever fails the test instead of hanging the run.
const T = { timeout: 20000 };

const PROFILE = { ...ANNA, time: '09:05', gua: { gua: 4, element: 'Дерево', good: [] } };

const mountIn = (dom) => dom.window.document.getElementById('mount');

test('the Gua calculator opens from its fragment, is filled and computed, and its result is logged', T, async () => {
  const dom = shellPage('<div id="mount"></div>', { url: '/index.html' });
  await withPage(dom, async () => {
    const mount = mountIn(dom);
    const ran = await hostCalc(mount, findCalc('kalkulyator-gua'), PROFILE);
    assert.equal(ran, true);
    assert.equal(dom.window.location.pathname, '/kalkulyator-gua/');
    assert.match(dom.fetched[0], /^\/calc-widgets\/kalkulyator-gua\.html\?t=\d+$/);
    const $ = (id) => dom.window.document.getElementById(id);
    for (let i = 0; i < 50 && !$('gr').textContent.trim(); i++) await sleep(10);
    assert.equal($('gy').value, '1985');
    assert.equal($('gs').value, 'f');
    assert.equal($('gb').checked, false);
    const text = $('gr').textContent.replace(/\s+/g, ' ').trim();
    assert.ok(text.length > 20, 'the engine drew its result');
    assert.equal($('gr').querySelector('.calc-error'), null);
    await sleep(150);
    const log = calcLog();
    assert.equal(log.length, 1);
    assert.equal(log[0].id, 'kalkulyator-gua');
    assert.equal(log[0].name, 'Число Гуа');
    assert.equal(log[0].ic, '🧭');
    assert.ok(log[0].summary.length <= 140 && log[0].summary.length > 60, log[0].summary);
    assert.match(log[0].summary, /^9 Число Гуа 9 · /, 'blocks separated by a space');
    assert.deepEqual(dom.errors, []);
  });
});

test(
  'a missing fragment (the shell answers with the start page) or a failed fetch shows the load error',
  T,
  async () => {
    for (const files of [
      { '/calc-widgets/czy-vej.html': START_PAGE },
      { '/calc-widgets/czy-vej.html': new Error('offline') },
    ]) {
      const dom = shellPage('<div id="mount"></div>', { files });
      await withPage(dom, async () => {
        const mount = mountIn(dom);
        const ran = await hostCalc(mount, findCalc('czy-vej'), PROFILE);
        assert.equal(ran, false);
        const p = mount.querySelector('p.calc-error');
        assert.ok(p, 'a red error paragraph');
        assert.equal(p.textContent, LOAD_FAILED);
        assert.equal(mount.children.length, 1, 'nothing of the start page inside');
        assert.equal(dom.window.document.head.querySelectorAll('script').length, 0, 'no script was run');
        assert.equal(dom.window.location.pathname, '/index.html');
      });
    }
  },
);

test('scripts run in order, each fresh, after the prose is stripped; then the page-ready event', T, async () => {
  const fragment = `
    <div class="rich-content"><p id="prose">Статья о биоритмах</p></div>
    <div class="rich-content"><p>Форма</p><input id="bio-date"></div>
    <div class="rich-content"><div id="velmo-app-root"></div></div>
    <script>window.order = ['inline1:' + location.pathname]</script>
    <script src="/engines/t-one.js?v=3"></script>
    <script src="/engines/t-missing.js"></script>
    <script type="application/ld+json">{"not": "code"}</script>
    <script>window.order.push('inline2'); throw new Error('broken inline')</script>
    <script>window.order.push('inline3'); document.addEventListener('DOMContentLoaded', () => window.order.push('ready'))</script>`;
  const dom = shellPage('<div id="mount"></div>', {
    files: {
      '/calc-widgets/bioritmy-raschet.html': fragment,
      '/engines/t-one.js': "window.order.push('one:' + !!document.getElementById('prose'))",
    },
    delays: { '/engines/t-one.js': 60 },
  });
  await withPage(dom, async () => {
    const mount = mountIn(dom);
    await hostCalc(mount, findCalc('bioritmy-raschet'), PROFILE);
    assert.deepEqual(Array.from(dom.window.order), [
      'inline1:/bioritmy-raschet/',
      'one:false',
      'inline2',
      'inline3',
      'ready',
    ]);
    assert.equal(mount.querySelectorAll('.rich-content').length, 2, 'blocks with a form or the app root stay');
    assert.equal(mount.querySelectorAll('script').length, 0);
    assert.equal(dom.window.document.querySelectorAll('script').length, 0, 'a script element goes once it has run');
    const srcs = dom.scriptsRequested.map((u) => new URL(u).pathname + new URL(u).search);
    assert.equal(srcs.length, 2);
    assert.match(srcs[0], /^\/engines\/t-one\.js\?t=\d+$/);
    assert.match(srcs[1], /^\/engines\/t-missing\.js\?t=\d+$/);
    await sleep(60);
    assert.equal(mount.querySelector('#bio-date').value, '1985-03-07', 'filled from the third try');
  });
});

test(
  'an opening superseded while its scripts load stops: no later script, no page-ready event, no fill',
  T,
  async () => {
    const dom = shellPage('<div id="app"><div id="mount"></div></div>', {
      files: {
        '/calc-widgets/runicheskij-kod.html': `<input id="rune-dob"><script src="/engines/t-slow.js"></script>
        <script>document.getElementById('shared').textContent = 'руны'</script>`,
        '/engines/t-slow.js': 'window.slowRan = true',
        '/calc-widgets/enneagramma.html':
          '<div id="shared">эннеаграмма</div><input id="en-dob"><button id="en-go">Рассчитать</button>',
      },
      delays: { '/engines/t-slow.js': 80 },
    });
    await withPage(dom, async () => {
      await loaded(dom);
      let readies = 0;
      dom.window.document.addEventListener('DOMContentLoaded', () => readies++);
      const first = hostCalc(mountIn(dom), findCalc('runicheskij-kod'), PROFILE);
      await sleep(5);
      const app = dom.window.document.getElementById('app');
      app.innerHTML = '<div id="mount2"></div>';
      await hostCalc(app.querySelector('#mount2'), findCalc('enneagramma'), PROFILE);
      assert.equal(await first, false);
      await sleep(60);
      assert.equal(dom.window.document.getElementById('shared').textContent, 'эннеаграмма');
      assert.equal(readies, 1, 'only the live opening announced the page-ready event');
      assert.equal(dom.window.location.pathname, '/enneagramma/');
    });
  },
);

test('fill retries of a screen the user left never press a button into the next screen', T, async () => {
  // The engine draws its form a little after the page-ready event into the
  // mount it found then; its button writes into whatever #out the page has.
  const engine = `document.addEventListener('DOMContentLoaded', function () {
      var root = document.getElementById('velmo-app-root');
      if (!root || root.dataset.bound) return; root.dataset.bound = '1';
      setTimeout(function () {
        root.innerHTML = '<input id="sa-date"><button id="sa-go">Рассчитать</button>';
        root.querySelector('#sa-go').onclick = function () { var o = document.getElementById('out'); if (o) o.textContent = 'возраст души'; };
      }, 30);
    });`;
  const dom = shellPage('<div id="app"><div id="mount"></div></div>', {
    files: {
      '/calc-widgets/vozrast-dushi.html': '<div id="velmo-app-root"></div><script src="/engines/t-late.js"></script>',
      '/engines/t-late.js': engine,
    },
  });
  await withPage(dom, async () => {
    await hostCalc(mountIn(dom), findCalc('vozrast-dushi'), PROFILE);
    // the user switches to another screen before the form appears
    supersede();
    dom.window.document.getElementById('app').innerHTML = '<p id="out">история</p>';
    await sleep(120);
    assert.equal(dom.window.document.getElementById('out').textContent, 'история');
  });
});

test(
  'the combined report: logged once it marks itself done, summary cards on top; a headline is what the log and the summary lead with',
  T,
  async () => {
    const engine = (headline) => `document.addEventListener('DOMContentLoaded', function () {
      var go = document.getElementById('mega-go');
      if (!go || go.dataset.bound) return; go.dataset.bound = '1';
      go.addEventListener('click', function () {
        var rep = document.getElementById('mega-report');
        var draw = function (n) {
          rep.innerHTML = ${JSON.stringify(headline)} + ['БаЦзы', 'Число Гуа', 'Нумерология'].map(function (t, i) {
            return '<details class="mega-sec"><summary><span class="mega-n">' + (i + 1) + '</span> ' + t + '</summary><div class="mega-body">' + t + ' результат ' + n + '</div></details>';
          }).join('');
        };
        setTimeout(function () { draw(1); }, 20);
        setTimeout(function () { draw(2); rep.setAttribute('data-mega-done', '3/18'); }, 120);
      });
    });`;
    const cases = [
      ['', /^1 БаЦзы БаЦзы результат 2/, null],
      [
        '<div id="mega-syn"><p data-headline>Главное по 3 <b>системам</b>: число 7.</p></div>',
        /^Главное по 3 системам: число 7\.$/,
        'Главное по 3 системам: число 7.',
      ],
    ];
    for (const [headline, summary, lead] of cases) {
      const files = {
        '/calc-widgets/mega-kalkulyator.html':
          '<div id="velmo-app-root"><button id="mega-go" class="calc-submit-btn">Собрать отчёт</button><div id="mega-report" class="mega-report"></div></div><script src="/engines/t-mega.js"></script>',
        '/engines/t-mega.js': engine(headline),
      };
      const dom = shellPage('<div id="mount"></div>', { files });
      await withPage(dom, async () => {
        const mount = mountIn(dom);
        await hostCalc(mount, findCalc('mega-kalkulyator'), PROFILE);
        await sleep(90);
        assert.equal(calcLog().length, 0, 'not before the report is done');
        for (let i = 0; i < 100 && !calcLog().length; i++) await sleep(5);
        const log = calcLog();
        assert.equal(log.length, 1);
        assert.match(log[0].summary, summary);
        assert.deepEqual(
          [...mount.querySelectorAll('.sum-card b')].map((b) => b.textContent),
          ['БаЦзы', 'Число Гуа', 'Нумерология'],
        );
        assert.equal(mount.querySelector('.sum-card span').textContent, 'результат 2');
        const leadEl = mount.querySelector('.sum-box .sum-lead');
        assert.equal(leadEl ? leadEl.textContent : null, lead);
      });
    }
  },
);
