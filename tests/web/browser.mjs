// Headless Chromium for the web page's tests and benchmarks: the system's own
// browser (LARVIKS_CHROMIUM, else the first chromium on PATH), driven by
// playwright-core, which downloads no browser of its own.
import assert from 'node:assert/strict';
import { accessSync, constants, readFileSync } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../scripts/lib/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const SourceDir = resolve(here, '../..');
export const SiteDir = join(SourceDir, 'web');
export const SiteFiles = ['index.html', 'page.css', 'larviks-series.js'];

export function chromiumPath() {
  if (process.env.LARVIKS_CHROMIUM) return process.env.LARVIKS_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium found: put chromium on PATH or set LARVIKS_CHROMIUM');
}

export function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath(),
    // Chromium's own background connections (updates, sync, QUIC probes) are
    // none of the page's; a closed network only makes them noise.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

export const siteUrl = (file = 'index.html', dir = SiteDir) => pathToFileURL(join(dir, file)).href;

// A page of its own context, with what it logs as errors or warnings, its
// uncaught exceptions and every request it makes (DevTools network events).
export async function openPage(browser, url, { viewport = { width: 1280, height: 800 }, context: options = {},
                                               waitForCore = true } = {}) {
  const context = await browser.newContext({ viewport, ...options });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const problems = [];
  const requests = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  await cdp.send('Network.enable');
  cdp.on('Network.requestWillBeSent', (event) => requests.push(event.request.url));
  await page.goto(url);
  if (waitForCore) await page.evaluate(() => LarviksSeries.ready);
  const element = page.locator('larviks-series');
  return {
    context, page, cdp, problems, requests,
    box: element.locator('#prefix'),
    stateList: element.locator('#state-series'),
    privateList: element.locator('#private-series'),
    lowercase: element.locator('#lowercase'),
    noCommas: element.locator('#no-commas'),
    async close() { await context.close(); },
  };
}

// A page that may use the clipboard, run through `body`; then it must have
// logged no error or warning.
export async function withPage(browser, url, body, options = {}) {
  const session = await openPage(browser, url, {
    ...options, context: { permissions: ['clipboard-read', 'clipboard-write'], ...options.context },
  });
  try {
    await body(session);
    assert.deepEqual(session.problems, [], 'the page logged errors or warnings');
  } finally {
    await session.close();
  }
}

// One browser and one local server of the site for a test file's tests.
export function sharedBrowser() {
  const shared = {};
  before(async () => {
    shared.browser = await launchChromium();
    shared.server = await startServer(SiteDir);
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

// Real key events, one per character, as a keyboard with that character on
// some key sends them (Cyrillic included).
export async function typeKeys(cdp, text) {
  for (const character of text) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character,
                                               unmodifiedText: character });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
  }
}

// A real paste: the text goes to the clipboard, then Ctrl+V into the focus.
export async function paste(page, text) {
  await page.evaluate((value) => navigator.clipboard.writeText(value), text);
  await page.keyboard.press('Control+V');
}

// The focused control inside the element, by its id, or what else has the focus.
export function focusedId(page) {
  return page.evaluate(() => {
    const active = document.activeElement;
    if (active?.localName === 'larviks-series') return active.shadowRoot.activeElement?.id ?? '(element)';
    return active?.localName ?? '(none)';
  });
}

// The update events the element raises, collected from now on.
export async function recordUpdates(page) {
  await page.evaluate(() => {
    window.larviksUpdates = [];
    document.addEventListener('larviks-series-update', (event) => window.larviksUpdates.push(event.detail));
  });
  return () => page.evaluate(() => window.larviksUpdates);
}

export function readFinalStates() {
  const file = join(process.env.LARVIKS_TEST_DATA ?? join(SourceDir, 'tests/data'), 'final_states.tsv');
  const lines = readFileSync(file, 'utf8').split('\n').filter((line) => line !== '' && !line.startsWith('#'));
  return lines.slice(1).map((line) => {
    const f = line.split('\t');
    if (f.length !== 11) throw new Error(`bad final-state row: ${line}`);
    return { name: f[0], typed: f[1], lowercase: f[2] === '1', noCommas: f[3] === '1', edit1: f[4],
             edit2: { start: f[5], end: f[6], length: Number(f[7]) },
             edit3: { start: f[8], end: f[9], length: Number(f[10]) } };
  });
}

// The two screenshots the README's readers and the layout tests look at, with
// a prefix typed; returns the files written.
export async function takeScreenshots(browser, url, dir) {
  const shots = [];
  for (const viewport of [{ width: 1280, height: 800 }, { width: 360, height: 740 }]) {
    const session = await openPage(browser, url, { viewport });
    await session.box.click();
    await typeKeys(session.cdp, 'мо');
    await session.page.evaluate(() => document.activeElement.blur());
    const path = join(dir, `web-${viewport.width}x${viewport.height}.png`);
    await session.page.screenshot({ path });
    shots.push({ path, session });
  }
  return shots;
}
