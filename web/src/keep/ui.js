// Keeping a reading and the data, on the page: "Сохранить PDF" and "Печать"
// of an open calculator, "Сохранить копию данных" and "Восстановить из
// копии" of the Profile tab. Files go through the shell's
// window.__SHELL__.keep (its dialogs, its atomic writes); this module
// prepares the page for paper and checks a copy before anything is written.
import { esc } from '../shared/html.js';
import { env } from '../app/env.js';
import { backupName, pdfName, personLine, printHeadHtml, readingDate } from './print.js';
import { describe, makeBackup, parseBackup, planRestore, storedData, writeData } from './backup.js';

export const TEXTS = {
  noShell: 'Сохранять файлы можно в приложении Велмо.',
  noBridge: 'Не удалось связаться с приложением — попробуйте ещё раз.',
  pdfPending: 'Сохраняю PDF…',
  pdfSaved: (path) => `PDF сохранён: ${path}`,
  printed: 'Страница отправлена на печать.',
  backupSaved: (path) => `Копия сохранена: ${path}`,
  restored: 'Данные восстановлены из копии.',
  noStorage: 'Хранилище данных недоступно.',
};

const shellKeep = (win) => (win.__SHELL__ && win.__SHELL__.keep) || null;

// Shows `text` in a status line; errors are announced at once.
function say(status, text, error = false) {
  if (!status) return;
  status.textContent = text || '';
  status.classList.toggle('err', !!error);
  status.setAttribute('role', error ? 'alert' : 'status');
}

// Runs one request to the shell with `buttons` disabled meanwhile. A
// cancelled dialog changes nothing and says nothing.
async function ask(buttons, status, request, onOk, pending = '') {
  for (const b of buttons) b.disabled = true;
  say(status, pending);
  try {
    const r = await request();
    if (!r || r.cancelled) {
      say(status, '');
      return r;
    }
    if (r.ok) await onOk(r);
    else say(status, r.error || TEXTS.noBridge, true);
    return r;
  } catch {
    say(status, TEXTS.noBridge, true);
    return null;
  } finally {
    for (const b of buttons) b.disabled = false;
  }
}

// ---------------------------------------------------------------- paper

// Puts the page into its printed form: the heading with the person and the
// date on top of `root`, every closed block opened (the report's sections,
// its full text under the cards). Returns the function that undoes it.
export function preparePrint(root, { profile, title, now }) {
  const doc = root.ownerDocument;
  const holder = doc.createElement('div');
  holder.innerHTML = printHeadHtml(profile, title, now);
  const head = holder.firstElementChild;
  root.insertBefore(head, root.firstChild);
  const opened = [...root.querySelectorAll('details:not([open])')];
  for (const d of opened) d.open = true;
  return () => {
    head.remove();
    for (const d of opened) if (d.isConnected) d.open = false;
  };
}

// `ctx`: { root (the screen's body), title, profile, status, buttons }.
export async function savePdf(ctx, win = globalThis) {
  const keep = shellKeep(win);
  if (!keep) return say(ctx.status, TEXTS.noShell, true);
  const now = env.now();
  const undo = preparePrint(ctx.root, { ...ctx, now });
  try {
    return await ask(
      ctx.buttons || [],
      ctx.status,
      () => keep.savePdf(pdfName(ctx.profile, ctx.title, now)),
      (r) => say(ctx.status, TEXTS.pdfSaved(r.path)),
      TEXTS.pdfPending,
    );
  } finally {
    undo();
  }
}

export async function printPage(ctx, win = globalThis) {
  const keep = shellKeep(win);
  const undo = preparePrint(ctx.root, { ...ctx, now: env.now() });
  try {
    if (!keep) {
      win.print(); // outside the app: the browser's own printing
      return null;
    }
    return await ask(
      ctx.buttons || [],
      ctx.status,
      () => keep.print(),
      () => say(ctx.status, TEXTS.printed),
    );
  } finally {
    undo();
  }
}

// ---------------------------------------------------------------- copy of the data

