// The people list of the Profile tab: markup and wiring. Every name goes
// through esc().
import { esc } from '../shared/html.js';
import { loadBook, saveBook } from '../app/store.js';
import {
  choosePerson,
  deletePerson,
  everyone,
  labelOf,
  PEOPLE_MAX,
  searchPeople,
  SEARCH_FROM,
  dateText,
} from './people.js';

export const PEOPLE_VIEW_TEXTS = {
  title: 'Люди',
  lead: 'Выберите, чьи разборы показывать. Все калькуляторы и «Сегодня» возьмут его данные.',
  add: '+ Добавить человека',
  full: `В списке ${PEOPLE_MAX} человек — это предел.`,
  search: 'Поиск по имени или дате рождения',
  none: 'Никого не найдено.',
  chosen: 'выбран',
  choose: 'Выбрать',
  edit: 'Изменить',
  del: 'Удалить',
  damaged: 'Часть сохранённого списка людей не читается — она сохранена отдельно и не будет потеряна.',
  confirm: (name) => `Удалить «${name}» из списка? Это нельзя отменить.`,
  last: 'Нельзя удалить единственного человека — сначала добавьте другого.',
  failed: 'Не удалось сохранить изменения: память приложения недоступна или заполнена.',
};

const T = PEOPLE_VIEW_TEXTS;

// "Разбор для: <name>" over a screen, once more than one person is saved.
export function whoseHtml(book) {
  const all = everyone(book);
  if (!book.chosen || all.length < 2) return '';
  return `<p class="whose" role="note">Разбор для: <b>${esc(labelOf(book.chosen, all))}</b></p>`;
}
let query = '';

function row(p, all, chosenId) {
  const label = labelOf(p, all);
  const isChosen = p.id === chosenId;
  return (
    `<li class="person${isChosen ? ' chosen' : ''}" data-person="${esc(p.id)}">` +
    `<button type="button" class="person-pick" data-choose="${esc(p.id)}" aria-pressed="${isChosen ? 'true' : 'false'}">` +
    `<span class="person-name">${esc(label)}</span>` +
    `<span class="person-date">${esc(dateText(p.date))}${isChosen ? ` · ${esc(T.chosen)}` : ''}</span></button>` +
    `<button type="button" class="btn ghost sm" data-edit-person="${esc(p.id)}" aria-label="${esc(`${T.edit}: ${label}`)}">${esc(T.edit)}</button>` +
    `<button type="button" class="btn ghost sm" data-delete-person="${esc(p.id)}" aria-label="${esc(`${T.del}: ${label}`)}">${esc(T.del)}</button>` +
    '</li>'
  );
}

function listHtml(all, chosenId) {
  const shown = all.length >= SEARCH_FROM ? searchPeople(all, query) : all;
  if (!shown.length) return `<p class="muted">${esc(T.none)}</p>`;
  return shown.map((p) => row(p, all, chosenId)).join('');
}

// The section: the list (searchable from SEARCH_FROM people on) and the add button.
export function viewPeople(book) {
  const all = everyone(book);
  const chosenId = book.chosen ? book.chosen.id : null;
  const search =
    all.length >= SEARCH_FROM
      ? `<input type="search" id="people-q" class="people-q" placeholder="${esc(T.search)}" aria-label="${esc(T.search)}" value="${esc(query)}">`
      : '';
  const add =
    all.length >= PEOPLE_MAX
      ? `<p class="muted">${esc(T.full)}</p>`
      : `<button type="button" id="person-add" class="btn ghost">${esc(T.add)}</button>`;
  return `<section class="people" aria-labelledby="people-h">
<h2 class="cat-h" id="people-h">${esc(T.title)} <span class="muted">(${all.length})</span></h2>
<p class="muted note">${esc(T.lead)}</p>
${book.damaged || (book.keep && book.keep.length) ? `<p class="muted note" role="status">${esc(T.damaged)}</p>` : ''}
${search}
<ul class="people-list" id="people-list" aria-labelledby="people-h">${listHtml(all, chosenId)}</ul>
${add}
</section>`;
}

// Wires the section. `ui`: { open(who), render(), alert(text), confirm(text) }.
export function wirePeople(root, ui) {
  const section = root.querySelector('.people');
  if (!section || section._vemlaPeople) return;
  section._vemlaPeople = true;
  const apply = (op) => {
    const loaded = loadBook();
    const r = op(loaded);
    if (r.error) {
      if (r.error === 'last') ui.alert(T.last);
      return;
    }
    if (!saveBook(r.book, loaded)) {
      ui.alert(T.failed);
      return;
    }
    ui.render();
  };
  section.addEventListener('click', (ev) => {
    const b = ev.target && ev.target.closest ? ev.target.closest('button') : null;
    if (!b) return;
    if (b.id === 'person-add') ui.open('new');
    else if (b.hasAttribute('data-choose')) {
      const id = b.getAttribute('data-choose');
      apply((book) => choosePerson(book, id));
    } else if (b.hasAttribute('data-edit-person')) {
      const id = b.getAttribute('data-edit-person');
      const book = loadBook();
      ui.open(book.chosen && book.chosen.id === id ? null : id);
    } else if (b.hasAttribute('data-delete-person')) {
      const id = b.getAttribute('data-delete-person');
      const book = loadBook();
      const all = everyone(book);
      const p = all.find((x) => x.id === id);
      if (!p) return;
      if (all.length === 1) {
        ui.alert(T.last);
        return;
      }
      if (!ui.confirm(T.confirm(labelOf(p, all)))) return;
      apply((bk) => deletePerson(bk, id));
    }
  });
  const q = section.querySelector('#people-q');
  if (q) {
    q.addEventListener('input', () => {
      query = q.value;
      const book = loadBook();
      section.querySelector('#people-list').innerHTML = listHtml(everyone(book), book.chosen ? book.chosen.id : null);
    });
  }
}
