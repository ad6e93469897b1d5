// The profile: the stored birth record (kept by store.js), the onboarding/edit
// form, saving with validation and city resolution, the Gua number, and the
// Profile tab.
//
// How the frame uses this module:
//   - Router: when loadProfile() gives nothing, or state.editing is set, put
//     viewProfileForm(profile) into the whole #app container (no app bar, no
//     tab bar) and then call wireProfileForm(container). The form's buttons
//     save (back to the Today tab) or cancel (back to the Profile tab).
//   - Tab "profile": frame('Профиль', viewProfile(profile)) and, with the
//     rest of the frame's wiring, wireProfile(container) for the "edit" button.
//   - Both view functions return markup text; every stored or typed text in
//     it is escaped.
//   - saveProfileForm() reads the form from the document, reports validation
//     problems with window.alert and returns the stored record (or null).
//   - MONTHS (genitive month names) and FALLBACK_CITIES are shared with the
//     Today screen.
import { esc } from '../shared/html.js';
import { state, render } from './state.js';
import { MONTHS, FALLBACK_CITIES, DEFAULT_CITY } from './profile-data.js';
import { computeGua } from '../gua/gua.js';
import { keepDataHtml, wireKeepData } from '../keep/hook.js';
import { isRealDate, pad2, parseTime, storedDate } from '../shared/dates.js';
import { loadProfile, saveProfile, loadBook, saveBook } from './store.js';
import { birthOffset, zoneName } from './birth-offset.js';
import { addPerson, editPerson, PEOPLE_MAX } from '../people/people.js';
import { viewPeople, wirePeople } from '../people/view.js';
import { CITIES } from '../city-picker/cities.js';
import { readManualPlace, standardOffset } from '../places/manual.js';
import { viewBackgroundSwitch } from './background-switch.js';
import { loadScript } from '../shared/widget.js';

export { MONTHS, FALLBACK_CITIES, DEFAULT_CITY };

export { loadProfile, saveProfile };

// The Gua record of a birth year ({ gua, element, good: [{ dir, star } ×4] })
// comes from the Gua calculator's tables, so that the profile and the
// calculators always agree.
export { computeGua };

function options(values, selected, label = (v) => v) {
  return values
    .map(
      (v) => `<option value="${esc(v)}"${String(v) === String(selected) ? ' selected' : ''}>${esc(label(v))}</option>`,
    )
    .join('');
}

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

// Hours and minutes ("07", "30") of a stored time text; 12:00 when the text
// is not a time of one or two digits, a colon and two digits.
function timeParts(text) {
  const t = parseTime(text);
  return t ? { h: pad2(t.h), m: pad2(t.mi) } : { h: '12', m: '00' };
}

function numText(v) {
  return v === null || v === undefined || v === '' || !Number.isFinite(Number(v)) ? '' : String(v);
}

// The stored zone, else the stored offset as "UTC+3" (for the zone field).
function zoneText(p) {
  if (typeof p.zone === 'string' && p.zone) return p.zone;
  return '';
}

// The line under the place field: region and country of a gazetteer place,
// and the zone.
function placeLine(p) {
  const parts = [];
  if (typeof p.region === 'string' && p.region) parts.push(p.region);
  if (typeof p.zone === 'string' && p.zone) parts.push(p.zone);
  return parts.join(' · ');
}

// Whom the form saves: null (the chosen person, or the first one), 'new'
// (a person added to the list) or the id of another saved person.
let formFor = null;
export function openPersonForm(who) {
  formFor = who || null;
  state.editing = true;
  render();
}
export const personFormTarget = () => formFor;

