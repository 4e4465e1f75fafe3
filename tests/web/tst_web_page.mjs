// The web page in headless Chromium, driven as a reader drives it: real key
// events, pastes through the clipboard, clicks. Run by CTest (web_page).
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { startServer } from '../../scripts/lib/serve.mjs';
import { SiteDir, SiteFiles, SourceDir, openPage, paste, readFinalStates, recordUpdates, sharedBrowser, siteUrl,
         typeKeys, withPage } from './browser.mjs';

const shared = sharedBrowser();
const withSitePage = (url, body, options) => withPage(shared.browser, url ?? shared.server.url, body, options);

async function lists(session) {
  return [await session.box.inputValue(), await session.stateList.inputValue(),
          await session.privateList.inputValue()];
}

// A page beside a copy of the site's script and style sheet, for markup that
// the standalone page does not have.
function customPage(body, edit = (page) => page) {
  const dir = mkdtempSync(join(tmpdir(), 'larviks-web-'));
  for (const file of SiteFiles.slice(1)) copyFileSync(join(SiteDir, file), join(dir, file));
  const page = readFileSync(join(SiteDir, 'index.html'), 'utf8').replace('<larviks-series></larviks-series>', body);
  writeFileSync(join(dir, 'index.html'), edit(page));
  return { dir, url: siteUrl('index.html', dir), remove: () => rmSync(dir, { recursive: true }) };
}

describe('final states of the shared table', () => {
  for (const way of ['typed', 'pasted']) {
    for (const row of readFinalStates()) {
      test(`${row.name}, ${way}`, () => withSitePage(null, async (session) => {
        if (row.lowercase) await session.lowercase.check();
        if (row.noCommas) await session.noCommas.check();
        const updates = await recordUpdates(session.page);
        await session.box.click();
        if (way === 'typed') await typeKeys(session.cdp, row.typed);
        else await paste(session.page, row.typed);

        const [edit1, edit2, edit3] = await lists(session);
        assert.equal(edit1, row.edit1);
        for (const [text, want] of [[edit2, row.edit2], [edit3, row.edit3]]) {
          assert.ok(text.startsWith(want.start) && text.endsWith(want.end), text);
          assert.equal(text.length, want.length, text);
        }
        const last = (await updates()).at(-1);
        assert.deepEqual(last, { prefix: edit1, stateSeries: edit2, privateSeries: edit3,
                                 lowercase: row.lowercase, noCommas: row.noCommas });
      }));
    }
  }
});

describe('the prefix box', () => {
  test('a third character is refused', () => withSitePage(null, async (session) => {
    await session.box.click();
    await typeKeys(session.cdp, 'МОС');
    assert.equal(await session.box.inputValue(), 'МО');
    assert.ok((await session.stateList.inputValue()).startsWith('МОА, МОБ'));
  }));

  // [what the box held, what is pasted, what the box holds afterwards]
  const pastes = [
    ['', 'мол', 'МО'],
    ['', 'М\nО', 'М'],
    ['', 'мо\r\nxx', 'МО'],
    ['', '\nмо', ''],
    ['м', 'о\nx', 'МО'],
    ['', 'м\u{1F600}', 'м'],
  ];
  for (const [held, pasted, result] of pastes) {
    test(`paste ${JSON.stringify(pasted)} into ${JSON.stringify(held)}`, () => withSitePage(null, async (session) => {
      await session.box.click();
      await typeKeys(session.cdp, held);
      await paste(session.page, pasted);
      assert.equal(await session.box.inputValue(), result);
      assert.equal((await session.stateList.inputValue()) === '', result.length !== 2);
    }));
  }

  test('deleting a character empties both lists', () => withSitePage(null, async (session) => {
    await session.box.click();
    await typeKeys(session.cdp, 'мо');
    await session.page.keyboard.press('Backspace');
    assert.deepEqual(await lists(session), ['М', '', '']);
  }));

  test('an input method\'s composition is not rewritten until it ends', () => withSitePage(null, async (session) => {
    await session.box.click();
    await session.cdp.send('Input.imeSetComposition', { text: 'мо', selectionStart: 2, selectionEnd: 2 });
    assert.deepEqual(await lists(session), ['мо', '', '']);
    await session.cdp.send('Input.insertText', { text: 'мо' });
    const [box, state] = await lists(session);
    assert.equal(box, 'МО');
    assert.ok(state.startsWith('МОА, МОБ'));
  }));
});

