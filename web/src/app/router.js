// The frame: app bar, tab bar, the router that draws the current screen, and
// the page address while a calculator is open.
import { esc } from '../shared/html.js';
import { state, setRender } from './state.js';
import { loadBook, loadProfile } from './store.js';
import { whoseHtml } from '../people/view.js';
import { findCalc, viewCatalog } from './catalog.js';
import { cachedToday, viewToday } from './today.js';
import { baziFailed, baziReady, loadBazi } from './bazi-engine.js';
import { env } from './env.js';
import { viewHistory } from './history.js';
import { testNotification } from './notify.js';
import { wireBackgroundSwitch } from './background-switch.js';
import { loadScript } from '../shared/widget.js';

const TABS = [
  ['today', '🏠', 'Сегодня'],
  ['calc', '🧮', 'Калькуляторы'],
  ['history', '🕘', 'История'],
  ['profile', '👤', 'Профиль'],
];

const doc = () => globalThis.document;

// ---------------------------------------------------------------- screens loaded later

// The Profile tab with the form, and the calculator screen, come with
// scripts of their own, loaded the first time one of their screens opens;
// until the script has run, the screen is not marked drawn. Each script
// registers a global object with the functions the router calls.
const LOAD_FAILED = 'Не удалось загрузить экран — попробуйте ещё раз.';
const LOADING = '<p class="muted center" role="status">Загрузка…</p>';

function lateScreen(src, global, check, wanted) {
  const s = { loading: null, failed: false };
  s.api = () => {
    const api = globalThis[global];
    return api && typeof api[check] === 'function' ? api : null;
  };
  // Starts loading the script (once at a time). When it has run, the router
  // draws again if the user is still waiting for one of its screens.
  s.load = () => {
    if (!s.loading)
      s.loading = loadScript(doc(), src).then((ok) => {
        s.loading = null;
        s.failed = !ok || !s.api();
        if (wanted()) renderScreen();
      });
    return s.loading;
  };
  // Markup of the screen while its script loads, or after it failed to.
  s.waitingHtml = () =>
    s.failed
      ? `<p class="muted center" role="alert">${esc(LOAD_FAILED)}</p>` +
        '<p class="center"><button type="button" class="btn ghost" data-retry>Повторить</button></p>'
      : LOADING;
  // Wires the drawn waiting screen; the script is asked for unless it has
  // just failed (then "Повторить" asks again).
  s.wait = (root) => {
    mark(null);
    on(root.querySelector('[data-retry]'), () => {
      s.failed = false;
      renderScreen();
    });
    if (!s.failed) s.load();
  };
  return s;
}

const profileScreens = lateScreen(
  '/engines/profile-screen.js',
  'VelmoProfileScreen',
  'viewProfile',
  () => state.tab === 'profile' || state.editing || !loadProfile(),
);
const calcScreen = lateScreen(
  '/engines/calc-screen.js',
  'VelmoCalcScreen',
  'hostCalc',
  () => state.tab === 'calc' && !!state.calc && !state.editing && !!loadProfile(),
);

// ---------------------------------------------------------------- address

let startPath = '/index.html';

// The calculator whose page address "/<id>/" (or "/<id>") this is, or null.
function calcIdOfPath(pathname) {
  const m = /^\/([a-z0-9-]+)\/?$/.exec(String(pathname || ''));
  return m && findCalc(m[1]) ? m[1] : null;
}

// Remembers the address the page started with. A start at "/<id>/" (a reload
// while that calculator was open: the shell answers the path with the start
// page) opens that calculator again, and leaving it returns to "/index.html".
export function initPath(win = globalThis) {
  const loc = win.location;
  const id = calcIdOfPath(loc.pathname);
  if (id) {
    startPath = '/index.html';
    state.tab = 'calc';
    state.calc = id;
    try {
      win.history.replaceState(win.history.state, '', startPath);
    } catch {
      /* the address stays */
    }
    return id;
  }
  startPath = loc.pathname === '/' || /\.html$/.test(loc.pathname) ? loc.pathname + loc.search : '/index.html';
  return null;
}

function restorePath(win = globalThis) {
  try {
    if (win.location.pathname + win.location.search !== startPath)
      win.history.replaceState(win.history.state, '', startPath);
  } catch {
    /* the address stays */
  }
}

const LINKS = Symbol.for('velmo.router.links');

// A click on a same-origin link "/<id>/" of a catalogue calculator (results
// link to other calculators) opens it in the frame instead of navigating.
export function interceptLinks(win = globalThis) {
  if (win[LINKS]) return;
  win[LINKS] = true;
  win.document.addEventListener('click', (ev) => {
    try {
      if (ev.defaultPrevented || ev.button !== 0 || ev.metaKey || ev.ctrlKey || ev.shiftKey || ev.altKey) return;
      const a = ev.target && ev.target.closest ? ev.target.closest('a[href]') : null;
      if (!a) return;
      const url = new win.URL(a.getAttribute('href'), win.location.href);
      if (url.protocol !== win.location.protocol || url.host !== win.location.host) return;
      const id = calcIdOfPath(url.pathname);
      if (!id) return;
      ev.preventDefault();
      restorePath(win);
      state.tab = 'calc';
      state.calc = id;
      state.editing = false;
      focusAfterDraw('.ab-title');
      renderScreen();
    } catch {
      /* the link behaves as a link */
    }
  });
}