// The onboarding form, also the edit form (prefilled from p when given).
// With `other` set, the form is for a person other than the chosen one.
export function viewProfileForm(p, other = false) {
  const prof = p && typeof p === 'object' ? p : {};
  const date = storedDate(prof.date) || { y: 1990, m: 1, d: 1 };
  const time = timeParts(prof.time);
  const editing = !!prof.date || other;
  const hours = range(0, 23).map(pad2);
  const minutes = range(0, 59).map(pad2);
  return `<main class="scr onb">
<div class="brand">
<div class="vl">瑞</div>
<h1>Велмо</h1>
<p>${other ? (prof.date ? 'Данные человека' : 'Новый человек') : 'Единый профиль для всех калькуляторов'}</p>
</div>
<div class="card pf-card">
<label for="pf-name">Имя <span class="hint">(для нумерологии имени)</span></label>
<input type="text" id="pf-name" placeholder="${other ? 'Имя' : 'Ваше имя'}" value="${esc(prof.name || '')}">
<label for="pf-day">Дата рождения <span class="hint">(день · месяц · год)</span></label>
<div class="date3">
<select id="pf-day" class="d-day" aria-label="День">${options(range(1, 31), date.d)}</select>
<select id="pf-month" class="d-mon" aria-label="Месяц">${options(range(1, 12), date.m, (v) => MONTHS[v - 1])}</select>
<input type="number" id="pf-year" class="d-year" min="1920" max="2035" inputmode="numeric" aria-label="Год" value="${esc(date.y)}">
</div>
<label for="pf-hour">Время рождения <span class="hint">(не знаете — 12:00)</span></label>
<div class="date3">
<select id="pf-hour" class="d-hm" aria-label="Часы">${options(hours, time.h)}</select>
<span class="d-sep">:</span>
<select id="pf-min" class="d-hm" aria-label="Минуты">${options(minutes, time.m)}</select>
</div>
<label for="pf-city">Город рождения <span class="hint">(по-русски или латиницей)</span></label>
<input type="text" id="pf-city" data-vemla-city data-lat="pf-lat" data-lon="pf-lon" data-tz="pf-tz" data-zone="pf-zone" autocomplete="off" placeholder="Начните вводить город" value="${esc(prof.city || '')}" aria-describedby="pf-where">
<p id="pf-where" class="pf-where" aria-live="polite">${esc(placeLine(prof))}</p>
<details id="pf-manual" class="pf-manual">
<summary>Нет в списке? Уточнить координаты вручную</summary>
<div class="pf-coords">
<div><label for="pf-lat">Широта</label><input type="text" id="pf-lat" inputmode="decimal" placeholder="55.42" value="${esc(numText(prof.lat))}"></div>
<div><label for="pf-lon">Долгота</label><input type="text" id="pf-lon" inputmode="decimal" placeholder="37.55" value="${esc(numText(prof.lon))}"></div>
</div>
<label for="pf-zone">Часовой пояс</label>
<input type="text" id="pf-zone" autocomplete="off" spellcheck="false" placeholder="Europe/Moscow или UTC+3" value="${esc(zoneText(prof))}">
<p class="hint pf-manual-hint">Север и восток — со знаком плюс, юг и запад — с минусом. Пустой пояс подставится по ближайшему городу.</p>
</details>
<input type="hidden" id="pf-tz" value="${esc(numText(prof.tz))}">
<label for="pf-gender">Пол</label>
<select id="pf-gender">${options(['m', 'f'], prof.gender === 'f' ? 'f' : 'm', (v) => (v === 'f' ? 'Женский' : 'Мужской'))}</select>
<label class="check"><input type="checkbox" id="pf-lny"${prof.lny ? ' checked' : ''}${prof.date ? '' : ' data-preset'} aria-describedby="pf-lny-note"> <span>Рождён(а) до начала весны (立春) — число Гуа и натальные звёзды по предыдущему году</span></label>
<p id="pf-lny-note" class="hint pf-lny-note">${esc(SPRING_HINT)}</p>
</div>
<p id="pf-error" class="pf-error" role="alert"></p>
<div class="pf-actions">
<button type="button" id="pf-save" class="btn">${other ? 'Сохранить →' : 'Сохранить профиль →'}</button>
${editing ? '<button type="button" id="pf-cancel" class="btn ghost">Отмена</button>' : ''}
</div>
</main>`;
}

function field(doc, id) {
  return doc.getElementById(id);
}

function value(doc, id) {
  const el = field(doc, id);
  return el && el.value !== undefined && el.value !== null ? String(el.value) : '';
}

