import { test } from 'node:test';
import assert from 'node:assert/strict';
import { BaziCalculator } from '../../web/src/bazi/calculator.js';
import { env } from '../../web/src/app/env.js';
import { morningRun, morningCheck } from '../../web/src/app/notify.js';
import { strictProfile } from '../../web/src/app/morning.js';
import { BACKGROUND_LABEL, BACKGROUND_TEXTS } from '../../web/src/app/background-switch.js';
import { appPage, fakeClock, useClock, memoryStorage, root, shellPage, sleep } from './support/frame.mjs';
import { HOSTILE, IVAN as PROFILE } from './support/people.mjs';
import fs from 'node:fs';
import path from 'node:path';

const T = { timeout: 20000 };

async function until(cond, ms = 3000) {
  for (let t = 0; t < ms; t += 10) {
    if (cond()) return true;
    await sleep(10);
  }
  return false;
}

test('the morning run says what happened, and marks the day exactly when the open app would', async () => {
  globalThis.BaziLib = { BaziCalculator };
  const at7 = new Date(2026, 11, 16, 7, 0, 5);
  const broken = {
    getItem: () => {
      throw new Error('SecurityError');
    },
    setItem: () => {
      throw new Error('SecurityError');
    },
  };
  const cases = [
    // what, clock, stored items (null: storage that throws), loader, status, mark afterwards
    [
      'before 07:00',
      new Date(2026, 11, 16, 6, 59, 59),
      { vemla_profile2: JSON.stringify(PROFILE) },
      strictProfile,
      'not-morning',
      null,
    ],
    [
      'at 08:00',
      new Date(2026, 11, 16, 8, 0, 0),
      { vemla_profile2: JSON.stringify(PROFILE) },
      strictProfile,
      'not-morning',
      null,
    ],
    [
      'sent already',
      at7,
      { vemla_profile2: JSON.stringify(PROFILE), vemla_last_push: '2026-12-16' },
      strictProfile,
      'already',
      '2026-12-16',
    ],
    ['storage refused', at7, null, strictProfile, 'no-storage', undefined],
    ['no profile', at7, {}, strictProfile, 'no-profile', '2026-12-16'],
    [
      'profile without a date (open app)',
      at7,
      { vemla_profile2: '{"name":"x"}' },
      () => JSON.parse('{"name":"x"}'),
      'no-profile',
      '2026-12-16',
    ],
    ['unreadable JSON', at7, { vemla_profile2: '{"date": "1990-0' }, strictProfile, 'corrupt', '2026-12-16'],
    ['a list, not a record', at7, { vemla_profile2: '[1,2]' }, strictProfile, 'corrupt', '2026-12-16'],
    [
      "yesterday's mark",
      at7,
      { vemla_profile2: JSON.stringify(PROFILE), vemla_last_push: '2026-12-15' },
      strictProfile,
      'sent',
      '2026-12-16',
    ],
  ];
  const saved = env.storage;
  try {
    for (const [what, when, items, loader, status, mark] of cases) {
      const storage = items ? memoryStorage(items) : broken;
      const restore = useClock(env, fakeClock(when));
      env.storage = () => storage;
      const sent = [];
      const win = {
        __SHELL__: {
          notification: {
            isPermissionGranted: () => true,
            requestPermission: async () => 'granted',
            sendNotification: (n) => sent.push(n),
          },
        },
      };
      try {
        const r = morningRun(loader, win);
        assert.equal(r.status, status, what);
        await r.posted;
        assert.equal(sent.length, status === 'sent' ? 1 : 0, `${what}: posts`);
        if (mark !== undefined) assert.equal(storage.getItem('vemla_last_push'), mark, `${what}: mark`);
      } finally {
        restore();
      }
    }
    // The engine missing: the day is marked, nothing is posted, 'failed'.
    delete globalThis.BaziLib;
    const storage = memoryStorage({ vemla_profile2: JSON.stringify(PROFILE) });
    env.storage = () => storage;
    const restore = useClock(env, fakeClock(at7));
    try {
      assert.equal(morningRun(strictProfile, {}).status, 'failed');
      assert.equal(
        morningCheck(() => PROFILE, {}),
        false,
      );
    } finally {
      restore();
    }
  } finally {
    env.storage = saved;
    globalThis.BaziLib = { BaziCalculator };
  }
});

