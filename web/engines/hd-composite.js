// Human Design compatibility page: draws the two-person form into its own
// calculator's mount, loads the ephemeris and the bodygraph engine (unless
// the page has them already), then runs the compatibility engine, which
// binds the form's button.
import { findMount, loadScript, startEngine } from '../src/shared/widget.js';
import { STYLE, STYLE_ID, formHtml } from '../src/hd-compat/compat.js';
import { followBirthOffset } from '../src/shared/offset-field.js';

const CALC_ID = 'hd-sovmestimost';
const ENGINE_DIR = '/engines/';
const STARTED = 'data-hc-started';

// Loads one engine script; resolves when it has loaded or failed.
const load = (name) => loadScript(document, `${ENGINE_DIR}${name}.js?t=${Date.now()}`);

// The mount of this calculator's fragment (marked data-engine), or an
// unmarked mount on a page that shows no other calculator.
const mountHere = () => findMount({ engine: CALC_ID, page: CALC_ID });

function addStyle() {
  if (document.getElementById(STYLE_ID)) return;
  const style = document.createElement('style');
  style.id = STYLE_ID;
  style.textContent = STYLE;
  document.head.appendChild(style);
}

function drawForm(mount) {
  if (document.getElementById('hc-go') || !mount.isConnected) return;
  addStyle();
  mount.innerHTML = formHtml();
  for (const p of ['a', 'b']) {
    followBirthOffset(document, {
      tzId: `hc-${p}-tz`,
      dateId: `hc-${p}-date`,
      timeId: `hc-${p}-time`,
      ruleId: `hc-${p}-tz-rule`,
      placeId: `hc-${p}-city`,
    });
    if (window.VemlaCityPicker) window.VemlaCityPicker.attach(`hc-${p}-city`);
  }
}

async function start(mount) {
  if (!window.Ephemeris) await load('ephemeris');
  if (!window.HumanDesign) await load('human-design');
  // The user may have left for another calculator meanwhile.
  if (!mount.isConnected) return;
  drawForm(mount);
  // The place fields are the birth-place picker's (it binds them as it loads).
  if (!window.VemlaCityPicker) await load('city-picker');
  await load('hd-compat');
}

function setup() {
  const mount = mountHere();
  if (!mount || mount.hasAttribute(STARTED)) return;
  mount.setAttribute(STARTED, '1');
  // The form comes first, so that the page can fill it while the libraries load.
  drawForm(mount);
  start(mount);
}

startEngine('hd-composite', setup);