function picker() {
  try {
    return window.VemlaCityPicker || null;
  } catch (e) {
    return null;
  }
}

// { name, lat, lon, tz } of a typed city: the picker's list first (case,
// surrounding spaces and ё/е ignored), then the fallback list by exact name.
function resolveCity(text) {
  let hit;
  try {
    const cp = picker();
    hit = cp && typeof cp.lookup === 'function' ? cp.lookup(text) : null;
  } catch (e) {
    hit = null;
  }
  if (!hit) hit = FALLBACK_CITIES.find((c) => c.name === text) || null;
  return hit ? { name: hit.name, lat: Number(hit.lat), lon: Number(hit.lon), tz: Number(hit.tz) } : null;
}

function alertUser(message) {
  try {
    window.alert(message);
  } catch (e) {
    // no alert available: nothing else to show it with
  }
}

function confirmUser(message) {
  try {
    return window.confirm(message) === true;
  } catch (e) {
    return false; // no dialog: nothing was confirmed
  }
}

export const PEOPLE_TEXTS = {
  full: `В списке уже ${PEOPLE_MAX} человек — больше сохранить нельзя. Удалите кого-нибудь из списка.`,
  missing: 'Этого человека уже нет в списке.',
  failed: 'Не удалось сохранить: память приложения недоступна или заполнена. Введённые данные остались в форме.',
};

export const PLACE_MAX = 100;
const PLACE_TEXTS = {
  long: `Название места слишком длинное — не больше ${PLACE_MAX} знаков.`,
  loading: 'Список мест ещё загружается — сохраните профиль через секунду.',
  many: (text) => `Мест с названием «${text}» несколько. Выберите нужное из списка — там указаны область и страна.`,
  blank:
    'Город рождения не указан. Сохранить профиль с Москвой (55.75, 37.62, UTC+3)? ' +
    'Натальная карта, Джйотиш, Human Design и поправка на солнечное время будут рассчитаны для Москвы. ' +
    'Нажмите «Отмена», чтобы указать свой город.',
};
const shortText = (t) => (t.length > 60 ? `${t.slice(0, 60)}…` : t);

// The places the zone of typed coordinates is suggested from: the gazetteer
// once loaded, else the built-in cities.
function zonePlaces() {
  const cp = picker();
  const loaded = cp && typeof cp.placeList === 'function' ? cp.placeList() : null;
  return loaded && loaded.length ? loaded : CITIES.map((c) => ({ ...c, zone: c.iana }));
}

// Opens the hand-entry block and puts the cursor into the first bad field.
function showManual(doc, errors) {
  const box = field(doc, 'pf-manual');
  if (box) box.open = true;
  const first = ['lat', 'lon', 'zone'].find((k) => errors[k]);
  const el = first ? field(doc, `pf-${first}`) : null;
  if (el && typeof el.focus === 'function') el.focus();
}

