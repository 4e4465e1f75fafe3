// Accessibility and layout of the web page: axe-core at WCAG 2.1 AA, a label
// on every control, the keyboard alone in a sensible order with the focus in
// sight, and the two screenshots (LARVIKS_WEB_SHOTS) at a desktop and a phone
// width, with nothing cut off. Run by CTest (web_a11y).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';
import { focusedId, sharedBrowser, takeScreenshots, typeKeys, withPage } from './browser.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const Captions = {
  prefix: 'Первые две буквы серии:',
  state: 'Автомобильные серии номерных знаков стандарта 1959г / государственные серии номерных знаков стандарта 1977г',
  private: 'Серии автомобилей индивидуальных владельцев стандарта 1977г',
};

const shared = sharedBrowser();
const withSitePage = (body, viewport) => withPage(shared.browser, shared.server.url, body, { viewport });

async function axeViolations(page) {
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
  }));
  return results.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}

describe('axe-core, WCAG 2.1 AA', () => {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 360, height: 740 }]) {
    test(`no violations at ${viewport.width}×${viewport.height}, empty, filled and copied`, () => withSitePage(async (session) => {
      assert.deepEqual(await axeViolations(session.page), []);
      await session.box.click();
      await typeKeys(session.cdp, 'мо');
      await session.page.locator('larviks-series #state-series-copy').click();
      await session.page.locator('larviks-series .status').first().waitFor();
      assert.deepEqual(await axeViolations(session.page), []);
    }, viewport));
  }
});

test('every control has its label', () => withSitePage(async ({ page }) => {
  const named = [
    ['textbox', Captions.prefix], ['textbox', Captions.state], ['textbox', Captions.private],
    ['checkbox', 'осуществлять вывод строчными буквами'], ['checkbox', 'без запятых'],
  ];
  for (const [role, name] of named) assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, name);
  const copies = page.getByRole('button', { name: 'Копировать', exact: true, includeHidden: true });
  assert.equal(await copies.count(), 2);
  assert.equal(await copies.nth(0).getAttribute('aria-describedby'), 'state-series-caption');
  assert.equal(await copies.nth(1).getAttribute('aria-describedby'), 'private-series-caption');
}));

describe('the keyboard alone', () => {
  const order = ['prefix', 'state-series', 'state-series-copy', 'lowercase', 'no-commas',
                 'private-series', 'private-series-copy'];

  test('Tab goes top to bottom, Shift+Tab back, the focus always drawn', () => withSitePage(async (session) => {
    const { page } = session;
    await session.box.focus();
    await typeKeys(session.cdp, 'мо');
    await page.locator('h1').click();  // Tab now starts from the top of the page
    const visits = [];
    for (let i = 0; i < order.length; ++i) {
      await page.keyboard.press('Tab');
      const id = await focusedId(page);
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
      await page.keyboard.press('Shift+Tab');
      back.push(await focusedId(page));
    }
    assert.deepEqual(back, order.slice(0, -1).reverse());
  }));

  test('Space toggles an option, Enter copies a list', () => withSitePage(async (session) => {
    const { page } = session;
    await session.box.focus();
    await typeKeys(session.cdp, 'МО');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'lowercase');
    await page.keyboard.press('Space');
    assert.equal(await session.box.inputValue(), 'мо');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    await page.locator('larviks-series .status').first().filter({ hasText: 'Скопировано' }).waitFor();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await session.stateList.inputValue());
  }));
});

test('screenshots at 1280×800 and 360×740: everything in view, nothing wider than the screen', async () => {
  const dir = process.env.LARVIKS_WEB_SHOTS;
  assert.ok(dir, 'LARVIKS_WEB_SHOTS names the folder for the screenshots');
  for (const { path, session } of await takeScreenshots(shared.browser, shared.server.url, dir)) {
    try {
      const layout = await session.page.evaluate(() => {
        const root = document.querySelector('larviks-series').shadowRoot;
        return {
          overflow: document.documentElement.scrollWidth > innerWidth,
          cut: [...root.querySelectorAll('textarea')].some((list) => list.scrollHeight > list.clientHeight),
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
