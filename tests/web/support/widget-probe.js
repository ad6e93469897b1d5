// A minimal engine on the shared widget helpers, bundled and run in a jsdom
// page by tests/web/shared-widget.test.mjs as the host runs an engine: anew
// on every opening, in the same page. It also hands the helpers of this run
// to the test (window.probeHelpers), so they act in the page's own realm.
import {
  startEngine,
  bindOnce,
  findMount,
  showResult,
  quietly,
  pageCalcId,
  fieldValue,
} from '../../../web/src/shared/widget.js';

const log = (window.probeLog = window.probeLog || []);

function compute() {
  log.push('compute');
  const res = document.getElementById('pr-res');
  res.textContent = 'готово';
  showResult(res);
}

function start() {
  log.push('start');
  let go = document.getElementById('pr-go');
  if (!go) {
    const mount = findMount({ engine: 'probe' });
    if (!mount) return;
    mount.innerHTML =
      '<button type="button" id="pr-go">Рассчитать</button><div id="pr-res" style="display:none"></div>';
    log.push('drawn');
    go = document.getElementById('pr-go');
  }
  bindOnce(go, 'data-pr-bound', compute);
}

startEngine('probe', start);
window.probeHelpers = { startEngine, bindOnce, findMount, showResult, quietly, pageCalcId, fieldValue };
