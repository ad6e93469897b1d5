// Birth-place picker: a suggestion list under a text input, searching the
// place table (the built-in cities laid over the gazetteer, loaded from
// /data/places.txt the first time a place field is used), and companion
// fields (latitude, longitude, UTC offset, IANA zone) written when a place
// is chosen. Registers window.VemlaCityPicker.
//
// Markup form:
//   <input data-vemla-city data-lat="x-lat" data-lon="x-lon" data-tz="x-tz"
//          data-zone="x-zone" data-date="x-date" data-time="x-time">
// All companions are optional. With data-date (and data-time) the offset
// written is the one in force at that birth date and time, summer time
// included; without, the place's standard offset.
//
// The input becomes an ARIA combobox owning a listbox placed right after it:
// arrow keys move through the suggestions, Enter chooses, Escape closes.
// Choosing writes the companions (each gets input, then change), then the
// input gets a "vemla-place" event (detail: the place record) and change.
// Typing the whole name of a built-in city writes its companions at once,
// as before; a gazetteer place typed in full is taken on change when its
// name is unique. Nothing is ever written after the table arrives: a form
// filled meanwhile keeps its values.
//
// The start page loads this script once, and some widgets load it again;
// each run replaces the global object. An input is bound only once (a flag
// on the element survives later runs), the table is loaded once per page,
// and the page-ready listener is added only once per page.
import { CITIES, lookupCity } from '../src/city-picker/lookup.js';
import { parsePlaces, withListedCities } from '../src/places/table.js';
import { buildSearch, searchPlaces, exactPlaces, placeWhere, placeLines } from '../src/places/search.js';
import { standardOffset, suggestZone } from '../src/places/manual.js';
import { wallClockOffset, zoneKnown } from '../src/shared/zones.js';
import { esc } from '../src/shared/html.js';
import { startEngine } from '../src/shared/widget.js';

const TABLE_URL = '/data/places.txt';
const BOUND = 'data-vemla-city-bound';
const STORE = '__vemlaPlaceTable'; // { promise, index, error } shared by every run
const STYLE_ID = 'vemla-place-style';
const LIMIT = 8;

const TEXTS = Object.freeze({
  loading: 'Загружаю список мест…',
  failed: 'Список мест не загрузился — укажите координаты вручную.',
  none: 'Такого места нет в списке — укажите координаты вручную.',
  listLabel: 'Подходящие места',
});

// ---------------------------------------------------------------- the table

function store() {
  if (!window[STORE]) window[STORE] = { promise: null, index: null, error: null };
  return window[STORE];
}

// Loads the table once per page; resolves to the search index (or null
// when it could not be loaded).
function load() {
  const s = store();
  if (!s.promise) {
    s.promise = Promise.resolve()
      .then(() => window.fetch(TABLE_URL))
      .then((res) => {
        if (!res.ok) throw new Error(`HTTP ${res.status}`);
        return res.text();
      })
      .then((text) => {
        s.index = buildSearch(withListedCities(parsePlaces(text), CITIES));
        return s.index;
      })
      .catch((e) => {
        s.error = e;
        return null;
      });
  }
  return s.promise;
}

const loaded = () => store().index;

// ---------------------------------------------------------------- writing

function fire(el, type, detail) {
  try {
    const View = el.ownerDocument.defaultView;
    const ev =
      detail === undefined
        ? new View.Event(type, { bubbles: true })
        : new View.CustomEvent(type, { bubbles: true, detail });
    el.dispatchEvent(ev);
  } catch (e) {
    // a listener of the page failed: the value is written all the same
  }
}

function writeCompanion(doc, id, value) {
  if (!id) return;
  const field = doc.getElementById(id);
  if (!field) return;
  field.value = String(value);
  fire(field, 'input');
  fire(field, 'change');
}

// The offset to write for a place: in force at the form's birth date and
// time when the form has them, else the standard one.
function offsetFor(place, doc, opts) {
  const zone = place.zone || (place.listed && place.listed.iana);
  const standard = place.listed ? place.listed.tz : null;
  if (!zone || !zoneKnown(zone)) return standard;
  const dateEl = opts.dateId ? doc.getElementById(opts.dateId) : null;
  const timeEl = opts.timeId ? doc.getElementById(opts.timeId) : null;
  const d = dateEl ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(dateEl.value || '') : null;
  try {
    if (d) {
      const t = timeEl ? /^(\d{1,2}):(\d{2})/.exec(timeEl.value || '') : null;
      return wallClockOffset(
        zone,
        Number(d[1]),
        Number(d[2]),
        Number(d[3]),
        t ? Number(t[1]) : 12,
        t ? Number(t[2]) : 0,
      ).offset;
    }
    return standard !== null ? standard : standardOffset(zone);
  } catch (e) {
    return standard;
  }
}