// `ctx`: { status, buttons }.
export async function saveBackup(ctx, win = globalThis) {
  const keep = shellKeep(win);
  if (!keep) return say(ctx.status, TEXTS.noShell, true);
  const storage = env.storage();
  if (!storage) return say(ctx.status, TEXTS.noStorage, true);
  return ask(
    ctx.buttons || [],
    ctx.status,
    async () => {
      let app = '';
      try {
        const v = await keep.version();
        app = (v && v.version) || '';
      } catch {
        /* a copy without the version number is still a copy */
      }
      const now = env.now();
      return keep.saveBackup(backupName(now), makeBackup(storage, { app, now }));
    },
    (r) => say(ctx.status, TEXTS.backupSaved(r.path)),
  );
}

function personText(person) {
  return person ? personLine(person) || '—' : 'нет';
}

function createdText(iso) {
  const t = Date.parse(iso);
  return Number.isNaN(t) ? '' : readingDate(new Date(t));
}

// The confirmation of a checked copy: what it holds, what there is now,
// replace or merge.
export function confirmHtml(fileName, backup, current) {
  const copy = describe(backup.data);
  const now = describe(current);
  const made = createdText(backup.created);
  const rows = [
    made ? `Сделана: ${made}${backup.app ? ` (Велмо ${backup.app})` : ''}` : '',
    `Профиль: ${personText(copy.person)}`,
    `Дней в истории: ${copy.days}`,
    `Записей в журнале расчётов: ${copy.log}`,
    copy.other ? `Других записей: ${copy.other}` : '',
  ].filter(Boolean);
  return (
    '<div class="keep-confirm" role="group" aria-labelledby="keep-c-h">' +
    `<h4 id="keep-c-h" class="keep-c-h" tabindex="-1">Копия «${esc(fileName)}»</h4>` +
    `<ul class="keep-list">${rows.map((r) => `<li>${esc(r)}</li>`).join('')}</ul>` +
    '<fieldset class="keep-mode"><legend>Как восстановить</legend>' +
    '<label class="check"><input type="radio" name="keep-mode" value="replace" checked> <span><b>Заменить</b> — все данные станут как в копии' +
    ` (сейчас: профиль ${esc(personText(now.person))}, дней ${now.days}, расчётов ${now.log})</span></label>` +
    '<label class="check"><input type="radio" name="keep-mode" value="merge"> <span><b>Объединить</b> — ваш профиль останется, дни и расчёты из копии добавятся к текущим</span></label>' +
    '</fieldset>' +
    '<div class="keep-row"><button type="button" id="keep-apply" class="btn">Восстановить</button>' +
    '<button type="button" id="keep-cancel" class="btn ghost">Отмена</button></div>' +
    '</div>'
  );
}

// Opens a copy through the shell's dialog, checks it whole and shows the
// confirmation in `ctx.panel`; storage is written only when the user
// confirms. `ctx`: { panel, status, buttons, render, opener }.
export async function openBackup(ctx, win = globalThis) {
  const keep = shellKeep(win);
  if (!keep) return say(ctx.status, TEXTS.noShell, true);
  ctx.panel.innerHTML = '';
  return ask(
    ctx.buttons || [],
    ctx.status,
    () => keep.openBackup(),
    (r) => {
      const read = parseBackup(r.text);
      if (!read.ok) return say(ctx.status, read.error, true);
      const storage = env.storage();
      if (!storage) return say(ctx.status, TEXTS.noStorage, true);
      ctx.panel.innerHTML = confirmHtml(r.name || '', read.backup, storedData(storage));
      const close = () => {
        ctx.panel.innerHTML = '';
        if (ctx.opener && ctx.opener.isConnected) ctx.opener.focus();
      };
      ctx.panel.querySelector('#keep-cancel').addEventListener('click', close);
      ctx.panel.querySelector('#keep-apply').addEventListener('click', () => {
        const picked = ctx.panel.querySelector('input[name="keep-mode"]:checked');
        const mode = picked && picked.value === 'merge' ? 'merge' : 'replace';
        const done = writeData(storage, planRestore(storedData(storage), read.backup, mode));
        if (!done.ok) return say(ctx.status, done.error, true);
        ctx.panel.innerHTML = '';
        if (typeof ctx.render === 'function') ctx.render();
        // The screen was drawn anew: its status line is a new element.
        const doc = ctx.panel.ownerDocument;
        say(doc.getElementById('keep-status') || ctx.status, TEXTS.restored);
        return undefined;
      });
      ctx.panel.querySelector('#keep-c-h').focus();
      return undefined;
    },
  );
}
