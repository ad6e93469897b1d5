// Birthday character widget: draws its card into the mount (unless bc-go
// already exists) and shows the image of the day of the entered date.
import { esc, errorHtml } from '../src/shared/html.js';
import { bindOnce, onPageReady, ownMount, showResult } from '../src/shared/widget.js';
import { birthdayCharacter, characterHtml, TEXTS } from '../src/birthday-character/character.js';

const LISTENING = Symbol.for('velmo.birthday-character.listening');

function formHtml() {
  return '<div class="bc-card" style="max-width:620px;margin:0 auto;background:#fffdf9;border:1px solid #ece3d6;'
    + 'border-radius:16px;padding:22px 20px;box-shadow:0 2px 10px rgba(120,80,20,.08)">'
    + `<label for="bc-date" style="display:block;font-weight:600;margin-bottom:6px">${esc(TEXTS.dateLabel)}</label>`
    + '<input type="date" id="bc-date" style="width:100%;padding:10px 12px;border-radius:10px;border:1px solid #ece3d6;font-size:16px">'
    + `<button type="button" id="bc-go" style="display:block;width:100%;margin-top:16px;padding:14px;border:0;border-radius:999px;`
    + `color:#fff;font-size:16px;font-weight:700;cursor:pointer;background:linear-gradient(135deg,#d4a017,#c1121f)">${esc(TEXTS.button)}</button>`
    + '<div id="bc-res" style="display:none;margin-top:20px"></div>'
    + '</div>';
}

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
  const mount = ownMount('birthday-character');
  if (!mount) return;
  let go = document.getElementById('bc-go');
  if (!go) {
    mount.innerHTML = formHtml();
    go = document.getElementById('bc-go');
  }
  bindOnce(go, 'data-bc-bound', (ev) => { ev.preventDefault(); compute(); });
}

// Every opening runs this script again and re-announces the page-ready event:
// one page-level listener is enough, and start() binds each button once.
onPageReady(LISTENING, start);