// ---------------------------------------------------------------- frame

function appBar(title, back) {
  const left = back
    ? '<button type="button" class="ab-back" data-back aria-label="Назад" title="Назад (Alt+←)"><span aria-hidden="true">‹</span></button>'
    : '<div class="vl sm" aria-hidden="true">瑞</div>';
  return `<header class="appbar">${left}<h1 class="ab-title" tabindex="-1">${esc(title)}</h1><div class="ab-r"></div></header>`;
}

function tabBar() {
  return (
    '<nav class="tabbar" aria-label="Разделы">' +
    TABS.map(([id, ic, label]) => {
      const on = state.tab === id;
      return `<button type="button" class="tab${on ? ' active' : ''}" data-tab="${id}"${on ? ' aria-current="page"' : ''}><span class="tab-ic" aria-hidden="true">${ic}</span>${label}</button>`;
    }).join('') +
    '</nav>'
  );
}

// ---------------------------------------------------------------- focus

// Where the keyboard focus goes after the next draw: the whole page
// container is replaced, so the element that had it is gone. A selector
// within #app, or null to leave focus alone.
let focusNext = null;

export function focusAfterDraw(selector) {
  focusNext = selector;
}

// After a draw that took the focused element away: the element asked for,
// else the new screen's title (the form: its first field). A draw while the
// focus was outside the page container leaves it alone.
const FALLBACK_FOCUS = '.ab-title, #pf-name';

function restoreFocus(app, hadFocus) {
  const sel = focusNext;
  focusNext = null;
  if (!sel && !hadFocus) return;
  const active = doc().activeElement;
  if (!sel && active && active !== doc().body && app.contains(active)) return;
  const el = (sel && app.querySelector(sel)) || app.querySelector(FALLBACK_FOCUS);
  if (el && typeof el.focus === 'function') el.focus();
}

// Back from a calculator: to the catalogue, with focus on its tile.
function goBack() {
  const id = state.calc;
  restorePath();
  state.calc = null;
  focusAfterDraw(id ? `.calc-tile[data-calc="${id}"]` : '.ab-title');
  renderScreen();
}

const KEYS = Symbol.for('velmo.router.keys');

// The keys of the frame: Alt+Left and the browser's Back key go back from a
// calculator; Escape cancels the confirmation panel around the focus, else
// closes the open collapsible part around it, else leaves the calculator,
// else cancels the edited profile. A key a widget has
// handled already (its own Escape, say) is left alone.
export function frameKey(ev, d = doc()) {
  if (ev.defaultPrevented || ev.ctrlKey || ev.metaKey) return false;
  const app = d.getElementById('app');
  if (!app) return false;
  const back = app.querySelector('[data-back]');
  if ((ev.key === 'ArrowLeft' && ev.altKey && !ev.shiftKey) || ev.key === 'BrowserBack') {
    if (!back) return false;
    goBack();
    return true;
  }
  if (ev.key !== 'Escape' || ev.altKey || ev.shiftKey) return false;
  const active = d.activeElement;
  const near = (sel) => (active && active.closest ? active.closest(sel) : null);
  const panel = near('.keep-confirm, [role="dialog"]');
  const dismiss = panel && app.contains(panel) ? panel.querySelector('[id$="-cancel"]') : null;
  if (dismiss) {
    dismiss.click();
    return true;
  }
  const open = near('details[open]');
  if (open && app.contains(open)) {
    open.open = false;
    const sum = open.querySelector(':scope > summary');
    if (sum) sum.focus();
    return true;
  }
  if (back) {
    goBack();
    return true;
  }
  const cancel = app.querySelector('#pf-cancel');
  if (cancel) {
    cancel.click();
    return true;
  }
  return false;
}

export function listenKeys(win = globalThis) {
  if (win[KEYS]) return;
  win[KEYS] = true;
  win.document.addEventListener('keydown', (ev) => {
    try {
      if (frameKey(ev, win.document)) ev.preventDefault();
    } catch {
      /* the key does what the page does with it */
    }
  });
}

function on(el, handler) {
  if (el) el.addEventListener('click', handler);
}

