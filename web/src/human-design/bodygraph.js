// Human Design bodygraph: activations of the thirteen points at the birth
// instant (Personality) and at the instant the Sun stood 88° earlier
// (Design), and the channels, centres, type, authority and profile that
// follow. No DOM here; the ephemeris (an object with getAllPlanets, the
// Moshier ephemeris) is passed in.
import {
  AUTHORITIES,
  BODIES,
  CENTER_GATES,
  CH,
  GATE_SPAN,
  GC,
  LINE_SPAN,
  MOTORS,
  POINTS,
  TYPES,
  WHEEL,
  WHEEL_START,
} from './tables.js';
import { dayNumber, parseDate, readFormTime } from '../shared/dates.js';

const DAY_MS = 86400000;
const HOUR_MS = 3600000;
export const DEFAULT_TZ = 3;
export const DESIGN_ARC = 88;
export const DESIGN_GUESS_DAYS = 88.3;
export const DESIGN_STEPS = 6;
export const SUN_DAILY = 0.9856;
// Offsets that exist on Earth (the offset field's own limits).
export const TZ_MIN = -12;
export const TZ_MAX = 14;

export const norm360 = (x) => ((x % 360) + 360) % 360;

// Gate and line of an ecliptic longitude in degrees.
export function activation(lon) {
  const x = norm360(lon - WHEEL_START);
  const i = Math.min(WHEEL.length - 1, Math.floor(x / GATE_SPAN));
  const line = Math.min(6, Math.floor((x - GATE_SPAN * i) / LINE_SPAN) + 1);
  return { gate: WHEEL[i], line };
}

// Birth date "YYYY-MM-DD", time "HH:MM" (read as every form reads it,
// readFormTime) and the UTC offset in hours (not a number means +3) →
// the birth instant in milliseconds since 1970 UTC.
export function birthInstant(date, time, tz) {
  const p = parseDate(date, { padded: true, minYear: 0 });
  if (!p) throw new Error(`неверная дата «${date}»`);
  const y = p.y;
  if (y < 1000 || y > 2999) throw new Error('год рождения должен быть от 1000 до 2999');
  const t = readFormTime(time);
  if (!t) throw new Error(`неверное время «${String(time ?? '').trim()}»`);
  const off = typeof tz === 'number' ? tz : tz === null || tz === undefined || tz === '' ? NaN : Number(tz);
  const offset = Number.isFinite(off) ? off : DEFAULT_TZ;
  if (offset < TZ_MIN || offset > TZ_MAX) throw new Error('часовой пояс должен быть от −12 до +14');
  return dayNumber(p.y, p.m, p.d) * DAY_MS + t.h * HOUR_MS + t.mi * 60000 - Math.round(offset * HOUR_MS);
}

// Mean ascending lunar node in degrees at an instant (ms since 1970 UTC).
export function meanNode(ms) {
  const jd = ms / DAY_MS + 2440587.5;
  const T = (jd - 2451545) / 36525;
  return norm360(125.04452 - 1934.136261 * T + 0.0020708 * T * T + (T * T * T) / 450000);
}

// Apparent longitudes of `bodies` at an instant. Where the ephemeris
// computes one body at a time, only these are computed: all of its bodies
// (Chiron and Sirius besides) cost about twice the ten read here, and the
// Sun alone about a tenth of all; the figures are the same either way.
function planets(eph, ms, bodies = BODIES) {
  const at = new Date(ms);
  let all = null;
  const observed = (b) => {
    if (typeof eph.getPlanet === 'function') return eph.getPlanet(b, at, 0, 0, 0)?.observed?.[b];
    if (!all) all = eph.getAllPlanets(at, 0, 0, 0);
    return all?.observed?.[b];
  };
  const out = {};
  for (const b of bodies) {
    const lon = observed(b)?.apparentLongitudeDd;
    if (!Number.isFinite(lon)) throw new Error(`нет долготы: ${b}`);
    out[b] = lon;
  }
  return out;
}

const SUN = ['sun'];
const sunAt = (eph, ms) => planets(eph, ms, SUN).sun;

