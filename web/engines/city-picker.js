// City picker: a suggestion list of the built-in cities for text inputs, and
// companion fields (latitude, longitude, UTC offset) filled in as soon as the
// typed text names a listed city. Registers window.VemlaCityPicker.
//
// Markup form:
//   <input list="vemla-cities" data-vemla-city data-lat="x-lat" data-lon="x-lon" data-tz="x-tz">
// The start page loads this script once, and some widgets load it again; each
// run replaces the global object. An input is bound only once (an attribute
// on the element survives later runs), the suggestion list exists only once, and the
// page-ready listener is added only once per page.
import { CITIES, lookupCity } from '../src/city-picker/lookup.js';
import { bindOnce, startEngine } from '../src/shared/widget.js';

const LIST_ID = 'vemla-cities';
const BOUND = 'data-vemla-city-bound';

function ensureList(doc) {
  let list = doc.getElementById(LIST_ID);
  if (!list) {
    const parent = doc.body || doc.documentElement;
    if (!parent) return null;
    list = doc.createElement('datalist');
    list.id = LIST_ID;
    parent.appendChild(list);
  }
  // A list left empty (for example one declared by a widget) gets the cities too.
  if (!list.querySelector('option')) {
    const frag = doc.createDocumentFragment();
    for (const city of CITIES) {
      const option = doc.createElement('option');
      option.value = city.name;
      frag.appendChild(option);
    }
    list.appendChild(frag);
  }
  return list;
}

function fire(el, type) {
  try {
    const View = el.ownerDocument.defaultView;
    el.dispatchEvent(new View.Event(type, { bubbles: true }));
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

function bind(el, options) {
  if (!el || el.hasAttribute(BOUND)) return el;
  const opts = options || {};
  const latId = opts.latId || el.getAttribute('data-lat') || '';
  const lonId = opts.lonId || el.getAttribute('data-lon') || '';
  const tzId = opts.tzId || el.getAttribute('data-tz') || '';
  if (!el.getAttribute('list')) el.setAttribute('list', LIST_ID);
  if (!el.hasAttribute('autocomplete')) el.setAttribute('autocomplete', 'off');

  const onEdit = () => {
    const city = lookupCity(el.value);
    if (!city) return; // not a listed city: the companion fields stay as they are
    const doc = el.ownerDocument;
    writeCompanion(doc, latId, city.lat);
    writeCompanion(doc, lonId, city.lon);
    writeCompanion(doc, tzId, city.tz);
  };
  bindOnce(el, BOUND, onEdit, 'input');
  el.addEventListener('change', onEdit);
  return el;
}

function attach(target, options) {
  const el = typeof target === 'string' ? document.getElementById(target) : target;
  if (!el) return el || null;
  ensureList(el.ownerDocument || document);
  return bind(el, options);
}

function refresh() {
  ensureList(document);
  document.querySelectorAll('[data-vemla-city]').forEach((el) => bind(el));
}

window.VemlaCityPicker = {
  cities: CITIES,
  lookup: (text) => lookupCity(text),
  attach,
  refresh,
};

// Widgets inserted later by the calculator host are bound when it announces
// them with a page-ready event; the listener asks the current global object
// (a replaced or broken picker must not break the page-ready event).
startEngine('city-picker', () => window.VemlaCityPicker.refresh());