function wire(app) {
  on(app.querySelector('[data-back]'), goBack);
  for (const b of app.querySelectorAll('[data-tab]')) {
    on(b, () => {
      restorePath();
      profileScreens.failed = false;
      calcScreen.failed = false;
      state.tab = b.getAttribute('data-tab');
      state.calc = null;
      state.editing = false;
      focusAfterDraw(`.tabbar [data-tab="${state.tab}"]`);
      renderScreen();
    });
  }
  for (const b of app.querySelectorAll('[data-calc]')) {
    on(b, () => {
      state.tab = 'calc';
      state.calc = b.getAttribute('data-calc');
      focusAfterDraw('.ab-title');
      renderScreen();
    });
  }
  on(app.querySelector('#notify'), () => {
    loadBazi().then(() => testNotification(loadProfile()));
  });
  wireBackgroundSwitch(app);
  if (state.tab === 'profile' && profileScreens.api()) {
    try {
      profileScreens.api().wireProfile(app);
    } catch {
      /* the tab stays readable */
    }
  }
}

// Replaces the whole page container with app bar, body and tab bar; returns the body.
export function frame(title, body, back) {
  const app = doc().getElementById('app');
  app.innerHTML = `${appBar(title, back)}<main class="body">${body}</main>${tabBar()}`;
  wire(app);
  return app.querySelector('main.body');
}

// ---------------------------------------------------------------- router

function screen(build) {
  try {
    return build();
  } catch {
    return '<p class="muted center">Не удалось показать экран.</p>';
  }
}

// The screen on show, as an attribute of the page container ("today",
// "catalog", "history", "profile", "form" or "calc:<id>"), for automation
// that waits for a screen to be drawn; none while its script is loading.
function mark(name) {
  const app = doc().getElementById('app');
  if (!app) return;
  if (name) app.setAttribute('data-screen', name);
  else app.removeAttribute('data-screen');
}

export function openCalc(entry, profile) {
  const host = calcScreen.api();
  if (!host) {
    const main = frame(entry.n, calcScreen.waitingHtml(), true);
    calcScreen.wait(main);
    return Promise.resolve(false);
  }
  mark(`calc:${entry.id}`);
  const book = loadBook();
  const { secondSideHtml, wireSecondSide, hostCalc } = host;
  const second = secondSideHtml(entry.id, book);
  const main = frame(
    entry.n,
    `${whoseHtml(book)}${second}<div id="calc-mount" class="calc-mount"><p class="muted center">Загрузка…</p></div>`,
    true,
  );
  const mount = main.querySelector('.calc-mount');
  const pick = second ? wireSecondSide(main, mount, entry.id, book) : null;
  return hostCalc(mount, entry, profile, pick);
}

// Draws the current screen; the keyboard focus, when the draw took it
// away, goes where restoreFocus puts it.
export function renderScreen() {
  const app = doc().getElementById('app');
  if (!app) return null;
  const active = doc().activeElement;
  const hadFocus = !!active && active !== doc().body && app.contains(active);
  const out = draw(app);
  restoreFocus(app, hadFocus);
  return out;
}

function draw(app) {
  const host = calcScreen.api();
  if (host) host.supersede(); // timers of an earlier screen stop touching the page
  const p = loadProfile();
  if (!p || state.editing) {
    const screens = profileScreens.api();
    if (!screens) {
      app.innerHTML = profileScreens.waitingHtml();
      profileScreens.wait(app);
      return null;
    }
    // The form of another saved person, or of a new one, when asked for.
    const who = p && state.editing ? screens.personFormTarget() : null;
    const other = who && who !== 'new' ? loadBook().others.find((x) => x.id === who) || null : null;
    app.innerHTML = who ? screens.viewProfileForm(other, true) : screens.viewProfileForm(state.editing ? p : null);
    try {
      screens.wireProfileForm(app);
    } catch {
      /* the form stays */
    }
    mark('form');
    return null;
  }
  if (state.tab === 'calc') {
    if (state.calc) {
      const entry = findCalc(state.calc);
      if (entry) return openCalc(entry, p);
      state.calc = null;
    }
    frame(
      'Калькуляторы',
      screen(() => viewCatalog(p)),
      false,
    );
    mark('catalog');
    return null;
  }
  if (state.tab === 'history')
    frame(
      'История',
      screen(() => viewHistory()),
      false,
    );
  else if (state.tab === 'profile') {
    const screens = profileScreens.api();
    frame('Профиль', screens ? screen(() => screens.viewProfile(p)) : profileScreens.waitingHtml(), false);
    if (!screens) {
      profileScreens.wait(app);
      return null;
    }
  } else {
    state.tab = 'today';
    // Drawn from the stored reading when there is one for this birth and
    // this day; otherwise once the engine has loaded (or failed to).
    const known = baziReady() ? null : cachedToday(p, env.now());
    if (!known && !baziReady() && !baziFailed()) {
      frame('Сегодня', LOADING, false);
      mark(null);
      loadBazi().then(() => {
        if (state.tab === 'today' && !state.editing && loadProfile()) renderScreen();
      });
      return null;
    }
    frame(
      'Сегодня',
      screen(() => viewToday(p, known)),
      false,
    );
  }
  mark(state.tab);
  return null;
}

setRender(renderScreen);
export { renderScreen as render };
