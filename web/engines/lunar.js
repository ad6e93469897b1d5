// Serves lunar-javascript to the pages as plain globals: window.Solar,
// window.Lunar and every other class the library exports (LunarUtil,
// SolarUtil, EightChar, …). The package is CommonJS; the bundler wraps it in
// its own module scope, so no global `module`/`exports` is ever created.
import * as lunarLib from 'lunar-javascript';

const exported = lunarLib.default && typeof lunarLib.default === 'object' ? lunarLib.default : lunarLib;
for (const name of Object.keys(exported)) {
  if (name !== 'default' && name !== '__esModule') window[name] = exported[name];
}
