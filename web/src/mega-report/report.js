// The combined report: its eighteen sections, the values it writes into the
// hidden copies of the other calculators' forms, and the markup it draws.
// No DOM access here: the widget reads the page and passes plain values.
import { esc } from '../shared/html.js';
import { parseDate, readFormTime } from '../shared/dates.js';
import { MIN_YEAR as GUA_MIN_YEAR, MAX_YEAR as GUA_MAX_YEAR } from '../gua/gua.js';

export const TOTAL = 18;
export const COLLECT_MS = 400;
export const COLLECT_MAX = 40;
export const SCROLL_MS = 550;

export const TEXTS = {
  running: 'Собираю ваш полный отчёт…',
  title: 'Ваш единый отчёт о судьбе',
  intro: 'Сводное толкование по всем системам из одного набора данных рождения.',
  empty: 'нет данных',
  noDate: 'Введите хотя бы дату рождения.',
  progress: 'Собираю отчёт… ',
  dayMaster: 'Господин дня: ',
  favourable: 'Благоприятные стихии: ',
  unfavourable: 'Неблагоприятные: ',
  luck: 'Столп удачи сейчас: ',
  today: 'Столп сегодняшнего дня: ',
};

// In table order: the order of the sections and of the button presses.
// `fill`: [field id, which value]; `press`: the compute button; `res`: the
// result container copied into the section.
export const SECTIONS = [
  { key: 'bazi', title: 'БаЦзы · Четыре столпа судьбы', fill: [], press: null, res: null },
  {
    key: 'gua',
    title: 'Число Гуа · направления фэн-шуй',
    fill: [
      ['gy', 'year'],
      ['gs', 'gender'],
    ],
    press: 'gcalc',
    res: 'gr',
  },
  {
    key: 'natal',
    title: 'Натальная карта · западная астрология',
    fill: [
      ['nt-date', 'date'],
      ['nt-time', 'time'],
      ['nt-lat', 'lat'],
      ['nt-lon', 'lon'],
    ],
    press: 'nt-go',
    res: 'nt-res',
  },
  {
    key: 'jyotish',
    title: 'Джйотиш · ведическая астрология',
    fill: [
      ['jy-date', 'date'],
      ['jy-time', 'time'],
      ['jy-lat', 'lat'],
      ['jy-lon', 'lon'],
    ],
    press: 'jy-go',
    res: 'jy-res',
  },
  {
    key: 'hd',
    title: 'Human Design',
    fill: [
      ['hd-date', 'date'],
      ['hd-time', 'time'],
      ['hd-tz', 'tz'],
    ],
    press: 'hd-go',
    res: 'hd-res',
  },
  {
    key: 'ziwei',
    title: 'Цзы Вэй Доу Шу',
    fill: [
      ['zw-date', 'date'],
      ['zw-time', 'time'],
      ['zw-gender', 'gender'],
    ],
    press: 'zw-go',
    res: 'zw-res',
  },
  { key: 'matrix', title: 'Матрица судьбы', fill: [['dm-date', 'date']], press: 'dm-go', res: 'dm-res' },
  {
    key: 'numerology',
    title: 'Нумерология',
    fill: [
      ['num-date', 'date'],
      ['num-name', 'name'],
    ],
    press: null,
    res: 'num-res',
  },
  { key: 'soul', title: 'Возраст души', fill: [['sa-date', 'date']], press: 'sa-go', res: 'sa-res' },
  { key: 'bio', title: 'Биоритмы', fill: [['bio-dob', 'date']], press: 'bio-btn', res: 'bio-res' },
  {
    key: 'runes',
    title: 'Рунический код · Старший Футарк',
    fill: [['rune-dob', 'date']],
    press: 'rune-btn',
    res: 'rune-res',
  },
  {
    key: 'mayan',
    title: 'Календарь майя · Цолькин',
    fill: [['tzolkin-dob', 'date']],
    press: 'tzolkin-btn',
    res: 'tzolkin-res',
  },
  {
    key: 'tibetan',
    title: 'Тибетская астрология · Мева',
    fill: [['meva-dob', 'date']],
    press: 'meva-btn',
    res: 'meva-res',
  },
  {
    key: 'slavic',
    title: 'Славянский Сварожий круг',
    fill: [['slavic-dob', 'date']],
    press: 'slavic-btn',
    res: 'slavic-res',
  },
  {
    key: 'kabbalah',
    title: 'Каббала · Древо жизни',
    fill: [['kabbalah-dob', 'date']],
    press: 'kabbalah-btn',
    res: 'kabbalah-res',
  },
  {
    key: 'druid',
    title: 'Гороскоп друидов · кельтские деревья',
    fill: [['druid-dob', 'date']],
    press: 'druid-btn',
    res: 'druid-res',
  },
  {
    key: 'egyptian',
    title: 'Египетский гороскоп',
    fill: [['egypt-dob', 'date']],
    press: 'egypt-btn',
    res: 'egypt-res',
  },
  { key: 'enneagram', title: 'Эннеаграмма', fill: [['ennea-dob', 'date']], press: 'ennea-btn', res: 'ennea-res' },
];

