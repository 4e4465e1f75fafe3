// Speed of the web page in a headless browser (LARVIKS_BROWSER: chromium or
// firefox) over repeated, interleaved runs in fresh browser contexts; prints
// figures and judges nothing.
//   node bench/web_page.mjs [RUNS]       (scripts/bench-web runs it in both; the committed
//                                         web/ script, or the site in LARVIKS_WEB_SITE)
// - start-up: navigation to the element's first lists (mark
//   larviks-series:first-lists, the element given value="мо"), against a
//   static page holding the same controls and lists (its load event);
// - 1,000 elements on one page, the script deferred as the README's one-liner
//   has it and before the elements, against the same controls as static HTML:
//   navigation to the first contentful paint;
// - keystroke: a key's input event to both lists written and laid out;
// - the element's own work per keystroke: the cycle, the lists, the live
//   region, the form value and the event, as setting `value` runs them.
// The static pages are the element's own panel and style sheet, written out
// as plain HTML and CSS. Served over loopback with cross-origin isolation,
// which gives the page 5 µs timers instead of 100 µs (20 µs in Firefox).
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../scripts/lib/serve.mjs';
import { BrowserName, SiteDir, launchBrowser, openPage } from '../tests/web/browser.mjs';

const runs = Number(process.argv[2] ?? 21);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const ms = (value) => `${value.toFixed(2)} ms`;
const ratio = (a, b) => `${(a / b).toFixed(2)}×`;
const Many = 1000;

const site = process.env.LARVIKS_WEB_SITE ?? SiteDir;
const dir = mkdtempSync(join(tmpdir(), 'larviks-bench-web-'));
const page = readFileSync(join(site, 'index.html'), 'utf8');
const deferred = '<script src="larviks-series.js" defer></script>\n';
for (const file of ['larviks-series.js', 'page.css', 'icon.png']) copyFileSync(join(site, file), join(dir, file));
writeFileSync(join(dir, 'index.html'), page);
writeFileSync(join(dir, 'with.html'), page.replace('<larviks-series>', '<larviks-series value="мо">'));
const many = '<larviks-series value="мо"></larviks-series>\n'.repeat(Many);
writeFileSync(join(dir, 'many.html'), page.replace('<larviks-series></larviks-series>', many));
writeFileSync(join(dir, 'many-before.html'), page.replace(deferred, '')
  .replace('<larviks-series></larviks-series>', `<script src="larviks-series.js"></script>\n${many}`));

const server = await startServer(dir, 0, {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
});

// The static twin of an element showing the lists of "мо": its shadow tree
// as markup (the lists' text as content) and its sheet with :host as a class.
async function writeStaticPages(browser) {
  const session = await openPage(browser, new URL('with.html', server.url).href, { clipboard: false });
  const { markup, css } = await session.page.evaluate(() => {
    const root = document.querySelector('larviks-series').shadowRoot;
    for (const list of root.querySelectorAll('textarea')) list.textContent = list.value;
    for (const box of root.querySelectorAll('input[type=text]')) box.setAttribute('value', box.value);
    for (const slot of root.querySelectorAll('slot')) slot.replaceWith(...slot.childNodes);
    return { markup: root.innerHTML, css: [...root.adoptedStyleSheets[0].cssRules].map((rule) => rule.cssText).join('\n') };
  });
  await session.close();
  const host = `<div class="host">${markup.replaceAll(' id="', ' data-id="').replaceAll(' for="', ' data-for="')}</div>`;
  writeFileSync(join(dir, 'static.css'), css.replaceAll(':host', '.host'));
  const staticPage = page.replace(deferred, '<link rel="stylesheet" href="static.css">\n');
  writeFileSync(join(dir, 'static.html'), staticPage.replace('<larviks-series></larviks-series>', host));
  writeFileSync(join(dir, 'many-static.html'), staticPage.replace('<larviks-series></larviks-series>', `${host}\n`.repeat(Many)));
}

// Navigation to a page's moment: the element's first lists, the load event,
// or the first contentful paint.
async function timeTo(browser, file, what) {
  const session = await openPage(browser, new URL(file, server.url).href, { waitForCore: false, clipboard: false });
  try {
    return await session.page.evaluate(async (moment) => {
      for (;;) {
        const loaded = performance.getEntriesByType('navigation')[0]?.loadEventEnd || 0;
        const entry = moment === 'lists' ? performance.getEntriesByName('larviks-series:first-lists')[0]
          : moment === 'paint' ? performance.getEntriesByName('first-contentful-paint')[0] : null;
        if (loaded && (moment === 'load' || entry)) return moment === 'load' ? loaded : entry.startTime;
        await new Promise((resolve) => setTimeout(resolve, 5));
      }
    }, what);
  } finally {
    await session.close();
    if (session.problems.length) console.error(session.problems.join('\n'));
  }
}

async function keystrokes(browser) {
  const session = await openPage(browser, new URL('index.html', server.url).href, { clipboard: false });
  const isolated = await session.page.evaluate(() => {
    // From the key's input event to both lists laid out.
    window.keyCosts = [];
    let typedAt = 0;
    addEventListener('input', (event) => { typedAt = event.timeStamp; }, { capture: true });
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
  return { isolated, build, own };
}

try {
  {
    const browser = await launchBrowser({ browser: BrowserName });
    try {
      await writeStaticPages(browser);
      const times = { lists: [], load: [], many: [], manyBefore: [], manyStatic: [] };
      await timeTo(browser, 'with.html', 'lists');  // warm the browser's own code paths once
      // Each measure's pages interleaved among themselves, so that none comes
      // after a heavier page than the other.
      for (let i = 0; i < runs; ++i) {
        times.load.push(await timeTo(browser, 'static.html', 'load'));
        times.lists.push(await timeTo(browser, 'with.html', 'lists'));
      }
      for (let i = 0; i < runs; ++i) {
        times.manyStatic.push(await timeTo(browser, 'many-static.html', 'paint'));
        times.many.push(await timeTo(browser, 'many.html', 'paint'));
        times.manyBefore.push(await timeTo(browser, 'many-before.html', 'paint'));
      }
      const keys = await keystrokes(browser);
      const m = Object.fromEntries(Object.entries(times).map(([key, values]) => [key, median(values)]));
      console.log(`${await browser.version()}, ${runs} interleaved runs${keys.isolated ? ', cross-origin isolated' : ''}, medians`);
      console.log(`  start-up, navigation to the first lists: ${ms(m.lists)}; the same controls and lists as a static page, ` +
                  `to its load event: ${ms(m.load)}; ratio ${ratio(m.lists, m.load)}`);
      console.log(`  ${Many} elements, navigation to the first contentful paint: script deferred ${ms(m.many)} ` +
                  `(${ratio(m.many, m.manyStatic)}), script before them ${ms(m.manyBefore)} (${ratio(m.manyBefore, m.manyStatic)}), ` +
                  `static HTML ${ms(m.manyStatic)}`);
      console.log(`  keystroke to both lists written and laid out, ${keys.build.length} keys that build them: ` +
                  `median ${ms(keys.build.length ? median(keys.build) : NaN)}, 95th percentile ${ms(quantile(keys.build, 0.95))}`);
      console.log(`  the element's own work per keystroke (value set 1,000 times, median of 5): ${(keys.own * 1000).toFixed(1)} µs`);
    } finally {
      await browser.close();
    }
  }
} finally {
  server.close();
  rmSync(dir, { recursive: true });
}