// Longitudes of the thirteen points at an instant.
export function positions(eph, ms) {
  const p = planets(eph, ms);
  const node = meanNode(ms);
  return {
    sun: p.sun,
    earth: norm360(p.sun + 180),
    moon: p.moon,
    northnode: node,
    southnode: norm360(node + 180),
    mercury: p.mercury,
    venus: p.venus,
    mars: p.mars,
    jupiter: p.jupiter,
    saturn: p.saturn,
    uranus: p.uranus,
    neptune: p.neptune,
    pluto: p.pluto,
  };
}

// Signed difference b − a in degrees, in −180…180.
export const arcDiff = (a, b) => ((b - a + 540) % 360) - 180;

// The instant when the Sun stood DESIGN_ARC degrees before its longitude at
// the birth instant: six Newton steps at the mean solar rate from a guess
// 88.3 days earlier.
export function designInstant(eph, birthMs, birthSun = sunAt(eph, birthMs)) {
  const target = norm360(birthSun - DESIGN_ARC);
  let guess = birthMs - DESIGN_GUESS_DAYS * DAY_MS;
  for (let i = 0; i < DESIGN_STEPS; i += 1) {
    const diff = arcDiff(sunAt(eph, guess), target);
    guess += (diff / SUN_DAILY) * DAY_MS;
  }
  return guess;
}

const activations = (pos) => Object.fromEntries(POINTS.map((k) => [k, activation(pos[k])]));

// Channels, centres, type, authority and profile from the two sets of
// activations (per point key: {gate, line}).
export function readBodygraph(actP, actD) {
  const gates = new Set();
  for (const act of [actP, actD]) for (const k of POINTS) if (act[k]) gates.add(act[k].gate);
  const chans = CH.filter(([a, b]) => gates.has(a) && gates.has(b)).map((c) => [c[0], c[1]]);
  const defC = new Set();
  for (const [a, b] of chans) {
    defC.add(GC[a]);
    defC.add(GC[b]);
  }
  // Centres joined by an active channel; a motor reaches the Throat along them.
  const edges = new Map(Object.keys(CENTER_GATES).map((c) => [c, new Set()]));
  for (const [a, b] of chans) {
    edges.get(GC[a]).add(GC[b]);
    edges.get(GC[b]).add(GC[a]);
  }
  const reachesThroat = (from) => {
    const seen = new Set([from]);
    const queue = [from];
    while (queue.length) {
      const c = queue.shift();
      if (c === 'Throat') return true;
      for (const n of edges.get(c))
        if (!seen.has(n)) {
          seen.add(n);
          queue.push(n);
        }
    }
    return false;
  };
  const motorToThroat = MOTORS.some((m) => defC.has(m) && reachesThroat(m));
  let typeKey;
  if (defC.has('Sacral') && motorToThroat) typeKey = 'mg';
  else if (defC.has('Sacral')) typeKey = 'gen';
  else if (motorToThroat) typeKey = 'mani';
  else if (defC.size) typeKey = 'proj';
  else typeKey = 'refl';
  let authKey;
  if (defC.has('SolarPlexus')) authKey = 'emo';
  else if (defC.has('Sacral')) authKey = 'sac';
  else if (defC.has('Spleen')) authKey = 'spl';
  else if (defC.has('Heart')) authKey = 'ego';
  else if (defC.has('G')) authKey = 'self';
  else if (typeKey === 'refl') authKey = 'lunar';
  else authKey = 'mental';
  return {
    type: TYPES[typeKey].name,
    typeKey,
    strat: TYPES[typeKey].strat,
    auth: AUTHORITIES[authKey],
    authKey,
    profile: `${actP.sun.line}/${actD.sun.line}`,
    defC,
    chans,
    gates,
  };
}

// The whole reading for a birth date, time and UTC offset.
export function computeBodygraph(eph, date, time, tz) {
  if (!eph || typeof eph.getAllPlanets !== 'function') throw new Error('нет эфемерид');
  const birth = birthInstant(date, time, tz);
  const pers = positions(eph, birth);
  const designMs = designInstant(eph, birth, pers.sun);
  const des = positions(eph, designMs);
  const actP = activations(pers);
  const actD = activations(des);
  return {
    ...readBodygraph(actP, actD),
    actP,
    actD,
    pers,
    des,
    sunGate: actP.sun.gate,
    birth: new Date(birth),
    design: new Date(designMs),
  };
}