// A window's clock fixed at `iso` (running on), installed before any script.
function fixClock(win, at) {
  const offset = at.getTime() - Date.now();
  const Real = win.Date;
  win.Date = class extends Real {
    constructor(...a) {
      if (a.length) super(...a);
      else super(Real.now() + offset);
    }
    static now() {
      return Real.now() + offset;
    }
  };
}

// The shell's side of `__SHELL__` in a morning run: the posts and outcomes it got.
function morningShell(win, log) {
  win.__SHELL__ = {
    notification: {
      isPermissionGranted: () => true,
      requestPermission: async () => 'granted',
      sendNotification: (n) => log.push(['notify', n.title, n.body]),
    },
    morning: {
      backgroundState: async () => ({ on: false }),
      setBackground: async () => ({ on: false }),
      finish: async (status) => log.push(['finish', status]),
    },
  };
}

test(
  '"?morning" with the shell: the check alone, nothing drawn or recorded; a second run sends nothing',
  T,
  async () => {
    const log = [];
    const at = new Date(2026, 11, 16, 7, 0, 5);
    let dom = await appPage({
      url: '/index.html?morning',
      profile: PROFILE,
      before: (w) => {
        fixClock(w, at);
        morningShell(w, log);
      },
    });
    try {
      assert.ok(await until(() => log.some((e) => e[0] === 'finish')));
      assert.deepEqual(
        log.map((e) => e[0]),
        ['notify', 'finish'],
        'the post leaves before the outcome',
      );
      assert.equal(log[0][1], 'Велмо — прогноз на среда, 16 декабря');
      assert.match(log[0][2], /^Крыса · (ровно|сильный|отдача|вызов|контроль|нейтрально)\. /);
      assert.deepEqual(log[1], ['finish', 'sent']);
      const w = dom.window;
      assert.equal(w.document.getElementById('app').getAttribute('data-screen'), null, 'no screen drawn');
      assert.equal(w.localStorage.getItem('vemla_history'), null, 'no day recorded');
      assert.equal(w.localStorage.getItem('vemla_last_push'), '2026-12-16');

      const stored = { ...w.localStorage };
      dom.window.close();
      log.length = 0;
      dom = await appPage({
        url: '/index.html?morning',
        before: (w2) => {
          for (const [k, v] of Object.entries(stored)) w2.localStorage.setItem(k, v);
          fixClock(w2, at);
          morningShell(w2, log);
        },
      });
      assert.ok(await until(() => log.length > 0));
      await sleep(50);
      assert.deepEqual(log, [['finish', 'already']]);
    } finally {
      dom.window.close();
    }

    // Without the shell's morning channel the address changes nothing.
    dom = await appPage({ url: '/index.html?morning', profile: PROFILE });
    try {
      assert.ok(await until(() => dom.window.document.getElementById('app').getAttribute('data-screen') === 'today'));
    } finally {
      dom.window.close();
    }
  },
);

