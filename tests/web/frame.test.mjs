import { test } from 'node:test';
import assert from 'node:assert/strict';
import { appPage, shellPage, START_PAGE, until } from './support/frame.mjs';
import { bundle } from './support/widget.mjs';
import { PLACE_TABLE } from './support/places.mjs';
import { CATALOG, SECTIONS, catalogSections } from '../../web/src/app/catalog.js';
import { pushDay } from '../../web/src/app/notify.js';
import { HOSTILE, IVAN as PROFILE } from './support/people.mjs';

// A fault that makes a page wait forever fails the test instead of hanging the run.
const T = { timeout: 20000 };

const $ = (dom, sel) => dom.window.document.querySelector(sel);
const $$ = (dom, sel) => [...dom.window.document.querySelectorAll(sel)];
const title = (dom) => $(dom, '.ab-title') && $(dom, '.ab-title').textContent;
const click = (el) =>
  el.dispatchEvent(
    new el.ownerDocument.defaultView.MouseEvent('click', { bubbles: true, cancelable: true, button: 0 }),
  );

test('without a profile the start page shows only the onboarding form', T, async () => {
  const dom = await appPage();
  try {
    assert.ok($(dom, '#pf-save'), 'the form');
    assert.equal($(dom, '#app').getAttribute('data-screen'), 'form');
    assert.equal($(dom, '.tabbar'), null);
    assert.equal($(dom, '.appbar'), null);
    assert.deepEqual(dom.errors, []);
  } finally {
    dom.window.close();
  }
});

test('with a profile: Today first, then the four tabs switch screens and titles', T, async () => {
  const dom = await appPage({ profile: PROFILE });
  try {
    assert.equal(title(dom), 'Сегодня');
    assert.equal($$(dom, '.pil').length, 4);
    assert.ok($(dom, '.today .t-energy').textContent.length > 5);
    assert.equal($(dom, '.appbar .vl.sm').textContent, '瑞');
    const tabs = () =>
      $$(dom, '.tabbar .tab').map((t) => [t.getAttribute('data-tab'), t.textContent, t.classList.contains('active')]);
    assert.deepEqual(tabs(), [
      ['today', '🏠Сегодня', true],
      ['calc', '🧮Калькуляторы', false],
      ['history', '🕘История', false],
      ['profile', '👤Профиль', false],
    ]);
    assert.equal($(dom, '#app').getAttribute('data-screen'), 'today');
    for (const [tab, want, screen] of [
      ['calc', 'Калькуляторы', 'catalog'],
      ['history', 'История', 'history'],
      ['profile', 'Профиль', 'profile'],
      ['today', 'Сегодня', 'today'],
    ]) {
      click($(dom, `.tab[data-tab="${tab}"]`));
      assert.equal(title(dom), want);
      await until(() => $(dom, '#app').getAttribute('data-screen') === screen, `the ${screen} screen`);
      assert.deepEqual(
        $$(dom, '.tab.active').map((t) => t.getAttribute('data-tab')),
        [tab],
      );
    }
    const history = JSON.parse(dom.window.localStorage.getItem('vemla_history'));
    assert.equal(history.length, 1, 'Today drawn twice on one day: one day record');
    assert.deepEqual(dom.errors, []);
  } finally {
    dom.window.close();
  }
});

// The catalogue as the user sees it: the section titles in order; under each,
// the tiles of the catalogue's section in its order.
const DRAWN_TITLES = [
  'Китайская метафизика',
  'Лунные практики',
  'Западная и ведическая астрология',
  'Нумерология и матрица',
  'Гадания',
  'Психотипы',
  'Этнические',
  'Всё сразу',
];

