// scripts/lint's JavaScript rules: ESLint's recommended set, with the globals
// of the place each script runs in.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['web/larviks-series.js', 'web/larviks-series.mjs', '**/node_modules/', 'build/'] },
  js.configs.recommended,
  {
    files: ['web/src/**/*.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser } },
  },
  {
    // build.mjs wraps the classic script in a function that hands it the
    // CommonJS module, if any.
    files: ['web/src/classic.js'],
    languageOptions: { globals: { commonJsModule: 'readonly' } },
  },
  {
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
  {
    // Functions that the tests run inside the page see what the page defines.
    files: ['tests/web/**/*.mjs'],
    languageOptions: { globals: { LarviksSeries: 'readonly', axe: 'readonly' } },
  },
];
