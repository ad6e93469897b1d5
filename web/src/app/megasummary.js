// Summary cards over the combined report: one card per system that produced
// a result, put above the report (and above its synthesis, whose headline
// leads the cards), while the report itself moves into a closed block.
import { esc, visibleText } from '../shared/html.js';
import { cut, HEADLINE_SELECTOR } from './calclog.js';

const norm = (s) =>
  String(s || '')
    .replace(/\s+/g, ' ')
    .trim();
const isBlock = (el) => el.tagName === 'DETAILS' || el.tagName === 'SECTION' || el.classList.contains('mega-sec');

function sectionsOf(report) {
  let secs = [...report.children].filter(isBlock);
  if (secs.length >= 3) return secs;
  const nested = [...report.querySelectorAll('details, .mega-sec')];
  secs = nested.filter((el) => !el.querySelector('details, .mega-sec'));
  return secs.length >= 3 ? secs : null;
}

function titleOf(sec) {
  const summary = [...sec.children].find((c) => c.tagName === 'SUMMARY');
  const src = summary || sec.querySelector('h3, h4, b, strong');
  if (!src) return '';
  return norm(src.textContent)
    .replace(/^\d+\s*[.)]?\s*/, '')
    .trim();
}

// The section's text without its title, a space between blocks ("Год" and
// "庚午" in two cells do not run together).
function bodyOf(sec) {
  const copy = sec.cloneNode(true);
  for (const x of copy.querySelectorAll('summary')) x.remove();
  return visibleText(copy);
}

function summaryCards(report) {
  const secs = sectionsOf(report);
  if (!secs) return [];
  const cards = [];
  for (const sec of secs) {
    // No data, or an engine's error paragraph: an error is never a card.
    if (sec.querySelector('.mega-empty, .calc-error')) continue;
    const title = titleOf(sec);
    if (!title) continue;
    let line = bodyOf(sec);
    if (line.startsWith(title)) line = line.slice(title.length).trim();
    cards.push({ title: cut(title, 44), line: cut(line, 72) });
  }
  return cards;
}

const reportOf = (container) => container.querySelector('#mega-report') || container.querySelector('.mega-report');
// The run the report shows (the widget numbers its presses).
const runOf = (report) => report.getAttribute('data-mega-run') || '';

// Takes away the cards of an earlier run and puts the report back in view.
export function clearSummary(container) {
  const report = reportOf(container);
  for (const box of container.querySelectorAll('.sum-box')) {
    if (report && box.contains(report)) box.parentNode.insertBefore(report, box);
    box.remove();
  }
  if (report) report.removeAttribute('data-summarised');
}

// Builds the cards once per run of the report; returns whether it did.
export function summarizeReport(container) {
  const report = reportOf(container);
  if (!report || report.getAttribute('data-summarised') === runOf(report)) return false;
  clearSummary(container);
  const cards = summaryCards(report);
  if (!cards.length) return false;
  const doc = container.ownerDocument;
  const box = doc.createElement('div');
  box.className = 'sum-box';
  // The synthesis's headline leads the cards.
  const headline = report.querySelector(HEADLINE_SELECTOR) || container.querySelector(HEADLINE_SELECTOR);
  const lead = headline ? norm(visibleText(headline)) : '';
  box.innerHTML =
    '<h3 class="sum-head">✨ Сводка по всем системам</h3>' +
    (lead ? `<p class="sum-lead">${esc(lead)}</p>` : '') +
    '<div class="sum-grid">' +
    cards
      .map((c) => `<div class="sum-card"><b>${esc(c.title)}</b>${c.line ? `<span>${esc(c.line)}</span>` : ''}</div>`)
      .join('') +
    '</div><details class="sum-full"><summary>Показать полный разбор</summary></details>';
  const syn = container.querySelector('#mega-syn');
  const before = syn && syn.parentNode === report.parentNode ? syn : report;
  before.parentNode.insertBefore(box, before);
  box.querySelector('.sum-full').appendChild(report);
  report.setAttribute('data-summarised', runOf(report));
  return true;
}
