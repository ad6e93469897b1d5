// Ethnic calculators: runic code, Mayan Tzolkin, enneagram, Tibetan Mewa,
// circle of Svarog, Kabbalah tree, druid trees and Egyptian gods. One script
// serves the eight widgets and the combined report's hidden bay, which holds
// all eight mounts at once. Each mount element is drawn and bound once (a
// flag on the element): reopening gives one form and one result, and one
// press computes once.
import { CALCULATORS, formHtml, resultHtml } from '../src/ethnic/calculators.js';
import { findMount, startEngine } from '../src/shared/widget.js';
import { keepResultData } from '../src/shared/result-data.js';

const MOUNT_FLAG = 'velmoEthnic'; // data-velmo-ethnic="<calculator key>"

function drawn(mount, calc) {
  return mount.dataset[MOUNT_FLAG] === calc.key && !!mount.querySelector('#' + calc.button);
}

function setUpOne(doc, calc, pathname) {
  const mount = findMount({ own: calc.mount, page: calc.page, standalone: false }, doc, pathname);
  if (!mount || drawn(mount, calc)) return;
  mount.innerHTML = formHtml(calc);
  mount.dataset[MOUNT_FLAG] = calc.key;
  // The handler keeps the elements of this very form, so a press never reads
  // or writes another calculator's or another opening's elements.
  const input = mount.querySelector('#' + calc.input);
  const button = mount.querySelector('#' + calc.button);
  const result = mount.querySelector('#' + calc.result);
  button.addEventListener('click', (event) => {
    event.preventDefault();
    const { html, data } = resultHtml(calc, input.value);
    result.innerHTML = html;
    keepResultData(result, data);
    result.style.display = 'block';
  });
}

function setUp() {
  const doc = window.document;
  const pathname = (window.location && window.location.pathname) || '';
  for (const calc of CALCULATORS) {
    try {
      setUpOne(doc, calc, pathname);
    } catch (err) {
      // One broken mount must not keep the other calculators from drawing.
      if (window.console) window.console.error(err);
    }
  }
}

startEngine('ethnic-calcs', setUp);
