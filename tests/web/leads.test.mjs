import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

const lead = (id) => {
  const html = fs.readFileSync(new URL(`../../web/calc-widgets/${id}.html`, import.meta.url), 'utf8');
  return /<p class="(?:calc-)?lead">([^<]*)<\/p>/.exec(html)[1];
};

// A lead line names only what the calculator shows: each row is a promise the
// result does not keep, and what it gives instead.
test('lead lines promise only what the calculator gives', () => {
  for (const [id, notPromised, gives] of [
    ['kabbalah-tree', /значение имени/, /Сефиру на Древе Жизни по дате рождения/],
    ['vozrast-dushi', /кармическ/i, /стадию эволюции сознания/],
    ['tibetskaya-astrologiya', /Парк/i, /Мева по году рождения/],
    ['matrica-sudby', /Денежный|Канал Любви|хвост|22 Старших/i, /пять ключевых Старших Арканов/],
  ]) {
    const text = lead(id);
    assert.doesNotMatch(text, notPromised, id);
    assert.match(text, gives, id);
  }
});
