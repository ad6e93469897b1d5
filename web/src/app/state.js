// Screen state of the frame and the single render entry point.
//
// `tab`: 'today' | 'calc' | 'history' | 'profile'
// `calc`: id of the open calculator, or null
// `editing`: the profile form is open for editing
export const state = { tab: 'today', calc: null, editing: false };

let renderFn = () => {};

// The router registers itself here; screens call render() after changing state.
export function setRender(fn) {
  renderFn = fn;
}

export function render() {
  renderFn();
}
