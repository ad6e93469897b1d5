// The shell as a user's machine runs it: window, scheme, storage, bridge.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { Desktop, binary, processName, processTree, sleep, waitFor } from './harness.mjs';

// The X11 window of the app and the hints it gives the window manager.
function appWindow() {
  const tree = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
  const m = /^\s+(0x[0-9a-f]+) "Велмо — личный фэн-шуй": \("velmo" "Velmo"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/m.exec(
    tree,
  );
  assert.ok(m, 'the app window is on the display');
  const props = execFileSync('xprop', ['-id', m[1], '_MOTIF_WM_HINTS', 'WM_NORMAL_HINTS'], { encoding: 'utf8' });
  return { width: +m[2], height: +m[3], x: +m[4], y: +m[5], props };
}

// The processes of a running app with the shared objects each has mapped.
function appProcesses(app) {
  return processTree(app.pid()).map((pid) => ({
    pid,
    comm: processName(pid),
    maps: fs.readFileSync(`/proc/${pid}/maps`, 'utf8'),
  }));
}

// The text a markup string shows: tags dropped, entities read.
const markupText = (m) =>
  m
    .replace(/<[^>]*>/g, '')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&amp;/g, '&');

const GERMAN = { LANG: 'de_DE.UTF-8', LANGUAGE: 'de', LC_ALL: 'de_DE.UTF-8' };

// Files under dir whose bytes hold text, in UTF-8 or UTF-16 (as web storage keeps keys).
function filesHolding(dir, text) {
  const needles = [Buffer.from(text, 'utf8'), Buffer.from(text, 'utf16le')];
  return fs.readdirSync(dir, { recursive: true }).filter((f) => {
    try {
      const bytes = fs.readFileSync(path.join(dir, f));
      return needles.some((n) => bytes.includes(n));
    } catch {
      return false; // a folder, or a file removed meanwhile
    }
  });
}

const desktop = new Desktop();
before(() => desktop.start());
after(() => desktop.stop());

