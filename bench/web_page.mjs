// Speed of the web page in headless Chromium over repeated, interleaved runs
// in fresh browser contexts; prints figures and judges nothing.
//   node bench/web_page.mjs [RUNS]       (scripts/bench-web; the committed web/ script,
//                                         or the site in LARVIKS_WEB_SITE)
// - start-up: navigation to the element's first lists (mark
//   larviks-series:first-lists, the element given value="мо"), against a
//   static page holding the same controls and lists (its load event);
// - keystroke: a key's input event to both lists written and laid out, for
//   keys that build the lists and keys that empty them;
// - 1,000 elements on one page against the same controls as static HTML:
//   style recalculation and layout of the whole page as Chromium counts them.
// The static pages are the element's own panel and style sheet, written out
// as plain HTML and CSS. Served over loopback with cross-origin isolation,
// which gives the page 5 µs timers instead of 100 µs.
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../scripts/lib/serve.mjs';
import { SiteDir, launchBrowser, openPage } from '../tests/web/browser.mjs';

const runs = Number(process.argv[2] ?? 21);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const ms = (value) => `${value.toFixed(2)} ms`;
const Many = 1000;

const site = process.env.LARVIKS_WEB_SITE ?? SiteDir;
const dir = mkdtempSync(join(tmpdir(), 'larviks-bench-web-'));
const page = readFileSync(join(site, 'index.html'), 'utf8');
for (const file of ['larviks-series.js', 'page.css', 'icon.png']) copyFileSync(join(site, file), join(dir, file));
writeFileSync(join(dir, 'index.html'), page);
writeFileSync(join(dir, 'with.html'), page.replace('<larviks-series>', '<larviks-series value="мо">'));
writeFileSync(join(dir, 'many.html'), page.replace('<larviks-series></larviks-series>',
                                                   '<larviks-series value="мо"></larviks-series>\n'.repeat(Many)));
// The script before the elements rather than deferred: each element is whole
// as the parser makes it, rather than all of them upgraded at the end.
writeFileSync(join(dir, 'many-before.html'), page.replace('<script src="larviks-series.js" defer></script>\n', '')
  .replace('<larviks-series></larviks-series>',
           `<script src="larviks-series.js"></script>\n${'<larviks-series value="мо"></larviks-series>\n'.repeat(Many)}`));

const server = await startServer(dir, 0, {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
});
const browser = await launchBrowser({ browser: 'chromium' });

// The static twin of an element showing the lists of "мо": its shadow tree
// as markup (the lists' text as content) and its sheet with :host as a class.
async function writeStaticPages() {
  const session = await openPage(browser, new URL('with.html', server.url).href);
  const { markup, css } = await session.page.evaluate(() => {
    const root = document.querySelector('larviks-series').shadowRoot;
    for (const list of root.querySelectorAll('textarea')) list.textContent = list.value;
    for (const box of root.querySelectorAll('input[type=text]')) box.setAttribute('value', box.value);
    return { markup: root.innerHTML, css: [...root.adoptedStyleSheets[0].cssRules].map((rule) => rule.cssText).join('\n') };
  });
  await session.close();
  const host = `<div class="host">${markup.replaceAll(' id="', ' data-id="').replaceAll(' for="', ' data-for="')}</div>`;
  writeFileSync(join(dir, 'static.css'), css.replaceAll(':host', '.host'));
  const staticPage = page.replace('<script src="larviks-series.js" defer></script>\n',
                                  '<link rel="stylesheet" href="static.css">\n');
  writeFileSync(join(dir, 'static.html'), staticPage.replace('<larviks-series></larviks-series>', host));
  writeFileSync(join(dir, 'many-static.html'), staticPage.replace('<larviks-series></larviks-series>',
                                                                  `${host}\n`.repeat(Many)));
}

async function startUp(file) {
  const session = await openPage(browser, new URL(file, server.url).href, { waitForCore: false, clipboard: false });
  try {
    return await session.page.evaluate(async (withElement) => {
      const loaded = () => performance.getEntriesByType('navigation')[0]?.loadEventEnd || 0;
      for (;;) {
        const mark = performance.getEntriesByName('larviks-series:first-lists')[0];
        if (loaded() && (!withElement || mark)) return withElement ? mark.startTime : loaded();
        await new Promise((resolve) => setTimeout(resolve, 5));
      }
    }, file === 'with.html');
  } finally {
    await session.close();
    if (session.problems.length) console.error(session.problems.join('\n'));
  }
}

