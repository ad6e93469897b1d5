// Natal stars (Ming Gua): draws its form into the widget's mount, binds the
// compute button and writes the natal star, the eight sectors and this
// year's star in the wealth sector into the result block.
import { natalReading } from '../src/flying-stars/natal.js';
import { NATAL_FORM_HTML, natalResultHtml } from '../src/flying-stars/natal-render.js';
import { errorHtml } from '../src/shared/html.js';
import { onPageReady, bindClick, reveal } from '../src/gua/page.js';

function compute() {
  const res = document.getElementById('fs-res');
  if (!res) return;
  const date = document.getElementById('fs-date');
  const gender = document.getElementById('fs-gender');
  const male = (gender ? gender.value : 'male') === 'male';
  const r = natalReading(date ? date.value : '', male, new Date().getFullYear());
  res.innerHTML = r.error ? errorHtml(r.error) : natalResultHtml(r);
  reveal(res);
}

// The mount of this engine's own fragment (marked data-engine="natal-stars").
// The page-ready event is announced again for every calculator opened later,
// and a copy of this script may arrive after the user has moved on: neither
// may draw into another calculator's widget.
function ownMount() {
  const mount = document.getElementById('velmo-app-root') || document.getElementById('velmo-calc');
  const owner = mount && mount.closest('[data-engine]');
  return owner && owner.getAttribute('data-engine') === 'natal-stars' ? mount : null;
}

onPageReady('__velmoNatalStarsReady', () => {
  if (!document.getElementById('fs-go')) {
    const mount = ownMount();
    if (!mount) return;
    mount.innerHTML = NATAL_FORM_HTML;
  }
  bindClick(document.getElementById('fs-go'), 'data-fs-bound', compute);
});