describe('the options', () => {
  test('each toggle rebuilds both lists; a short prefix leaves them empty', () => withSitePage(null, async (session) => {
    const updates = await recordUpdates(session.page);
    await session.box.click();
    await typeKeys(session.cdp, 'МО');
    await session.lowercase.check();
    let [box, state, priv] = await lists(session);
    assert.equal(box, 'мо');
    assert.ok(state.startsWith('моа, моб') && priv.startsWith('аМО, бМО'));
    await session.noCommas.check();
    [box, state, priv] = await lists(session);
    assert.equal(box, 'мо');
    assert.ok(state.startsWith('моа моб') && priv.endsWith('юМО яМО'));
    assert.ok(!state.includes(',') && !priv.includes(','));
    await session.lowercase.uncheck();
    assert.equal(await session.box.inputValue(), 'МО');

    await session.box.click();
    await session.page.keyboard.press('End');
    await session.page.keyboard.press('Backspace');
    await session.lowercase.check();
    assert.deepEqual(await lists(session), ['М', '', '']);
    // Three keys and four toggles, one update each.
    assert.equal((await updates()).length, 7);
  }));

  test('the keyboard toggles them', () => withSitePage(null, async (session) => {
    await session.box.click();
    await typeKeys(session.cdp, 'МО');
    await session.lowercase.focus();
    await session.page.keyboard.press('Space');
    assert.equal(await session.box.inputValue(), 'мо');
  }));
});

describe('copying', () => {
  test('a copy button puts its list on the clipboard and says so', () => withSitePage(null, async (session) => {
    const copy = session.page.locator('larviks-series #private-series-copy');
    assert.ok(await copy.isDisabled(), 'nothing to copy yet');
    await session.box.click();
    await typeKeys(session.cdp, 'мо');
    await copy.click();
    const list = await session.privateList.inputValue();
    assert.equal(await session.page.evaluate(() => navigator.clipboard.readText()), list);
    assert.equal(await session.page.locator('larviks-series .status').nth(1).textContent(), 'Скопировано');
  }));

  test('when the clipboard refuses, the list is selected for Ctrl+C', () => withSitePage(null, async (session) => {
    await session.page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException('denied', 'NotAllowedError'));
    });
    await session.box.click();
    await typeKeys(session.cdp, 'мо');
    await session.page.locator('larviks-series #state-series-copy').click();
    const status = session.page.locator('larviks-series .status').first();
    assert.match(await status.textContent(), /^Не удалось скопировать/);
    const selected = await session.page.evaluate(() => {
      const list = document.querySelector('larviks-series').shadowRoot.activeElement;
      return list.value.slice(list.selectionStart, list.selectionEnd);
    });
    assert.equal(selected, await session.stateList.inputValue());
  }));
});