test(
  "the switch on Today and Profile: the shell's state, turning on and off, a refusal shown as text, no shell",
  T,
  async () => {
    const calls = [];
    let installed = false;
    let refuse = null;
    const dom = await appPage({
      profile: PROFILE,
      before: (w) => {
        w.localStorage.setItem('vemla_last_push', '9999-1-1'); // no morning post from this page
        morningShell(w, []);
        w.__SHELL__.morning.backgroundState = async () => ({ on: installed, how: installed ? 'timer' : 'off' });
        w.__SHELL__.morning.setBackground = async (on) => {
          calls.push(on);
          await sleep(20);
          if (refuse) return { on: installed, error: refuse };
          installed = on;
          return { on, how: on ? 'timer' : 'off' };
        };
      },
    });
    const doc = dom.window.document;
    const input = (where) => doc.getElementById(`bg-push-${where}`);
    const line = (where) => doc.getElementById(`bg-push-${where}-state`).textContent;
    const click = (el) =>
      el.dispatchEvent(new dom.window.MouseEvent('click', { bubbles: true, cancelable: true, button: 0 }));
    try {
      assert.ok(
        await until(() => input('today') && !input('today').disabled),
        "the Today switch gets the shell's answer",
      );
      const label = input('today').closest('label');
      assert.equal(label.textContent.replace(/\s+/g, ' ').trim(), `${BACKGROUND_LABEL} 07:00`);
      assert.equal(input('today').getAttribute('role'), 'switch');
      assert.equal(input('today').checked, false);
      assert.equal(line('today'), BACKGROUND_TEXTS.off);

      click(input('today'));
      assert.equal(input('today').disabled, true, 'busy while the shell works');
      assert.ok(await until(() => !input('today').disabled));
      assert.deepEqual(calls, [true]);
      assert.equal(input('today').checked, true);
      assert.equal(line('today'), BACKGROUND_TEXTS.on);

      click(doc.querySelector('.tab[data-tab="profile"]'));
      assert.ok(await until(() => input('profile') && !input('profile').disabled));
      assert.equal(input('profile').checked, true, 'the Profile tab shows what is installed');

      refuse = HOSTILE;
      click(input('profile'));
      assert.ok(await until(() => !input('profile').disabled));
      assert.equal(input('profile').checked, true, 'still on after a refusal');
      assert.equal(line('profile'), `${BACKGROUND_TEXTS.failed}: ${HOSTILE}`);
      assert.equal(doc.querySelectorAll('img').length, 0, 'the refusal is text');

      refuse = null;
      click(input('profile'));
      assert.ok(await until(() => !input('profile').disabled && !input('profile').checked));
      assert.deepEqual(calls, [true, false, false]);
      assert.equal(line('profile'), BACKGROUND_TEXTS.off);
    } finally {
      dom.window.close();
    }

    const bare = await appPage({ profile: PROFILE });
    try {
      const i = bare.window.document.getElementById('bg-push-today');
      assert.ok(await until(() => bare.window.document.getElementById('bg-push-today-state').textContent !== ''));
      assert.equal(i.disabled, true);
      assert.equal(
        bare.window.document.getElementById('bg-push-today-state').textContent,
        BACKGROUND_TEXTS.unavailable,
      );
    } finally {
      bare.window.close();
    }
  },
);

test(
  "the shell's morning page runs the check with the BaZi engine and the morning script alone, and posts the start page's reading",
  T,
  async () => {
    const at = new Date(2026, 11, 16, 7, 0, 5);
    const html = fs.readFileSync(path.join(root, 'web', 'morning.html'), 'utf8');
    const posts = {};
    for (const [what, open] of [
      ['start page', (before) => appPage({ url: '/index.html?morning', profile: PROFILE, before })],
      [
        'morning page',
        async (before) => {
          const dom = shellPage('', {
            url: '/morning.html?morning',
            html,
            before: (w) => {
              w.localStorage.setItem('vemla_profile2', JSON.stringify(PROFILE));
              before(w);
            },
          });
          return dom;
        },
      ],
    ]) {
      const log = [];
      const dom = await open((w) => {
        fixClock(w, at);
        morningShell(w, log);
      });
      try {
        assert.ok(await until(() => log.some((e) => e[0] === 'finish')), what);
        posts[what] = log;
        if (what === 'morning page') {
          const scripts = dom.scriptsRequested.map((u) => new URL(u).pathname);
          assert.deepEqual(scripts, ['/lib/bazi.bundle.js', '/engines/morning-run.js'], 'nothing of the frame');
          assert.deepEqual(dom.fetched, []);
          assert.equal(dom.window.localStorage.getItem('vemla_last_push'), '2026-12-16');
        }
        assert.deepEqual(dom.errors, [], what);
      } finally {
        dom.window.close();
      }
    }
    assert.deepEqual(posts['morning page'], posts['start page']);
    assert.deepEqual(posts['morning page'][1], ['finish', 'sent']);
  },
);
