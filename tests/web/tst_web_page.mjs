// The web page in a headless browser (LARVIKS_BROWSER: chromium or firefox),
// driven as a reader drives it: real key events, pastes through the
// clipboard, clicks. Run by CTest (web_page_chromium, web_page_firefox).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { startServer } from '../../scripts/lib/serve.mjs';
import { InChromium, InFirefox, SiteDir, SiteFiles, SourceDir, openPage, readFinalStates, sharedBrowser, siteUrl,
         waitInPage, withPage } from './browser.mjs';

const shared = sharedBrowser();
const withSitePage = (url, body, options) => withPage(shared.browser, url ?? shared.server.url, body, options);

// A page beside a copy of the site's files, for markup that the standalone
// page does not have; `files` are more files beside it.
function customPage(body, edit = (page) => page, files = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'larviks-web-'));
  for (const file of SiteFiles.slice(1)) copyFileSync(join(SiteDir, file), join(dir, file));
  const page = readFileSync(join(SiteDir, 'index.html'), 'utf8').replace('<larviks-series></larviks-series>', body);
  writeFileSync(join(dir, 'index.html'), edit(page));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
  return { dir, url: siteUrl('index.html', dir), remove: () => rmSync(dir, { recursive: true }) };
}

// A custom page served over loopback for `body`, removed afterwards.
async function withCustomPage(markup, body, { edit, files, options } = {}) {
  const custom = customPage(markup, edit, files);
  const server = await startServer(custom.dir);
  try {
    await withSitePage(server.url, body, options);
  } finally {
    server.close();
    custom.remove();
  }
}

// The native core's own entries of the lists each text leaves in an empty
// box (larviks_pair_lists --entries), by text.
function coreEntries(lowercase, texts) {
  assert.ok(process.env.LARVIKS_PAIR_LISTS, 'LARVIKS_PAIR_LISTS names the native program (CTest sets it)');
  const lines = execFileSync(process.env.LARVIKS_PAIR_LISTS, ['--entries', lowercase ? '1' : '0', ...texts], { encoding: 'utf8' })
    .trimEnd().split('\n');
  return new Map(texts.map((text, i) => [text, JSON.parse(lines[i])]));
}

// What the element's properties say, in the page.
function elementState(session, selector = 'larviks-series') {
  return session.page.$eval(selector, (element) => ({
    value: element.value, lowercase: element.lowercase, noCommas: element.noCommas,
    stateSeries: element.stateSeries, privateSeries: element.privateSeries,
    stateEntries: element.stateEntries, privateEntries: element.privateEntries,
  }));
}

// The lists of `prefix` as the function API gives them, for comparing what
// the element shows with what the core makes of its box.
function listsOf(session, prefix, lowercase = false, noCommas = false) {
  return session.page.evaluate((text, options) => LarviksSeries.seriesLists(text, options), prefix,
                               { lowercase, noCommas });
}

describe('final states of the shared table', () => {
  const rows = readFinalStates();
  const entries = [false, true].map((lowercase) => coreEntries(lowercase, rows.map((row) => row.typed)));
  for (const way of ['typed', 'pasted']) {
    for (const row of rows) {
      test(`${row.name}, ${way}`, () => withSitePage(null, async (session) => {
        await session.setChecked('lowercase', row.lowercase);
        await session.setChecked('no-commas', row.noCommas);
        const updates = await session.recordUpdates();
        await session.click('prefix');
        if (way === 'typed') await session.typeKeys(row.typed);
        else await session.paste(row.typed);

        const [edit1, edit2, edit3] = await session.lists();
        assert.equal(edit1, row.edit1);
        for (const [text, want] of [[edit2, row.edit2], [edit3, row.edit3]]) {
          assert.ok(text.startsWith(want.start) && text.endsWith(want.end), text);
          assert.equal(text.length, want.length, text);
        }
        const last = (await updates()).at(-1);
        assert.deepEqual({ ...last, stateEntries: undefined, privateEntries: undefined },
                         { prefix: edit1, stateSeries: edit2, privateSeries: edit3, stateEntries: undefined,
                           privateEntries: undefined, lowercase: row.lowercase, noCommas: row.noCommas });
        assert.deepEqual([last.stateEntries, last.privateEntries], entries[Number(row.lowercase)].get(row.typed));
      }));
    }
  }
});

