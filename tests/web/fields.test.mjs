// Numbers typed into form fields.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readWhole } from '../../web/src/shared/fields.js';

test('a whole number is read with its sign, blanks and a zero fraction; anything else is null', () => {
  const cases = [
    ['1990', 1990],
    [' 1990 ', 1990],
    ['+7', 7],
    ['-12', -12],
    ['2024.0', 2024],
    ['2024.', 2024],
    ['0', 0],
    [2026, 2026],
    ['2024.5', null],
    ['1e3', null],
    ['12a', null],
    ['', null],
    ['  ', null],
    ['.5', null],
    [null, null],
    [undefined, null],
    ['--1', null],
  ];
  for (const [value, want] of cases) assert.equal(readWhole(value), want, String(value));
});
