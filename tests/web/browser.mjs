// Headless browsers for the web page's tests and benchmarks: the system's own
// Chromium (over the DevTools protocol) or Firefox ESR (over WebDriver BiDi),
// driven by puppeteer-core, which downloads no browser of its own.
// LARVIKS_BROWSER picks one (chromium, the default, or firefox); LARVIKS_CHROMIUM
// and LARVIKS_FIREFOX name their programs, else the first found on PATH.
import assert from 'node:assert/strict';
import { accessSync, constants, readFileSync } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from '../../scripts/lib/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const SourceDir = resolve(here, '../..');
export const SiteDir = join(SourceDir, 'web');
export const SiteFiles = ['index.html', 'page.css', 'larviks-series.js', 'icon.png'];
export const BrowserName = process.env.LARVIKS_BROWSER ?? 'chromium';
export const InChromium = BrowserName === 'chromium';
export const InFirefox = BrowserName === 'firefox';
if (!InChromium && !InFirefox) throw new Error(`LARVIKS_BROWSER must be chromium or firefox, not ${BrowserName}`);

function findProgram(variable, names) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of names) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error(`no ${names[0]} found: put it on PATH or set ${variable}`);
}

// A browser of its own profile; `dark` starts Firefox with the dark colour
// scheme, which it takes only as a setting at start (Chromium's pages are
// given it one by one, see openPage).
export function launchBrowser({ browser = BrowserName, dark = false } = {}) {
  if (browser === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: findProgram('LARVIKS_FIREFOX', ['firefox-esr', 'firefox']),
      headless: true,
      defaultViewport: DefaultViewport,
      extraPrefsFirefox: {
        // Clipboard reads without the paste prompt, as the tests check what a copy wrote.
        'dom.events.testing.asyncClipboard': true,
        'layout.css.prefers-color-scheme.content-override': dark ? 0 : 1,
      },
    });
  }
  // Chromium's own background connections (updates, sync, QUIC probes) are
  // none of the page's; a closed network only makes them noise. Its sandbox
  // cannot start as root.
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ browser: 'chrome', executablePath: findProgram('LARVIKS_CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome']),
                            headless: true, defaultViewport: DefaultViewport, args });
}

const DefaultViewport = { width: 1280, height: 800 };
export const siteUrl = (file = 'index.html', dir = SiteDir) => pathToFileURL(join(dir, file)).href;

// Key names as the tests write them, "Control+Shift+Z", pressed in order and
// let go in reverse.
export async function press(page, combination) {
  const keys = combination.split('+');
  for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
  await page.keyboard.press(keys.at(-1));
  for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
}

// A page of its own browser context, with what it logs as errors or
// warnings, its uncaught exceptions and every request it makes.
export async function openPage(browser, url, { viewport = DefaultViewport, waitForCore = true,
                                               clipboard = true, dark = false } = {}) {
  const context = await browser.createBrowserContext();
  // Chromium grants no permission to a file:// page, whose origin is opaque.
  if (clipboard && InChromium && new URL(url).protocol !== 'file:') {
    await context.overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write',
                                                            'clipboard-sanitized-write']);
  }
  const page = await context.newPage();
  if (viewport !== DefaultViewport) await page.setViewport(viewport);
  if (InChromium) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: dark ? 'dark' : 'light' }]);
  const cdp = InChromium ? await page.createCDPSession() : null;
  const problems = [];
  const requests = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') problems.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  page.on('request', (request) => requests.push(request.url()));
  // What the page's policy refused, which not every browser logs where its
  // protocol reports console messages.
  await page.evaluateOnNewDocument(() => {
    window.larviksRefused = [];
    document.addEventListener('securitypolicyviolation',
                              (event) => window.larviksRefused.push(`${event.violatedDirective}: ${event.blockedURI}`));
  });
  await page.goto(url);
  if (waitForCore) await page.evaluate(() => LarviksSeries.ready);
  return new Session(context, page, cdp, problems, requests);
}

// One element's controls, by their ids inside its shadow root.
class Session {
  constructor(context, page, cdp, problems, requests) {
    Object.assign(this, { context, page, cdp, problems, requests });
  }

  control(id, element = 'larviks-series') {
    return this.page.$(`${element} >>> #${id}`);
  }

  async value(id, element) {
    return (await this.control(id, element)).evaluate((control) => control.value);
  }

  // The box, then both lists.
  async lists(element) {
    return [await this.value('prefix', element), await this.value('state-series', element),
            await this.value('private-series', element)];
  }

