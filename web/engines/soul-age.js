// Soul age widget: the date form, and the paragraphs a page may carry for
// the age found.
import { startFormEngine } from '../src/shared/form-engine.js';
import { formHtml, soulAge, soulHtml } from '../src/soul-age/age.js';

// Copies of the paragraphs a page may carry for this age (an element soul-N).
function copyDescription(res, n) {
  const target = res.querySelector('.sa-desc');
  const source = document.getElementById('soul-' + n);
  if (!target || !source || res.contains(source)) return;
  const paras = source.tagName === 'P' ? [source] : [...source.querySelectorAll('p')];
  for (const p of paras) {
    const copy = p.cloneNode(true);
    copy.removeAttribute('id');
    target.appendChild(copy);
  }
}

startFormEngine('soul-age', 'sa', {
  formHtml,
  calc: soulAge,
  html: soulHtml,
  after: (res, r) => copyDescription(res, r.n),
});
