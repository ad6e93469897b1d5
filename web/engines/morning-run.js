// The page's side of `velmo --morning`: the morning check and its outcome to
// the shell, with nothing of the frame. The shell opens /morning.html (the
// BaZi engine and this script); the start page loads it when opened with
// "?morning" by the shell.
import { isMorningRun, morningMode } from '../src/app/morning.js';

if (isMorningRun(globalThis)) morningMode(globalThis);
