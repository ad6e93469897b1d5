// Natal stars (Ming Gua): draws its form into the widget's mount, binds the
// compute button and writes the natal star, the eight sectors and this
// year's star in the wealth sector into the result block.
import { natalReading } from '../src/flying-stars/natal.js';
import { NATAL_FORM_HTML, natalResultHtml } from '../src/flying-stars/natal-render.js';
import { errorHtml } from '../src/shared/html.js';
import { bindOnce, findMount, showResult, startEngine } from '../src/shared/widget.js';
import { wireSpringBox } from '../src/gua/spring-box.js';
import { followBirthOffset } from '../src/shared/offset-field.js';

function compute() {
  const res = document.getElementById('fs-res');
  if (!res) return;
  const date = document.getElementById('fs-date');
  const gender = document.getElementById('fs-gender');
  const male = (gender ? gender.value : 'male') === 'male';
  const value = (id) => {
    const el = document.getElementById(id);
    return el ? el.value : '';
  };
  const box = document.getElementById('fs-before');
  const r = natalReading(date ? date.value : '', male, new Date().getFullYear(), {
    time: value('fs-time'),
    offset: value('fs-tz'),
    before: box ? box.checked : undefined,
  });
  res.innerHTML = r.error ? errorHtml(r.error) : natalResultHtml(r);
  showResult(res);
}

startEngine('natal-stars', () => {
  if (!document.getElementById('fs-go')) {
    const mount = findMount({ engine: 'natal-stars' });
    if (!mount) return;
    mount.innerHTML = NATAL_FORM_HTML;
  }
  // The offset follows the birth moment first; the box reads it after.
  followBirthOffset(document, { tzId: 'fs-tz', dateId: 'fs-date', timeId: 'fs-time', ruleId: 'fs-tz-rule' });
  wireSpringBox(document, {
    date: 'fs-date',
    time: 'fs-time',
    offset: 'fs-tz',
    box: 'fs-before',
    note: 'fs-before-note',
  });
  bindOnce(document.getElementById('fs-go'), 'data-fs-bound', compute);
});