describe('the prefix box', () => {
  test('a third character is refused', () => withSitePage(null, async (session) => {
    await session.click('prefix');
    await session.typeKeys('МОС');
    assert.equal(await session.value('prefix'), 'МО');
    assert.ok((await session.value('state-series')).startsWith('МОА, МОБ'));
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
      await session.click('prefix');
      await session.typeKeys(held);
      await session.paste(pasted);
      assert.equal(await session.value('prefix'), result);
      assert.equal((await session.value('state-series')) === '', result.length !== 2);
    }));
  }

  test('deleting a character empties both lists', () => withSitePage(null, async (session) => {
    await session.click('prefix');
    await session.typeKeys('мо');
    await session.press('Backspace');
    assert.deepEqual(await session.lists(), ['М', '', '']);
  }));

  test('an input method\'s composition is not rewritten until it ends', { skip: !InChromium && 'Chromium\'s input method protocol' },
       () => withSitePage(null, async (session) => {
         await session.click('prefix');
         await session.cdp.send('Input.imeSetComposition', { text: 'мо', selectionStart: 2, selectionEnd: 2 });
         assert.deepEqual(await session.lists(), ['мо', '', '']);
         await session.cdp.send('Input.insertText', { text: 'мо' });
         const [box, state] = await session.lists();
         assert.equal(box, 'МО');
         assert.ok(state.startsWith('МОА, МОБ'));
       }));
});

describe('undo and redo', () => {
  // Keys after a click into the empty box; then the box must hold `box` and
  // the lists must be that box's.
  const cases = [
    ['мо, Ctrl+A, ла, Ctrl+Y', ['мо', 'Control+a', 'ла', 'Control+y'], 'ЛА'],
    ['мо, Ctrl+A, ла, Ctrl+Z', ['мо', 'Control+a', 'ла', 'Control+z'], 'л'],
    ['мо, Ctrl+A, ла, Ctrl+Z ×2', ['мо', 'Control+a', 'ла', 'Control+z', 'Control+z'], 'МО'],
    ['мо, Ctrl+A, ла, Ctrl+Z ×2, Ctrl+Y', ['мо', 'Control+a', 'ла', 'Control+z', 'Control+z', 'Control+y'], 'л'],
    ['мо, Ctrl+A, ла, Ctrl+Z, Ctrl+Shift+Z', ['мо', 'Control+a', 'ла', 'Control+z', 'Control+Shift+z'], 'ЛА'],
    ['мо, Ctrl+Z', ['мо', 'Control+z'], 'м'],
    ['мо, Ctrl+Z ×3, Ctrl+Y ×3', ['мо', 'Control+z', 'Control+z', 'Control+z', 'Control+y', 'Control+y', 'Control+y'], 'МО'],
    ['мо, Backspace, Ctrl+Z', ['мо', 'Backspace', 'Control+z'], 'МО'],
    ['12, Ctrl+Z', ['12', 'Control+z'], '1'],
  ];
  for (const [name, keys, box] of cases) {
    test(name, () => withSitePage(null, async (session) => {
      await session.click('prefix');
      for (const key of keys) {
        if (/^[а-я0-9]+$/i.test(key)) await session.typeKeys(key);
        else await session.press(key);
      }
      const [shown, state, priv] = await session.lists();
      assert.equal(shown, box);
      const own = await listsOf(session, box);
      assert.deepEqual([state, priv], box.length === 2 ? [own.stateSeries, own.privateSeries] : ['', '']);
    }));
  }

  test('an option toggled between keeps the box and its lists matching', () => withSitePage(null, async (session) => {
    await session.click('prefix');
    await session.typeKeys('мо');
    await session.click('lowercase');
    await session.click('prefix');
    await session.press('Control+z');
    assert.deepEqual(await session.lists(), ['м', '', '']);
    await session.press('Control+y');
    const own = await listsOf(session, 'мо', true);
    assert.deepEqual(await session.lists(), ['мо', own.stateSeries, own.privateSeries]);
  }));
});

