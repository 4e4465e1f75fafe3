// The scripts that catalogue authors download, web/larviks-series.js and
// larviks-series.mjs: within their size, and they parse no markup and run no
// code from text; the manifest and the declarations are what the element's
// description writes; docs/performance.md's web table is a benchmark run's;
// the page's icon is the program's, and the page describes itself. (That the scripts are what the sources build is
// web_script_rebuilt's test.) Run by CTest (web_module).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { figuresBlock, readBlock } from '../../bench/web_table.mjs';
import { stale } from '../../web/tools/describe.mjs';
import { SiteDir, SourceDir } from './browser.mjs';

const scripts = ['larviks-series.js', 'larviks-series.mjs'].map((name) => [name, readFileSync(join(SiteDir, name))]);

test('at most 40 KB gzipped', () => {
  for (const [name, script] of scripts) {
    const size = gzipSync(script, { level: 9 }).length;
    console.log(`${name}: ${script.length} bytes, ${size} bytes gzipped (${(size / 1024).toFixed(1)} KB)`);
    assert.ok(size <= 40 * 1024, `${name}: ${size} bytes gzipped`);
  }
});

test('no markup parsing, no code from text', () => {
  // ("'wasm-unsafe-eval'" is the policy the start-up message names.)
  const sinks = /\b(?:innerHTML|outerHTML|insertAdjacentHTML|createContextualFragment|setHTMLUnsafe|parseHTMLUnsafe|(?<!-)eval|Function)\b|document\.write/g;
  for (const [name, script] of scripts) assert.deepEqual(script.toString('utf8').match(sinks), null, name);
});

test('the manifest and the declarations are what the element\'s description writes', () => {
  assert.deepEqual(stale(), [], 'web/tools/describe.mjs writes them otherwise: run scripts/web --build');
});

// The document's web figures are a benchmark run's: its table is what the
// benchmark writes from the figures kept beside it.
test('docs/performance.md\'s web table is the one scripts/bench-web wrote', () => {
  const found = readBlock(readFileSync(join(SourceDir, 'docs/performance.md'), 'utf8'));
  assert.ok(found, 'docs/performance.md holds no web figures');
  assert.equal(found.block, figuresBlock(found.figures), 'edited by hand: run scripts/bench-web --write');
});

test('the page\'s icon is the program\'s', () => {
  assert.ok(readFileSync(join(SiteDir, 'icon.png')).equals(readFileSync(join(SourceDir, 'resources/icon-64.png'))),
            'web/icon.png differs from resources/icon-64.png: copy it');
});

test('the page describes itself for search engines', () => {
  const page = readFileSync(join(SiteDir, 'index.html'), 'utf8');
  assert.match(page, /<meta name="description" content="[^"]{50,160}">/);
});
