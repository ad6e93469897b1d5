// Desktop notifications: the morning reading at 07:00 and the test button.
import { env } from './env.js';
import { localToday } from '../shared/dates.js';
import { buildDaily } from './today.js';
import { cut } from './calclog.js';
import { KEYS, loadProfile as storedProfile } from './store.js';

const CHECK_MS = 60 * 1000;
export const TEST_TITLE = 'Велмо — прогноз дня';
export const NO_NOTIFICATIONS = 'Уведомления доступны в установленном приложении.';

// Posts one notification: through the shell's bridge when there is one, else
// through the web view's standard API. Nothing is reported back.
export function vemlaNotify(title, body, win = globalThis) {
  const bridge = win.__SHELL__ && win.__SHELL__.notification;
  if (bridge && typeof bridge.sendNotification === 'function') {
    return (async () => {
      try {
        let granted = await bridge.isPermissionGranted();
        if (!granted) granted = (await bridge.requestPermission()) === 'granted';
        if (granted) await bridge.sendNotification({ title, body });
      } catch {
        /* refused or failed: nothing to show */
      }
    })();
  }
  if (typeof win.Notification !== 'function') {
    try {
      win.alert(NO_NOTIFICATIONS);
    } catch {
      /* no alert either */
    }
    return Promise.resolve();
  }
  return (async () => {
    try {
      if ((await win.Notification.requestPermission()) === 'granted') new win.Notification(title, { body });
    } catch {
      /* refused or failed */
    }
  })();
}

// "Лошадь · сильный. " and the first 80 characters of the note.
export function notifyBody(rec) {
  return `${rec.day.animal} · ${rec.tone}. ${cut(String(rec.note || ''), 80)}`;
}

// The local date as the last-push mark writes it: 2026-3-7.
export function pushDay(d) {
  const t = localToday(d);
  return `${t.y}-${t.m}-${t.d}`;
}

// One morning check: between 07:00 and 07:59, once per local day. The
// outcome says what happened: 'sent' (posted; `posted` settles once the
// post has left), 'not-morning', 'already' (sent earlier today),
// 'no-storage', 'no-profile', 'corrupt' (the loader threw) or 'failed'.
export function morningRun(loadProfile = storedProfile, win = globalThis) {
  let now;
  try {
    now = env.now();
    if (now.getHours() !== 7) return { status: 'not-morning' };
    const storage = env.storage();
    const today = pushDay(now);
    if (storage.getItem(KEYS.lastPush) === today) return { status: 'already' };
    storage.setItem(KEYS.lastPush, today); // marked before the profile is read
  } catch {
    return { status: 'no-storage' };
  }
  let p;
  try {
    p = loadProfile();
  } catch {
    return { status: 'corrupt' };
  }
  if (!p || !p.date) return { status: 'no-profile' };
  try {
    const rec = buildDaily(p, now);
    return { status: 'sent', posted: vemlaNotify(`Велмо — прогноз на ${rec.dateLabel}`, notifyBody(rec), win) };
  } catch {
    return { status: 'failed' };
  }
}

export function morningCheck(loadProfile = storedProfile, win = globalThis) {
  return morningRun(loadProfile, win).status === 'sent';
}

let timer = null;
// Runs the check at once and then every minute, for the life of the page.
export function scheduleMorningPush(loadProfile, win) {
  if (timer !== null) env.clearInterval(timer);
  morningCheck(loadProfile, win);
  timer = env.setInterval(() => morningCheck(loadProfile, win), CHECK_MS);
  return timer;
}

export function stopMorningPush() {
  if (timer !== null) env.clearInterval(timer);
  timer = null;
}

// The Today screen's button: the same reading now; the morning mark is untouched.
export function testNotification(profile, win = globalThis) {
  try {
    const rec = buildDaily(profile, env.now());
    return vemlaNotify(TEST_TITLE, notifyBody(rec), win);
  } catch {
    return Promise.resolve();
  }
}