test('shell: window, scheme, navigation lock, notification bridge, storage across a restart', async (t) => {
  const dataDir = Desktop.dataDir('shell');
  // The desktop speaks German: nothing of it may reach the page.
  const app = await desktop.launch({ dataDir, env: GERMAN });
  try {
    await t.test('the start page renders with its title', async () => {
      assert.equal(await app.driver.getTitle(), 'Велмо — личный фэн-шуй');
      assert.equal(await app.run('return document.documentElement.lang'), 'ru');
      assert.ok(await app.run("return !!document.getElementById('app')"));
    });

    await t.test('the page speaks Russian whatever the desktop language', async () => {
      const environ = fs.readFileSync(`/proc/${app.pid()}/environ`, 'utf8').split('\0');
      for (const [k, v] of Object.entries(GERMAN))
        assert.ok(environ.includes(`${k}=${v}`), `the app runs with ${k}=${v}`);
      assert.deepEqual(await app.run('return [navigator.language, new Date(2026, 11, 15).toLocaleDateString()]'), [
        'ru-RU',
        '15.12.2026',
      ]);
    });

    await t.test('the window opens centred at 420×880 and offers no maximize', async () => {
      const size = await app.run('return [window.innerWidth, window.innerHeight]');
      assert.deepEqual(size, [420, 880]);
      const w = appWindow();
      assert.deepEqual([w.width, w.height, w.x, w.y], [420, 880, (1280 - 420) / 2, (900 - 880) / 2]);
      // Motif hints: functions and decorations are "all except maximize" (0x1 | 0x10).
      assert.match(w.props, /_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x3, 0x11, 0x41,/);
      assert.match(w.props, /minimum size: 360 by 640/);
    });

    await t.test('queries and fragments are ignored; media types reach the page', async () => {
      const r = await app.runAsync(`async () => {
        const get = async (u) => { const res = await fetch(u); return { status: res.status, type: res.headers.get('content-type'), text: await res.text() }; };
        return {
          plain: await get('/app.js'), query: await get('/app.js?v=25#top'), t: await get('/app.js?t=' + Date.now()),
          css: await get('/app.css?v=10'), index: await get('/index.html'), unknown: await get('/kalkulyator-gua/'),
          js: await get('/js/whatever.js'), noext: await get('/index'),
          nul: await get('/app.css%00'), badPercent: await get('/%zz%E2%82'), long: await get('/' + 'a'.repeat(100000)),
          fragment: await get('/calc-widgets/kalkulyator-gua?t=' + Date.now()),
        };
      }`);
      assert.equal(r.plain.status, 200);
      assert.equal(r.plain.type, 'text/javascript');
      assert.ok(r.plain.text.length > 0);
      assert.equal(r.query.text, r.plain.text);
      assert.equal(r.t.text, r.plain.text);
      assert.equal(r.css.type, 'text/css');
      assert.equal(r.index.type, 'text/html; charset=utf-8');
      assert.match(r.index.text, /<title>Велмо — личный фэн-шуй<\/title>/);
      assert.match(r.fragment.text, /id="gcalc"/);
      assert.equal(r.fragment.type, 'text/html; charset=utf-8');
      for (const k of ['unknown', 'js', 'noext', 'nul', 'badPercent', 'long']) {
        assert.equal(r[k].status, 200, k);
        assert.equal(r[k].text, r.index.text, `${k} yields the start page`);
      }
    });

    await t.test('an https navigation is refused; the window stays on the app', async () => {
      const before = await app.driver.getCurrentUrl();
      await app.run("location.href = 'https://example.com/'");
      await sleep(800);
      assert.equal(await app.driver.getCurrentUrl(), before);
      await app.run("window.open('https://example.com/', '_blank')");
      await sleep(300);
      assert.equal((await app.driver.getAllWindowHandles()).length, 1);
      assert.equal(await app.driver.getCurrentUrl(), before);
    });

    await t.test('__SHELL__.notification reaches the desktop over D-Bus', async () => {
      const api = await app.runAsync(`async () => {
        const n = window.__SHELL__ && window.__SHELL__.notification;
        return { granted: await n.isPermissionGranted(), word: await n.requestPermission(),
                 frozen: Object.isFrozen(window.__SHELL__), standard: Notification.permission };
      }`);
      assert.deepEqual(api, { granted: true, word: 'granted', frozen: true, standard: 'granted' });
      const stamp = Date.now();
      await app.run(
        `window.__SHELL__.notification.sendNotification({ title: 'Велмо — прогноз дня', body: 'Тест ${stamp}: «день Огня»' })`,
      );
      const n = await desktop.waitForNotification((c) => c.body === `Тест ${stamp}: «день Огня»`);
      assert.equal(n.title, 'Велмо — прогноз дня');
      assert.equal(n.app, 'Velmo');
      await app.run(`window.__SHELL__.notification.sendNotification('Только заголовок ${stamp}')`);
      const plain = await desktop.waitForNotification((c) => c.title === `Только заголовок ${stamp}`);
      assert.equal(plain.body, '');
      await app.run(`new Notification('Стандартный ${stamp}', { body: 'через Notification' })`);
      const std = await desktop.waitForNotification((c) => c.title === `Стандартный ${stamp}`);
      assert.equal(std.body, 'через Notification');
    });

    await t.test(
      'notification text shows as typed: the body is escaped for the server, which reads markup',
      async () => {
        const stamp = Date.now();
        const title = `Заголовок ${stamp} & <i>курсив</i>`;
        const body = '<b>x</b> & y';
        await app.run(
          'window.__SHELL__.notification.sendNotification({ title: arguments[0], body: arguments[1] })',
          title,
          body,
        );
        const n = await desktop.waitForNotification((c) => c.title === title);
        assert.equal(n.body, '&lt;b&gt;x&lt;/b&gt; &amp; y', 'the body on D-Bus');
        // What dunst draws: its rendered markup, tags dropped and entities read.
        execFileSync('dunstctl', ['close-all']);
        const shown = await app.waitFor(
          () => {
            const history = JSON.parse(execFileSync('dunstctl', ['history'], { encoding: 'utf8' })).data[0];
            const entry = history.find((h) => h.summary.data === title);
            return entry && markupText(entry.message.data).split('\n');
          },
          { what: 'the notification in dunst history' },
        );
        assert.ok(shown.includes(title), JSON.stringify(shown));
        assert.ok(shown.includes(body), JSON.stringify(shown));
      },
    );

    await t.test('the window cannot be made smaller than 360×640', async () => {
      await app.driver.manage().window().setRect({ width: 300, height: 300 });
      await sleep(300);
      assert.deepEqual(await app.run('return [window.innerWidth, window.innerHeight]'), [360, 640]);
      await app.driver.manage().window().setRect({ width: 480, height: 700 });
      await sleep(300);
      assert.deepEqual(await app.run('return [window.innerWidth, window.innerHeight]'), [480, 700]);
      await app.driver.manage().window().setRect({ width: 420, height: 880 });
    });

    await t.test(
      "no process loads the system's GL driver; the web process has the app's display-only one",
      async () => {
        const procs = appProcesses(app);
        const ui = procs.find((p) => p.comm === 'velmo');
        const web = procs.find((p) => p.comm.startsWith('WebKitWebProces'));
        assert.ok(ui && web, JSON.stringify(procs.map((p) => p.comm)));
        assert.doesNotMatch(ui.maps, /\/dri\/|libLLVM|libEGL_mesa/, 'a GL driver in the window process');
        assert.doesNotMatch(web.maps, /\/dri\/|libLLVM|libEGL_mesa|libGLX_mesa/, 'a GL driver in the web process');
        assert.match(web.maps, /libvelmo-egl-display-only\.so/, "the web process without the app's EGL driver");
      },
    );

    await t.test('local storage is written', async () => {
      assert.deepEqual(filesHolding(dataDir, 'vemla_e2e'), []);
      await app.run("localStorage.setItem('vemla_e2e', JSON.stringify({ name: 'Анна', n: 1 }))");
      // The web view writes about half a second after setItem, into the data folder.
      await waitFor(() => filesHolding(dataDir, 'vemla_e2e').length > 0, { timeout: 10000, what: 'the key on disk' });
    });
    await app.screenshot('shell-start');
  } finally {
    await app.quit();
  }

  await t.test('local storage survives closing and restarting the app', async () => {
    const again = await desktop.launch({ dataDir });
    try {
      assert.equal(await again.run("return localStorage.getItem('vemla_e2e')"), JSON.stringify({ name: 'Анна', n: 1 }));
    } finally {
      await again.quit();
    }
  });
});

