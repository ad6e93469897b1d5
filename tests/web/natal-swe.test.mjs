// Accuracy of the natal chart, Jyotish and Panchang against Swiss Ephemeris
// (Moshier mode). tests/tools/swe-positions/reference.json is written by the
// swe-positions tool beside it: births with the UTC offset in force there and
// then (checked by hand), every third day of 2026 at 06:00 in Delhi, and the
// Lahiri ayanamsa every fifth year 1900-2035.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Natal, lib } from './support/natal.mjs';
import fs from 'node:fs';
import { natalInput } from '../../web/src/natal-chart/chart.js';
import {
  lahiriAyanamsa,
  meanNode,
  julianDayNoon,
  jyotishChart,
  tropicalFromHoroscope,
  nakshatraPada,
  rashiIndex,
  NAKSHATRA_SPAN,
} from '../../web/src/jyotish/jyotish.js';
import { panchangAyanamsa, panchangOf } from '../../web/src/panchang/panchang.js';

const reference = JSON.parse(
  fs.readFileSync(new URL('../tools/swe-positions/reference.json', import.meta.url), 'utf8'),
);

const diff = (a, b) => ((a - b + 540) % 360) - 180;
const norm = (x) => ((x % 360) + 360) % 360;
const jdOf = (iso) => Date.parse(iso) / 86400000 + 2440587.5;
const PLANETS = ['sun', 'moon', 'mercury', 'venus', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune', 'pluto'];

function horoscopeOf(b) {
  const [date, time] = b.local.split(' ');
  const { record } = natalInput({ date, time, lat: String(b.lat), lon: String(b.lon) });
  const origin = Natal.Origin(record);
  return {
    origin,
    h: new lib.Horoscope({
      origin,
      houseSystem: 'whole-sign',
      zodiac: 'tropical',
      aspectPoints: ['bodies', 'points'],
      aspectTypes: ['major'],
    }),
  };
}

test('births: the zone gives the right instant, planets within 1′, Ascendant and Midheaven within 0.1°', (t) => {
  assert.deepEqual(
    reference.births.map((b) => b.name),
    ['Москва', 'Нью-Йорк, зима', 'Нью-Йорк, лето', 'Дели', 'Сидней', 'Екатеринбург', 'Алматы'],
  );
  const worst = {};
  const note = (k, v) => {
    worst[k] = Math.max(worst[k] ?? 0, Math.abs(v));
  };
  for (const b of reference.births) {
    const { origin, h } = horoscopeOf(b);
    assert.equal(origin.utcTimeFormatted, b.utc, `${b.name}: UTC instant`);
    for (const k of PLANETS) {
      const d = diff(h.CelestialBodies[k].ChartPosition.Ecliptic.DecimalDegrees, b[k]) * 60;
      note(k, d);
      assert.ok(Math.abs(d) <= 1, `${b.name} ${k}: ${d.toFixed(3)}′`);
    }
    for (const [k, v] of [
      ['ascendant', h.Ascendant],
      ['midheaven', h.Midheaven],
    ]) {
      const d = diff(v.ChartPosition.Ecliptic.DecimalDegrees, b[k]);
      note(k, d * 60);
      assert.ok(Math.abs(d) <= 0.1, `${b.name} ${k}: ${d.toFixed(4)}°`);
    }
    const node = diff(h.CelestialPoints.northnode.ChartPosition.Ecliptic.DecimalDegrees, b.meanNode);
    note('north node', node * 60);
    assert.ok(Math.abs(node) <= 0.05, `${b.name} mean node: ${node.toFixed(4)}°`);
  }
  t.diagnostic(
    `largest differences (′): ${Object.entries(worst)
      .map(([k, v]) => `${k} ${v.toFixed(3)}`)
      .join(', ')}`,
  );
});

test('Jyotish: ayanamsa, nodes and signs agree with Swiss Ephemeris and the true Lahiri ayanamsa', (t) => {
  let worstAyanamsa = 0;
  for (const a of reference.ayanamsa) {
    const [y, m] = a.date.split('-').map(Number);
    const d = lahiriAyanamsa(y, m) - a.lahiri;
    worstAyanamsa = Math.max(worstAyanamsa, Math.abs(d));
    assert.ok(Math.abs(d) < 0.005, `${a.date}: linear ayanamsa ${d.toFixed(4)}° from Swiss Ephemeris`);
  }
  t.diagnostic(
    `linear Lahiri ayanamsa (month middle) vs Swiss Ephemeris, 1900-2035: at most ${(worstAyanamsa * 3600).toFixed(1)}″`,
  );

  let worstNode = 0;
  for (const b of reference.births) {
    // The formula itself, at the same instant, and Rahu at noon UTC of the date.
    assert.ok(Math.abs(diff(meanNode(jdOf(b.utc)), b.meanNode)) < 0.01, `${b.name}: mean node formula`);
    const [y, m, d] = b.local.slice(0, 10).split('-').map(Number);
    const noon = diff(meanNode(julianDayNoon(y, m, d)), b.meanNode);
    worstNode = Math.max(worstNode, Math.abs(noon));
    assert.ok(Math.abs(noon) < 0.06, `${b.name}: Rahu at noon UTC is ${noon.toFixed(4)}° off the birth instant`);

    // Every sign, the Lagna and the Moon's nakshatra and pada, unless the
    // reference lies within the ayanamsa difference (plus 1′) of a boundary.
    const { h } = horoscopeOf(b);
    const chart = jyotishChart(tropicalFromHoroscope(h), { year: y, month: m, day: d });
    const margin = Math.abs(lahiriAyanamsa(y, m) - b.lahiri) + 1 / 60;
    const nearEdge = (sid, span) => {
      const x = norm(sid) % span;
      return Math.min(x, span - x) < margin;
    };
    const sidRef = (k) => norm(b[k] - b.lahiri);
    if (!nearEdge(sidRef('ascendant'), 30))
      assert.equal(chart.lagna, rashiIndex(sidRef('ascendant')), `${b.name}: Lagna`);
    for (const row of chart.rows.filter((r) => r.key !== 'rahu' && r.key !== 'ketu')) {
      if (!nearEdge(sidRef(row.key), 30)) assert.equal(row.rashi, rashiIndex(sidRef(row.key)), `${b.name}: ${row.key}`);
    }
    if (!nearEdge(sidRef('moon'), NAKSHATRA_SPAN / 4)) {
      assert.deepEqual(
        { index: chart.moon.index, pada: chart.moon.pada },
        nakshatraPada(sidRef('moon')),
        `${b.name}: nakshatra and pada`,
      );
    }
  }
  t.diagnostic(`Rahu at 12:00 UTC of the date vs the mean node at birth: at most ${worstNode.toFixed(4)}°`);
});

test('Panchang: tithi, karana, yoga and nakshatra of every third day of 2026 agree with Swiss Ephemeris', (t) => {
  let worstAyanamsa = 0;
  for (const a of reference.ayanamsa) {
    worstAyanamsa = Math.max(worstAyanamsa, Math.abs(panchangAyanamsa(Number(a.date.slice(0, 4))) - a.lahiri));
  }
  t.diagnostic(`whole-year ayanamsa vs Swiss Ephemeris, 1900-2035: at most ${(worstAyanamsa * 3600).toFixed(1)}″`);
  assert.ok(worstAyanamsa < 0.015);

  const borderline = [];
  const tithis = new Set();
  for (const day of reference.days) {
    // 06:00 in Delhi is 00:30 UTC of the same date.
    const date = day.utc.slice(0, 10);
    const [y, m, d] = date.split('-').map(Number);
    const { h } = horoscopeOf({ local: `${date} 06:00`, lat: 28.61, lon: 77.21 });
    const p = panchangOf(
      h.CelestialBodies.sun.ChartPosition.Ecliptic.DecimalDegrees,
      h.CelestialBodies.moon.ChartPosition.Ecliptic.DecimalDegrees,
      { year: y, month: m, day: d },
    );
    const elong = norm(day.moon - day.sun);
    const sum = norm(day.moon + day.sun - 2 * day.lahiri);
    const moonSid = norm(day.moon - day.lahiri);
    const want = {
      tithi: Math.floor(elong / 12) + 1,
      karana: Math.floor(elong / 6),
      yoga: Math.floor(sum / NAKSHATRA_SPAN) + 1,
      nakshatra: Math.floor(moonSid / NAKSHATRA_SPAN) + 1,
    };
    const got = { tithi: p.tithi, karana: p.karana, yoga: p.yoga, nakshatra: p.nakshatra };
    tithis.add(p.tithi);
    const ay = Math.abs(panchangAyanamsa(y) - day.lahiri);
    const edge = (x, span, margin) => {
      const r = x % span;
      return Math.min(r, span - r) < margin;
    };
    const close =
      edge(elong, 6, 1 / 60) ||
      edge(sum, NAKSHATRA_SPAN, 2 * ay + 1 / 60) ||
      edge(moonSid, NAKSHATRA_SPAN, ay + 1 / 60);
    if (close) borderline.push(date);
    else assert.deepEqual(got, want, date);
  }
  t.diagnostic(
    `days within a minute of arc (plus the ayanamsa difference) of a boundary: ${borderline.length ? borderline.join(', ') : 'none'}`,
  );
  assert.ok(tithis.size >= 25, 'the run of days covers the lunar month');
});
