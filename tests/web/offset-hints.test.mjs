import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { CLOCK_CHANGE_RULE } from '../../web/src/shared/zones.js';
import { formHtml as hdForm } from '../../web/src/human-design/render.js';
import { formHtml as compatForm } from '../../web/src/hd-compat/compat.js';
import { NATAL_FORM_HTML } from '../../web/src/flying-stars/natal-render.js';

// Every form whose offset field the host fills with the offset in force at
// the birth says how a skipped or repeated hour is read.
test('forms with a birth offset field carry the clock-change rule', () => {
  const forms = {
    'kalkulyator-bazi': fs.readFileSync(
      new URL('../../web/calc-widgets/kalkulyator-bazi.html', import.meta.url),
      'utf8',
    ),
    'mega-kalkulyator': fs.readFileSync(
      new URL('../../web/calc-widgets/mega-kalkulyator.html', import.meta.url),
      'utf8',
    ),
    'human-design': hdForm(),
    'hd-sovmestimost': compatForm(),
    'natalnye-zvezdy': NATAL_FORM_HTML,
  };
  for (const [id, html] of Object.entries(forms)) {
    assert.ok(html.includes(CLOCK_CHANGE_RULE), `${id} shows the rule`);
    assert.match(html, /<input[^>]*id="(btz|hd-tz|hc-a-tz|mega-tz|fs-tz)"/, `${id} has an offset field`);
  }
});
