// The script that catalogue authors download, web/larviks-series.js: within
// its size, and it writes no markup and runs no code from text. (That it is
// what the sources build is web_script_rebuilt's test.) Run by CTest
// (web_module).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { SiteDir } from './browser.mjs';

const script = readFileSync(join(SiteDir, 'larviks-series.js'));

test('at most 40 KB gzipped', () => {
  const size = gzipSync(script, { level: 9 }).length;
  console.log(`larviks-series.js: ${script.length} bytes, ${size} bytes gzipped (${(size / 1024).toFixed(1)} KB)`);
  assert.ok(size <= 40 * 1024, `${size} bytes gzipped`);
});

test('no markup parsing, no code from text', () => {
  const sinks = /\b(?:innerHTML|outerHTML|insertAdjacentHTML|createContextualFragment|eval|Function)\b|document\.write/g;
  assert.deepEqual(script.toString('utf8').match(sinks), null);
});