describe('the options', () => {
  test('each toggle rebuilds both lists; a short prefix leaves them empty', () => withSitePage(null, async (session) => {
    const updates = await session.recordUpdates();
    await session.click('prefix');
    await session.typeKeys('МО');
    await session.click('lowercase');
    let [box, state, priv] = await session.lists();
    assert.equal(box, 'мо');
    assert.ok(state.startsWith('моа, моб') && priv.startsWith('аМО, бМО'));
    await session.click('no-commas');
    [box, state, priv] = await session.lists();
    assert.equal(box, 'мо');
    assert.ok(state.startsWith('моа моб') && priv.endsWith('юМО яМО'));
    assert.ok(!state.includes(',') && !priv.includes(','));
    await session.click('lowercase');
    assert.equal(await session.value('prefix'), 'МО');

    await session.click('prefix');
    await session.press('End');
    await session.press('Backspace');
    await session.click('lowercase');
    assert.deepEqual(await session.lists(), ['М', '', '']);
    // Three keys and four toggles, one update each.
    assert.equal((await updates()).length, 7);
  }));

  test('the keyboard toggles them', () => withSitePage(null, async (session) => {
    await session.click('prefix');
    await session.typeKeys('МО');
    await (await session.control('lowercase')).focus();
    await session.press(' ');
    assert.equal(await session.value('prefix'), 'мо');
  }));
});

