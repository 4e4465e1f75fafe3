// Every byte pair under the four option sets, through the page's function API,
// against the native core (larviks_pair_lists, built from the same sources
// for this machine): the same lines, compared by a digest per first byte.
// Run by CTest (web_pairs_chromium, web_pairs_firefox) with LARVIKS_PAIR_LISTS
// naming the native program.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createInterface } from 'node:readline';
import { test } from 'node:test';
import { startServer } from '../../scripts/lib/serve.mjs';
import { SiteDir, launchBrowser, openPage } from './browser.mjs';

const native = process.env.LARVIKS_PAIR_LISTS;

// The native lines: a digest of each first byte's 1024 lines, and the pairs
// themselves as characters, so the page is given the very same texts.
async function nativeDigests() {
  const child = spawn(native, [], { stdio: ['ignore', 'pipe', 'inherit'] });
  const digests = [];
  const pairs = [];
  let hash = createHash('sha256');
  let count = 0;
  for await (const line of createInterface({ input: child.stdout, crlfDelay: Infinity })) {
    if (count % 4 === 0) pairs.push(JSON.parse(line)[0]);
    hash.update(`${line}\n`);
    if (++count % 1024 === 0) {
      digests.push(hash.digest('hex'));
      hash = createHash('sha256');
    }
  }
  const code = await new Promise((resolve) => child.on('close', resolve));
  assert.equal(code, 0, `${native} failed`);
  return { digests, pairs };
}

// The same lines from the page, for the first bytes in `blocks`.
function pageLines(page, pairs, blocks, digestOnly) {
  return page.evaluate(async ({ pairs, blocks, digestOnly }) => {
    const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
    const out = [];
    for (const first of blocks) {
      let text = '';
      for (let second = 0; second < 256; ++second) {
        const pair = pairs[first * 256 + second];
        for (let options = 0; options < 4; ++options) {
          const lowercase = options & 1, noCommas = options >> 1;
          const lists = await LarviksSeries.seriesLists(pair, { lowercase: lowercase === 1, noCommas: noCommas === 1 });
          text += `${JSON.stringify([pair, lowercase, noCommas, lists.prefix, lists.stateSeries, lists.privateSeries])}\n`;
        }
      }
      out.push(digestOnly ? hex(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text))) : text);
    }
    return out;
  }, { pairs, blocks, digestOnly });
}

test('every byte pair, four option sets: the page and the native core agree', async () => {
  assert.ok(native, 'LARVIKS_PAIR_LISTS names the native program');
  const { digests, pairs } = await nativeDigests();
  assert.equal(digests.length, 256);
  assert.equal(pairs.length, 65536);

  const browser = await launchBrowser();
  const server = await startServer(SiteDir);
  try {
    const session = await openPage(browser, server.url);
    const all = [...Array(256).keys()];
    const web = await pageLines(session.page, pairs, all, true);
    const differing = all.filter((first) => web[first] !== digests[first]);
    for (const first of differing.slice(0, 3)) {
      const nativeBlock = spawnSync(native, [String(first)], { encoding: 'utf8', maxBuffer: 1 << 26 }).stdout.split('\n');
      const webBlock = (await pageLines(session.page, pairs, [first], false))[0].split('\n');
      const at = nativeBlock.findIndex((line, i) => line !== webBlock[i]);
      assert.fail(`first byte 0x${first.toString(16)} differs (${differing.length} blocks in all):\n` +
                  (at < 0 ? '  (not when the native program prints that block alone)'
                          : `  native: ${nativeBlock[at]}\n  page:   ${webBlock[at]}`));
    }
    assert.deepEqual(session.problems, []);
    await session.close();
  } finally {
    await browser.close();
    server.close();
  }
});