function writePlace(el, place, opts) {
  const doc = el.ownerDocument;
  writeCompanion(doc, opts.latId, place.lat);
  writeCompanion(doc, opts.lonId, place.lon);
  const tz = offsetFor(place, doc, opts);
  if (tz !== null && tz !== undefined) writeCompanion(doc, opts.tzId, tz);
  writeCompanion(doc, opts.zoneId, place.zone || '');
}

// ---------------------------------------------------------------- the list

const CSS = `
.vp-list{position:absolute;z-index:30;box-sizing:border-box;list-style:none;margin:4px 0 0;padding:4px;max-height:264px;overflow-y:auto;border:1px solid var(--line,#ece3d6);border-radius:10px;background:var(--card,#fffdf9);color:var(--ink,#3a3027);box-shadow:var(--shadow,0 1px 0 rgba(120,80,20,.13));font-weight:400;text-align:left}
.vp-list[hidden]{display:none}
.vp-opt{padding:8px 10px;border-radius:8px;cursor:pointer;line-height:1.3;overflow-wrap:anywhere}
.vp-opt[aria-selected="true"],.vp-opt:hover{background:rgba(212,160,23,.18)}
.vp-name{display:block;font-size:15px;font-weight:600}
.vp-where{display:block;font-size:12.5px;color:var(--muted,#8a7d6a)}
.vp-note{padding:8px 10px;font-size:13px;color:var(--muted,#8a7d6a)}
`;

