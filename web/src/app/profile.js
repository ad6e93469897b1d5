// The profile: storage of the birth record, the onboarding/edit form, saving
// with validation and city resolution, the Gua number, and the Profile tab.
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
import {
  MONTHS, FALLBACK_CITIES, DEFAULT_CITY,
} from './profile-data.js';
import { computeGua } from '../gua/gua.js';
import { viewBackgroundSwitch } from './background-switch.js';

export { MONTHS, FALLBACK_CITIES, DEFAULT_CITY };

export const PROFILE_KEY = 'vemla_profile2';

function storage() {
  try {
    return window.localStorage || null;
  } catch (e) {
    return null; // storage disabled for this page
  }
}

// The stored record, or null when there is none or it cannot be read. A
// value that is not an object with a birth date cannot drive any screen and
// counts as no profile: the form is shown and the next save replaces it.
export function loadProfile() {
  const store = storage();
  if (!store) return null;
  let text;
  try {
    text = store.getItem(PROFILE_KEY);
  } catch (e) {
    return null;
  }
  if (text === null || text === undefined) return null;
  try {
    const p = JSON.parse(text);
    if (!p || typeof p !== 'object' || Array.isArray(p) || typeof p.date !== 'string') return null;
    return p;
  } catch (e) {
    return null;
  }
}

export function saveProfile(p) {
  try {
    storage().setItem(PROFILE_KEY, JSON.stringify(p));
  } catch (e) {
    // a failed write leaves the previous record in place
  }
}

// The Gua record of a birth year ({ gua, element, good: [{ dir, star } ×4] })
// comes from the Gua calculator's tables, so that the profile and the
// calculators always agree.
export { computeGua };

const pad2 = (n) => String(n).padStart(2, '0');

function options(values, selected, label = (v) => v) {
  return values
    .map((v) => `<option value="${esc(v)}"${String(v) === String(selected) ? ' selected' : ''}>${esc(label(v))}</option>`)
    .join('');
}

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

// Day, month and year of a stored date text, or null.
function dateParts(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text || ''));
  return m ? { y: Number(m[1]), m: Number(m[2]), d: Number(m[3]) } : null;
}

// Hours and minutes ("07", "30") of a stored time text; 12:00 when the text
// is not a time of one or two digits, a colon and two digits.
function timeParts(text) {
  const m = /^(\d{1,2}):(\d{2})$/.exec(String(text || ''));
  if (!m || Number(m[1]) > 23 || Number(m[2]) > 59) return { h: '12', m: '00' };
  return { h: pad2(m[1]), m: m[2] };
}

function numText(v) {
  return v === null || v === undefined || v === '' || !Number.isFinite(Number(v)) ? '' : String(v);
}

