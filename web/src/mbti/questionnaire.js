// Personality type test: 20 forced-choice pairs, five per dichotomy.
import { esc } from '../shared/html.js';
import { QUESTIONS, TYPES } from './texts.js';

export { QUESTIONS, TYPES };

export const SCALES = ['EI', 'SN', 'TF', 'JP'];

export const TEXTS = {
  title: '🧠 Тест на Тип Личности (MBTI · 16 психотипов)',
  intro:
    'Ответьте на 20 вопросов, выбирая в каждой паре утверждение, которое ближе именно вам. Отвечайте о себе настоящем, первая реакция обычно точнее.',
  ask: 'Что вам ближе?',
  button: 'Определить мой тип →',
  unansweredA: 'Пожалуйста, ответьте на все вопросы (осталось без ответа: ',
  unansweredB: ').',
  resultA: 'Ваш психотип: ',
  closing:
    'Результат описывает предпочтения, а не жёсткие рамки: при пограничных шкалах повторное прохождение может уточнить тип.',
};

// Counts the answers ('a', 'b', or anything else for unanswered), one per
// question in display order.
export function score(answers) {
  const counts = { E: 0, I: 0, S: 0, N: 0, T: 0, F: 0, J: 0, P: 0 };
  let unanswered = 0;
  QUESTIONS.forEach(([scale], i) => {
    const ans = answers[i];
    if (ans === 'a') counts[scale[0]] += 1;
    else if (ans === 'b') counts[scale[1]] += 1;
    else unanswered += 1;
  });
  return { counts, unanswered };
}

// The four letters; a tie on a scale gives its second pole.
export function typeCode(counts) {
  return SCALES.map((s) => (counts[s[0]] > counts[s[1]] ? s[0] : s[1])).join('');
}

// The first pole's share of a scale in whole percent (an empty scale counts as 1).
export function share(left, right) {
  return Math.round((left / (left + right || 1)) * 100);
}

// Evaluates a set of answers: { unanswered } when any is missing, else the type.
export function evaluate(answers) {
  const { counts, unanswered } = score(answers);
  if (unanswered > 0) return { unanswered, error: TEXTS.unansweredA + unanswered + TEXTS.unansweredB };
  const code = typeCode(counts);
  const [name, desc] = TYPES[code];
  return { code, name, desc, counts };
}

export function formHtml() {
  let html =
    '<div class="calc-box" style="background:#1f1b2d;color:#f4eee2;border-color:#3a3350">' +
    `<h2 style="color:#e9c46a">${esc(TEXTS.title)}</h2>` +
    `<p style="color:#d8cfbf">${esc(TEXTS.intro)}</p>` +
    '<form id="tp-form" class="tp-form">';
  QUESTIONS.forEach(([, a, b], i) => {
    html +=
      `<div class="tp-q" data-i="${i}" role="radiogroup" aria-labelledby="tp-q${i}-h" style="margin:14px 0;padding:12px 14px;border:1px solid #3a3350;border-radius:12px">` +
      `<h3 id="tp-q${i}-h" class="sub-h" style="margin:0 0 8px;font-size:15px">${i + 1}. ${esc(TEXTS.ask)}</h3>` +
      `<label style="display:block;margin:6px 0;cursor:pointer"><input type="radio" name="q${i}" value="a"> ${esc(a)}</label>` +
      `<label style="display:block;margin:6px 0;cursor:pointer"><input type="radio" name="q${i}" value="b"> ${esc(b)}</label>` +
      '</div>';
  });
  html +=
    '</form>' +
    '<div id="tp-err" style="display:none"></div>' +
    `<button type="button" id="tp-go" class="calc-submit-btn">${esc(TEXTS.button)}</button>` +
    '<div id="tp-res" style="display:none;margin-top:20px;padding:18px 16px;border-radius:14px;background:#15121f;color:#f4eee2"></div>' +
    '</div>';
  return html;
}

export function resultHtml(r) {
  let html = `<h3 class="tp-head" style="color:#e9c46a;margin-top:0">${esc(TEXTS.resultA + r.code + ' — ' + r.name)}</h3><div class="tp-bars">`;
  for (const s of SCALES) {
    const left = r.counts[s[0]],
      right = r.counts[s[1]];
    const pct = share(left, right);
    html +=
      `<div class="tp-scale" data-scale="${s}" style="margin:10px 0">` +
      `<div class="tp-lr">${esc(`${s[0]} ${left} — ${right} ${s[1]}`)}</div>` +
      '<div class="tp-track" style="height:6px;border-radius:3px;background:#3a3350;overflow:hidden;margin-top:4px">' +
      `<div class="tp-fill" style="height:100%;width:${pct}%;background:#d4a017"></div></div></div>`;
  }
  // The descriptions carry their own (constant) bold markup.
  html +=
    `</div><div class="tp-text" style="line-height:1.6;margin-top:14px">${r.desc}</div>` +
    `<p class="tp-close" style="color:#b9ae9b;font-size:.9rem;margin-top:14px">${esc(TEXTS.closing)}</p>`;
  return html;
}