// { name, lat, lon, tz, zone?, region? } of the place in the form, or null
// after telling the user what is wrong:
//   - coordinates in the form (chosen from the list or typed by hand) are
//     checked with the zone field, or the offset the picker wrote; an empty
//     zone takes the nearest city's;
//   - else the text is looked up: a built-in city, the fallback list, then
//     the gazetteer, which must name one place only;
//   - a blank place is Москва only when the user agrees to it.
function readPlace(doc, cityText) {
  if (cityText.length > PLACE_MAX) {
    alertUser(PLACE_TEXTS.long);
    return null;
  }
  const latText = value(doc, 'pf-lat').trim();
  const lonText = value(doc, 'pf-lon').trim();
  const zoneText = value(doc, 'pf-zone').trim();
  const tzText = value(doc, 'pf-tz').trim();
  const cityEl = field(doc, 'pf-city');
  const region = (cityEl && cityEl.getAttribute('data-place-where')) || '';
  if (latText !== '' || lonText !== '') {
    const storedTz = Number(tzText);
    const zone =
      zoneText === '' && tzText !== '' && Number.isFinite(storedTz)
        ? `UTC${storedTz < 0 ? '' : '+'}${storedTz}`
        : zoneText;
    const m = readManualPlace({ lat: latText, lon: lonText, zone }, zonePlaces());
    if (m.errors) {
      alertUser(
        ['lat', 'lon', 'zone']
          .map((k) => m.errors[k])
          .filter(Boolean)
          .join('\n'),
      );
      showManual(doc, m.errors);
      return null;
    }
    const label = cityText.trim() === '' ? `${m.lat}, ${m.lon}` : cityText;
    // A built-in city keeps its record as it always was: its offset, no zone.
    const listed = CITIES.find((c) => c.lat === m.lat && c.lon === m.lon && c.iana === m.zone);
    if (listed) return { name: label, lat: m.lat, lon: m.lon, tz: listed.tz };
    return { name: label, lat: m.lat, lon: m.lon, tz: m.tz, zone: m.zone, region };
  }
  const hit = resolveCity(cityText);
  if (hit) return hit;
  if (cityText.trim() === '') {
    if (!confirmUser(PLACE_TEXTS.blank)) {
      if (cityEl && typeof cityEl.focus === 'function') cityEl.focus();
      return null;
    }
    return { name: DEFAULT_CITY.name, lat: DEFAULT_CITY.lat, lon: DEFAULT_CITY.lon, tz: DEFAULT_CITY.tz };
  }
  const cp = picker();
  let same;
  try {
    same = cp && typeof cp.places === 'function' ? cp.places(cityText) : null;
  } catch (e) {
    same = null;
  }
  if (same === null && cp && typeof cp.failed === 'function' && !cp.failed()) {
    if (typeof cp.load === 'function') cp.load();
    alertUser(PLACE_TEXTS.loading);
    return null;
  }
  if (same && same.length > 1) {
    alertUser(PLACE_TEXTS.many(shortText(cityText.trim())));
    return null;
  }
  if (same && same.length === 1) {
    const p = same[0];
    const tz = p.listed ? p.listed.tz : standardOffset(p.zone);
    return { name: p.name, lat: p.lat, lon: p.lon, tz, zone: p.listed ? '' : p.zone, region: cp.where(p) };
  }
  alertUser(
    `Город «${shortText(cityText)}» не распознан. Выберите город из списка (начните вводить название) или уточните координаты вручную — иначе расчёты натальной карты будут неточными.`,
  );
  return null;
}

// ---------------------------------------------------------------- start of spring

// The rule that sets the "before the start of spring" box lives with the
// solar-term table, which the frame loads only when this form needs it.
export const SPRING_SCRIPT = '/engines/gua-spring.js';
export const SPRING_HINT = 'Отметка ставится по дате, времени и месту рождения; её можно снять или поставить вручную.';

function springLib() {
  try {
    const lib = window.VelmoGuaSpring;
    return lib && typeof lib.guaYearAt === 'function' ? lib : null;
  } catch (e) {
    return null;
  }
}

// The birth in the form as the rule reads it: { date, time, offset } with
// the offset in force at that date and time at the chosen (or typed) place,
// Москва when none is given yet; null without a real date.
export function formBirth(doc) {
  const day = Number(value(doc, 'pf-day'));
  const month = Number(value(doc, 'pf-month'));
  const year = Number(value(doc, 'pf-year').trim());
  if (!Number.isInteger(year) || !isRealDate(year, month, day)) return null;
  const date = `${year}-${pad2(month)}-${pad2(day)}`;
  const time = `${value(doc, 'pf-hour') || '12'}:${value(doc, 'pf-min') || '00'}`;
  const num = (id) => {
    const t = value(doc, id).trim();
    return t === '' || !Number.isFinite(Number(t)) ? null : Number(t);
  };
  let place = { lat: num('pf-lat'), lon: num('pf-lon'), tz: num('pf-tz'), zone: value(doc, 'pf-zone').trim() };
  if (place.lat === null || place.lon === null) {
    const hit = resolveCity(value(doc, 'pf-city').trim()) || DEFAULT_CITY;
    place = { lat: hit.lat, lon: hit.lon, tz: hit.tz, zone: '' };
  }
  const offset = birthOffset({ date, time, ...place }).offset;
  return { date, time, offset: offset === null ? DEFAULT_CITY.tz : offset };
}

