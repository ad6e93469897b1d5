#!/usr/bin/env node
// Benchmark: the complete BaZi analysis against lunar-javascript's eight
// characters with its luck periods, on the same 10,000 random moments
// 1900-2099, measured side by side in one run.
//
//   node bench/bazi.mjs [count]
import { performance } from 'node:perf_hooks';
import lunar from 'lunar-javascript';
import { BaziCalculator } from '../web/src/bazi/index.js';

const COUNT = Number(process.argv[2]) || 10000;
const ROUNDS = 5;

// Deterministic moments (mulberry32), minute resolution, both genders.
function mulberry32(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = seed;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const rand = mulberry32(20241215);
const from = Date.UTC(1900, 0, 1);
const to = Date.UTC(2099, 11, 31, 23, 59);
const moments = Array.from({ length: COUNT }, () => {
  const t = from + Math.floor(rand() * ((to - from) / 60000)) * 60000;
  const d = new Date(t);
  return {
    date: d,
    male: rand() < 0.5,
    ymdhm: [d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate(), d.getUTCHours(), d.getUTCMinutes()],
  };
});

let sink = 0;

function ours() {
  for (const m of moments) {
    const a = new BaziCalculator(m.date, m.male ? 'male' : 'female').getCompleteAnalysis();
    sink += a.luckPillars.pillars.length + a.mainPillars.day.chinese.length;
  }
}

function theirs() {
  for (const m of moments) {
    const [y, mo, d, h, mi] = m.ymdhm;
    const ec = lunar.Solar.fromYmdHms(y, mo, d, h, mi, 0).getLunar().getEightChar();
    const text = ec.getYear() + ec.getMonth() + ec.getDay() + ec.getTime();
    const dayun = ec.getYun(m.male ? 1 : 0).getDaYun();
    for (const p of dayun) sink += p.getGanZhi().length;
    sink += text.length;
  }
}

// First use parses and sorts the solar-term instants once.
const t0 = performance.now();
new BaziCalculator(new Date(Date.UTC(2024, 1, 6, 12)), 'male').getCompleteAnalysis();
const firstUse = performance.now() - t0;

// Warm-up of both sides on a tenth of the moments.
const saved = moments.splice(COUNT / 10);
ours();
theirs();
moments.push(...saved);

const results = { ours: [], theirs: [] };
for (let r = 0; r < ROUNDS; r++) {
  for (const [name, fn] of r % 2
    ? [
        ['theirs', theirs],
        ['ours', ours],
      ]
    : [
        ['ours', ours],
        ['theirs', theirs],
      ]) {
    const s = performance.now();
    fn();
    results[name].push(performance.now() - s);
  }
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const o = median(results.ours);
const t = median(results.theirs);
const us = (ms) => ((ms * 1000) / COUNT).toFixed(1);
console.log(`moments: ${COUNT} (1900-2099), rounds: ${ROUNDS}, median per round`);
console.log(`first use (term table parse + sort): ${firstUse.toFixed(1)} ms`);
console.log(`BaziCalculator#getCompleteAnalysis:            ${o.toFixed(0)} ms  (${us(o)} us per chart)`);
console.log(`lunar-javascript getEightChar + getYun.getDaYun: ${t.toFixed(0)} ms  (${us(t)} us per chart)`);
console.log(`ratio lunar-javascript / ours: ${(t / o).toFixed(2)}x (above 1 means ours is faster)`);
if (sink === 0) console.log('');
