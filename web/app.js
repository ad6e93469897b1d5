// Frame script: draws the application into #app. The BaZi engine is not
// part of the start page; the frame loads it when a screen needs it.
import { boot } from './src/app/boot.js';

boot();
