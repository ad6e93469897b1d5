// The saved people: the chosen person (the stored profile) and the others.
// Pure: reads stored texts, returns new lists; no storage and no DOM.
//
// A person is a profile record with an `id` ("p1", "p2", …) and an order
// number `n`. The list shows people by `n`. A profile saved before people
// existed has neither and reads as the first person ("p1", n 1).
import { storedDate } from '../shared/dates.js';
import { MONTHS } from '../app/profile-data.js';

export const PEOPLE_MAX = 200;
export const SEARCH_FROM = 10;
export const FIRST_ID = 'p1';

const isObject = (v) => !!v && typeof v === 'object' && !Array.isArray(v);
const ID_RE = /^p([1-9]\d{0,8})$/;

// A record that can drive the screens: an object with a real birth date
// and a well-formed id.
export function isPerson(v) {
  return isObject(v) && typeof v.id === 'string' && ID_RE.test(v.id) && !!storedDate(v.date);
}

// The stored text of the list → { others, keep, damaged, mark }:
//   - others: the readable people (repeated ids left out);
//   - mark: { id, n, top } of the chosen person (the list's entry
//     { id, n, top, chosen: true }; `top` is the highest number ever given,
//     so that a deleted person's id, which History entries keep, is never
//     given again), or null;
//   - keep: entries that cannot be read, kept as they are so that every
//     later write saves them back;
//   - damaged: the text is not a list at all (not JSON, or another value);
//     `others` is then empty and the caller must put the text aside before
//     writing the list again.
export function readOthers(text) {
  const none = { others: [], keep: [], damaged: false, mark: null };
  if (text === null || text === undefined) return none;
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    return { ...none, damaged: true };
  }
  if (!Array.isArray(value)) return { ...none, damaged: true };
  const others = [];
  const keep = [];
  let mark = null;
  const seen = new Set();
  for (const entry of value) {
    if (!mark && isObject(entry) && entry.chosen === true && typeof entry.id === 'string' && ID_RE.test(entry.id)) {
      mark = {
        id: entry.id,
        n: Number.isFinite(entry.n) ? entry.n : undefined,
        top: Number.isFinite(entry.top) ? entry.top : 0,
      };
    } else if (!isPerson(entry)) keep.push(entry);
    else if (!seen.has(entry.id)) {
      seen.add(entry.id);
      others.push(entry);
    }
  }
  return { others, keep, damaged: false, mark };
}

// The book { chosen, others } of the stored profile and the read list. The
// profile keeps its stored shape; here it takes the id and order number of
// the list's mark. A profile saved before people existed (no mark) becomes
// the first person with every field kept, under an id no one else has.
export function bookOf(profile, list) {
  const mark = list.mark;
  let chosen = null;
  if (profile) {
    let id = mark ? mark.id : FIRST_ID;
    let n = mark && mark.n !== undefined ? mark.n : 1;
    if (!mark && list.others.some((p) => p.id === id)) {
      n = nextNumber({ chosen: null, others: list.others });
      id = `p${n}`;
    }
    chosen = { ...profile, id, n };
  }
  const others = chosen ? list.others.filter((p) => p.id !== chosen.id) : list.others.slice();
  return { chosen, others, top: mark ? mark.top : 0 };
}

// The stored profile of a person: the form's fields only.
export function profileOf(person) {
  const { id, n, ...rest } = person;
  return rest;
}

// The list's entries for a book: the others, then the chosen person's mark.
export function listOf(book, extra = []) {
  const top = nextNumber(book) - 1;
  const mark = book.chosen ? [{ id: book.chosen.id, n: book.chosen.n, top, chosen: true }] : [];
  return book.others.concat(extra, mark);
}

const order = (p) => (Number.isFinite(p.n) ? p.n : Infinity);

// Everyone in list order: by order number, the stored order breaking ties.
export function everyone(book) {
  const all = (book.chosen ? [book.chosen] : []).concat(book.others);
  return all
    .map((p, i) => ({ p, i }))
    .sort((a, b) => order(a.p) - order(b.p) || a.i - b.i)
    .map((x) => x.p);
}

function nextNumber(book) {
  let n = Number.isFinite(book.top) ? book.top : 0;
  for (const p of everyone(book)) {
    const m = ID_RE.exec(p.id);
    n = Math.max(n, Number(m[1]), Number.isFinite(p.n) ? p.n : 0);
  }
  return n + 1;
}

const fields = (rec) => profileOf(rec || {});

// Each operation returns { book } (a new book: { chosen, others }) or
// { error } with one of 'full', 'missing', 'last'.
export function addPerson(book, rec) {
  if (everyone(book).length >= PEOPLE_MAX) return { error: 'full' };
  const n = nextNumber(book);
  const person = { ...fields(rec), id: `p${n}`, n };
  if (!book.chosen) return { book: { top: n, chosen: person, others: book.others.slice() }, person };
  return { book: { top: n, chosen: book.chosen, others: book.others.concat([person]) }, person };
}

export function editPerson(book, id, rec) {
  if (book.chosen && book.chosen.id === id) {
    return { book: { ...book, chosen: { ...fields(rec), id, n: book.chosen.n }, others: book.others.slice() } };
  }
  const i = book.others.findIndex((p) => p.id === id);
  if (i < 0) return { error: 'missing' };
  const others = book.others.slice();
  others[i] = { ...fields(rec), id, n: others[i].n };
  return { book: { ...book, others } };
}

export function choosePerson(book, id) {
  if (book.chosen && book.chosen.id === id) return { book };
  const p = book.others.find((x) => x.id === id);
  if (!p) return { error: 'missing' };
  const others = book.others.filter((x) => x !== p).concat(book.chosen ? [book.chosen] : []);
  return { book: { ...book, chosen: p, others } };
}

// Deleting the chosen person chooses the first of the rest; the only
// person is never deleted (the screens need someone).
export function deletePerson(book, id) {
  const all = everyone(book);
  if (!all.some((p) => p.id === id)) return { error: 'missing' };
  if (all.length === 1) return { error: 'last' };
  if (book.chosen && book.chosen.id === id) {
    const rest = all.filter((p) => p.id !== id);
    return { book: { ...book, chosen: rest[0], others: rest.slice(1) } };
  }
  return { book: { ...book, others: book.others.filter((p) => p.id !== id) } };
}

// The person a History entry belongs to: its `pid`; entries written before
// people existed belong to the first person.
export function pidOf(entry) {
  return entry && typeof entry.pid === 'string' ? entry.pid : FIRST_ID;
}

// "7 марта 1985" from "1985-03-07".
export function dateText(date) {
  const d = storedDate(date);
  return d ? `${d.d} ${MONTHS[d.m - 1].toLowerCase()} ${d.y}` : '';
}

const nameOf = (p) => (typeof p.name === 'string' && p.name.trim() ? p.name.trim() : 'Без имени');
const fold = (s) => String(s).toLowerCase().replace(/ё/g, 'е');

// The name shown for a person; a name that two people share gets the
// birth date after it. Plain text: the caller escapes it.
export function labelOf(person, all) {
  const name = nameOf(person);
  const same = all.filter((p) => fold(nameOf(p)) === fold(name));
  return same.length > 1 ? `${name} · ${dateText(person.date)}` : name;
}

// The people whose name or birth date holds the query (case and ё/е
// ignored; an empty query finds everyone).
export function searchPeople(all, query) {
  const q = fold(String(query || '').trim());
  if (!q) return all;
  return all.filter((p) => fold(`${nameOf(p)} ${dateText(p.date)} ${p.date}`).includes(q));
}