// Sets the box by the rule (when `force`) and writes that year's start of
// spring into the note under it.
function presetSpring(doc, force) {
  const lib = springLib();
  const box = field(doc, 'pf-lny');
  const note = field(doc, 'pf-lny-note');
  if (!lib || !box) return;
  const birth = formBirth(doc);
  const r = birth ? lib.guaYearAt(birth) : null;
  if (note) note.textContent = r ? `${lib.springRuleLine(r)} ${SPRING_HINT}` : SPRING_HINT;
  if (r && force) box.checked = r.before;
}

const BIRTH_FIELDS = ['pf-day', 'pf-month', 'pf-year', 'pf-hour', 'pf-min', 'pf-lat', 'pf-lon', 'pf-zone', 'pf-city'];

// A change of the birth date, time or place sets the box again; a new
// profile's form sets it at once.
function wireSpring(doc, find) {
  const box = find('pf-lny');
  if (!box || box._vemlaSpring) return;
  box._vemlaSpring = true;
  const first = () => presetSpring(doc, box.hasAttribute('data-preset'));
  for (const id of BIRTH_FIELDS) {
    const el = find(id);
    if (!el) continue;
    el.addEventListener('change', () => presetSpring(doc, true));
    if (id !== 'pf-city') el.addEventListener('input', () => presetSpring(doc, true));
  }
  const city = find('pf-city');
  if (city) city.addEventListener('vemla-place', () => presetSpring(doc, true));
  if (springLib()) first();
  else loadScript(doc, SPRING_SCRIPT).then((ok) => ok && first());
}

export const SAVE_FAILED =
  'Профиль не сохранён: хранилище данных приложения переполнено или недоступно. ' +
  'Всё введённое осталось в форме — освободите место на диске и нажмите «Сохранить профиль →» ещё раз.';

// Reads, validates and stores the form. Returns the stored record, or null
// when a check failed (after an alert) or the storage refused the record
// (with the message above the buttons); the form keeps its input.
export function saveProfileForm() {
  const doc = window.document;
  const name = value(doc, 'pf-name').trim();
  const day = Number(value(doc, 'pf-day'));
  const month = Number(value(doc, 'pf-month'));
  const yearText = value(doc, 'pf-year').trim();
  const year = yearText === '' ? NaN : Number(yearText);
  const time = `${value(doc, 'pf-hour') || '12'}:${value(doc, 'pf-min') || '00'}`;
  const cityText = value(doc, 'pf-city');
  const gender = value(doc, 'pf-gender') === 'f' ? 'f' : 'm';
  const lnyEl = field(doc, 'pf-lny');
  const lny = !!(lnyEl && lnyEl.checked);

  // A whole year only: "1990.5" would store "1990.5-01-15".
  if (!Number.isInteger(year) || year < 1920 || year > 2035) {
    alertUser('Укажите год рождения (1920–2035)');
    return null;
  }
  if (!isRealDate(year, month, day)) {
    alertUser('Такой даты нет — проверьте день и месяц');
    return null;
  }
  const date = `${year}-${pad2(month)}-${pad2(day)}`;

  const city = readPlace(doc, cityText);
  if (!city) return null;

  const record = {
    name,
    date,
    time,
    city: city.name,
    lat: city.lat,
    lon: city.lon,
    tz: city.tz,
    ...(city.zone ? { zone: city.zone } : {}),
    ...(city.region ? { region: city.region } : {}),
    gender,
    lny,
    gua: computeGua(year, gender, lny),
  };
  const error = field(doc, 'pf-error');
  const loaded = loadBook();
  const who = formFor;
  let r;
  if (who === 'new' || !loaded.chosen) r = addPerson(loaded, record);
  else r = editPerson(loaded, who || loaded.chosen.id, record);
  if (r.error) {
    alertUser(PEOPLE_TEXTS[r.error] || PEOPLE_TEXTS.missing);
    return null;
  }
  if (!saveBook(r.book, loaded)) {
    // the form stays as typed; the own profile's form says so in place
    if (who) alertUser(PEOPLE_TEXTS.failed);
    else if (error) error.textContent = SAVE_FAILED;
    return null;
  }
  if (error) error.textContent = '';
  formFor = null;
  state.editing = false;
  state.tab = who ? 'profile' : 'today';
  state.calc = null;
  render();
  return record;
}

