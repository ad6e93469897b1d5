// The switch "Присылать утренний прогноз, даже когда Велмо закрыт": asks the
// shell to run `velmo --morning` every day at 07:00 (a per-user systemd
// timer, or an autostart entry) or to remove what it installed. The Today
// notice and the Profile tab show it.
import { esc } from '../shared/html.js';

export const BACKGROUND_LABEL = 'Присылать утренний прогноз, даже когда Велмо закрыт';
export const BACKGROUND_TIME = '07:00';
export const BACKGROUND_TEXTS = Object.freeze({
  on: 'Включено: прогноз придёт в 07:00, даже если Велмо закрыт.',
  off: 'Выключено: прогноз приходит, только пока Велмо открыт или свёрнут.',
  unavailable: 'Доступно в установленном приложении.',
  failed: 'Не удалось изменить настройку',
});

// The shell's morning channel, or null outside the installed application.
export function shellMorning(win) {
  const shell = win && win.__SHELL__;
  const m = shell && shell.morning;
  return m && typeof m.backgroundState === 'function' ? m : null;
}

// The switch; `where` ("today", "profile") keeps the ids of the two places
// apart. It stays disabled until the shell has said what is installed.
export function viewBackgroundSwitch(where) {
  const id = `bg-push-${esc(where)}`;
  return (
    `<div class="bg-push" data-bg-push="${esc(where)}">` +
    `<label class="check bg-push-row" for="${id}">` +
    `<input type="checkbox" role="switch" id="${id}" disabled aria-describedby="${id}-state">` +
    `<span>${esc(BACKGROUND_LABEL)} <span class="bg-push-time">${esc(BACKGROUND_TIME)}</span></span></label>` +
    `<p class="muted bg-push-state" id="${id}-state" aria-live="polite"></p></div>`
  );
}

function show(box, state) {
  const input = box.querySelector('input');
  const line = box.querySelector('.bg-push-state');
  if (!input || !line) return;
  input.checked = !!state.on;
  input.disabled = !!state.unavailable;
  let text = state.unavailable ? BACKGROUND_TEXTS.unavailable : state.on ? BACKGROUND_TEXTS.on : BACKGROUND_TEXTS.off;
  if (state.error) text = `${BACKGROUND_TEXTS.failed}: ${state.error}`;
  line.textContent = text;
  box.classList.toggle('bg-push-error', !!state.error);
}

// The shell's answer as the switch reads it: { on, error }.
function answer(reply) {
  const r = reply && typeof reply === 'object' ? reply : {};
  return { on: r.on === true, error: typeof r.error === 'string' ? r.error : '' };
}

// Asks the shell what is installed and wires each drawn switch once.
export function wireBackgroundSwitch(root, win = globalThis) {
  for (const box of root.querySelectorAll('[data-bg-push]')) {
    const input = box.querySelector('input');
    if (!input || input._vemlaBgPush) continue;
    input._vemlaBgPush = true;
    const m = shellMorning(win);
    if (!m) {
      show(box, { on: false, unavailable: true });
      continue;
    }
    Promise.resolve()
      .then(() => m.backgroundState())
      .then(
        (r) => show(box, answer(r)),
        () => show(box, { on: false, unavailable: true }),
      );
    input.addEventListener('change', () => {
      const want = input.checked;
      input.disabled = true;
      Promise.resolve()
        .then(() => m.setBackground(want))
        .then(answer, (e) => ({ on: !want, error: String((e && e.message) || e) }))
        .then((state) => show(box, state));
    });
  }
}
