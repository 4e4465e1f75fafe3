// The script that catalogue authors download: web/larviks-series.js is what
// the sources build, it stays within its size, and it writes no markup and
// runs no code from text. Run by CTest (web_module).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { SiteDir, SourceDir } from './browser.mjs';

const built = readFileSync(join(SiteDir, 'larviks-series.js'));
const committed = readFileSync(join(SourceDir, 'web/larviks-series.js'));

test('web/larviks-series.js is what the sources build', () => {
  assert.ok(built.equals(committed),
            'web/larviks-series.js differs from build/web/site/larviks-series.js: run scripts/web and commit it');
});

test('at most 40 KB gzipped', () => {
  const size = gzipSync(built, { level: 9 }).length;
  console.log(`larviks-series.js: ${built.length} bytes, ${size} bytes gzipped (${(size / 1024).toFixed(1)} KB)`);
  assert.ok(size <= 40 * 1024, `${size} bytes gzipped`);
});

test('no markup parsing, no code from text', () => {
  const sinks = /\b(?:innerHTML|outerHTML|insertAdjacentHTML|createContextualFragment|eval|Function)\b|document\.write/g;
  assert.deepEqual(built.toString('utf8').match(sinks), null);
});
