// Human Design compatibility of two people: the three channel relations,
// the dynamic of the two energy types and the markup of the form and the
// result. No DOM here; bodygraphs come from HumanDesign.compute.
import { CLOCK_CHANGE_RULE } from '../shared/zones.js';
import { esc } from '../shared/html.js';
import { compatBodygraphsHtml } from '../charts/bodygraph.js';
import { safely } from '../charts/svg.js';

export const TEXTS = {
  title: '🧬 Совместимость Дизайна Человека (Композит)',
  intro:
    'Расчёт совместной карты двух партнёров: электромагнитные каналы, дружба и зоны доминирования. Укажите точное время рождения обоих — без него карта неполная.',
  partner1: 'Партнёр 1',
  partner2: 'Партнёр 2',
  dateLabel: 'Дата рождения:',
  timeLabel: 'Время рождения:',
  tzLabel: 'Часовой пояс (UTC):',
  placeLabel: 'Место рождения:',
  placeHint: 'Начните вводить город',
  button: 'Рассчитать Композитную Карту →',
  noLibs: 'Библиотеки ещё загружаются, повторите через секунду.',
  noDates: 'Укажите даты рождения обоих.',
  failed: 'Ошибка расчёта: ',
  scoreLabel: 'электромагнитных каналов (притяжение)',
  emTitle: '⚡ Электромагнитные каналы — притяжение и химия',
  emDesc:
    'Каждый из вас держит по одному концу канала — вместе он «замыкается». Это ток притяжения: вас тянет друг к другу и вы «достраиваете» друг друга.',
  emNone: 'нет — притяжение строится не на замыкании каналов, а на других связях',
  compTitle: '🤝 Общие каналы — товарищество',
  compDesc: 'Одинаково устроены здесь — легко понимаете друг друга, но и «слепые зоны» общие.',
  domTitle: '👑 Доминирование',
  domDesc: 'У одного канал полон — он «задаёт тон» в этой теме для другого.',
  none: 'нет',
  dynamics: 'Динамика типов:',
  partnerA: 'Партнёр A',
  partnerB: 'Партнёр B',
  profile: 'Профиль ',
  authority: 'Авторитет: ',
  note: 'Совместимость в Human Design — не «баллы хорошо/плохо», а карта того, КАК вы взаимодействуете: где притяжение (электромагнитные каналы), где лёгкое понимание (общие), где один ведёт (доминирование). Здоровые отношения строятся на уважении стратегии и авторитета друг друга. Свои карты по отдельности — ',
  hdLink: 'калькулятор Human Design',
};

const HD_PATH = '/human-design/';

export const TYPE_HINTS = {
  gen: 'даёт энергию и жизненную силу; ему важен свой ритм и любимое дело',
  mg: 'быстрый, многозадачный источник энергии; ему нужна свобода темпа',
  proj: 'видит и направляет других; ему важно приглашение и признание',
  mani: 'инициирует и задаёт движение; ему критична свобода и информирование',
  refl: 'зеркалит партнёра и среду; ему нужна стабильная, здоровая обстановка',
};

export const DYNAMICS = {
  projGen:
    'Классическая пара: Проектор направляет и «видит» энергию Генератора — при взаимном уважении очень гармонично.',
  twoGen:
    'Два «мотора»: много общей энергии и страсти, но у каждого свой ритм — важно не выгорать друг об друга и давать пространство.',
  mani: 'В паре есть Манифестор: ему критична свобода инициировать — договоритесь заранее информировать друг друга, тогда меньше трений.',
  refl: 'В паре есть Рефлектор: он тонко отражает состояние партнёра и среды — берегите здоровую атмосферу отношений.',
  diff: 'Разные типы дополняют друг друга — уважайте стратегию и авторитет партнёра.',
};

const has = (gates, g) => (gates instanceof Set ? gates.has(g) : gates.includes(g));