describe('attributes and properties after the element connects', () => {
  test('setAttribute and removeAttribute run the cycle', () => withSitePage(null, async (session) => {
    const el = 'larviks-series';
    await session.page.$eval(el, (element) => element.setAttribute('value', 'мо'));
    assert.equal((await elementState(session)).value, 'МО');
    await session.page.$eval(el, (element) => element.setAttribute('lowercase', ''));
    let state = await elementState(session);
    assert.deepEqual([state.value, state.lowercase, state.stateSeries.slice(0, 8)], ['мо', true, 'моа, моб']);
    await session.page.$eval(el, (element) => element.setAttribute('no-commas', ''));
    state = await elementState(session);
    assert.deepEqual([state.noCommas, state.stateSeries.slice(0, 7)], [true, 'моа моб']);
    await session.page.$eval(el, (element) => { element.removeAttribute('lowercase'); element.removeAttribute('no-commas'); });
    state = await elementState(session);
    assert.deepEqual([state.value, state.lowercase, state.noCommas, state.stateSeries.slice(0, 8)],
                     ['МО', false, false, 'МОА, МОБ']);
    assert.deepEqual(await session.lists(), ['МО', state.stateSeries, state.privateSeries]);
    assert.equal(await (await session.control('lowercase')).evaluate((box) => box.checked), false);
  }));

  test('properties read and write the state; entries are arrays', () => withSitePage(null, async (session) => {
    const state = await session.page.$eval('larviks-series', (element) => {
      element.value = 'мо';
      element.lowercase = true;
      element.noCommas = true;
      const seen = { value: element.value, state: element.stateSeries, entries: element.stateEntries,
                     priv: element.privateEntries, frozen: Object.isFrozen(element.stateEntries) };
      element.noCommas = false;
      seen.afterCommas = element.stateSeries.slice(0, 8);
      // No attribute is written: the markup's are the starting state, which a form's reset restores.
      seen.attributes = [element.hasAttribute('value'), element.hasAttribute('lowercase')];
      return seen;
    });
    assert.equal(state.value, 'мо');
    assert.ok(state.state.startsWith('моа моб'));
    assert.equal(state.entries.length, 28);
    assert.deepEqual([state.entries[0], state.entries.at(-1)], ['моа', 'моя']);
    assert.deepEqual([state.priv.length, state.priv[0], state.priv.at(-1)], [27, 'аМО', 'яМО']);
    assert.equal(state.frozen, true);
    assert.equal(state.afterCommas, 'моа, моб');
    assert.deepEqual(state.attributes, [false, false]);
    assert.deepEqual((await session.lists())[0], 'мо');
  }));

  // A prefix that holds the separator: each entry is still whole.
  test('entries are the core\'s, whatever the prefix holds', () => withSitePage(null, async (session) => {
    const shown = await session.page.$eval('larviks-series', (element) => {
      element.value = 'М,';
      const commas = [element.stateEntries, element.privateEntries];
      element.noCommas = true;
      element.value = ' М';
      return [commas, [element.stateEntries, element.privateEntries]];
    });
    const core = coreEntries(false, ['М,', ' М']);
    assert.deepEqual(shown, [core.get('М,'), core.get(' М')]);
  }));

  // [what is set, what the box then holds]
  const values = [
    ['МОСКВА', 'МО'],
    ['мо\nла', 'МО'],
    ['м\r\nо', 'м'],
    ['\nмо', ''],
    ['м\u{1F600}', 'м'],
    ['', ''],
  ];
  for (const [given, box] of values) {
    test(`value ${JSON.stringify(given)} keeps to the box's rules, as a property and as an attribute`,
         () => withSitePage(null, async (session) => {
           const seen = await session.page.evaluate((text) => {
             const element = document.querySelector('larviks-series');
             element.value = text;
             const property = [element.value, element.stateSeries];
             const other = document.createElement('larviks-series');
             other.setAttribute('value', text);
             return { property, attribute: [other.value, other.stateSeries] };
           }, given);
           assert.equal(seen.property[0], box);
           assert.deepEqual(seen.attribute, seen.property);
           assert.equal(seen.property[1] === '', box.length !== 2);
         }));
  }

  test('null and undefined empty the box; anything else is its text', () => withSitePage(null, async (session) => {
    const seen = await session.page.$eval('larviks-series', (element) => [null, undefined, 1, { toString: () => 'мо' }].map((given) => {
      element.value = 'мо';
      element.value = given;
      return [element.value, element.stateSeries.slice(0, 3)];
    }));
    assert.deepEqual(seen, [['', ''], ['', ''], ['1', ''], ['МО', 'МОА']]);
  }));

  test('an element appended first and given its value after shows the lists', () => withSitePage(null, async (session) => {
    const seen = await session.page.evaluate(() => {
      const element = document.createElement('larviks-series');
      document.body.append(element);
      element.setAttribute('value', 'ла');
      const byAttribute = element.stateSeries.slice(0, 3);
      const second = document.createElement('larviks-series');
      second.id = 'second';
      document.body.append(second);
      second.value = 'ЛА';
      return [byAttribute, second.stateSeries.slice(0, 3)];
    });
    assert.deepEqual(seen, ['ЛАА', 'ЛАА']);
    assert.deepEqual((await session.lists('#second')).map((text) => text.slice(0, 3)), ['ЛА', 'ЛАА', 'аЛА']);
  }));

  test('a listener that comes late reads the current state; the event says the same', () => withSitePage(null, async (session) => {
    const seen = await session.page.evaluate(() => {
      const element = document.querySelector('larviks-series');
      const before = element.current;
      let detail = null;
      element.addEventListener('larviks-series-update', (event) => { detail = event.detail; }, { once: true });
      element.value = 'мо';
      return { before, current: { ...element.current }, same: detail === element.current };
    });
    assert.deepEqual(seen.before, { prefix: '', stateSeries: '', privateSeries: '', stateEntries: [], privateEntries: [],
                                    lowercase: false, noCommas: false });
    assert.equal(seen.same, true);
    assert.equal(seen.current.prefix, 'МО');
    assert.equal(seen.current.stateEntries.length, 28);
  }));
});

