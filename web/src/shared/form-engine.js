// Engines whose widget is one form of their fragment or their own: fields
// `<prefix>-…`, a button `<prefix>-go` and a result container `<prefix>-res`.
import { esc, errorHtml } from './html.js';
import { keepResultData } from './result-data.js';
import { bindOnce, fieldValue, startEngine, findMount, showResult } from './widget.js';

// The plain form: the date field under its label (1990-05-15 to start
// with), the button and the hidden result container.
export function dateFormHtml(prefix, label, button) {
  return (
    '<div class="calc-box">' +
    '<div class="calc-inputs-row"><div>' +
    `<label for="${prefix}-date">${esc(label)}</label>` +
    `<input type="date" id="${prefix}-date" value="1990-05-15">` +
    '</div></div>' +
    `<button type="button" id="${prefix}-go" class="calc-submit-btn">${esc(button)}</button>` +
    `<div id="${prefix}-res" class="calc-res" style="display:none;margin-top:20px"></div>` +
    '</div>'
  );
}

// Starts engine `engine` (see startEngine). A page that already holds the
// form (the combined report's hidden copy) has its button bound as it is;
// otherwise `formHtml()` is drawn into the engine's mount. A press computes
// `calc(value)` and draws `html(result)`, or the error it reports or
// throws; the result is kept on the container for readers such as the
// combined report, and `after(res, result)` adds what only the page can
// give.
export function startFormEngine(engine, prefix, { formHtml, calc, html, after = null }) {
  const id = (part) => `${prefix}-${part}`;

  function compute() {
    const res = document.getElementById(id('res'));
    if (!res) return;
    const input = document.getElementById(id('date'));
    keepResultData(res, null);
    try {
      const r = calc(input ? input.value : '');
      if (r.error) {
        res.innerHTML = errorHtml(r.error);
      } else {
        res.innerHTML = html(r);
        if (after) after(res, r);
        keepResultData(res, r);
      }
    } catch (e) {
      res.innerHTML = errorHtml(String(e && e.message ? e.message : e));
    }
    showResult(res);
  }

  startEngine(engine, () => {
    let go = document.getElementById(id('go'));
    if (!go) {
      const mount = findMount({ engine });
      if (!mount) return;
      mount.innerHTML = formHtml();
      go = document.getElementById(id('go'));
    }
    bindOnce(go, `data-${prefix}-bound`, (ev) => {
      ev.preventDefault();
      compute();
    });
  });
}

// Starts engine `engine` whose fragment holds a birth form: the fields
// `<prefix>-date`, `-time`, `-lat` and `-lon`. A press draws
// `draw({ date, time, lat, lon })` — { html, data } — into the result
// container and keeps the data on it. `prepare()` runs on each start of a
// page that holds the form, before the button is bound.
export function startBirthFormEngine(engine, prefix, draw, prepare = null) {
  const id = (part) => `${prefix}-${part}`;

  function compute() {
    const res = document.getElementById(id('res'));
    if (!res) return;
    const [date, time, lat, lon] = ['date', 'time', 'lat', 'lon'].map((part) => fieldValue(id(part)));
    const { html, data = null } = draw({ date, time, lat, lon });
    res.innerHTML = html;
    keepResultData(res, data);
    showResult(res);
  }

  startEngine(engine, () => {
    const go = document.getElementById(id('go'));
    if (!go) return;
    if (prepare) prepare();
    bindOnce(go, `data-${prefix}-bound`, compute);
  });
}