// The visible form's values with their defaults. `raw` maps the form's field
// names (name, date, time, gender, lat, lon, tz) to their typed texts, and
// `before` to the state of the "before the start of spring" box (kept only
// when it is a boolean).
export function formValues(raw) {
  const t = (v) => String(v ?? '').trim();
  const date = t(raw.date);
  return {
    name: t(raw.name),
    date,
    year: date.slice(0, 4),
    time: t(raw.time) || '12:00',
    gender: t(raw.gender) || 'm',
    lat: t(raw.lat) || '55.75',
    lon: t(raw.lon) || '37.62',
    tz: t(raw.tz) || '3',
    ...(typeof raw.before === 'boolean' ? { before: raw.before } : {}),
  };
}

// [field id, value] for every bay field, in table order; empty values are
// left out (a field keeps what it holds).
export function bayFills(values) {
  const out = [];
  for (const s of SECTIONS) {
    for (const [id, which] of s.fill) {
      const v = values[which];
      if (v !== undefined && v !== null && v !== '') out.push([id, String(v)]);
    }
  }
  return out;
}

export const PRESSES = SECTIONS.filter((s) => s.press).map((s) => s.press);

// The compute buttons to press for these values, in table order. The Gua
// calculator answers a year outside its table with a dialog box: from a
// hidden copy of its form that would interrupt the report, so it is not
// pressed then (its section shows no data).
export function pressesFor(values) {
  const year = Number(values.year);
  const guaYear = Number.isInteger(year) && year >= GUA_MIN_YEAR && year <= GUA_MAX_YEAR;
  return PRESSES.filter((id) => id !== 'gcalc' || guaYear);
}

// The birth moment for the BaZi engine: a Date whose UTC fields are the
// typed date and time (readFormTime). Null for a date that is not a real
// calendar date or a time that is not a time of day.
export function baziMoment(date, time) {
  const p = parseDate(date, { padded: true });
  if (!p) return null;
  const { y, m: mo, d } = p;
  const t = readFormTime(time);
  if (!t) return null;
  const at = new Date(Date.UTC(y, mo - 1, d, t.h, t.mi));
  if (at.getUTCFullYear() !== y) return null; // Date.UTC reads the years 0–99 as 1900–1999
  return at;
}

const PILLAR_ROWS = [
  ['year', 'Год'],
  ['month', 'Месяц'],
  ['day', 'День'],
  ['time', 'Час'],
];

// `fn(v)`, or v itself when there is no translator or it has no answer.
const tr = (fn, v) => {
  if (typeof fn !== 'function') return v;
  try {
    const r = fn(v);
    return r === undefined || r === null || r === '' ? v : r;
  } catch {
    return v;
  }
};

// The BaZi table of an analysis (`mainPillars`), with element and animal put
// into Russian by `render.el` / `render.an` (the raw value without one).
// Empty text when no pillar exists.
export function baziTableHtml(analysis, render) {
  const pillars = analysis && analysis.mainPillars;
  if (!pillars) return '';
  const rows = PILLAR_ROWS.filter(([k]) => pillars[k])
    .map(([k, label]) => {
      const p = pillars[k];
      return `<tr><td><b>${esc(label)}</b></td><td>${esc(p.chinese)}</td><td>${esc(tr(render && render.el, p.element))}</td><td>${esc(tr(render && render.an, p.animal))}</td></tr>`;
    })
    .join('');
  if (!rows) return '';
  return `<table class="mega-tbl"><tr><td></td><th scope="col">Столп</th><th scope="col">Стихия</th><th scope="col">Животное</th></tr>${rows}</table>`;
}

// The BaZi chart's favourable and unfavourable elements: the analysis's
// own verdict, the one the BaZi chart shows.
const favourableOf = (analysis) => (analysis.basicAnalysis && analysis.basicAnalysis.favorableElements) || null;

// A BaZi pillar in plain values: characters, the stem's element and the
// branch's animal in Russian.
const pillarData = (p, render) => ({
  chinese: p.heavenlyStem.character + p.earthlyBranch.character,
  element: tr(render && render.el, p.heavenlyStem.elementType),
  animal: tr(render && render.an, p.earthlyBranch.animal),
});

/**
 * What the BaZi section says, in plain values with Russian names, for the
 * synthesis: the Day Master, the year pillar, the favourable elements, the
 * luck pillar running on `day` and that day's pillar. `calc` is the
 * BaziCalculator behind `analysis`; `day` {y, m, d} is a calendar date.
 */
