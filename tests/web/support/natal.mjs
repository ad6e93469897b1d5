// The natal library as the pages load it, and what the tests of the forms
// built on it (natal chart, Jyotish, Panchang) share.
import { createRequire } from 'node:module';
import { correctedOrigin } from '../../../web/src/natal-chart/origin.js';
import { page } from './widget.mjs';

const require = createRequire(import.meta.url);
// The library as it ships, without the page's corrections.
export const lib = require('circular-natal-horoscope-js');
export const tz = require('moment-timezone');

// The library with its Origin corrected for the time zones as the page
// corrects it.
export const Natal = {
  Origin: function Origin(r) {
    return correctedOrigin(lib.Origin, tz, r);
  },
  Horoscope: lib.Horoscope,
};

// Markup (a fragment, a result) parsed into a document of its own.
export const doc = (html) => new (page().window.DOMParser)().parseFromString(`<div>${html}</div>`, 'text/html');

// The city field's picker wiring: list, picker mark, the latitude, longitude
// and zone fields it writes, placeholder and autocomplete.
export function cityWiring(city) {
  return [
    city.getAttribute('list'),
    city.hasAttribute('data-vemla-city'),
    city.dataset.lat,
    city.dataset.lon,
    city.dataset.tz,
    city.placeholder,
    city.autocomplete,
  ];
}

// How often one press of `go` redraws the result container `res`, counted
// once the page's pending tasks have run.
export function drawsOnPress(dom, res, go) {
  let draws = 0;
  new dom.window.MutationObserver((m) => {
    draws += m.length;
  }).observe(res, { childList: true });
  go.click();
  return new Promise((resolve) => setTimeout(() => resolve(draws), 0));
}