// The place search (/engines/city-picker.js) is loaded on the first focus of
// the place field, unless the page has it already; the gazetteer it searches
// starts loading on that same focus. Text typed while the script was on its
// way is searched as soon as it has run.
const PICKER_SCRIPT = '/engines/city-picker.js';
const PICKER_FIELDS = { latId: 'pf-lat', lonId: 'pf-lon', tzId: 'pf-tz', zoneId: 'pf-zone' };

function attachPicker(cityInput) {
  const attach = () => {
    try {
      const cp = picker();
      if (cp && typeof cp.attach === 'function') {
        cp.attach(cityInput, PICKER_FIELDS);
        return true;
      }
    } catch (e) {
      // without the picker the city stays a plain text field
    }
    return false;
  };
  if (attach()) return;
  const doc = cityInput.ownerDocument;
  let loading = false;
  let typed = false;
  const onInput = () => {
    typed = true;
  };
  const onFocus = () => {
    if (loading) return;
    loading = true;
    typed = false;
    cityInput.addEventListener('input', onInput);
    loadScript(doc, PICKER_SCRIPT).then(() => {
      loading = false; // a script that failed is asked for again on the next focus
      cityInput.removeEventListener('input', onInput);
      if (!attach()) return;
      cityInput.removeEventListener('focus', onFocus);
      const cp = picker();
      if (cp && typeof cp.load === 'function') cp.load();
      // Only text typed meanwhile is searched: a focus alone changes nothing.
      if (typed && doc.activeElement === cityInput && cityInput.value.trim())
        cityInput.dispatchEvent(new doc.defaultView.Event('input', { bubbles: true }));
    });
  };
  cityInput.addEventListener('focus', onFocus);
}

// Wires the drawn form: the city picker, the buttons, and the rule that a
// city text which no longer names a listed city drops the coordinates of an
// earlier choice (so that saving resolves or refuses the new text instead of
// storing it with another city's coordinates).
export function wireProfileForm(container) {
  const root = container || window.document;
  const find = (id) => (root.querySelector ? root.querySelector(`#${id}`) : null) || window.document.getElementById(id);
  const cityInput = find('pf-city');
  if (cityInput && !cityInput._vemlaProfileCity) {
    cityInput._vemlaProfileCity = true;
    attachPicker(cityInput);
    // The fields a choice from the list filled are dropped with it; the
    // ones typed by hand stay.
    const ids = ['pf-lat', 'pf-lon', 'pf-tz', 'pf-zone'];
    let chosen = !!(cityInput.value && find('pf-lat') && find('pf-lat').value);
    const where = find('pf-where');
    const dropStale = () => {
      if (cityInput.hasAttribute('data-place-where')) return; // just chosen from the list
      let named;
      try {
        const cp = picker();
        named = cp && typeof cp.lookup === 'function' ? cp.lookup(cityInput.value) : null;
      } catch (e) {
        named = null;
      }
      if (named || !chosen) return;
      chosen = false;
      for (const id of ids) {
        const el = find(id);
        if (el) el.value = '';
      }
      if (where) where.textContent = '';
    };
    cityInput.addEventListener('input', dropStale);
    cityInput.addEventListener('change', dropStale);
    cityInput.addEventListener('vemla-place', (e) => {
      chosen = true;
      const p = e.detail || {};
      if (where)
        where.textContent = [cityInput.getAttribute('data-place-where') || '', p.zone || '']
          .filter(Boolean)
          .join(' · ');
    });
    // Typed coordinates are the user's own; a built-in city's name typed in
    // full, or a choice from the list, fills them again as chosen.
    for (const id of ['pf-lat', 'pf-lon']) {
      const el = find(id);
      if (el)
        el.addEventListener('input', () => {
          chosen = false;
        });
    }
    cityInput.addEventListener('input', () => {
      try {
        const cp = picker();
        if (cp && typeof cp.lookup === 'function' && cp.lookup(cityInput.value)) chosen = true;
      } catch (e) {
        // the text stays a plain label
      }
    });
  }
  wireSpring(window.document, find);
  const save = find('pf-save');
  onceOn(save, 'click', () => saveProfileForm());
  onceOn(find('pf-cancel'), 'click', () => {
    formFor = null;
    state.editing = false;
    state.tab = 'profile';
    render();
  });
}