// Every channel [g1, g2] in the given order, sorted into electromagnetic
// (each holds one end, nobody both), companionship (both hold both ends)
// and dominance (exactly one holds both ends).
export function classifyChannels(gatesA, gatesB, channels) {
  const em = [];
  const comp = [];
  const dom = [];
  for (const ch of channels) {
    const [g1, g2] = ch;
    const a1 = has(gatesA, g1);
    const a2 = has(gatesA, g2);
    const b1 = has(gatesB, g1);
    const b2 = has(gatesB, g2);
    const aFull = a1 && a2;
    const bFull = b1 && b2;
    if (aFull && bFull) comp.push([g1, g2]);
    else if (aFull || bFull) dom.push([g1, g2]);
    else if ((a1 && b2) || (a2 && b1)) em.push([g1, g2]);
  }
  return { em, comp, dom };
}

const MOTOR_TYPES = new Set(['gen', 'mg']);

// Key of the pair dynamic for two type keys; the first rule that holds wins.
export function pairDynamic(a, b) {
  if ((a === 'proj' && MOTOR_TYPES.has(b)) || (b === 'proj' && MOTOR_TYPES.has(a))) return 'projGen';
  if (MOTOR_TYPES.has(a) && MOTOR_TYPES.has(b)) return 'twoGen';
  if (a === 'mani' || b === 'mani') return 'mani';
  if (a === 'refl' || b === 'refl') return 'refl';
  return 'diff';
}

// The authority text up to its first " —" ("Сакральный", …).
export function authorityShort(text) {
  const s = String(text ?? '');
  const i = s.indexOf(' —');
  return i >= 0 ? s.slice(0, i) : s;
}

export function formHtml() {
  const field = (id, label, input) => `<div><label for="${id}">${esc(label)}</label>${input}</div>`;
  const column = (p, title, date, time) =>
    '<div class="hc-col">' +
    `<h3>${esc(title)}</h3>` +
    field(`hc-${p}-date`, TEXTS.dateLabel, `<input type="date" id="hc-${p}-date" value="${date}">`) +
    field(`hc-${p}-time`, TEXTS.timeLabel, `<input type="time" id="hc-${p}-time" value="${time}">`) +
    field(
      `hc-${p}-city`,
      TEXTS.placeLabel,
      `<input type="text" id="hc-${p}-city" data-vemla-city data-tz="hc-${p}-tz" ` +
        `data-date="hc-${p}-date" data-time="hc-${p}-time" autocomplete="off" placeholder="${esc(TEXTS.placeHint)}">`,
    ) +
    field(
      `hc-${p}-tz`,
      TEXTS.tzLabel,
      `<input type="number" id="hc-${p}-tz" value="3" step="0.5" min="-12" max="14">`,
    ) +
    // Shown while the offset is the one the app filled for this birth.
    `<p class="tz-rule" id="hc-${p}-tz-rule" hidden>${esc(CLOCK_CHANGE_RULE)}</p>` +
    '</div>';
  return (
    '<div class="calc-box hc-box">' +
    `<h2>${esc(TEXTS.title)}</h2>` +
    `<p>${esc(TEXTS.intro)}</p>` +
    '<div class="hc-cols">' +
    column('a', TEXTS.partner1, '1990-05-15', '12:00') +
    column('b', TEXTS.partner2, '1992-08-20', '18:30') +
    '</div>' +
    `<button type="button" id="hc-go" class="calc-submit-btn hc-btn">${esc(TEXTS.button)}</button>` +
    '<div id="hc-res" class="calc-res hc-res" style="display:none;margin-top:20px"></div>' +
    '</div>'
  );
}

const chanList = (list) => list.map(([a, b]) => `${a}–${b}`).join('  ');

function channelCell(cls, title, list, desc, none) {
  const body = list.length ? `${esc(chanList(list))}<br><small>${esc(desc)}</small>` : esc(none);
  return `<div class="${cls}"><h4>${esc(`${title} (${list.length})`)}</h4><div>${body}</div></div>`;
}

function partnerCell(title, p) {
  return (
    '<div class="hc-cell">' +
    `<h4>${esc(title)}</h4>` +
    `<div>${esc(`${p.type} · ${TEXTS.profile}${p.profile}`)}<br>` +
    `${esc(TEXTS.authority + authorityShort(p.auth))}<br>` +
    `<small>${esc(TYPE_HINTS[p.typeKey] || '')}</small></div>` +
    '</div>'
  );
}

