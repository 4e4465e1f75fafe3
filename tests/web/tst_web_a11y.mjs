// Accessibility and layout of the web page (LARVIKS_BROWSER: chromium or
// firefox): axe-core at WCAG 2.1 AA in the light and the dark scheme, the
// names a screen reader hears, the keyboard alone in a sensible order with the
// focus in sight, and screenshots (LARVIKS_WEB_SHOTS) at a desktop and a
// phone width with nothing cut off, and of a dark host page that styles the
// element. Run by CTest (web_a11y_chromium, web_a11y_firefox).
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startServer } from '../../scripts/lib/serve.mjs';
import { BrowserName, InChromium, InFirefox, SiteDir, SiteFiles, launchBrowser, openPage, sharedBrowser,
         takeScreenshots, waitInPage, withPage } from './browser.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const Captions = {
  prefix: 'Первые две буквы серии:',
  state: 'Автомобильные серии номерных знаков стандарта 1959г / государственные серии номерных знаков стандарта 1977г',
  private: 'Серии автомобилей индивидуальных владельцев стандарта 1977г',
};

const shared = sharedBrowser();
// Firefox takes the dark scheme only at start: a second browser for it.
const dark = {};
before(async () => { if (InFirefox) dark.browser = await launchBrowser({ dark: true }); });
after(async () => { if (InFirefox) await dark.browser?.close(); });

const withSitePage = (body, options) => withPage(shared.browser, shared.server.url, body, options);

async function axeViolations(page) {
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
  }));
  return results.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}