// The onboarding form, also the edit form (prefilled from p when given).
export function viewProfileForm(p) {
  const prof = p && typeof p === 'object' ? p : {};
  const date = dateParts(prof.date) || { y: 1990, m: 1, d: 1 };
  const time = timeParts(prof.time);
  const editing = !!prof.date;
  const hours = range(0, 23).map(pad2);
  const minutes = range(0, 59).map(pad2);
  return `<div class="scr onb">
<div class="brand">
<div class="vl">瑞</div>
<h1>Велмо</h1>
<p>Единый профиль для всех калькуляторов</p>
</div>
<div class="card pf-card">
<label for="pf-name">Имя <span class="hint">(для нумерологии имени)</span></label>
<input type="text" id="pf-name" placeholder="Ваше имя" value="${esc(prof.name || '')}">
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
<label for="pf-city">Город рождения <span class="hint">(206 городов — начните вводить)</span></label>
<input type="text" id="pf-city" list="vemla-cities" data-vemla-city data-lat="pf-lat" data-lon="pf-lon" data-tz="pf-tz" autocomplete="off" placeholder="Начните вводить город" value="${esc(prof.city || '')}">
<input type="hidden" id="pf-lat" value="${esc(numText(prof.lat))}">
<input type="hidden" id="pf-lon" value="${esc(numText(prof.lon))}">
<input type="hidden" id="pf-tz" value="${esc(numText(prof.tz))}">
<label for="pf-gender">Пол</label>
<select id="pf-gender">${options(['m', 'f'], prof.gender === 'f' ? 'f' : 'm', (v) => (v === 'f' ? 'Женский' : 'Мужской'))}</select>
<label class="check"><input type="checkbox" id="pf-lny"${prof.lny ? ' checked' : ''}> <span>Рождён(а) до китайского Нового года <span class="nw">(~5 февраля)</span></span></label>
</div>
<div class="pf-actions">
<button type="button" id="pf-save" class="btn">Сохранить профиль →</button>
${editing ? '<button type="button" id="pf-cancel" class="btn ghost">Отмена</button>' : ''}
</div>
</div>`;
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
  let hit = null;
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

// Reads, validates and stores the form. Returns the stored record, or null
// when a check failed (after an alert; the form keeps its input).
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
  const probe = new Date(year, month - 1, day);
  if (!Number.isInteger(day) || !Number.isInteger(month)
      || probe.getDate() !== day || probe.getMonth() !== month - 1) {
    alertUser('Такой даты нет — проверьте день и месяц');
    return null;
  }
  const date = `${year}-${pad2(month)}-${pad2(day)}`;

  let city;
  const latText = value(doc, 'pf-lat').trim();
  const lonText = value(doc, 'pf-lon').trim();
  const tzText = value(doc, 'pf-tz').trim();
  const lat = Number(latText);
  const lon = Number(lonText);
  if (latText !== '' && lonText !== '' && Number.isFinite(lat) && Number.isFinite(lon)) {
    const tz = tzText === '' ? 0 : Number(tzText);
    city = { name: cityText, lat, lon, tz: Number.isFinite(tz) ? tz : 0 };
  } else {
    city = resolveCity(cityText);
    if (!city) {
      if (cityText.trim() !== '') {
        alertUser(`Город «${cityText}» не распознан. Выберите город из списка (начните вводить название) или уточните координаты вручную — иначе расчёты натальной карты будут неточными.`);
        return null;
      }
      city = { name: DEFAULT_CITY.name, lat: DEFAULT_CITY.lat, lon: DEFAULT_CITY.lon, tz: DEFAULT_CITY.tz };
    }
  }

  const record = {
    name,
    date,
    time,
    city: city.name,
    lat: city.lat,
    lon: city.lon,
    tz: city.tz,
    gender,
    lny,
    gua: computeGua(year, gender, lny),
  };
  saveProfile(record);
  state.editing = false;
  state.tab = 'today';
  state.calc = null;
  render();
  return record;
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
    try {
      const cp = picker();
      if (cp && typeof cp.attach === 'function') {
        cp.attach(cityInput, { latId: 'pf-lat', lonId: 'pf-lon', tzId: 'pf-tz' });
      }
    } catch (e) {
      // without the picker the city stays a plain text field
    }
    const dropStale = () => {
      let named = null;
      try {
        const cp = picker();
        named = cp && typeof cp.lookup === 'function' ? cp.lookup(cityInput.value) : null;
      } catch (e) {
        named = null;
      }
      if (named) return;
      for (const id of ['pf-lat', 'pf-lon', 'pf-tz']) {
        const el = find(id);
        if (el) el.value = '';
      }
    };
    cityInput.addEventListener('input', dropStale);
    cityInput.addEventListener('change', dropStale);
  }
  const save = find('pf-save');
  onceOn(save, 'click', () => saveProfileForm());
  onceOn(find('pf-cancel'), 'click', () => {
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

function row(label, valueText) {
  return `<div class="prow"><span class="prow-l">${esc(label)}</span><span class="prow-v">${esc(valueText)}</span></div>`;
}

// The Profile tab's body (the frame adds the app bar titled "Профиль").
export function viewProfile(p) {
  const prof = p || {};
  const gua = prof.gua && typeof prof.gua === 'object' && prof.gua.gua !== undefined
    ? `${prof.gua.gua} (${prof.gua.element ?? '—'})` : '—';
  const coords = prof.lat !== undefined && prof.lat !== null && prof.lon !== undefined && prof.lon !== null
    ? `${prof.lat}, ${prof.lon}` : '—';
  return `<div class="card prof-card">
${row('Имя', prof.name || '—')}
${row('Дата рождения', prof.date || '—')}
${row('Время', prof.time || '—')}
${row('Город', prof.city || '—')}
${row('Координаты', coords)}
${row('Часовой пояс', offsetText(prof.tz))}
${row('Пол', prof.gender === 'f' ? 'Женский' : 'Мужской')}
${row('Число Гуа', gua)}
</div>
<button type="button" id="edit" class="btn ghost">Изменить данные</button>
<p class="muted center note">Эти данные подставляются во все калькуляторы автоматически.</p>
<div class="card notice"><b>🔔 Утренний прогноз</b>${viewBackgroundSwitch('profile')}</div>`;
}

// Wires the Profile tab: "Изменить данные" opens the form prefilled.
export function wireProfile(container) {
  const root = container || window.document;
  const edit = (root.querySelector ? root.querySelector('#edit') : null) || window.document.getElementById('edit');
  onceOn(edit, 'click', () => {
    state.editing = true;
    render();
  });
}
