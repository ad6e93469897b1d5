// The frame's view of the outside world: the clock, timers and local storage.
// Everything time- or storage-dependent goes through here, so that tests can
// drive the clock and the timers themselves.
export const env = {
  now: () => new Date(),
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (id) => globalThis.clearTimeout(id),
  setInterval: (fn, ms) => globalThis.setInterval(fn, ms),
  clearInterval: (id) => globalThis.clearInterval(id),
  // The page's storage (the window's, where a window is given); reading
  // `localStorage` itself may throw where storage is disabled.
  storage() {
    try {
      return (globalThis.window || globalThis).localStorage || null;
    } catch {
      return null;
    }
  },
};

// The local calendar date as "YYYY-MM-DD".
export { todayYmd as dayKey } from '../shared/dates.js';
