import { test } from 'node:test';
import assert from 'node:assert/strict';
import { BaziCalculator } from '../../web/src/bazi/calculator.js';
import { env } from '../../web/src/app/env.js';
import {
  vemlaNotify,
  scheduleMorningPush,
  stopMorningPush,
  testNotification,
  notifyBody,
  pushDay,
  NO_NOTIFICATIONS,
} from '../../web/src/app/notify.js';
import { loadHistory } from '../../web/src/app/today.js';
import { fakeClock, useClock, memoryStorage, flush } from './support/frame.mjs';
import { IVAN as PROFILE } from './support/people.mjs';

// A window with the shell's bridge; `granted` may be a value or a promise.
function bridgeWindow({ granted = true, answer = 'granted' } = {}) {
  const sent = [];
  const win = {
    sent,
    asked: 0,
    __SHELL__: {
      notification: {
        isPermissionGranted: () => granted,
        requestPermission: async () => {
          win.asked += 1;
          return answer;
        },
        sendNotification: (n) => {
          sent.push(n);
        },
      },
    },
  };
  return win;
}

// Page start at `start` with the given storage: runs the morning timer.
function startApp(start, storage, win) {
  const clock = fakeClock(start);
  const restore = useClock(env, clock);
  const saved = env.storage;
  env.storage = () => storage;
  scheduleMorningPush(() => JSON.parse(storage.getItem('vemla_profile2')), win);
  return {
    clock,
    stop: () => {
      stopMorningPush();
      restore();
      env.storage = saved;
    },
  };
}

globalThis.BaziLib = { BaziCalculator };

test('the morning check posts once a day between 07:00 and 07:59, and a restart the same morning posts nothing', async () => {
  const storage = memoryStorage({ vemla_profile2: JSON.stringify(PROFILE) });
  const win = bridgeWindow();
  let app = startApp(new Date(2026, 11, 16, 7, 30), storage, win);
  await flush();
  assert.equal(win.sent.length, 1, 'posted within the first check');
  assert.deepEqual(win.sent[0], {
    title: 'Велмо — прогноз на среда, 16 декабря',
    body: 'Крыса · отдача. Ваша стихия (Вода) питает день (Дерево) — вы отдаёте энергию. День про заботу; б',
  });
  assert.equal(storage.getItem('vemla_last_push'), '2026-12-16');
  app.clock.advance(29 * 60 * 1000);
  await flush();
  assert.equal(win.sent.length, 1, 'one per day');
  app.stop();

  app = startApp(new Date(2026, 11, 16, 7, 45), storage, win);
  app.clock.advance(10 * 60 * 1000);
  await flush();
  assert.equal(win.sent.length, 1, 'restart at 07:45: nothing');
  app.stop();
  assert.deepEqual(loadHistory(), [], 'the morning check records no day');
});

test('started at 06:59 it posts within 60 s after 07:00; started at 08:00 it posts nothing that day', async () => {
  const storage = memoryStorage({ vemla_profile2: JSON.stringify(PROFILE) });
  const win = bridgeWindow();
  let app = startApp(new Date(2026, 2, 7, 6, 59, 30), storage, win);
  app.clock.advance(29 * 1000);
  await flush();
  assert.equal(win.sent.length, 0, 'nothing before 07:00');
  app.clock.advance(60 * 1000);
  await flush();
  assert.equal(win.sent.length, 1, 'posted by 07:00:59');
  assert.equal(storage.getItem('vemla_last_push'), '2026-3-7');
  app.stop();

  const late = memoryStorage({ vemla_profile2: JSON.stringify(PROFILE) });
  const w2 = bridgeWindow();
  app = startApp(new Date(2026, 2, 7, 8, 0), late, w2);
  app.clock.advance(23 * 3600 * 1000 - 60 * 1000);
  await flush();
  assert.equal(w2.sent.length, 0, 'nothing from 08:00 until 06:59 of the next day');
  app.clock.advance(2 * 60 * 1000);
  await flush();
  assert.equal(w2.sent.length, 1, 'the next morning at 07:00');
  assert.equal(late.getItem('vemla_last_push'), '2026-3-8');
  app.stop();
});