describe('axe-core, WCAG 2.1 AA', () => {
  const cases = [['light', { width: 1280, height: 800 }], ['light', { width: 360, height: 740 }],
                 ['dark', { width: 1280, height: 800 }]];
  for (const [scheme, viewport] of cases) {
    test(`no violations, ${scheme} scheme at ${viewport.width}×${viewport.height}: empty, filled, hinted, copied`, async () => {
      const browser = scheme === 'dark' && InFirefox ? dark.browser : shared.browser;
      await withPage(browser, shared.server.url, async (session) => {
        assert.equal(await session.page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark');
        assert.deepEqual(await axeViolations(session.page), []);
        await session.click('prefix');
        await session.typeKeys('M');
        assert.deepEqual(await axeViolations(session.page), [], 'with the hint');
        await session.press('Backspace');
        await session.typeKeys('мо');
        await session.click('state-series-copy');
        await waitInPage(session.page, () => document.querySelector('larviks-series').shadowRoot.querySelector('.status').textContent !== '');
        assert.deepEqual(await axeViolations(session.page), []);
      }, { viewport, dark: scheme === 'dark' });
    });
  }
});

// The names as the browser's accessibility tree gives them (Chromium's
// protocol has the tree; axe checks that every control has a name in both).
test('every control has its name', { skip: !InChromium && 'the accessibility tree is read over Chromium\'s protocol' },
     () => withSitePage(async (session) => {
       const wanted = [['textbox', Captions.prefix], ['textbox', Captions.state], ['textbox', Captions.private],
                       ['checkbox', 'осуществлять вывод строчными буквами'], ['checkbox', 'без запятых'],
                       ['button', 'Копировать государственные серии'], ['button', 'Копировать частные серии']];
       const count = (named, [role, name]) => named.filter((node) => node[0] === role && node[1] === name).length;
       // The browser builds its tree after the page's own work, later on a busy machine:
       // it is read until every name is in it, for up to 10 s.
       let nodes, named;
       for (const deadline = Date.now() + 10000; ;) {
         ({ nodes } = await session.cdp.send('Accessibility.getFullAXTree'));
         named = nodes.filter((node) => !node.ignored && node.name?.value)
           .map((node) => [node.role.value, node.name.value.trim()]);
         if (wanted.every((want) => count(named, want) > 0) || Date.now() > deadline) break;
         await new Promise((resolve) => { setTimeout(resolve, 50); });
       }
       for (const want of wanted) assert.equal(count(named, want), 1, want.join(': '));
       const live = nodes.filter((node) => node.role.value === 'status' && !node.ignored);
       assert.equal(live.length, 3, 'the announcement and the two copy statuses');
     }));

describe('the keyboard alone', () => {
  const order = ['prefix', 'state-series', 'state-series-copy', 'lowercase', 'no-commas',
                 'private-series', 'private-series-copy'];

  test('Tab goes top to bottom, Shift+Tab back, the focus always drawn', () => withSitePage(async (session) => {
    const { page } = session;
    await session.click('prefix');
    await session.typeKeys('мо');
    await page.click('h1');  // Tab now starts from the top of the page
    const visits = [];
    for (let i = 0; i < order.length; ++i) {
      await session.press('Tab');
      const id = await session.focusedId();
      const outline = await page.evaluate(() => {
        const style = getComputedStyle(document.activeElement.shadowRoot.activeElement);
        return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
      });
      assert.ok(outline, `no visible focus on ${id}`);
      visits.push(id);
    }
    assert.deepEqual(visits, order);
    const back = [];
    for (let i = 1; i < order.length; ++i) {
      await session.press('Shift+Tab');
      back.push(await session.focusedId());
    }
    assert.deepEqual(back, order.slice(0, -1).reverse());
  }));

  test('Space toggles an option, Enter copies a list', () => withSitePage(async (session) => {
    await session.click('prefix');
    await session.typeKeys('МО');
    for (let i = 0; i < 3; ++i) await session.press('Tab');
    assert.equal(await session.focusedId(), 'lowercase');
    await session.press(' ');
    assert.equal(await session.value('prefix'), 'мо');
    await session.press('Shift+Tab');
    await session.press('Enter');
    await waitInPage(session.page, () => document.querySelector('larviks-series').shadowRoot.querySelector('.status').textContent === 'Скопировано');
    assert.equal(await session.clipboard(), await session.value('state-series'));
  }));
});

const shots = process.env.LARVIKS_WEB_SHOTS;

test('screenshots at 1280×800 and 360×740: everything in view, nothing wider than the screen', async () => {
  assert.ok(shots, 'LARVIKS_WEB_SHOTS names the folder for the screenshots');
  for (const { path, session } of await takeScreenshots(shared.browser, shared.server.url, shots, `web-${BrowserName}`)) {
    try {
      const layout = await session.page.evaluate(() => {
        const root = document.querySelector('larviks-series').shadowRoot;
        return {
          overflow: document.documentElement.scrollWidth > innerWidth,
          cut: [...root.querySelectorAll('textarea')].some((list) => list.scrollHeight > list.clientHeight + 1),
        };
      });
      assert.deepEqual(layout, { overflow: false, cut: false }, path);
      assert.deepEqual(session.problems, []);
      console.log(`screenshot: ${path}`);
    } finally {
      await session.close();
    }
  }
});

// A catalogue's dark page with its own font: the element takes the page's
// font through its panel part and its colours through custom properties.
const DarkHostCss = `body { margin: 0; padding: 1.5rem; background: #14161a; color: #dfe3ea;
  font: 17px/1.5 "DejaVu Serif", Georgia, serif; }
h1 { margin: 0 0 1rem; font-size: 1.6rem; color: #f2c46d; }
larviks-series { --larviks-background: #1d2027; --larviks-color: #dfe3ea; --larviks-border-color: #596070;
  --larviks-field-background: #101216; --larviks-list-background: #262a33; --larviks-accent: #f2c46d;
  --larviks-on-accent: #14161a; --larviks-hint-color: #f2c46d; --larviks-max-width: 48rem; }
larviks-series::part(panel) { font: inherit; }
larviks-series::part(box) { border-width: 2px; }
`;

test('a dark host page styles it: screenshot, axe', async () => {
  assert.ok(shots, 'LARVIKS_WEB_SHOTS names the folder for the screenshots');
  const dir = mkdtempSync(join(tmpdir(), 'larviks-dark-'));
  for (const file of SiteFiles.slice(1)) copyFileSync(join(SiteDir, file), join(dir, file));
  writeFileSync(join(dir, 'catalogue.css'), DarkHostCss);
  writeFileSync(join(dir, 'index.html'), readFileSync(join(SiteDir, 'index.html'), 'utf8')
    .replace('href="page.css"', 'href="catalogue.css"')
    .replace(/<main>[\s\S]*<\/main>/, '<main>\n<h1>Каталог серий</h1>\n<larviks-series value="мо"></larviks-series>\n</main>'));
  const server = await startServer(dir);
  try {
    const session = await openPage(shared.browser, server.url, { viewport: { width: 900, height: 760 } });
    try {
      const path = join(shots, `web-dark-host-${BrowserName}.png`);
      const seen = await session.page.$eval('larviks-series', (element) => {
        const panel = getComputedStyle(element.shadowRoot.querySelector('.panel'));
        return [panel.backgroundColor, panel.fontFamily.split(',')[0].replaceAll('"', '')];
      });
      assert.deepEqual(seen, ['rgb(29, 32, 39)', 'DejaVu Serif']);
      await session.page.screenshot({ path });
      assert.deepEqual(await axeViolations(session.page), []);
      assert.deepEqual(session.problems, []);
      console.log(`screenshot: ${path}`);
    } finally {
      await session.close();
    }
  } finally {
    server.close();
    rmSync(dir, { recursive: true });
  }
});