test('the catalogue shows 33 tiles in 8 sections, in order', T, async () => {
  const dom = await appPage({ profile: PROFILE });
  try {
    click($(dom, '.tab[data-tab="calc"]'));
    assert.equal($(dom, 'main.body > p.muted').textContent, 'Все считаются из вашего профиля (Иван, 1990-06-15).');
    assert.deepEqual(
      $$(dom, '.cat-h').map((h) => h.textContent),
      DRAWN_TITLES,
    );
    const tiles = $$(dom, '.calc-grid .calc-tile');
    assert.equal(tiles.length, 33);
    assert.deepEqual(
      tiles.map((t) => t.getAttribute('data-calc')),
      SECTIONS.flatMap((sec) => sec.ids),
    );
    assert.deepEqual(
      [...new Set(tiles.map((t) => t.getAttribute('data-calc')))].sort(),
      CATALOG.map((c) => c.id).sort(),
      'every calculator of the catalogue has one tile',
    );
    const gua = tiles.find((t) => t.getAttribute('data-calc') === 'kalkulyator-gua');
    assert.equal(gua.querySelector('.ct-ic').textContent, '🧭');
    assert.equal(gua.querySelectorAll('span')[1].textContent, 'Число Гуа');
  } finally {
    dom.window.close();
  }
});

test('catalogue sections skip unknown ids, drop empty sections and gather the unlisted under "Прочее"', T, () => {
  const cat = [
    { id: 'a', n: 'A', ic: '1' },
    { id: 'b', n: 'B', ic: '2' },
    { id: 'c', n: 'C', ic: '3' },
  ];
  const secs = [
    { title: 'S1', ids: ['b', 'zz'] },
    { title: 'S2', ids: ['zz'] },
  ];
  assert.deepEqual(
    catalogSections(cat, secs).map((s) => [s.title, s.entries.map((e) => e.id)]),
    [
      ['S1', ['b']],
      ['Прочее', ['a', 'c']],
    ],
  );
  assert.deepEqual(
    catalogSections().map((s) => s.title),
    SECTIONS.map((s) => s.title),
    'the real catalogue needs no "Прочее"',
  );
  assert.equal(new Set(CATALOG.map((c) => c.id)).size, 33);
});

test(
  'a tile opens its calculator under a back button; back returns to the catalogue and the start address',
  T,
  async () => {
    const dom = await appPage({ profile: PROFILE });
    try {
      click($(dom, '.tab[data-tab="calc"]'));
      click($(dom, '.calc-tile[data-calc="kalkulyator-gua"]'));
      assert.equal(title(dom), 'Число Гуа');
      assert.ok($(dom, '.ab-back[data-back]'));
      assert.ok($(dom, '.tabbar'), 'the tab bar stays');
      assert.ok(
        await until(() => $(dom, '#gr') && $(dom, '#gr').textContent.trim().length > 0),
        'computed from the profile',
      );
      assert.equal(dom.window.location.pathname, '/kalkulyator-gua/');
      assert.equal($(dom, '#gy').value, '1990');
      click($(dom, '[data-back]'));
      assert.equal(title(dom), 'Калькуляторы');
      assert.equal(dom.window.location.pathname, '/index.html');
      assert.deepEqual(dom.errors, []);
    } finally {
      dom.window.close();
    }
  },
);

test('a calculator without a fragment shows the load error and the tabs keep working', T, async () => {
  const dom = await appPage({ profile: PROFILE, files: { '/calc-widgets/czy-vej.html': START_PAGE } });
  try {
    click($(dom, '.tab[data-tab="calc"]'));
    click($(dom, '.calc-tile[data-calc="czy-vej"]'));
    assert.ok(await until(() => $(dom, '.calc-mount .calc-error')));
    assert.equal($(dom, '.calc-mount').textContent, 'Не удалось загрузить калькулятор.');
    assert.equal($$(dom, '#app').length, 1, 'the start page did not run inside itself');
    click($(dom, '.tab[data-tab="history"]'));
    assert.equal(title(dom), 'История');
  } finally {
    dom.window.close();
  }
});

test('a start at "/<id>/" shows the app with that calculator, and leaving it restores "/index.html"', T, async () => {
  const dom = await appPage({ profile: PROFILE, url: '/kalkulyator-gua/' });
  try {
    assert.equal(title(dom), 'Число Гуа');
    assert.ok(await until(() => dom.window.location.pathname === '/kalkulyator-gua/'));
    click($(dom, '.tab[data-tab="today"]'));
    assert.equal(title(dom), 'Сегодня');
    assert.equal(dom.window.location.pathname, '/index.html');
  } finally {
    dom.window.close();
  }
});

