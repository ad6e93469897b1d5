// I Ching widget: the hexagram of the day for the date field, or a cast of
// three coins per line with the changing lines and the hexagram they lead to.
import { errorHtml } from '../src/shared/html.js';
import { todayYmd } from '../src/shared/dates.js';
import { bindOnce, showResult, startEngine } from '../src/shared/widget.js';
import { castHexagram, cleanQuestion, dayHexagram } from '../src/iching/oracle.js';
import { readingHtml } from '../src/iching/render.js';

const BOUND = 'data-ic-bound';

function show(res, html) {
  res.innerHTML = html;
  showResult(res);
}

function onDay(doc) {
  const res = doc.getElementById('ic-res');
  if (!res) return;
  const input = doc.getElementById('ic-date');
  const reading = dayHexagram(input ? input.value : '');
  if (!reading) {
    show(res, errorHtml('Укажите дату.'));
    return;
  }
  show(res, readingHtml(reading));
}

function onCast(doc) {
  const res = doc.getElementById('ic-res');
  if (!res) return;
  const q = doc.getElementById('ic-question');
  show(res, readingHtml(castHexagram(Math.random), cleanQuestion(q ? q.value : '')));
}

function init() {
  const doc = document;
  const day = doc.getElementById('ic-day');
  const cast = doc.getElementById('ic-cast');
  if (!day && !cast) return;
  const date = doc.getElementById('ic-date');
  if (date && !date.value) date.value = todayYmd();
  bindOnce(day, BOUND, () => onDay(doc));
  bindOnce(cast, BOUND, () => onCast(doc));
}

startEngine('iching', init);
