// Speed of the web page in headless Chromium and Firefox ESR: medians of
// RUNS interleaved runs (default 21), each page in a fresh browser context;
// prints the table docs/performance.md holds (bench/web_table.mjs) and judges
// nothing. --write puts it into docs/performance.md in place of the last one.
//   node bench/web_page.mjs [--write] [RUNS] [BROWSER...]    (scripts/bench-web runs it; the
//                                   committed web/ script, or the site in LARVIKS_WEB_SITE)
// Each browser is measured by a run of this script of its own (LARVIKS_BROWSER
// set, --measure), which prints its figures as JSON.
// What it measures:
// - the first lists: navigation to the moment both filled lists are in the
//   DOM, the same moment on every page (a one-line inline script right after
//   them marks it): the element's markup written by the server
//   (LarviksSeries.elementHTML, a declarative shadow root) with the script
//   deferred; the element built by its script, which comes before it as the
//   README's one-liner has it; the static page, the same panel and style
//   sheet written out as plain HTML and CSS; and that static page with a
//   script that does nothing in the element's script's place, what a script
//   there costs before any of its own work;
// - 1,000 elements on one page, the script deferred or before them, against
//   1,000 static blocks: navigation to the first contentful paint;
// - a keystroke: a key's input event to both lists written and laid out;
// - the element's own work per keystroke: the cycle, the lists, the live
//   region, the form value and the events, as setting `value` runs them.
// Served over loopback with cross-origin isolation, which gives the page
// 5 µs timers instead of 100 µs (20 µs in Firefox).
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { availableParallelism, loadavg, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../scripts/lib/serve.mjs';
import { BrowserName, launchBrowser, openPage, SourceDir } from '../tests/web/browser.mjs';
import { End, figuresBlock, readBlock } from './web_table.mjs';

const args = process.argv.slice(2);
const write = args.includes('--write');
const measure = args.includes('--measure');
const runs = Number(args.find((arg) => /^\d+$/.test(arg)) ?? 21);
const browsers = args.filter((arg) => /^[a-z]+$/.test(arg));
if (browsers.length === 0) browsers.push('chromium', 'firefox');

if (!measure) {
  const figures = { runs, date: new Date().toISOString().slice(0, 10), cores: availableParallelism(), browsers: {} };
  for (const name of browsers) {
    const measured = execFileSync(process.execPath, [fileURLToPath(import.meta.url), '--measure', String(runs)], {
      env: { ...process.env, LARVIKS_BROWSER: name }, encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'],
    });
    figures.browsers[name] = JSON.parse(measured);
  }
  // How busy the machine was, as the one-minute load average at the end.
  figures.load = Number(loadavg()[0].toFixed(1));
  const table = figuresBlock(figures);
  console.log(table);
  if (write) {
    const doc = join(dirname(fileURLToPath(import.meta.url)), '../docs/performance.md');
    const text = readFileSync(doc, 'utf8');
    const old = readBlock(text);
    if (!old) throw new Error(`docs/performance.md has no block ending "${End}" to write into`);
    writeFileSync(doc, text.replace(old.block, table));
    console.error('bench-web: docs/performance.md written');
  }
  process.exit(0);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const Many = 1000;

const site = process.env.LARVIKS_WEB_SITE ?? join(SourceDir, 'web');
const { LarviksSeries } = createRequire(import.meta.url)(join(site, 'larviks-series.js'));
const dir = mkdtempSync(join(tmpdir(), 'larviks-bench-web-'));
for (const file of ['larviks-series.js', 'page.css', 'icon.png']) copyFileSync(join(site, file), join(dir, file));
writeFileSync(join(dir, 'nothing.js'), '// a script that does nothing\n');

// The pages, from the standalone one; its policy allows the inline mark and styles by their hashes.
const hash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
const Mark = 'performance.mark(\'lists\')';
const mark = `<script>${Mark}</script>`;
const deferred = '<script src="larviks-series.js" defer></script>\n';
const shadow = LarviksSeries.shadowRootHTML({ value: 'мо' });
const [, css, panel] = shadow.match(/<style>([\s\S]*)<\/style>([\s\S]*)<\/template>$/);
const staticCss = css.replaceAll(':host', '.host');
const standalone = readFileSync(join(site, 'index.html'), 'utf8')
  .replace("script-src 'self'", `script-src 'self' ${hash(Mark)}`)
  .replace("style-src 'self'", `style-src 'self' ${LarviksSeries.styleHash} ${hash(staticCss)}`);
const element = '<larviks-series></larviks-series>';
const withoutScript = standalone.replace(deferred, '');
const block = (inner) => `<div class="host">${inner.replaceAll(' id="', ' data-id="').replaceAll(' for="', ' data-for="')}</div>`;
const staticPanel = `<div class="host"><style>${staticCss}</style>${panel}</div>${mark}`;
const pages = {
  static: withoutScript.replace(element, staticPanel),
  emptyScript: withoutScript.replace(element, `<script src="nothing.js"></script>${staticPanel}`),
  server: standalone.replace(element, `${LarviksSeries.elementHTML({ value: 'мо' })}${mark}`),
  client: withoutScript.replace(element, `<script src="larviks-series.js"></script><larviks-series value="мо"></larviks-series>${mark}`),
  many: standalone.replace(element, '<larviks-series value="мо"></larviks-series>\n'.repeat(Many)),
  manyBefore: withoutScript.replace(element, `<script src="larviks-series.js"></script>\n${'<larviks-series value="мо"></larviks-series>\n'.repeat(Many)}`),
  manyStatic: withoutScript.replace('</head>', `<style>${staticCss}</style>\n</head>`).replace(element, `${block(panel)}\n`.repeat(Many)),
  keys: standalone,
};
for (const [name, html] of Object.entries(pages)) writeFileSync(join(dir, `${name}.html`), html);

const server = await startServer(dir, 0, {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
});

// Navigation to a page's moment: its mark, or its first contentful paint.
async function timeTo(browser, name, moment) {
  const session = await openPage(browser, new URL(`${name}.html`, server.url).href, { waitForCore: false, clipboard: false });
  try {
    const entry = moment === 'paint' ? ['first-contentful-paint', 'paint'] : ['lists', 'mark'];
    return await session.page.evaluate(([entryName, type]) => new Promise((resolve) => {
      const found = () => performance.getEntriesByName(entryName, type)[0];
      if (found()) {
        resolve(found().startTime);
        return;
      }
      new PerformanceObserver((list, observer) => {
        if (!found()) return;
        observer.disconnect();
        resolve(found().startTime);
      }).observe({ type, buffered: true });
    }), entry);
  } finally {
    await session.close();
    if (session.problems.length) console.error(`${name}: ${session.problems.join('\n')}`);
  }
}

async function keystrokes(browser) {
  const session = await openPage(browser, new URL('keys.html', server.url).href, { clipboard: false });
  const isolated = await session.page.evaluate(() => {
    // From the browser's input event for a key to both lists laid out.
    window.keyCosts = [];
    let typedAt = 0;
    addEventListener('input', (event) => { if (event.isTrusted) typedAt = event.timeStamp; }, { capture: true });
    document.addEventListener('larviks-series-update', (event) => {
      if (!typedAt) return;
      event.target.shadowRoot.getElementById('private-series').getBoundingClientRect();
      window.keyCosts.push(performance.now() - typedAt);
      typedAt = 0;
    });
    return crossOriginIsolated;
  });
  await session.click('prefix');
  for (let i = 0; i < runs * 5; ++i) {
    await session.typeKeys('Мо');
    await session.press('Backspace');
    await session.press('Backspace');
  }
  // Per round: М (no lists), о (lists), Backspace (emptied), Backspace (nothing to empty).
  const costs = await session.page.evaluate(() => window.keyCosts);
  const build = costs.filter((_, i) => i % 4 === 1);
  // The element's own work: a thousand texts set, half of them pairs.
  const own = await session.page.evaluate(() => {
    const element = document.querySelector('larviks-series');
    const rounds = [];
    for (let round = 0; round < 5; ++round) {
      const start = performance.now();
      for (let i = 0; i < 1000; ++i) element.value = i % 2 ? 'М' : 'мо';
      rounds.push((performance.now() - start) / 1000);
    }
    return rounds.sort((a, b) => a - b)[2];
  });
  if (session.problems.length) throw new Error(session.problems.join('\n'));
  await session.close();
  return { isolated, key: median(build), key95: quantile(build, 0.95), own: own * 1000 };
}

// Each group's pages interleaved among themselves, in an order that turns
// with each run, so that none always comes after a heavier page.
async function interleaved(browser, names, moment) {
  const times = Object.fromEntries(names.map((name) => [name, []]));
  for (let i = 0; i < runs; ++i) {
    for (let k = 0; k < names.length; ++k) {
      const name = names[(i + k) % names.length];
      times[name].push(await timeTo(browser, name, moment));
    }
  }
  return Object.fromEntries(Object.entries(times).map(([name, values]) => [name, median(values)]));
}

try {
  const browser = await launchBrowser();
  try {
    await timeTo(browser, 'client', 'lists');  // the browser's own code paths warmed once
    const first = await interleaved(browser, ['static', 'server', 'client', 'emptyScript'], 'lists');
    const many = await interleaved(browser, ['manyStatic', 'many', 'manyBefore'], 'paint');
    const keys = await keystrokes(browser);
    const [product, version] = (await browser.version()).split('/');
    const figures = { version: `${/firefox/i.test(product) ? 'Firefox' : 'Chromium'} ${version.split('.')[0]}`,
                      ...first, ...many, ...keys };
    console.error(`${BrowserName}: ${JSON.stringify(figures)}`);
    console.log(JSON.stringify(figures));
  } finally {
    await browser.close();
  }
} finally {
  server.close();
  rmSync(dir, { recursive: true });
}
