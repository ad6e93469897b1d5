// Screen state of the frame and the single render entry point.
//
// `tab`: 'today' | 'calc' | 'history' | 'profile'
// `calc`: id of the open calculator, or null
// `editing`: the profile form is open for editing
//
// Screens loaded later as scripts of their own (the Profile tab, the form)
// bundle their own copy of this module; both copies use the one record kept
// on the page's global object, so that every copy sees the same screen and
// calls the router's render.
const KEY = Symbol.for('velmo.frame.state');
const shared =
  globalThis[KEY] || (globalThis[KEY] = { state: { tab: 'today', calc: null, editing: false }, render: () => {} });

export const state = shared.state;

// The router registers itself here; screens call render() after changing state.
export function setRender(fn) {
  shared.render = fn;
}

export function render() {
  shared.render();
}