test('a morning without a profile is marked done and posts nothing; no storage means no post', async () => {
  const storage = memoryStorage();
  const win = bridgeWindow();
  let app = startApp(new Date(2026, 11, 16, 7, 5), storage, win);
  await flush();
  assert.equal(win.sent.length, 0);
  assert.equal(storage.getItem('vemla_last_push'), '2026-12-16');
  app.stop();
  const broken = {
    getItem: () => {
      throw new Error('SecurityError');
    },
    setItem: () => {
      throw new Error('SecurityError');
    },
  };
  app = startApp(new Date(2026, 11, 17, 7, 5), broken, win);
  await flush();
  assert.equal(win.sent.length, 0);
  app.stop();
});

test('the test button posts on every press with its own title and never touches the morning mark', async () => {
  const storage = memoryStorage({ vemla_last_push: '2026-12-15' });
  const clock = fakeClock(new Date(2026, 11, 16, 7, 10));
  const restore = useClock(env, clock);
  const saved = env.storage;
  env.storage = () => storage;
  try {
    const win = bridgeWindow();
    await testNotification(PROFILE, win);
    await testNotification(PROFILE, win);
    assert.equal(win.sent.length, 2);
    assert.equal(win.sent[0].title, 'Велмо — прогноз дня');
    assert.equal(win.sent[1].body, win.sent[0].body);
    assert.equal(storage.getItem('vemla_last_push'), '2026-12-15');
  } finally {
    restore();
    env.storage = saved;
  }
});

test('the body is the animal, the tone and the first 80 characters of the note', () => {
  const note = 'А'.repeat(79) + 'БВГ';
  assert.equal(notifyBody({ day: { animal: 'Крыса' }, tone: 'ровно', note }), `Крыса · ровно. ${'А'.repeat(79)}Б`);
  assert.equal(
    notifyBody({ day: { animal: 'Бык' }, tone: 'нейтрально', note: 'Смешанная энергия дня.' }),
    'Бык · нейтрально. Смешанная энергия дня.',
  );
  assert.equal(pushDay(new Date(2026, 2, 7)), '2026-3-7');
});

test('posting: bridge permission asked when not granted; refusal posts nothing; the standard API as fallback; else an alert', async () => {
  const granted = bridgeWindow({ granted: Promise.resolve(true) });
  await vemlaNotify('T', 'B', granted);
  assert.deepEqual(granted.sent, [{ title: 'T', body: 'B' }]);
  assert.equal(granted.asked, 0);

  const asks = bridgeWindow({ granted: false, answer: 'granted' });
  await vemlaNotify('T', 'B', asks);
  assert.equal(asks.asked, 1);
  assert.equal(asks.sent.length, 1);

  const refused = bridgeWindow({ granted: false, answer: 'denied' });
  await vemlaNotify('T', 'B', refused);
  assert.equal(refused.sent.length, 0);

  const throwing = bridgeWindow();
  throwing.__SHELL__.notification.sendNotification = () => {
    throw new Error('D-Bus down');
  };
  await assert.doesNotReject(vemlaNotify('T', 'B', throwing));

  const shown = [];
  class Notification {
    constructor(title, opts) {
      shown.push([title, opts.body]);
    }
    static async requestPermission() {
      return Notification.answer;
    }
  }
  Notification.answer = 'granted';
  await vemlaNotify('T', 'B', { Notification });
  Notification.answer = 'denied';
  await vemlaNotify('T2', 'B2', { Notification });
  assert.deepEqual(shown, [['T', 'B']]);

  const alerts = [];
  await vemlaNotify('T', 'B', { alert: (m) => alerts.push(m) });
  assert.deepEqual(alerts, [NO_NOTIFICATIONS]);
  assert.equal(NO_NOTIFICATIONS, 'Уведомления доступны в установленном приложении.');
});