test('a link "/<id>/" inside a result opens that calculator in the frame; other links are left alone', T, async () => {
  const fragment =
    '<div id="lr-res"><a id="to-bazi" href="/kalkulyator-bazi/">Полная карта</a> <a id="to-x" href="/nowhere/">x</a></div>';
  const dom = await appPage({
    profile: PROFILE,
    files: {
      '/calc-widgets/lunnyj-kalendar.html': fragment,
      '/calc-widgets/kalkulyator-bazi.html': '<div id="bz-res">карта</div>',
    },
  });
  try {
    click($(dom, '.tab[data-tab="calc"]'));
    click($(dom, '.calc-tile[data-calc="lunnyj-kalendar"]'));
    assert.ok(await until(() => $(dom, '#to-x')));
    const other = new dom.window.MouseEvent('click', { bubbles: true, cancelable: true, button: 0 });
    $(dom, '#to-x').dispatchEvent(other);
    assert.equal(other.defaultPrevented, false, 'a path that is no calculator stays a link');
    assert.equal(title(dom), 'Лунный календарь');
    const ev = new dom.window.MouseEvent('click', { bubbles: true, cancelable: true, button: 0 });
    $(dom, '#to-bazi').dispatchEvent(ev);
    assert.equal(ev.defaultPrevented, true, 'no navigation');
    assert.equal(title(dom), 'БаЦзы · 4 столпа');
    assert.ok(await until(() => dom.window.location.pathname === '/kalkulyator-bazi/'));
  } finally {
    dom.window.close();
  }
});

test(
  "Today without the BaZi engine: drawn from the day's stored reading at once, else when the engine has come; a stored reading that is wrong is redrawn, one of another shape ignored",
  T,
  async () => {
    const ENGINE_LATE = { '/lib/bazi.bundle.js': 300 };
    const gz = (dom) => $$(dom, '.pil-gz').map((e) => e.textContent);
    const dayGz = (dom) => $(dom, '.today .gz').textContent;
    const screenOf = (dom) => $(dom, '#app').getAttribute('data-screen');
    // The start page with the engine's script answered late; resolves once
    // the frame is up.
    const start = async (storage) => {
      const dom = shellPage('', {
        html: START_PAGE,
        delays: ENGINE_LATE,
        before: (w) => {
          for (const [k, v] of Object.entries(storage)) w.localStorage.setItem(k, v);
        },
      });
      await until(() => title(dom) === 'Сегодня', 'the frame');
      return dom;
    };

    // Nothing stored: the frame is up at once, Today waits for the engine.
    let dom = await start({ vemla_profile2: JSON.stringify(PROFILE) });
    let stored;
    let want;
    try {
      assert.equal(title(dom), 'Сегодня');
      assert.equal(screenOf(dom), null, 'not drawn before the engine');
      assert.equal($(dom, 'main.body').textContent, 'Загрузка…');
      await until(() => screenOf(dom) === 'today', 'Today once the engine is there');
      want = { chart: gz(dom), day: dayGz(dom) };
      assert.equal(want.chart.length, 4);
      stored = { ...dom.window.localStorage };
      assert.ok(stored.vemla_today_cache, 'the reading is stored');
    } finally {
      dom.window.close();
    }

    const reopen = start;

    // Stored: drawn before the engine, and not drawn again when it comes.
    dom = await reopen(stored);
    try {
      assert.equal(screenOf(dom), 'today');
      assert.equal(dom.window.BaziLib, undefined, 'drawn without the engine');
      assert.deepEqual({ chart: gz(dom), day: dayGz(dom) }, want);
      const card = $(dom, '.my-chart');
      await until(() => dom.window.BaziLib, 'the engine after the first screen');
      await new Promise((r) => setTimeout(r, 100));
      assert.equal($(dom, '.my-chart'), card, 'the same drawing');
    } finally {
      dom.window.close();
    }

    // A stored reading the engine disagrees with (an engine of another
    // version) is replaced, and its text is text.
    const cache = JSON.parse(stored.vemla_today_cache);
    cache.chart.pillars[0].gz = '<img src=x>';
    cache.day.gz = '甲子';
    dom = await reopen({ ...stored, vemla_today_cache: JSON.stringify(cache) });
    try {
      assert.equal(gz(dom)[0], '<img src=x>');
      assert.equal($$(dom, 'img').length, 0);
      await until(() => gz(dom)[0] === want.chart[0], 'redrawn with the engine');
      assert.deepEqual({ chart: gz(dom), day: dayGz(dom) }, want);
    } finally {
      dom.window.close();
    }

    // Stored values of other shapes or for another day or birth: as if nothing were stored.
    const other = [
      { ...cache, chart: { pillars: cache.chart.pillars.slice(0, 3), dm: null } },
      { ...cache, day: { ...cache.day, key: '2001-01-01' } },
      { ...cache, birth: '1990-01-01|12:00|m' },
      [cache],
      'text',
    ];
    for (const bad of other) {
      dom = await reopen({ ...stored, vemla_today_cache: JSON.stringify(bad) });
      try {
        assert.equal(screenOf(dom), null, JSON.stringify(bad).slice(0, 60));
        await until(() => screenOf(dom) === 'today', 'Today once the engine is there');
        assert.deepEqual({ chart: gz(dom), day: dayGz(dom) }, want);
        assert.deepEqual(dom.errors, []);
      } finally {
        dom.window.close();
      }
    }
  },
);

