// ESLint: the recommended rules, which report real faults (undefined names,
// unreachable code, duplicate keys, assignments to constants …), with the
// globals of the place each file runs in.
import js from '@eslint/js';
import globals from 'globals';

export default [
  {
    ignores: ['build/**', 'node_modules/**', 'tests/e2e/artifacts/**'],
  },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // `catch {}` and `_`-named parameters mark what is left unused on purpose.
      'no-unused-vars': ['error', { argsIgnorePattern: '^_', caughtErrors: 'none', ignoreRestSiblings: true }],
    },
  },
  {
    // The page: modules bundled by esbuild and run in the web view.
    files: ['web/**/*.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser } },
  },
  {
    // Build tools, generators, tests and benchmarks run in Node.
    files: ['**/*.mjs', 'tools/**/*.js', 'tests/**/*.js', 'bench/**/*.js', '*.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  {
    // End-to-end tests and the window benchmarks send functions into the page;
    // the widget probe is bundled into a jsdom page.
    files: ['tests/e2e/**', 'bench/**', 'tests/web/support/widget-probe.js'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
];
