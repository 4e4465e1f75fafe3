// Speed of the web page in headless Chromium, read from the page's own
// performance marks over repeated runs; prints figures and judges nothing.
//   node bench/web_page.mjs [RUNS]       (scripts/bench-web; the committed web/ script)
// - start-up: navigation to the element's first lists (mark
//   larviks-series:first-lists, the element given value="мо"), against the
//   load event of the same page without the element and its script;
// - keystroke: a key's input event to both lists written (measure
//   larviks-series:update), for keys that build the lists and keys that
//   empty them.
// Served over loopback with cross-origin isolation, which gives the page
// 5 µs timers instead of 100 µs.
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../scripts/lib/serve.mjs';
import { SiteDir, launchChromium, openPage, typeKeys } from '../tests/web/browser.mjs';

const runs = Number(process.argv[2] ?? 21);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const ms = (value) => `${value.toFixed(2)} ms`;

const dir = mkdtempSync(join(tmpdir(), 'larviks-bench-web-'));
const page = readFileSync(join(SiteDir, 'index.html'), 'utf8');
copyFileSync(join(SiteDir, 'larviks-series.js'), join(dir, 'larviks-series.js'));
copyFileSync(join(SiteDir, 'page.css'), join(dir, 'page.css'));
writeFileSync(join(dir, 'index.html'), page);
writeFileSync(join(dir, 'with.html'), page.replace('<larviks-series>', '<larviks-series value="мо">'));
writeFileSync(join(dir, 'without.html'), page
    .replace('<script src="larviks-series.js" defer></script>\n', '')
    .replace('<larviks-series></larviks-series>\n', ''));

const server = await startServer(dir, 0, {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
});
const browser = await launchChromium();

async function startUp(file) {
  const session = await openPage(browser, new URL(file, server.url).href, { waitForCore: false });
  let time;
  try {
    time = await session.page.evaluate(async (withElement) => {
      const loaded = () => performance.getEntriesByType('navigation')[0]?.loadEventEnd || 0;
      for (;;) {
        const mark = performance.getEntriesByName('larviks-series:first-lists')[0];
        if (withElement ? mark && loaded() : loaded()) return withElement ? mark.startTime : loaded();
        await new Promise((resolve) => setTimeout(resolve, 5));
      }
    }, file === 'with.html');
  } finally {
    await session.close();
  }
  if (session.problems.length) throw new Error(session.problems.join('\n'));
  return time;
}

try {
  const withElement = [], without = [];
  await startUp('with.html');  // warm the browser's own code paths once
  for (let i = 0; i < runs; ++i) {
    without.push(await startUp('without.html'));
    withElement.push(await startUp('with.html'));
  }

  const session = await openPage(browser, new URL('index.html', server.url).href);
  const isolated = await session.page.evaluate(() => crossOriginIsolated);
  await session.box.click();
  const build = [], empty = [];
  const update = () => session.page.evaluate(() => performance.getEntriesByName('larviks-series:update')[0].duration);
  for (let i = 0; i < runs * 10; ++i) {
    await typeKeys(session.cdp, 'М');
    empty.push(await update());
    await typeKeys(session.cdp, 'о');
    build.push(await update());
    await session.page.keyboard.press('Backspace');
    await session.page.keyboard.press('Backspace');
  }
  if (session.problems.length) throw new Error(session.problems.join('\n'));
  await session.close();

  console.log(`Chromium ${browser.version()}, ${runs} interleaved runs${isolated ? ', isolated (5 µs timers)' : ''}`);
  console.log(`start-up, navigation to first lists: ${ms(median(withElement))}; ` +
              `same page without the element, to its load event: ${ms(median(without))}; ` +
              `ratio ${(median(withElement) / median(without)).toFixed(2)}× (medians)`);
  console.log(`keystroke to both lists written, ${build.length} keys that build them: ` +
              `median ${ms(median(build))}, 95th percentile ${ms(quantile(build, 0.95))}, most ${ms(Math.max(...build))}`);
  console.log(`keystroke to both lists emptied, ${empty.length} keys: median ${ms(median(empty))}, ` +
              `most ${ms(Math.max(...empty))}`);
} finally {
  await browser.close();
  server.close();
  rmSync(dir, { recursive: true });
}