describe('in a form', () => {
  const form = '<form id="f"><label for="pair">Серия</label> <larviks-series id="pair" name="pair" value="ла"></larviks-series>' +
               '<button id="send" name="send">Найти</button><button type="reset" id="reset">Сбросить</button></form>';
  const files = {
    'form.js': 'document.getElementById("f").addEventListener("submit", (event) => {\n' +
               '  event.preventDefault();\n' +
               '  window.submitted = [...new FormData(event.target, event.submitter)];\n' +
               '});\n',
  };
  const edit = (page) => page.replace('</body>', '<script src="form.js"></script>\n</body>');
  const submitted = (session) => waitInPage(session.page, () => window.submitted).then((handle) => handle.jsonValue());

  test('Enter in the box submits the pair under its name, with the default button', () => withCustomPage(form, async (session) => {
    await session.click('prefix', '#pair');
    await session.press('Control+a');
    await session.typeKeys('мо');
    await session.press('Enter');
    assert.deepEqual(await submitted(session), [['pair', 'МО'], ['send', '']]);
  }, { edit, files }));

  test('reset restores the markup\'s state', () => withCustomPage(form, async (session) => {
    await session.click('prefix', '#pair');
    await session.press('Control+a');
    await session.typeKeys('мо');
    await session.click('lowercase', '#pair');
    await session.page.click('#reset');
    const state = await elementState(session, '#pair');
    assert.deepEqual([state.value, state.lowercase, state.stateSeries.slice(0, 3)], ['ЛА', false, 'ЛАА']);
    const data = await session.page.evaluate(() => [...new FormData(document.getElementById('f'))]);
    assert.deepEqual(data, [['pair', 'ЛА']]);
  }, { edit, files }));

  test('focus() and an outer label reach the box', () => withCustomPage(form, async (session) => {
    await session.page.$eval('#pair', (element) => element.focus());
    assert.equal(await session.focusedId(), 'prefix');
    await session.page.$eval('#send', (button) => button.focus());
    await session.page.click('label[for=pair]');
    assert.equal(await session.focusedId(), 'prefix');
    const labels = await session.page.$eval('#pair', (element) => [...element.labels].map((label) => label.textContent));
    assert.deepEqual(labels, ['Серия']);
  }, { edit, files }));

  test('a disabled fieldset disables the box and the options', () => withCustomPage(
    `<fieldset disabled>${form}</fieldset>`, async (session) => {
      const disabled = await session.page.$eval('#pair', (element) => ['prefix', 'lowercase', 'no-commas']
        .map((id) => element.shadowRoot.getElementById(id).disabled));
      assert.deepEqual(disabled, [true, true, true]);
    }, { edit, files }));
});

describe('what a screen reader hears', () => {
  test('the live region says what appeared, and when the lists went and why', () => withSitePage(null, async (session) => {
    const live = () => session.page.$eval('larviks-series', (element) => element.shadowRoot.querySelector('.hidden[role=status]').textContent);
    assert.equal(await live(), '');
    await session.click('prefix');
    await session.typeKeys('мо');
    assert.equal(await live(), '28 государственных и 27 частных серий для МО');
    await session.press('Backspace');
    assert.equal(await live(), 'Списки очищены: в поле одна буква, а нужны две');
    await session.press('Backspace');
    assert.equal(await live(), '', 'the lists were already gone');
    await session.typeKeys('12');
    assert.equal(await live(), '28 государственных и 27 частных серий из одних букв');
    await session.typeKeys('ла');
    await session.press('Control+a');
    await session.press('Backspace');
    assert.equal(await live(), 'Списки очищены: поле пусто');
  }));
});

