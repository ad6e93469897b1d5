// Birthday character widget: draws its card into the mount (unless bc-go
// already exists) and shows the image of the day of the entered date.
import { errorHtml } from '../src/shared/html.js';
import { bindOnce, startEngine, findMount, showResult } from '../src/shared/widget.js';
import { birthdayCharacter, characterHtml, formHtml } from '../src/birthday-character/character.js';

function compute() {
  const res = document.getElementById('bc-res');
  if (!res) return;
  const input = document.getElementById('bc-date');
  try {
    const r = birthdayCharacter(input ? input.value : '');
    res.innerHTML = r.error ? errorHtml(r.error) : characterHtml(r);
  } catch (e) {
    res.innerHTML = errorHtml(String(e && e.message ? e.message : e));
  }
  showResult(res);
}

function start() {
  const mount = findMount({ engine: 'birthday-character' });
  if (!mount) return;
  let go = document.getElementById('bc-go');
  if (!go) {
    mount.innerHTML = formHtml();
    go = document.getElementById('bc-go');
  }
  bindOnce(go, 'data-bc-bound', (ev) => {
    ev.preventDefault();
    compute();
  });
}

startEngine('birthday-character', start);