test('shell: timing-probe messages from the page are printed only with --startup-probe', async () => {
  for (const { args, printed } of [
    { args: [], printed: false },
    { args: ['--startup-probe'], printed: true },
  ]) {
    const dir = Desktop.dataDir('probe');
    const out = path.join(dir, 'stdout.txt');
    const launcher = path.join(dir, 'velmo.sh');
    fs.writeFileSync(launcher, `#!/bin/sh\nexec "${binary}" "$@" >> "${out}"\n`, { mode: 0o755 });
    const app = await desktop.launch({ dataDir: path.join(dir, 'data'), args, launcher });
    try {
      const stamp = Date.now();
      await app.run(`window.webkit.messageHandlers.velmo.postMessage({ kind: 'probe', event: 'forged-${stamp}', t: 1 });
        window.__SHELL__.notification.sendNotification({ title: 'После пробы ${stamp}' });`);
      // Messages are handled in order: once the notification is out, the probe was handled too.
      await desktop.waitForNotification((c) => c.title === `После пробы ${stamp}`);
      await sleep(200);
      assert.equal(
        fs.readFileSync(out, 'utf8').includes(`forged-${stamp} 1.0\n`),
        printed,
        args.join(' ') || 'no options',
      );
    } finally {
      await app.quit();
    }
  }
});

test('shell: without a notification service, sending fails silently and the app goes on', async () => {
  const app = await desktop.launch({
    dataDir: Desktop.dataDir('nobus'),
    env: { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/velmo-no-bus' },
  });
  try {
    const before = desktop.notifications().length;
    const r = await app.runAsync(`async () => {
      const n = window.__SHELL__.notification;
      n.sendNotification({ title: 'Никому', body: 'нет службы уведомлений' });
      new Notification('Никому', { body: 'стандартный путь' });
      await new Promise((r) => setTimeout(r, 500));
      return { granted: await n.isPermissionGranted(), title: document.title };
    }`);
    assert.deepEqual(r, { granted: true, title: 'Велмо — личный фэн-шуй' });
    await sleep(500);
    assert.equal(desktop.notifications().length, before);
    assert.equal(await app.run('return 6 * 7'), 42);
  } finally {
    await app.quit();
  }
});

// A default browser for https links that records what it was started with.
function fakeBrowser() {
  const home = Desktop.dataDir('browser');
  const log = path.join(home, 'opened.txt');
  const script = path.join(home, 'browser.sh');
  fs.writeFileSync(script, `#!/bin/sh\n{ echo "URL=$1"; env; } > "${log}.tmp" && mv "${log}.tmp" "${log}"\n`, {
    mode: 0o755,
  });
  fs.mkdirSync(path.join(home, 'data', 'applications'), { recursive: true });
  fs.writeFileSync(
    path.join(home, 'data', 'applications', 'velmo-test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${script} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n`,
  );
  fs.mkdirSync(path.join(home, 'config'), { recursive: true });
  fs.writeFileSync(
    path.join(home, 'config', 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=velmo-test-browser.desktop\nx-scheme-handler/http=velmo-test-browser.desktop\n',
  );
  return { env: { XDG_DATA_HOME: path.join(home, 'data'), XDG_CONFIG_HOME: path.join(home, 'config') }, log };
}

test('shell: an outside link the user clicks opens in the browser, with the environment the app was started with', async () => {
  const browser = fakeBrowser();
  const app = await desktop.launch({
    dataDir: Desktop.dataDir('links'),
    env: { ...browser.env, VELMO_E2E_MARK: 'kept' },
  });
  try {
    // A script alone opens nothing: no user gesture.
    await app.run(`const a = document.createElement('a'); a.id = 'outside'; a.textContent = 'Источник';
      a.href = 'https://example.com/velmo?q=1'; document.body.prepend(a); a.click();`);
    await sleep(800);
    assert.equal(fs.existsSync(browser.log), false, 'a scripted click opened the browser');
    await app.click('#outside');
    let text = '';
    for (let i = 0; i < 50 && !text; i++) {
      await sleep(100);
      if (fs.existsSync(browser.log)) text = fs.readFileSync(browser.log, 'utf8');
    }
    assert.match(text, /^URL=https:\/\/example\.com\/velmo\?q=1$/m);
    assert.match(text, /^VELMO_E2E_MARK=kept$/m);
    // What the app sets for its own web processes stays with them.
    for (const name of ['JSC_useJIT', 'JSC_forceRAMSize', 'WEBKIT_DISABLE_DMABUF_RENDERER', 'FONTCONFIG_FILE'])
      assert.doesNotMatch(text, new RegExp(`^${name}=`, 'm'), name);
    assert.equal(await app.run('return location.origin'), 'velmo://app');
  } finally {
    await app.quit();
  }
});