// Adds a listener once per element, however often the frame wires a draw.
function onceOn(el, type, handler) {
  const flag = `_vemlaWired_${type}`;
  if (!el || el[flag]) return;
  el[flag] = true;
  el.addEventListener(type, handler);
}

function offsetText(tz) {
  const n = Number(tz);
  if (tz === null || tz === undefined || tz === '' || !Number.isFinite(n)) return '—';
  return `UTC${n >= 0 ? '+' : ''}${n}`;
}

// The stored offset and, when the clocks at the birth ran on another one
// (summer time, a later change of the zone), that offset in words: every
// calculator reads the birth by the offset in force.
function offsetRows(prof) {
  const stored = row('Часовой пояс', offsetText(prof.tz));
  const r = birthOffset(prof);
  if (r.source !== 'zone' || !Number.isFinite(Number(prof.tz)) || r.offset === Number(prof.tz)) return stored;
  const name = zoneName(r);
  const inForce = offsetText(r.offset);
  return (
    row('Часовой пояс', `${offsetText(prof.tz)} — поясное время города`) +
    row('В момент рождения', name ? `${inForce} (${name})` : inForce) +
    `<p class="muted note prof-offset-note">В день и час рождения часы шли по ${esc(inForce)}, а не по ${esc(offsetText(prof.tz))}: ` +
    `все калькуляторы считают момент рождения по ${esc(inForce)}.</p>`
  );
}

function row(label, valueText) {
  return `<div class="prow"><span class="prow-l">${esc(label)}</span><span class="prow-v">${esc(valueText)}</span></div>`;
}

// The Profile tab's body (the frame adds the app bar titled "Профиль").
export function viewProfile(p) {
  const prof = p || {};
  const gua =
    prof.gua && typeof prof.gua === 'object' && prof.gua.gua !== undefined
      ? `${prof.gua.gua} (${prof.gua.element ?? '—'})`
      : '—';
  const coords =
    prof.lat !== undefined && prof.lat !== null && prof.lon !== undefined && prof.lon !== null
      ? `${prof.lat}, ${prof.lon}`
      : '—';
  return `<div class="card prof-card">
${row('Имя', prof.name || '—')}
${row('Дата рождения', prof.date || '—')}
${row('Время', prof.time || '—')}
${row('Город', prof.city ? `${prof.city}${typeof prof.region === 'string' && prof.region ? ` (${prof.region})` : ''}` : '—')}
${row('Координаты', coords)}
${offsetRows(prof)}
${row('Пол', prof.gender === 'f' ? 'Женский' : 'Мужской')}
${row('Число Гуа', gua)}
</div>
<button type="button" id="edit" class="btn ghost">Изменить данные</button>
<p class="muted center note">Эти данные подставляются во все калькуляторы автоматически.</p>
<div class="card notice"><b>🔔 Утренний прогноз</b>${viewBackgroundSwitch('profile')}</div>
${viewPeople(loadBook())}
${keepDataHtml()}`;
}

// Wires the Profile tab: "Изменить данные" opens the form prefilled.
export function wireProfile(container) {
  const root = container || window.document;
  const edit = (root.querySelector ? root.querySelector('#edit') : null) || window.document.getElementById('edit');
  onceOn(edit, 'click', () => openPersonForm(null));
  if (root.querySelector) wirePeople(root, { open: openPersonForm, render, alert: alertUser, confirm: confirmUser });
  if (root.querySelector) wireKeepData(root, render);
}