function ensureStyle(doc) {
  if (doc.getElementById(STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = STYLE_ID;
  style.textContent = CSS;
  (doc.head || doc.documentElement).appendChild(style);
}

// The floating list is as wide as its field, also after the window is
// resized while it is open (one listener per document).
function fitWidth(el, list) {
  if (el.offsetWidth) list.style.width = `${el.offsetWidth}px`;
}
function refitOnResize(doc) {
  const win = doc.defaultView;
  if (!win || win.__vemlaPlaceRefit) return;
  win.__vemlaPlaceRefit = true;
  win.addEventListener('resize', () => {
    for (const list of doc.querySelectorAll('.vp-list:not([hidden])')) {
      const el = doc.querySelector(`[aria-controls="${list.id}"]`);
      if (el) fitWidth(el, list);
    }
  });
}

let listSeq = 0;
function listFor(el) {
  const doc = el.ownerDocument;
  const id = el.getAttribute('aria-controls');
  let list = id ? doc.getElementById(id) : null;
  if (list) return list;
  listSeq += 1;
  list = doc.createElement('ul');
  list.id = `${el.id || 'vemla-place'}-places-${listSeq}`;
  list.className = 'vp-list';
  list.setAttribute('role', 'listbox');
  list.setAttribute('aria-label', TEXTS.listLabel);
  list.hidden = true;
  refitOnResize(doc);
  el.insertAdjacentElement('afterend', list);
  el.setAttribute('aria-controls', list.id);
  return list;
}

function bind(el, options) {
  if (!el || el.hasAttribute(BOUND)) return el;
  el.setAttribute(BOUND, '1');
  const o = options || {};
  const attr = (name) => el.getAttribute(name) || '';
  const opts = {
    latId: o.latId || attr('data-lat'),
    lonId: o.lonId || attr('data-lon'),
    tzId: o.tzId || attr('data-tz'),
    zoneId: o.zoneId || attr('data-zone'),
    dateId: o.dateId || attr('data-date'),
    timeId: o.timeId || attr('data-time'),
  };
  const doc = el.ownerDocument;
  ensureStyle(doc);
  // The old built-in suggestion list would open over this one; a list of
  // the page's own stays.
  if (el.getAttribute('list') === 'vemla-cities') el.removeAttribute('list');
  if (!el.hasAttribute('autocomplete')) el.setAttribute('autocomplete', 'off');
  el.setAttribute('role', 'combobox');
  el.setAttribute('aria-autocomplete', 'list');
  el.setAttribute('aria-expanded', 'false');
  const list = listFor(el);

  let shown = [];
  let active = -1;

  // The list floats over the form below the field: closing it when the field
  // loses focus must not move the button the pointer is pressing.
  const show = () => {
    fitWidth(el, list);
    list.hidden = false;
  };
  const close = () => {
    list.hidden = true;
    el.setAttribute('aria-expanded', 'false');
    el.removeAttribute('aria-activedescendant');
    active = -1;
  };
  const mark = () => {
    [...list.children].forEach((li, i) => li.setAttribute('aria-selected', i === active ? 'true' : 'false'));
    const li = active >= 0 ? list.children[active] : null;
    if (li) {
      el.setAttribute('aria-activedescendant', li.id);
      if (typeof li.scrollIntoView === 'function') li.scrollIntoView({ block: 'nearest' });
    } else el.removeAttribute('aria-activedescendant');
  };
  const note = (text) => {
    shown = [];
    active = -1;
    list.innerHTML = `<li class="vp-note" role="presentation">${esc(text)}</li>`;
    show();
    el.setAttribute('aria-expanded', 'false');
  };
  const draw = () => {
    const text = el.value || '';
    if (!text.trim() || doc.activeElement !== el) {
      close();
      return;
    }
    const index = loaded();
    if (!index) {
      if (store().error) note(TEXTS.failed);
      else {
        note(TEXTS.loading);
        load().then(() => draw());
      }
      return;
    }
    shown = searchPlaces(index, text, LIMIT);
    if (!shown.length) {
      note(TEXTS.none);
      return;
    }
    const lines = placeLines(shown);
    list.innerHTML = shown
      .map((p, i) => {
        const where = lines[i];
        return (
          `<li class="vp-opt" role="option" id="${esc(list.id)}-${i}" aria-selected="false">` +
          `<span class="vp-name">${esc(p.name)}</span>${where ? `<span class="vp-where">${esc(where)}</span>` : ''}</li>`
        );
      })
      .join('');
    active = -1;
    show();
    el.setAttribute('aria-expanded', 'true');
    el.removeAttribute('aria-activedescendant');
  };
  const choose = (place) => {
    close();
    el.value = place.name;
    el.setAttribute('data-place-where', placeWhere(place));
    writePlace(el, place, opts);
    fire(el, 'vemla-place', place);
    fire(el, 'change');
  };

  el.addEventListener('input', () => {
    el.removeAttribute('data-place-where');
    const city = lookupCity(el.value);
    if (city) writePlace(el, { ...city, zone: city.iana, listed: city }, opts);
    draw();
  });
  el.addEventListener('change', () => {
    if (el.hasAttribute('data-place-where')) return; // chosen from the list: written already
    const city = lookupCity(el.value);
    if (city) {
      writePlace(el, { ...city, zone: city.iana, listed: city }, opts);
      return;
    }
    const index = loaded();
    const same = index ? exactPlaces(index, el.value) : [];
    if (same.length === 1) {
      el.setAttribute('data-place-where', placeWhere(same[0]));
      writePlace(el, same[0], opts);
      fire(el, 'vemla-place', same[0]);
    }
  });
  el.addEventListener('focus', () => {
    load();
  });
  el.addEventListener('blur', close);
  el.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      if (list.hidden || !shown.length) {
        draw();
        if (!shown.length) return;
      }
      e.preventDefault();
      const step = e.key === 'ArrowDown' ? 1 : -1;
      active = active < 0 && step < 0 ? shown.length - 1 : (active + step + shown.length) % shown.length;
      mark();
    } else if (e.key === 'Enter') {
      if (!list.hidden && shown.length) {
        e.preventDefault();
        choose(shown[active >= 0 ? active : 0]);
      }
    } else if (e.key === 'Escape') {
      if (!list.hidden) {
        e.preventDefault();
        close();
      }
    }
  });
  // A press on a suggestion keeps the focus in the input.
  list.addEventListener('mousedown', (e) => e.preventDefault());
  list.addEventListener('click', (e) => {
    const li = e.target && e.target.closest ? e.target.closest('.vp-opt') : null;
    const i = li ? [...list.children].indexOf(li) : -1;
    if (i >= 0 && shown[i]) choose(shown[i]);
  });
  return el;
}

function attach(target, options) {
  const el = typeof target === 'string' ? document.getElementById(target) : target;
  if (!el) return el || null;
  return bind(el, options);
}

function refresh() {
  document.querySelectorAll('[data-vemla-city]').forEach((el) => bind(el));
}

window.VemlaCityPicker = {
  cities: CITIES,
  lookup: (text) => lookupCity(text),
  attach,
  refresh,
  // The gazetteer, for forms that resolve a typed place themselves.
  load,
  loaded: () => !!loaded(),
  failed: () => !!store().error,
  search: (text, limit = LIMIT) => (loaded() ? searchPlaces(loaded(), text, limit) : []),
  // Every place named exactly so (null while the table is not loaded).
  places: (text) => (loaded() ? exactPlaces(loaded(), text) : null),
  suggestZone: (lat, lon) => (loaded() ? suggestZone(loaded().places, lat, lon) : null),
  placeList: () => (loaded() ? loaded().places : null),
  where: placeWhere,
  standardOffset,
};

// Widgets inserted later by the calculator host are bound when it announces
// them with a page-ready event; the listener asks the current global object
// (a replaced or broken picker must not break the page-ready event).
startEngine('city-picker', () => window.VemlaCityPicker.refresh());