test('a hostile name and city show as text on every tab', T, async () => {
  const dom = await appPage({ profile: { ...PROFILE, name: HOSTILE, city: HOSTILE } });
  try {
    for (const [tab, screen] of [
      ['today', 'today'],
      ['calc', 'catalog'],
      ['history', 'history'],
      ['profile', 'profile'],
    ]) {
      click($(dom, `.tab[data-tab="${tab}"]`));
      await until(() => $(dom, '#app').getAttribute('data-screen') === screen, `the ${screen} screen`);
      assert.equal($$(dom, 'img').length, 0, tab);
      if (tab !== 'history') assert.ok($(dom, 'main.body').textContent.includes(HOSTILE), tab);
    }
  } finally {
    dom.window.close();
  }
});

test('"Проверить уведомление" posts through the bridge; the edit button opens the form without tabs', T, async () => {
  const sent = [];
  const dom = await appPage({
    profile: PROFILE,
    before: (win) => {
      win.__SHELL__ = {
        notification: {
          isPermissionGranted: () => true,
          requestPermission: async () => 'granted',
          sendNotification: (n) => sent.push(n),
        },
      };
      // Today's morning reading counts as sent: run between 07:00 and 07:59,
      // the page would otherwise send it as it starts.
      win.localStorage.setItem('vemla_last_push', pushDay(new Date()));
    },
  });
  try {
    const mark = dom.window.localStorage.getItem('vemla_last_push');
    click($(dom, '#notify'));
    click($(dom, '#notify'));
    assert.ok(await until(() => sent.length === 2));
    assert.equal(sent[0].title, 'Велмо — прогноз дня');
    assert.match(
      sent[0].body,
      /^(Крыса|Бык|Тигр|Кролик|Дракон|Змея|Лошадь|Коза|Обезьяна|Петух|Собака|Свинья) · (ровно|сильный|отдача|вызов|контроль|нейтрально)\. /,
    );
    assert.equal(dom.window.localStorage.getItem('vemla_last_push'), mark, 'the morning mark is untouched');
    click($(dom, '.tab[data-tab="profile"]'));
    await until(() => $(dom, '#app').getAttribute('data-screen') === 'profile', 'the Profile tab');
    click($(dom, '#edit'));
    assert.ok($(dom, '#pf-cancel'));
    assert.equal($(dom, '.tabbar'), null);
    click($(dom, '#pf-cancel'));
    assert.equal(title(dom), 'Профиль');
  } finally {
    dom.window.close();
  }
});