describe('a Latin letter that looks Cyrillic', () => {
  // [typed, the hint, what the box then holds]
  const cases = [
    ['M', '«M» — латинская буква. Серия пишется русскими: «М».', 'M'],
    ['MO', '«M», «O» — латинские буквы. Серия пишется русскими: «М», «О».', ''],
    ['Мo', '«o» — латинская буква. Серия пишется русскими: «о».', 'Мo'],
    ['мо', '', 'МО'],
    ['Q1', '', ''],
  ];
  for (const [typed, hint, box] of cases) {
    test(`typed ${typed}`, () => withSitePage(null, async (session) => {
      await session.click('prefix');
      await session.typeKeys(typed);
      const shown = await session.page.$eval('larviks-series', (element) => {
        const hintText = element.shadowRoot.getElementById('hint');
        return { text: hintText.textContent, hidden: hintText.hidden };
      });
      assert.deepEqual(shown, { text: hint, hidden: hint === '' });
      const [shownBox, state] = await session.lists();
      assert.equal(shownBox, box);
      // The rule is unchanged: the lists are those of the box the cycle left.
      const own = await listsOf(session, typed);
      assert.equal(state, typed.length === 2 ? own.stateSeries : '');
    }));
  }

  test('the hint goes with the next text that has none', () => withSitePage(null, async (session) => {
    await session.click('prefix');
    await session.typeKeys('MO');
    await session.typeKeys('мо');
    assert.equal(await session.page.$eval('larviks-series', (element) => element.shadowRoot.getElementById('hint').hidden), true);
  }));
});

describe('copying', () => {
  test('a copy button puts its list on the clipboard; only that list says so', () => withSitePage(null, async (session) => {
    const copy = await session.control('private-series-copy');
    assert.ok(await copy.evaluate((button) => button.disabled), 'nothing to copy yet');
    await session.click('prefix');
    await session.typeKeys('мо');
    const statuses = () => session.page.$eval('larviks-series', (element) => [...element.shadowRoot.querySelectorAll('.status')]
      .map((status) => status.textContent));
    await session.click('state-series-copy');
    await waitInPage(session.page, () => document.querySelector('larviks-series').shadowRoot.querySelector('.status').textContent !== '');
    assert.deepEqual(await statuses(), ['Скопировано', '']);
    await copy.click();
    await waitInPage(session.page, () => document.querySelector('larviks-series').shadowRoot.querySelectorAll('.status')[1].textContent !== '');
    assert.deepEqual(await statuses(), ['', 'Скопировано']);
    assert.equal(await session.clipboard(), await session.value('private-series'));
  }));

  test('when the clipboard refuses, the list is selected for Ctrl+C', () => withSitePage(null, async (session) => {
    await session.page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException('denied', 'NotAllowedError'));
    });
    await session.click('prefix');
    await session.typeKeys('мо');
    await session.click('state-series-copy');
    await waitInPage(session.page, () => document.querySelector('larviks-series').shadowRoot.querySelector('.status').textContent !== '');
    const seen = await session.page.$eval('larviks-series', (element) => {
      const list = element.shadowRoot.activeElement;
      return { status: element.shadowRoot.querySelector('.status').textContent,
               selected: list.value.slice(list.selectionStart, list.selectionEnd) };
    });
    assert.match(seen.status, /^Не удалось скопировать/);
    assert.equal(seen.selected, await session.value('state-series'));
  }));
});

