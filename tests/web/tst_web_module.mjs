// The script that catalogue authors download, web/larviks-series.js: within
// its size, and it writes no markup and runs no code from text; the page's
// icon is the program's, and the page describes itself. (That the script is
// what the sources build is web_script_rebuilt's test.) Run by CTest (web_module).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { SiteDir, SourceDir } from './browser.mjs';

const script = readFileSync(join(SiteDir, 'larviks-series.js'));

test('at most 40 KB gzipped', () => {
  const size = gzipSync(script, { level: 9 }).length;
  console.log(`larviks-series.js: ${script.length} bytes, ${size} bytes gzipped (${(size / 1024).toFixed(1)} KB)`);
  assert.ok(size <= 40 * 1024, `${size} bytes gzipped`);
});

test('no markup parsing, no code from text', () => {
  // ("'wasm-unsafe-eval'" is the policy the start-up message names.)
  const sinks = /\b(?:innerHTML|outerHTML|insertAdjacentHTML|createContextualFragment|(?<!-)eval|Function)\b|document\.write/g;
  assert.deepEqual(script.toString('utf8').match(sinks), null);
});

test('the page\'s icon is the program\'s', () => {
  assert.ok(readFileSync(join(SiteDir, 'icon.png')).equals(readFileSync(join(SourceDir, 'resources/icon-64.png'))),
            'web/icon.png differs from resources/icon-64.png: copy it');
});

test('the page describes itself for search engines', () => {
  const page = readFileSync(join(SiteDir, 'index.html'), 'utf8');
  assert.match(page, /<meta name="description" content="[^"]{50,160}">/);
});