test('an opened calculator is logged after 1.8 s and listed under History, whose row opens it again', T, async () => {
  const dom = await appPage({ profile: PROFILE });
  try {
    click($(dom, '.tab[data-tab="calc"]'));
    click($(dom, '.calc-tile[data-calc="kalkulyator-gua"]'));
    assert.ok(await until(() => dom.window.localStorage.getItem('vemla_calclog'), 'the log record', 3000), 'logged');
    click($(dom, '.tab[data-tab="history"]'));
    const row = $(dom, '.logrow');
    assert.equal(row.querySelector('.h-d').textContent, '🧭 Число Гуа');
    assert.ok(row.querySelector('.h-e').textContent.endsWith('…'));
    click(row);
    assert.equal(title(dom), 'Число Гуа');
  } finally {
    dom.window.close();
  }
});

// The scripts a page asked for, by path, in order. The BaZi engine comes
// after the frame's script: at once for a Today with nothing stored, else
// once the first screen is painted, so wherever the frame's own requests
// are at that moment; `frameScripts` leaves it out.
const ENGINE = '/lib/bazi.bundle.js';
const scriptPaths = (dom) => dom.scriptsRequested.map((u) => new URL(u).pathname).filter((p) => p.endsWith('.js'));
const frameScripts = (dom) => scriptPaths(dom).filter((p) => p !== ENGINE);
const START_SCRIPTS = ['/app.js', ENGINE];

test(
  'each screen brings its own code: Today asks for the start scripts alone, Profile and the place field for theirs',
  T,
  async () => {
    const cases = [
      {
        what: 'a returning user',
        profile: PROFILE,
        first: 'today',
        atStart: START_SCRIPTS,
        opened: ['/engines/profile-screen.js', '/engines/gua-spring.js'],
        open: async (dom) => {
          click($(dom, '.tab[data-tab="profile"]'));
          await until(() => $(dom, '#app').getAttribute('data-screen') === 'profile', 'the Profile tab');
          assert.ok($(dom, '#people-h'), 'the people list');
          assert.ok($(dom, '#bg-push-profile'), 'the switch');
          click($(dom, '#edit'));
          assert.equal($(dom, '#app').getAttribute('data-screen'), 'form', 'the form comes with the tab');
        },
      },
      // the form brings the start-of-spring table for its Gua box
      {
        what: 'a new user',
        profile: null,
        first: 'form',
        atStart: ['/app.js', '/engines/profile-screen.js', '/engines/gua-spring.js'],
      },
    ];
    for (const c of cases) {
      const dom = await appPage({ profile: c.profile, files: { '/data/places.txt': '' } });
      try {
        await until(() => $(dom, '#app').getAttribute('data-screen') === c.first, c.what);
        await until(() => scriptPaths(dom).includes(ENGINE), `${c.what}: the engine after the first screen`);
        const atStart = c.atStart.filter((p) => p !== ENGINE);
        assert.deepEqual(frameScripts(dom), atStart, `${c.what}: scripts of the first screen`);
        assert.equal(scriptPaths(dom).filter((p) => p === ENGINE).length, 1, `${c.what}: the engine once`);
        assert.deepEqual(dom.fetched, [], `${c.what}: nothing fetched for the first screen`);
        assert.equal(dom.window.VemlaCityPicker, undefined, `${c.what}: no place search`);
        if (c.open) {
          await c.open(dom);
          assert.deepEqual(frameScripts(dom), [...atStart, ...c.opened], c.what);
        }
        const before = scriptPaths(dom);
        const city = $(dom, '#pf-city');
        city.value = 'Подо';
        city.focus();
        await until(() => scriptPaths(dom).includes('/engines/city-picker.js'), `${c.what}: the place search`);
        await until(() => dom.fetched.some((u) => u.startsWith('/data/places.txt')), `${c.what}: the place table`);
        assert.deepEqual(scriptPaths(dom), [...before, '/engines/city-picker.js'], c.what);
        await until(() => city.getAttribute('role') === 'combobox', `${c.what}: the field becomes a combobox`);
        city.blur();
        city.focus();
        assert.equal(scriptPaths(dom).filter((p) => p === '/engines/city-picker.js').length, 1, 'loaded once');
        assert.deepEqual(dom.errors, [], c.what);
      } finally {
        dom.window.close();
      }
    }
  },
);