  // A real click at the control's middle (one round trip to find it: the
  // protocols' own element clicks take several).
  async click(id, element = 'larviks-series') {
    const at = await this.page.evaluate((host, control) => {
      const target = document.querySelector(host).shadowRoot.getElementById(control);
      target.scrollIntoView({ block: 'nearest' });
      const box = target.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }, element, id);
    await this.page.mouse.click(at.x, at.y);
  }

  async setChecked(id, checked, element) {
    const box = await this.control(id, element);
    if (await box.evaluate((control) => control.checked) !== checked) await box.click();
  }

  // Real key events, one per character, as a keyboard with that character on
  // some key sends them (Cyrillic included).
  async typeKeys(text) {
    if (!this.cdp) {
      for (const character of text) await this.page.keyboard.type(character);
      return;
    }
    for (const character of text) {
      await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character,
                                                      unmodifiedText: character });
      await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
    }
  }

  press(combination) {
    return press(this.page, combination);
  }

  // A real paste: the text goes to the clipboard, then Ctrl+V into the focus.
  async paste(text) {
    await this.page.evaluate((value) => navigator.clipboard.writeText(value), text);
    await this.press('Control+v');
  }

  clipboard() {
    return this.page.evaluate(() => navigator.clipboard.readText());
  }

  // The focused control inside the element, by its id, or what else has the focus.
  focusedId() {
    return this.page.evaluate(() => {
      const active = document.activeElement;
      if (active?.localName === 'larviks-series') return active.shadowRoot.activeElement?.id ?? '(element)';
      return active?.id || active?.localName || '(none)';
    });
  }

  // The update events the element raises, collected from now on.
  async recordUpdates() {
    await this.page.evaluate(() => {
      window.larviksUpdates = [];
      document.addEventListener('larviks-series-update', (event) => window.larviksUpdates.push(event.detail));
    });
    return () => this.page.evaluate(() => window.larviksUpdates);
  }

  async close() {
    await this.context.close();
  }
}

// A page run through `body`; then it must have logged no error or warning,
// and its policy must have refused nothing.
export async function withPage(browser, url, body, options = {}) {
  const session = await openPage(browser, url, options);
  try {
    await body(session);
    assert.deepEqual(session.problems, [], 'the page logged errors or warnings');
    assert.deepEqual(await session.page.evaluate(() => window.larviksRefused), [], 'the page\'s policy refused something');
  } finally {
    await session.close();
  }
}

// One browser and one local server of the site for a test file's tests.
export function sharedBrowser(options) {
  const shared = {};
  before(async () => {
    shared.browser = await launchBrowser(options);
    shared.server = await startServer(SiteDir);
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

// Waits until `predicate`, run in the page, is true.
export function waitInPage(page, predicate, ...args) {
  return page.waitForFunction(predicate, { polling: 'mutation' }, ...args);
}

// The shared final-state table, read by its columns' names; a row with more or
// fewer fields than the header is refused, not read into the wrong columns.
export function readFinalStates() {
  const file = join(process.env.LARVIKS_TEST_DATA ?? join(SourceDir, 'tests/data'), 'final_states.tsv');
  const [header, ...lines] = readFileSync(file, 'utf8').split('\n')
    .filter((line) => line !== '' && !line.startsWith('#')).map((line) => line.split('\t'));
  return lines.map((fields) => {
    if (fields.length !== header.length) {
      throw new Error(`${file}: ${fields.length} fields where the header has ${header.length}: ${fields.join('\t')}`);
    }
    const field = (column) => {
      if (!header.includes(column)) throw new Error(`${file}: no column ${column}`);
      return fields[header.indexOf(column)];
    };
    return { name: field('name'), typed: field('typed'), lowercase: field('lowercase') === '1',
             noCommas: field('no_commas') === '1', edit1: field('edit1'),
             edit2: { start: field('edit2_start'), end: field('edit2_end'), length: Number(field('edit2_length')) },
             edit3: { start: field('edit3_start'), end: field('edit3_end'), length: Number(field('edit3_length')) } };
  });
}

// The two screenshots the README's readers and the layout tests look at, with
// a prefix typed; returns the files written.
export async function takeScreenshots(browser, url, dir, name = 'web') {
  const shots = [];
  for (const viewport of [{ width: 1280, height: 800 }, { width: 360, height: 740 }]) {
    const session = await openPage(browser, url, { viewport });
    await session.click('prefix');
    await session.typeKeys('мо');
    await session.page.evaluate(() => document.activeElement.blur());
    const path = join(dir, `${name}-${viewport.width}x${viewport.height}.png`);
    await session.page.screenshot({ path });
    shots.push({ path, session });
  }
  return shots;
}