// Style recalculation and layout of a page of many elements, as Chromium
// counts them: to its load and first frame (as many recalculations as the
// parser's pauses make), and all of its styles computed afresh once loaded
// (the body shown again after display: none rebuilds every element's style;
// medians of 5).
async function styleCost(file) {
  const context = await browser.createBrowserContext();
  try {
    const tab = await context.newPage();
    const cdp = await tab.createCDPSession();
    await cdp.send('Performance.enable');
    await tab.goto(new URL(file, server.url).href, { waitUntil: 'load' });
    const metrics = async () => {
      const { metrics: all } = await cdp.send('Performance.getMetrics');
      const metric = (name) => all.find((m) => m.name === name).value * 1000;
      return { style: metric('RecalcStyleDuration'), layout: metric('LayoutDuration') };
    };
    await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));
    const load = await metrics();
    const style = [], layout = [];
    for (let i = 0; i < 5; ++i) {
      await tab.evaluate(() => { document.body.style.display = 'none'; document.body.getBoundingClientRect(); });
      const before = await metrics();
      await tab.evaluate(() => { document.body.style.display = ''; document.body.getBoundingClientRect(); });
      const after = await metrics();
      style.push(after.style - before.style);
      layout.push(after.layout - before.layout);
    }
    return { loadStyle: load.style, style: median(style), layout: median(layout) };
  } finally {
    await context.close();
  }
}

try {
  await writeStaticPages();
  const withElement = [], staticPage = [];
  await startUp('with.html');  // warm the browser's own code paths once
  for (let i = 0; i < runs; ++i) {
    staticPage.push(await startUp('static.html'));
    withElement.push(await startUp('with.html'));
  }

  const session = await openPage(browser, new URL('index.html', server.url).href, { clipboard: false });
  const isolated = await session.page.evaluate(() => {
    // From the key's input event to both lists laid out.
    window.keyCosts = [];
    let typedAt = 0;
    addEventListener('input', (event) => { typedAt = event.timeStamp; }, { capture: true });
    window.cycleCosts = [];
    document.addEventListener('larviks-series-update', (event) => {
      if (!typedAt) return;
      window.cycleCosts.push(performance.now() - typedAt);
      event.target.shadowRoot.getElementById('private-series').getBoundingClientRect();
      window.keyCosts.push(performance.now() - typedAt);
      typedAt = 0;
    });
    return crossOriginIsolated;
  });
  await session.click('prefix');
  for (let i = 0; i < runs * 10; ++i) {
    await session.typeKeys('Мо');
    await session.press('Backspace');
    await session.press('Backspace');
  }
  // Per round: М (no lists), о (lists), Backspace (emptied), Backspace (nothing to empty).
  const costs = await session.page.evaluate(() => window.keyCosts);
  const build = costs.filter((_, i) => i % 4 === 1), empty = costs.filter((_, i) => i % 4 === 2);
  const written = (await session.page.evaluate(() => window.cycleCosts)).filter((_, i) => i % 4 === 1);
  if (session.problems.length) throw new Error(session.problems.join('\n'));
  await session.close();

  const many = [], manyBefore = [], manyStatic = [];
  for (let i = 0; i < Math.max(3, Math.ceil(runs / 4)); ++i) {
    manyStatic.push(await styleCost('many-static.html'));
    many.push(await styleCost('many.html'));
    manyBefore.push(await styleCost('many-before.html'));
  }

  console.log(`${await browser.version()}, ${runs} interleaved runs${isolated ? ', isolated (5 µs timers)' : ''}`);
  console.log(`start-up, navigation to the first lists: ${ms(median(withElement))}; the same controls and lists as a ` +
              `static page, to its load event: ${ms(median(staticPage))}; ratio ` +
              `${(median(withElement) / median(staticPage)).toFixed(2)}× (medians)`);
  console.log(`keystroke to both lists written and laid out, ${build.length} keys that build them: ` +
              `median ${ms(median(build))}, 95th percentile ${ms(quantile(build, 0.95))}, most ${ms(Math.max(...build))}`);
  console.log(`the same keys to both lists written, before layout: median ${ms(median(written))}`);
  console.log(`keystroke to both lists emptied and laid out, ${empty.length} keys: median ${ms(median(empty))}, ` +
              `most ${ms(Math.max(...empty))}`);
  const style = (list) => median(list.map((m) => m.style)), layout = (list) => median(list.map((m) => m.layout));
  const loadStyle = (list) => median(list.map((m) => m.loadStyle));
  console.log(`${Many} elements, style recalculation to the load and first frame ${ms(loadStyle(many))} against ` +
              `${ms(loadStyle(manyStatic))} for static HTML (${(loadStyle(many) / loadStyle(manyStatic)).toFixed(2)}×); ` +
              `the script before the elements, not deferred: ${ms(loadStyle(manyBefore))} ` +
              `(${(loadStyle(manyBefore) / loadStyle(manyStatic)).toFixed(2)}×)`);
  console.log(`${Many} elements, all styles recalculated once loaded ${ms(style(many))} against ${ms(style(manyStatic))} for static HTML ` +
              `(${(style(many) / style(manyStatic)).toFixed(2)}×); layout ${ms(layout(many))} against ` +
              `${ms(layout(manyStatic))} (${(layout(many) / layout(manyStatic)).toFixed(2)}×); medians of ${many.length}`);
} finally {
  await browser.close();
  server.close();
  rmSync(dir, { recursive: true });
}
