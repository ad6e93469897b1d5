// The "before the start of spring" box of a form with a birth date, time and
// UTC offset: a change of any of them sets the box by the rule of
// gua/spring.js and writes the rule with that year's moment into the note.
// The user may untick or tick the box afterwards; the form's calculation
// reads the box. The calculator host writes the profile's choice into the
// box (data-spring marks it) after it has filled the fields.
import { guaYearAt, springRuleLine } from './spring.js';
import { SPRING_ATTR } from './gua.js';

const value = (el) => (el ? String(el.value ?? '') : '');

/**
 * ids: { date, time, offset, box, note } (time, offset and note optional).
 * Sets the box once now and on every input or change of the three fields.
 */
export function wireSpringBox(doc, ids) {
  const get = (id) => (id ? doc.getElementById(id) : null);
  const box = get(ids.box);
  if (!box || box.hasAttribute('data-spring-bound')) return;
  box.setAttribute('data-spring-bound', '1');
  box.setAttribute(SPRING_ATTR, '');
  // Only a new birth moment sets the box again: an event that leaves the
  // three fields as they were keeps the user's (or the host's) choice.
  let last = null;
  const preset = () => {
    const birth = { date: value(get(ids.date)), time: value(get(ids.time)), offset: value(get(ids.offset)) };
    const key = `${birth.date}|${birth.time}|${birth.offset}`;
    if (key === last) return;
    last = key;
    const r = guaYearAt(birth);
    const note = get(ids.note);
    if (!r) {
      if (note) note.textContent = '';
      return;
    }
    box.checked = r.before;
    if (note) note.textContent = springRuleLine(r);
  };
  for (const id of [ids.date, ids.time, ids.offset]) {
    const el = get(id);
    if (!el) continue;
    el.addEventListener('input', preset);
    el.addEventListener('change', preset);
  }
  preset();
}