// The comparison of two bodygraphs (records of HumanDesign.compute) as markup.
export function compatHtml(a, b, channels) {
  const { em, comp, dom } = classifyChannels(a.gates, b.gates, channels);
  const dyn = DYNAMICS[pairDynamic(a.typeKey, b.typeKey)];
  return (
    '<div class="hc-hero">' +
    `<div class="hc-score">${em.length}</div>` +
    '<div>' +
    `<div class="hc-t">${esc(TEXTS.scoreLabel)}</div>` +
    `<div class="hc-s">${esc(`${a.type} (${a.profile}) × ${b.type} (${b.profile})`)}</div>` +
    '</div></div>' +
    safely(() => compatBodygraphsHtml(a, b, em)) +
    channelCell('hc-cell hc-em', TEXTS.emTitle, em, TEXTS.emDesc, TEXTS.emNone) +
    '<div class="hc-grid">' +
    channelCell('hc-cell', TEXTS.compTitle, comp, TEXTS.compDesc, TEXTS.none) +
    channelCell('hc-cell', TEXTS.domTitle, dom, TEXTS.domDesc, TEXTS.none) +
    '</div>' +
    `<div class="hc-dyn"><b>${esc(TEXTS.dynamics)}</b> ${esc(dyn)}</div>` +
    '<div class="hc-grid">' +
    partnerCell(TEXTS.partnerA, a) +
    partnerCell(TEXTS.partnerB, b) +
    '</div>' +
    `<p class="hc-note">${esc(TEXTS.note)}<a href="${esc(HD_PATH)}">${esc(TEXTS.hdLink)}</a>.</p>`
  );
}

export const STYLE_ID = 'hc-style';
export const STYLE = `
.hc-cols { display: flex; flex-wrap: wrap; gap: 16px; }
.hc-col { flex: 1 1 200px; min-width: 200px; display: flex; flex-direction: column; gap: 8px; }
.hc-col h3 { font-size: 15px; font-weight: 800; line-height: inherit; margin: 0 0 0.6em; color: var(--gold-ink, #8a6400); }
.hc-col label { display: block; font-size: 14px; font-weight: 600; margin-bottom: 4px; }
.hc-col input { display: block; width: 100%; padding: 10px 12px; border: 1px solid var(--line, #ddd); border-radius: 10px; font-size: 16px; }
.hc-btn { background: linear-gradient(135deg, var(--gold-deep, #9c6a00), var(--red, #c1121f)); }
.hc-hero { display: flex; align-items: center; gap: 14px; padding: 14px 16px; margin-bottom: 12px;
  background: linear-gradient(135deg, rgba(212,160,23,.12), rgba(193,18,31,.10)); border: 1px solid var(--gold, #d4a017); border-radius: 10px; }
.hc-score { font-size: 2.4rem; font-weight: 800; color: var(--gold-ink, #8a6400); line-height: 1; }
.hc-t { font-size: 12px; text-transform: uppercase; letter-spacing: .04em; color: var(--muted, #716555); }
.hc-s { font-size: 1rem; font-weight: 600; margin-top: 4px; }
.hc-grid { display: grid; grid-template-columns: 1fr 1fr; gap: 12px; margin-bottom: 12px; }
@media (max-width: 520px) { .hc-grid { grid-template-columns: 1fr; } }
.hc-cell { background: var(--night, #1f1a33); color: var(--on-night, #f3ecff); border: 1px solid #555; border-radius: 8px; padding: 12px 14px; overflow-wrap: anywhere; }
.hc-grid > .hc-cell { margin-bottom: 0; }
.hc-cell { margin-bottom: 12px; }
.hc-cell h4 { color: var(--gold, #d4a017); font-size: 14px; font-weight: 700; margin-bottom: 6px; }
.hc-cell small { color: var(--on-night-muted, #a9a3b8); }
.hc-em { background: #2b2312; border-color: #d4a017; }
.hc-dyn { border-left: 4px solid #d4a017; background: rgba(212,160,23,.10); padding: 10px 12px; border-radius: 4px; margin-bottom: 12px; }
.hc-note { font-size: 13px; color: var(--muted, #716555); }
.hc-note a { color: var(--gold-ink, #8a6400); }
`;
