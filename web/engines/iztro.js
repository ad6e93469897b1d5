// Serves iztro (Zi Wei Dou Shu astrolabes) to the pages as window.Iztro, with
// the package's own lowercase name window.iztro beside it. Bundled from the
// package's CommonJS build, without a source map.
import * as iztroLib from 'iztro';

const api = iztroLib.astro ? iztroLib : iztroLib.default;
const iztro = { astro: api.astro, data: api.data, star: api.star, util: api.util };
window.Iztro = iztro;
window.iztro = iztro;