describe('embedding', () => {
  test('the markup can give the starting state', () => withCustomPage(
    '<larviks-series value="Мо" lowercase no-commas></larviks-series>', async (session) => {
      const [box, state, priv] = await session.lists();
      assert.equal(box, 'Мо');
      assert.ok(state.startsWith('Моа Моб') && priv.startsWith('аО бО'));
    }));

  test('the host page\'s styles do not reach inside, nor the element\'s out', () => withCustomPage(
    '<larviks-series></larviks-series><textarea id="own"></textarea>', async (session) => {
      await session.click('prefix');
      await session.typeKeys('мо');
      const inside = await (await session.control('state-series')).evaluate((list) => {
        const style = getComputedStyle(list);
        return [style.textTransform, style.display, style.color, parseFloat(style.fontSize) >= 12];
      });
      assert.deepEqual(inside, ['none', 'block', 'rgb(27, 27, 27)', true]);
      assert.equal(await session.page.$eval('#own', (own) => getComputedStyle(own).display), 'none');
    }, {
      edit: (page) => page.replace('</head>', '<link rel="stylesheet" href="hostile.css">\n</head>'),
      files: { 'hostile.css': '* { text-transform: uppercase !important; color: #fff !important; }\n' +
                              'html { font-size: 6px; } textarea, input { display: none !important; }\n' },
    }));

  test('parts and custom properties style it; the host\'s font through the panel part', () => withCustomPage(
    '<larviks-series value="мо"></larviks-series>', async (session) => {
      const seen = await session.page.$eval('larviks-series', (element) => {
        const style = (selector) => getComputedStyle(element.shadowRoot.querySelector(selector));
        return {
          panel: [style('.panel').backgroundColor, style('.panel').color, style('.panel').maxWidth, style('.panel').fontFamily],
          box: style('#prefix').borderColor,
          list: style('#state-series').backgroundColor,
          copy: [style('#state-series-copy').backgroundColor, style('#private-series-copy').backgroundColor],
          caption: style('#state-series-caption').fontStyle,
          option: style('label[for=no-commas]').textDecorationLine,
        };
      });
      assert.deepEqual(seen, {
        panel: ['rgb(16, 32, 48)', 'rgb(240, 240, 240)', 'none', 'serif'],
        box: 'rgb(255, 0, 0)',
        list: 'rgb(1, 2, 3)',
        copy: ['rgb(0, 128, 0)', 'rgb(0, 0, 255)'],
        caption: 'italic',
        option: 'underline',
      });
    }, {
      edit: (page) => page.replace('</head>', '<link rel="stylesheet" href="theme.css">\n</head>'),
      files: { 'theme.css': 'body { font-family: serif; }\n' +
                            'larviks-series { --larviks-background: #102030; --larviks-color: #f0f0f0;\n' +
                            '  --larviks-list-background: rgb(1, 2, 3); --larviks-max-width: none; --larviks-accent: green; }\n' +
                            'larviks-series::part(panel) { font-family: inherit; }\n' +
                            'larviks-series::part(box) { border-color: red; }\n' +
                            'larviks-series::part(private-copy) { background: blue; }\n' +
                            'larviks-series::part(caption) { font-style: italic; }\n' +
                            'larviks-series::part(no-commas) { text-decoration: underline; }\n' },
    }));

  test('a page that forbids WebAssembly: a message that names what to allow, nothing to type into', async () => {
    const custom = customPage('<larviks-series></larviks-series>', (page) => page.replace(" 'wasm-unsafe-eval'", ''));
    const server = await startServer(custom.dir);
    try {
      const session = await openPage(shared.browser, server.url, { waitForCore: false });
      try {
        const seen = await session.page.$eval('larviks-series', async (element) => {
          const root = element.shadowRoot;
          const failure = await LarviksSeries.ready.then(() => null, (error) => error.message);
          const listed = await LarviksSeries.seriesLists('мо').then(() => null, (error) => error.message);
          return { alert: root.querySelector('[role=alert]').textContent, hidden: root.querySelector('[role=alert]').hidden,
                   disabled: ['prefix', 'lowercase', 'no-commas'].map((id) => root.getElementById(id).disabled),
                   failure, listed };
        });
        assert.equal(seen.alert, 'Расчёт серий не запустился: страница не разрешает WebAssembly. Чтобы серии считались, ' +
                                 'политика безопасности страницы (Content-Security-Policy) должна разрешать ' +
                                 '\'wasm-unsafe-eval\' в script-src.');
        assert.equal(seen.hidden, false);
        assert.deepEqual(seen.disabled, [true, true, true]);
        assert.equal(seen.failure, seen.alert);
        assert.equal(seen.listed, seen.alert);
      } finally {
        await session.close();
      }
    } finally {
      server.close();
      custom.remove();
    }
  });

  // The core compiles as the script runs, so a script after it already sees
  // the lists; and everything the core defines stays inside the script.
  test('the lists are there as the script ends, and it adds only its one name to the page', () => withCustomPage(
    '<larviks-series value="мо"></larviks-series>\n<script src="before.js"></script>' +
    '<script src="larviks-series.js"></script><script src="after.js"></script>', async (session) => {
      const seen = await session.page.evaluate(() => ({ lists: window.listsAfter, added: window.namesAdded }));
      assert.ok(seen.lists.startsWith('МОА, МОБ'), seen.lists);
      assert.deepEqual(seen.added.sort(), ['LarviksSeries', 'listsAfter', 'namesBefore']);
    }, {
      edit: (page) => page.replace('<script src="larviks-series.js" defer></script>\n', ''),
      files: {
        'before.js': 'window.namesBefore = Object.getOwnPropertyNames(window);\n',
        'after.js': 'window.listsAfter = document.querySelector("larviks-series").stateSeries;\n' +
                    'window.namesAdded = Object.getOwnPropertyNames(window).filter((n) => !namesBefore.includes(n));\n',
      },
    }));

  test('module code can load it too', () => withCustomPage('<larviks-series value="мо"></larviks-series>', async (session) => {
    assert.equal(await session.value('prefix'), 'МО');
  }, {
    edit: (page) => page.replace('<script src="larviks-series.js" defer>', '<script type="module" src="larviks-series.js">'),
  }));

  test('the captions are the main window\'s', () => withSitePage(null, async (session) => {
    const layout = readFileSync(join(SourceDir, 'resources/layouts/TForm1.ui'), 'utf8');
    const caption = (name) => layout.match(
        new RegExp(`name="${name}">[\\s\\S]*?<property name="(?:text|title)">\\s*<string>([^<]*)</string>`))[1];
    const text = (selector) => session.page.$eval('larviks-series', (element, s) => element.shadowRoot.querySelector(s).textContent,
                                                  selector);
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
        long: await run(long),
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
    assert.deepEqual(results.long, await listsOf(session, 'МО'));
    // Characters with no Windows-1251 byte reach the logic as "?", a non-letter.
    assert.equal(results.unmapped.prefix, '');
    assert.equal(results.loneSurrogate, '?МА, ?МБ');
    assert.equal(results.notText, 'TypeError');
  }));
  test('the same text gives the same box and lists through seriesLists and through value', () => withSitePage(null, async (session) => {
    const texts = ['МОСКВА', 'мо\nла', 'м\r\nо', '\nмо', 'м\u{1F600}', '\u{1F600}', '\uD800М', 'М\uDC00', 'мо'.repeat(5000), ''];
    const seen = await session.page.evaluate(async (all) => {
      const element = document.querySelector('larviks-series');
      const out = [];
      for (const text of all) {
        const lists = await LarviksSeries.seriesLists(text);
        element.value = text;
        out.push([lists, { prefix: element.value, stateSeries: element.stateSeries, privateSeries: element.privateSeries }]);
      }
      return out;
    }, texts);
    for (const [i, [lists, shown]] of seen.entries()) assert.deepEqual(lists, shown, JSON.stringify(texts[i].slice(0, 8)));
    assert.deepEqual(seen.map(([lists]) => lists.prefix),
                     ['МО', 'МО', 'м', '', 'м', '\u{1F600}', '\uD800М', 'М\uDC00', 'МО', '']);
  }));
});

describe('a page of its own', () => {
  for (const where of ['file://', 'the local server']) {
    test(`no console errors, no request but its own files, from ${where}`, async () => {
      const url = where === 'file://' ? siteUrl() : shared.server.url;
      await withSitePage(url, async (session) => {
        await session.click('prefix');
        await session.typeKeys('мо');
        await session.click('lowercase');
        await session.click('state-series-copy');
        await waitInPage(session.page, () => document.querySelector('larviks-series').shadowRoot.querySelector('.status').textContent !== '');
        const own = SiteFiles.map((file) => new URL(file === 'index.html' ? '' : file, url).href);
        const requested = [...new Set(session.requests)];
        assert.deepEqual(requested.filter((request) => !own.includes(request)), []);
        // Firefox's protocol reports no requests for files.
        if (where !== 'file://' || !InFirefox) {
          for (const file of own.slice(0, 3)) assert.ok(requested.includes(file), `${file} was not loaded`);
        }
        assert.deepEqual(await session.context.cookies(), []);
      });
    });
  }
});