describe('embedding', () => {
  test('the markup can give the starting state', async () => {
    const custom = customPage('<larviks-series value="Мо" lowercase no-commas></larviks-series>');
    try {
      await withSitePage(custom.url, async (session) => {
        await session.page.waitForFunction(() => document.querySelector('larviks-series').stateSeries !== '');
        const [box, state, priv] = await lists(session);
        assert.equal(box, 'Мо');
        assert.ok(state.startsWith('Моа Моб') && priv.startsWith('аО бО'));
      });
    } finally {
      custom.remove();
    }
  });

  test('the host page\'s styles do not reach inside, nor the element\'s out', async () => {
    const hostile = '<style>* { text-transform: uppercase !important; color: #fff !important; }' +
                    'html { font-size: 6px; } textarea, input { display: none !important; }</style>';
    const custom = customPage('<larviks-series></larviks-series><textarea id="own"></textarea>',
                              (page) => page.replace('</head>', `${hostile}</head>`));
    try {
      // The hostile sheet is inline: this page runs without the strict policy.
      await withSitePage(custom.url, async (session) => {
        await session.box.click();
        await typeKeys(session.cdp, 'мо');
        const inside = await session.stateList.evaluate((list) => {
          const style = getComputedStyle(list);
          return [style.textTransform, style.display, style.color, parseFloat(style.fontSize) >= 12];
        });
        assert.deepEqual(inside, ['none', 'block', 'rgb(27, 27, 27)', true]);
        assert.equal(await session.page.locator('#own').evaluate((own) => getComputedStyle(own).display), 'none');
      }, { context: { bypassCSP: true } });
    } finally {
      custom.remove();
    }
  });

  test('a page that forbids WebAssembly gets a message, not a dead box', async () => {
    const custom = customPage('<larviks-series></larviks-series>',
                              (page) => page.replace(" 'wasm-unsafe-eval'", ''));
    try {
      const session = await openPage(shared.browser, custom.url, { waitForCore: false });
      try {
        const alert = session.page.locator('larviks-series [role=alert]');
        await alert.waitFor({ state: 'visible' });
        assert.match(await alert.textContent(), /^Расчёт серий не запустился: /);
      } finally {
        await session.close();
      }
    } finally {
      custom.remove();
    }
  });

  // The core compiles as the script runs, so a script after it already sees
  // the lists; and everything the core defines stays inside its factory.
  test('the lists are there as the script ends, and it adds only its two names to the page', async () => {
    const custom = customPage('<larviks-series value="мо"></larviks-series>\n<script src="before.js"></script>' +
                              '<script src="larviks-series.js"></script><script src="after.js"></script>',
                              (page) => page.replace('<script src="larviks-series.js" defer></script>\n', ''));
    writeFileSync(join(custom.dir, 'before.js'), 'window.namesBefore = Object.getOwnPropertyNames(window);\n');
    writeFileSync(join(custom.dir, 'after.js'),
                  'window.listsAfter = document.querySelector("larviks-series").stateSeries;\n' +
                  'window.namesAdded = Object.getOwnPropertyNames(window).filter((n) => !namesBefore.includes(n));\n');
    try {
      await withSitePage(custom.url, async (session) => {
        const seen = await session.page.evaluate(() => ({ lists: window.listsAfter, added: window.namesAdded }));
        assert.ok(seen.lists.startsWith('МОА, МОБ'), seen.lists);
        assert.deepEqual(seen.added.sort(), ['LarviksSeries', 'LarviksSeriesCore', 'listsAfter', 'namesBefore']);
      });
    } finally {
      custom.remove();
    }
  });

  test('module code can load it too', async () => {
    const custom = customPage('<larviks-series value="мо"></larviks-series>',
                              (page) => page.replace('<script src="larviks-series.js" defer>',
                                                     '<script type="module" src="larviks-series.js">'));
    const local = await startServer(custom.dir);
    try {
      await withSitePage(local.url, async (session) => {
        await session.page.waitForFunction(() => document.querySelector('larviks-series').stateSeries !== '');
        assert.equal(await session.box.inputValue(), 'МО');
      });
    } finally {
      local.close();
      custom.remove();
    }
  });

  test('the captions are the main window\'s', () => withSitePage(null, async (session) => {
    const layout = readFileSync(join(SourceDir, 'gui/Unit1/TForm1.ui'), 'utf8');
    const caption = (name) => layout.match(
        new RegExp(`name="${name}">[\\s\\S]*?<property name="(?:text|title)">\\s*<string>([^<]*)</string>`))[1];
    const text = (selector) => session.page.locator(`larviks-series ${selector}`).textContent();
    assert.equal(await text('label[for=prefix]'), caption('Label1'));
    assert.equal(await text('#state-series-caption'), caption('GroupBox3'));
    assert.equal(await text('#private-series-caption'), caption('GroupBox2'));
    assert.equal(await text('label[for=lowercase]'), caption('CheckBox1'));
    assert.equal(await text('label[for=no-commas]'), caption('CheckBox2'));
  }));
});

describe('the function API', () => {
  test('lists of any text, for scripts', () => withSitePage(null, async (session) => {
    const results = await session.page.evaluate(async () => {
      const run = (text, options) => LarviksSeries.seriesLists(text, options);
      const long = 'мо'.repeat(500000);
      return {
        pair: await run('мо', { lowercase: true }),
        noOptions: await run('МО'),
        nullOptions: await run('12', null),
        short: await run('М', {}),
        long: (await run(long)).prefix === long && (await run(long)).stateSeries === '',
        unmapped: await run('\u03B1\u03B2', { lowercase: true }),
        loneSurrogate: await run('\uD800М').then((r) => r.prefix === '\uD800М' && r.stateSeries.slice(0, 8)),
        notText: await run(12).then(() => 'resolved', (error) => error.name),
      };
    });
    assert.equal(results.pair.prefix, 'мо');
    assert.ok(results.pair.stateSeries.startsWith('моа, моб') && results.pair.privateSeries.startsWith('аМО'));
    assert.equal(results.noOptions.prefix, 'МО');
    assert.ok(results.nullOptions.stateSeries.startsWith('А, Б'));
    assert.deepEqual(results.short, { prefix: 'М', stateSeries: '', privateSeries: '' });
    assert.equal(results.long, true);
    // Characters with no Windows-1251 byte reach the logic as "?", a non-letter.
    assert.equal(results.unmapped.prefix, '');
    assert.equal(results.loneSurrogate, '?МА, ?МБ');
    assert.equal(results.notText, 'TypeError');
  }));
});

describe('a page of its own', () => {
  for (const where of ['file://', 'the local server']) {
    test(`no console errors, no request but its own files, from ${where}`, async () => {
      const url = where === 'file://' ? siteUrl() : shared.server.url;
      await withSitePage(url, async (session) => {
        await session.box.click();
        await typeKeys(session.cdp, 'мо');
        await session.lowercase.check();
        await session.page.locator('larviks-series #state-series-copy').click();
        await session.page.waitForTimeout(200);
        const own = SiteFiles.map((file) => new URL(file === 'index.html' ? '' : file, url).href);
        assert.deepEqual([...new Set(session.requests)].sort(), own.sort());
        assert.deepEqual(await session.context.cookies(), []);
      });
    });
  }
});
