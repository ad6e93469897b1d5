// Frame script: draws the application into #app. The BaZi engine is loaded
// before it by the start page; when it is not there yet, the frame waits for
// the page's load event.
import { boot } from './src/app/boot.js';

if (window.BaziLib) boot();
else window.addEventListener('load', boot);