export function baziData(calc, analysis, render, day) {
  const el = (k) => tr(render && render.el, k);
  const b = analysis && analysis.basicAnalysis;
  const pillars = analysis && analysis.mainPillars;
  if (!b || !pillars) return null;
  const out = {
    dayMaster: { stem: b.dayMaster.stem, element: el(b.dayMaster.element) },
    year: pillars.year
      ? {
          chinese: pillars.year.chinese,
          element: el(pillars.year.element),
          animal: tr(render && render.an, pillars.year.animal),
        }
      : null,
    favourable: null,
    luck: null,
    today: null,
  };
  const fav = favourableOf(analysis);
  if (fav) out.favourable = { primary: (fav.primary || []).map(el), unfavorable: (fav.unfavorable || []).map(el) };
  const at = day ? new Date(Date.UTC(day.y, day.m - 1, day.d, 12)) : null;
  if (at && calc) {
    try {
      const luck = calc.getCurrentLuckPillar(at);
      // Period 0 is the month pillar before the first luck pillar begins.
      if (luck && luck.number > 0)
        out.luck = { ...pillarData(luck, render), yearStart: luck.yearStart, yearEnd: luck.yearEnd };
    } catch {
      /* no luck pillar */
    }
    try {
      const p = calc.getPillarsForDate(at);
      if (p && p.day) out.today = pillarData(p.day, render);
    } catch {
      /* no day pillar */
    }
  }
  return out;
}

// The lines under the BaZi table: the Day Master, the favourable elements,
// the luck pillar and today's pillar of `baziData`.
export function baziNotesHtml(d) {
  if (!d) return '';
  const lines = [`${esc(TEXTS.dayMaster)}<b>${esc(d.dayMaster.stem)} — ${esc(d.dayMaster.element)}</b>`];
  if (d.favourable) {
    lines.push(
      `${esc(TEXTS.favourable)}<b>${esc(d.favourable.primary.join(', '))}</b>` +
        (d.favourable.unfavorable.length
          ? `. ${esc(TEXTS.unfavourable)}${esc(d.favourable.unfavorable.join(', '))}`
          : ''),
    );
  }
  if (d.luck)
    lines.push(
      `${esc(TEXTS.luck)}<b>${esc(d.luck.chinese)}</b> — ${esc(d.luck.element)}, ${esc(d.luck.animal)} (${esc(d.luck.yearStart)}–${esc(d.luck.yearEnd)})`,
    );
  if (d.today)
    lines.push(`${esc(TEXTS.today)}<b>${esc(d.today.chinese)}</b> — ${esc(d.today.element)}, ${esc(d.today.animal)}`);
  return `<div class="mega-bazi-notes">${lines.map((l) => `<p>${l}</p>`).join('')}</div>`;
}

const NUM_CELLS = [
  ['lifePath', 'Жизненный путь'],
  ['expression', 'Выражение'],
  ['soul', 'Душа'],
  ['personality', 'Личность'],
  ['birthday', 'Число дня'],
  ['personalYear', 'Личный год'],
];

// The numerology block of a `Numerology.calc` result; `lp` gives the Life
// Path record whose text (`e`, else `desc`, else the record itself) follows
// the cells.
export function numerologyHtml(result, lp) {
  const r = result || {};
  const cells = NUM_CELLS.filter(([k]) => r[k] && r[k].n)
    .map(
      ([k, label]) =>
        `<div class="num-minicell"><div class="n">${esc(r[k].n)}</div><div class="k">${esc(label)}</div></div>`,
    )
    .join('');
  let text = '';
  const life = r.lifePath && r.lifePath.n;
  if (typeof lp === 'function' && life) {
    const rec = lp(life);
    const t = rec && typeof rec === 'object' ? rec.e || rec.desc : rec;
    if (t !== undefined && t !== null && typeof t !== 'object' && String(t).trim()) text = `<p>${esc(t)}</p>`;
  }
  return `<div class="num-mini">${cells}</div>${text}`;
}

// The progress bar: a rounded gold track with the ready count on it.
export function progressHtml(ready, total = TOTAL) {
  const pct = Math.round((ready / total) * 100);
  return (
    '<div class="mega-prog" style="position:relative;height:22px;border-radius:11px;background:var(--line,#f3ead8);overflow:hidden;margin:0 0 16px">' +
    `<div class="mega-prog-fill" style="width:${pct}%;height:100%;background:var(--gold,#d4a24c);border-radius:11px"></div>` +
    '<b class="mega-prog-label" style="position:absolute;left:0;right:0;top:0;bottom:0;display:flex;align-items:center;justify-content:center;font-size:12.5px">' +
    `${esc(TEXTS.progress)}${ready} / ${total}</b></div>`
  );
}

export const noteHtml = (text) => `<p class="mega-note">${esc(text)}</p>`;

// The whole report for one collect pass. `bodies[i]` is the markup of
// section i or null when it is not ready; `bar` draws the progress bar.
export function reportHtml({ bodies, bar }) {
  const ready = bodies.filter((b) => b !== null).length;
  const secs = SECTIONS.map((s, i) => {
    const body = bodies[i] === null ? `<p class="mega-empty">${esc(TEXTS.empty)}</p>` : bodies[i];
    return `<details class="mega-sec" data-sec="${s.key}" open><summary><span class="mega-n">${i + 1}</span> ${esc(s.title)}</summary><div class="mega-body">${body}</div></details>`;
  }).join('');
  return (
    (bar ? progressHtml(ready) : '') +
    `<div class="mega-head"><h2>${esc(TEXTS.title)}</h2><p>${esc(TEXTS.intro)}</p></div>` +
    secs
  );
}
