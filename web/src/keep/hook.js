// The buttons that keep a reading or the data, as the frame draws them. The
// work behind them (/engines/keep.js) is loaded on the first press, so that
// start-up does not carry it.
import { loadScript } from '../shared/widget.js';

const ENGINE = '/engines/keep.js';
let loading = null;

// window.VelmoKeep, loaded once per page; null when it cannot be loaded.
function keepApi(win) {
  if (win.VelmoKeep) return Promise.resolve(win.VelmoKeep);
  if (!loading) {
    loading = loadScript(win.document, ENGINE).then(() => {
      loading = null;
      return win.VelmoKeep || null;
    });
  }
  return loading;
}

const LOAD_FAILED = 'Не удалось загрузить сохранение — попробуйте ещё раз.';

function run(win, status, call) {
  keepApi(win).then((api) => {
    if (!api) {
      status.textContent = LOAD_FAILED;
      status.classList.add('err');
      return;
    }
    call(api);
  });
}

// The row above a calculator: "Сохранить PDF" and "Печать" of what the
// screen shows, with a status line for the outcome.
export function addKeepBar(mount, title, profile) {
  const doc = mount.ownerDocument;
  const win = doc.defaultView;
  const root = mount.parentNode;
  if (!root || root.querySelector('.keep-bar')) return null;
  const bar = doc.createElement('div');
  bar.className = 'keep-bar';
  bar.setAttribute('role', 'toolbar');
  bar.setAttribute('aria-label', 'Сохранить разбор');
  bar.innerHTML =
    '<button type="button" class="keep-btn" data-keep="pdf">Сохранить PDF</button>' +
    '<button type="button" class="keep-btn" data-keep="print">Печать</button>' +
    '<p class="keep-status" role="status" aria-live="polite"></p>';
  root.insertBefore(bar, mount);
  const status = bar.querySelector('.keep-status');
  const buttons = [...bar.querySelectorAll('button')];
  for (const b of buttons) {
    b.addEventListener('click', () => {
      const ctx = { root, title, profile, status, buttons };
      run(win, status, (api) => (b.dataset.keep === 'pdf' ? api.savePdf(ctx, win) : api.printPage(ctx, win)));
    });
  }
  return bar;
}

// The Profile tab's block: "Сохранить копию данных", "Восстановить из копии".
export function keepDataHtml() {
  return `<section class="card keep-card" aria-labelledby="keep-h">
<h3 id="keep-h" class="keep-h">Копия данных</h3>
<p class="muted note">Профиль, история дней и журнал расчётов — в одном файле: чтобы перенести их на другой компьютер или вернуть после переустановки.</p>
<button type="button" id="keep-save" class="btn ghost">Сохранить копию данных</button>
<button type="button" id="keep-open" class="btn ghost">Восстановить из копии</button>
<div id="keep-panel"></div>
<p id="keep-status" class="keep-status" role="status" aria-live="polite"></p>
</section>`;
}

// Wires the block drawn by keepDataHtml inside `root`; `render` draws the
// frame again after a restore.
export function wireKeepData(root, render) {
  const find = (id) => root.querySelector(`#${id}`);
  const save = find('keep-save');
  const open = find('keep-open');
  if (!save || !open || save.hasAttribute('data-keep-bound')) return;
  save.setAttribute('data-keep-bound', '');
  const win = root.ownerDocument.defaultView;
  const status = find('keep-status');
  const buttons = [save, open];
  save.addEventListener('click', () => run(win, status, (api) => api.saveBackup({ status, buttons }, win)));
  open.addEventListener('click', () =>
    run(win, status, (api) =>
      api.openBackup({ panel: find('keep-panel'), status, buttons, render, opener: open }, win),
    ),
  );
}
