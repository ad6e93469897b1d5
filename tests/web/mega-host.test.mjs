// The combined report opened by the calculator host, with the real fragment
// and the real engines served the way the shell serves them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { hostCalc } from '../../web/src/app/host.js';
import { findCalc } from '../../web/src/app/catalog.js';
import { calcLog } from '../../web/src/app/calclog.js';
import { shellPage, loaded, withPage, until } from './support/frame.mjs';
import { bundle } from './support/widget.mjs';
import { HOSTILE } from './support/people.mjs';

// The build serves the BaZi library under /engines/ too.
const files = { '/engines/bazi.bundle.js': bundle('lib/bazi.bundle.js') };

const T = { timeout: 90000 };
const PROFILE = {
  name: HOSTILE,
  date: '1984-02-03',
  time: '00:15',
  city: 'Новосибирск',
  lat: 55.03,
  lon: 82.92,
  tz: 7,
  gender: 'f',
  lny: true,
  gua: { gua: 2, element: 'Земля', good: [] },
};

test(
  "opened twice by the host: filled from the profile, 18/18, synthesis, cards and log once per opening, hostile name as text, no request but the app's own",
  T,
  async () => {
    const dom = shellPage('<div id="mount"></div>', { files });
    await withPage(dom, async () => {
      await loaded(dom);
      const w = dom.window;
      const mount = w.document.getElementById('mount');
      const $ = (id) => w.document.getElementById(id);
      for (let opening = 1; opening <= 2; opening++) {
        const ran = await hostCalc(mount, findCalc('mega-kalkulyator'), PROFILE);
        assert.equal(ran, true);
        assert.ok(
          await until(() => mount.querySelector('.sum-card'), 'the cards', 20000),
          `cards drawn (opening ${opening})`,
        );
        const report = $('mega-report');
        assert.equal(report.getAttribute('data-mega-done'), '18/18');
        assert.equal(mount.querySelectorAll('.mega-report').length, 1);
        assert.equal(report.querySelectorAll('.mega-sec').length, 18);
        assert.equal(report.querySelectorAll('.mega-empty, .calc-error').length, 0);
        assert.equal(mount.querySelectorAll('.sum-box').length, 1);
        assert.equal(mount.querySelectorAll('.sum-card').length, 18);
        assert.ok(mount.querySelector('details.sum-full').contains(report));

        // the visible form and the bays hold the profile
        assert.equal($('mega-name').value, HOSTILE);
        assert.equal($('mega-gender').value, 'f');
        assert.equal($('mega-date').value, '1984-02-03');
        assert.equal($('mega-time').value, '00:15');
        assert.equal($('mega-city').value, 'Новосибирск');
        assert.equal($('mega-lat').value, '55.03');
        assert.equal($('gy').value, '1984');
        assert.equal($('gb').checked, true, 'the host ticks the New Year box');
        assert.equal($('zw-gender').value, 'f');
        assert.equal(mount.querySelector('img'), null, 'the name is never markup');
        const hour = [...report.querySelector('.mega-sec[data-sec="bazi"] table').rows].pop();
        assert.equal(hour.cells[0].textContent, 'Час');
        assert.equal(hour.cells[1].textContent[1], '子');

        await until(() => calcLog().length === 1, 'the log record', 20000);
        const log = calcLog();
        assert.equal(log.length, 1, 'one record per calculator and day');
        assert.equal(log[0].id, 'mega-kalkulyator');
        // the log and the summary record the synthesis's headline
        const headline = mount.querySelector('#mega-syn [data-headline]').textContent;
        assert.match(headline, /^Главное по 18 системам: /);
        assert.equal(log[0].summary, headline.slice(0, 140));
        assert.equal(mount.querySelector('.sum-box .sum-lead').textContent, headline);
        // the summary box comes first, then the synthesis in view, then the folded report
        assert.deepEqual(
          [...mount.querySelector('.sum-box').parentNode.children]
            .filter((c) => c.matches('.sum-box, #mega-syn'))
            .map((c) => c.className),
          ['sum-box', 'mega-syn'],
        );
        assert.equal(mount.querySelector('details.sum-full').contains(mount.querySelector('#mega-syn')), false);
        // the hostile name is the synthesis's title, as text
        assert.equal(mount.querySelector('#mega-syn .mega-syn-title').textContent, `✨ Сводный разбор: ${HOSTILE}`);
      }

      // a second press with another date, in the same opening: the old cards
      // go as the run begins, and the new ones describe the new run
      const cardsOf = () => [...mount.querySelectorAll('.sum-card')].map((c) => c.textContent);
      const before = cardsOf();
      const yearPillar = () =>
        [...$('mega-report').querySelector('.mega-sec[data-sec="bazi"] table').rows][1].cells[1].textContent;
      const firstYear = yearPillar();
      $('mega-date').value = '2001-09-11';
      $('mega-go').click();
      assert.equal(
        mount.querySelectorAll('.sum-box, .sum-card').length,
        0,
        'the cards of the first run are gone at once',
      );
      assert.equal(mount.querySelector('details.sum-full'), null);
      assert.notEqual($('mega-report').style.display, 'none', 'the report is in view while it runs');
      assert.ok(await until(() => mount.querySelector('.sum-card')), 'cards of the second run');
      const report = $('mega-report');
      assert.equal(report.getAttribute('data-mega-done'), '18/18');
      assert.equal(mount.querySelectorAll('.sum-box').length, 1);
      assert.ok(mount.querySelector('details.sum-full').contains(report));
      assert.equal(yearPillar(), '辛巳');
      assert.notEqual(firstYear, '辛巳');
      const after = cardsOf();
      assert.equal(after.length, 18);
      assert.notDeepEqual(after, before);
      // each card is its section of the report now shown
      const secs = [...report.querySelectorAll('.mega-sec')];
      for (const [i, card] of [...mount.querySelectorAll('.sum-card')].entries()) {
        const squeeze = (t) => t.replace(/\s+/g, '');
        const line = squeeze(card.querySelector('span').textContent.replace(/…$/, ''));
        assert.ok(
          squeeze(secs[i].querySelector('.mega-body').textContent).includes(line.slice(0, 30)),
          `card ${i + 1} is from the new report`,
        );
      }
      assert.ok(
        mount.querySelector('.sum-card span').textContent.includes('辛巳') || after.some((c) => c.includes('辛巳')),
        'the BaZi card names the new year pillar',
      );

      // every request went to the app's own fragments and engines
      assert.ok(dom.fetched.length > 0);
      assert.deepEqual(
        dom.fetched.filter((u) => !/^\/(calc-widgets|engines|lib)\//.test(u)),
        [],
      );
      assert.deepEqual(dom.errors, []);
    });
  },
);

test('offline as the report opens: the synthesis is built all the same', T, async () => {
  const dom = shellPage('<div id="mount"></div>', { files });
  Object.defineProperty(dom.window.navigator, 'onLine', { get: () => false });
  await withPage(dom, async () => {
    await loaded(dom);
    const mount = dom.window.document.getElementById('mount');
    await hostCalc(mount, findCalc('mega-kalkulyator'), { ...PROFILE, name: 'Анна' });
    assert.ok(await until(() => mount.querySelector('.sum-card'), 'the cards', 20000));
    assert.equal(mount.querySelector('#mega-syn .mega-syn-title').textContent, '✨ Сводный разбор: Анна');
    assert.ok(mount.querySelectorAll('#mega-syn .mega-syn-h').length === 4, 'elements, numbers, character, now');
  });
});