test(
  'the catalogue asks for no script; the first calculator brings the host before its own engines, once',
  T,
  async () => {
    const dom = await appPage({ profile: PROFILE });
    try {
      click($(dom, '.tab[data-tab="calc"]'));
      await until(() => $(dom, '#app').getAttribute('data-screen') === 'catalog', 'the catalogue');
      assert.deepEqual(scriptPaths(dom), START_SCRIPTS);
      for (const id of ['kalkulyator-gua', 'kalkulyator-numerologiya']) {
        click($(dom, '.tab[data-tab="calc"]'));
        click($(dom, `.calc-tile[data-calc="${id}"]`));
        await until(() => $(dom, '#app').getAttribute('data-screen') === `calc:${id}`, id);
        await until(() => $(dom, '#calc-mount form, #calc-mount input'), `${id}: the fragment`);
      }
      const scripts = scriptPaths(dom);
      assert.deepEqual(scripts.slice(0, 3), [...START_SCRIPTS, '/engines/calc-screen.js']);
      assert.equal(scripts.filter((p) => p === '/engines/calc-screen.js').length, 1);
      assert.equal(scripts.includes('/engines/profile-screen.js'), false);
      assert.deepEqual(dom.errors, []);
    } finally {
      dom.window.close();
    }
  },
);

test('a Profile tab whose script does not load says so and loads it on "Повторить"', T, async () => {
  let broken = true;
  const dom = await appPage({
    profile: PROFILE,
    files: {
      '/engines/profile-screen.js': () =>
        broken ? 'throw new Error("cut short")' : bundle('engines/profile-screen.js'),
    },
  });
  try {
    click($(dom, '.tab[data-tab="profile"]'));
    await until(() => $(dom, '[data-retry]'), 'the retry button');
    assert.equal($(dom, '#app').getAttribute('data-screen'), null, 'not marked drawn');
    assert.match($(dom, 'main.body').textContent, /Не удалось загрузить экран/);
    broken = false;
    click($(dom, '[data-retry]'));
    await until(() => $(dom, '#app').getAttribute('data-screen') === 'profile', 'the Profile tab');
    assert.ok($(dom, '#edit'));
    assert.equal(title(dom), 'Профиль');
  } finally {
    dom.window.close();
  }
});

test(
  'the place search loaded on focus: a focus alone keeps typed coordinates; text typed meanwhile is searched',
  T,
  async () => {
    const own = { ...PROFILE, city: 'Мой посёлок', lat: 56.1, lon: 38.2, tz: 3 };
    const dom = await appPage({
      profile: own,
      files: { '/data/places.txt': PLACE_TABLE },
      delays: { '/engines/city-picker.js': 150 },
    });
    try {
      click($(dom, '.tab[data-tab="profile"]'));
      await until(() => $(dom, '#app').getAttribute('data-screen') === 'profile', 'the Profile tab');
      click($(dom, '#edit'));
      const city = $(dom, '#pf-city');
      const coords = () => [city.value, $(dom, '#pf-lat').value, $(dom, '#pf-lon').value];
      assert.deepEqual(coords(), ['Мой посёлок', '56.1', '38.2']);
      city.focus();
      await until(() => city.getAttribute('role') === 'combobox', 'the place search');
      await until(() => dom.window.VemlaCityPicker.loaded(), 'the place table');
      assert.deepEqual(coords(), ['Мой посёлок', '56.1', '38.2'], 'focus alone');
      assert.equal($(dom, '.vp-list').hidden, true);

      // A second form, typed into before the search has arrived.
      click($(dom, '#pf-cancel'));
      await until(() => $(dom, '#app').getAttribute('data-screen') === 'profile', 'back on the tab');
      delete dom.window.VemlaCityPicker;
      click($(dom, '#edit'));
      const again = $(dom, '#pf-city');
      again.focus();
      again.value = 'Подольс';
      again.dispatchEvent(new dom.window.Event('input', { bubbles: true }));
      await until(
        () => [...dom.window.document.querySelectorAll('.vp-opt .vp-name')].some((n) => n.textContent === 'Подольск'),
        'Подольск among the suggestions',
      );
      assert.equal(again.getAttribute('aria-expanded'), 'true');
      assert.deepEqual(dom.errors, []);
    } finally {
      dom.window.close();
    }
  },
);
