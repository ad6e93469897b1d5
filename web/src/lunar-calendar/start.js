// How the calendar and divination engines start inside the single-page
// frame. The host inserts a calculator's fragment, runs its scripts (each
// engine anew on every opening) and then dispatches a synthetic
// DOMContentLoaded on the document.
//
// - The engine sets up at once when the document has already loaded, and
//   again on the next page-ready event (the setup binds each element once,
//   so running it twice is harmless).
// - Its page-ready listener removes itself after one call, so listeners do
//   not pile up over openings.
// - `anchor()` names the element the engine belongs to (its mount or form);
//   when it was present as the script ran and is gone from the page by the
//   time the event comes (the user has moved on to another calculator), the
//   late event is ignored, so one calculator never draws into another.
export function startEngine(setup, anchor = () => null) {
  const doc = document;
  const origin = anchor();
  const run = () => {
    if (origin && !origin.isConnected) return;
    setup();
  };
  doc.addEventListener('DOMContentLoaded', run, { once: true });
  if (doc.readyState !== 'loading') run();
}
