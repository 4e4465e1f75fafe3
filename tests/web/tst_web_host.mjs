// How host pages meet the element (LARVIKS_BROWSER: chromium or firefox):
// state set in any loading order, the form-control API, back navigation, the
// page's colour scheme, parts and replaced labels, a reader's text spacing,
// and a core that traps. Run by CTest (web_host_chromium, web_host_firefox).
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { startServer } from '../../scripts/lib/serve.mjs';
import { InFirefox, SiteDir, SiteFiles, launchBrowser, sharedBrowser, withPage } from './browser.mjs';

const shared = sharedBrowser();
// Firefox takes the dark system scheme only at start: a second browser for it.
const dark = {};
before(async () => { if (InFirefox) dark.browser = await launchBrowser({ dark: true }); });
after(async () => { if (InFirefox) await dark.browser?.close(); });

// A site of its own for `markup` in place of the standalone page's element,
// served over loopback; `edit` changes the page, `files` go beside it.
async function withSite(markup, body, { edit = (page) => page, files = {}, script, options, browser } = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'larviks-host-'));
  for (const file of SiteFiles.slice(1)) copyFileSync(join(SiteDir, file), join(dir, file));
  if (script) writeFileSync(join(dir, 'larviks-series.js'), script);
  const page = readFileSync(join(SiteDir, 'index.html'), 'utf8').replace('<larviks-series></larviks-series>', markup);
  writeFileSync(join(dir, 'index.html'), edit(page));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
  const server = await startServer(dir);
  try {
    await withPage(browser ?? shared.browser, server.url, body, options);
  } finally {
    server.close();
    rmSync(dir, { recursive: true });
  }
}

const withoutScript = (page) => page.replace('<script src="larviks-series.js" defer></script>\n', '');

// The script as a server runs it.
const { LarviksSeries } = createRequire(import.meta.url)(join(SiteDir, 'larviks-series.js'));

// Server-rendered elements, their lists in the markup: the page has them
// before any script, and the element takes each panel over as it stands.
describe('the lists in the first paint', () => {
  const rendered = [{ value: 'мо', noCommas: true, 'prefix-label': 'Пара:', name: 'pair' }, { value: 'MO' },
                    { required: true, lowercase: true }, { value: 'Ла', disabled: true }];
  // Each element's shadow root as the parser made it, and every change to it.
  const observe = `window.rendered = [...document.querySelectorAll('larviks-series')].map((host) => {
    const seen = { root: host.shadowRoot, nodes: [...host.shadowRoot.querySelectorAll('*')], changes: [] };
    new MutationObserver((records) => seen.changes.push(...records.map((record) => record.type)))
      .observe(host.shadowRoot, { subtree: true, childList: true, attributes: true, characterData: true });
    return seen;
  });
  window.before = window.rendered.map(({ root }) => [...root.querySelectorAll('textarea')].map((list) => list.value));
`;
  test('server-rendered markup: shown before the script, adopted without a second render', () => withSite(
    `<form>${rendered.map((attributes) => LarviksSeries.elementHTML(attributes)).join('\n')}</form>` +
    '<script src="observe.js"></script><script src="larviks-series.js"></script>', async (session) => {
      const seen = await session.page.evaluate(() => [...document.querySelectorAll('larviks-series')].map((element, i) => ({
        kept: element.shadowRoot === window.rendered[i].root &&
              [...element.shadowRoot.querySelectorAll('*')].every((node, at) => node === window.rendered[i].nodes[at]),
        changes: window.rendered[i].changes, before: window.before[i],
        state: [element.value, element.lowercase, element.noCommas, element.stateSeries, element.privateSeries],
        valid: element.validity.valid, form: element.form && [...new FormData(element.form)],
      })));
      for (const [i, attributes] of rendered.entries()) {
        const lists = await session.page.evaluate((given) => LarviksSeries.seriesLists(given.value ?? '', given), attributes);
        assert.deepEqual(seen[i].state, [lists.prefix, attributes.lowercase === true, attributes.noCommas === true,
                                         lists.stateSeries, lists.privateSeries], JSON.stringify(attributes));
        assert.deepEqual(seen[i].before, [lists.stateSeries, lists.privateSeries], 'the lists before any script');
        assert.deepEqual([seen[i].kept, seen[i].changes], [true, []], JSON.stringify(attributes));
      }
      assert.deepEqual(seen.map(({ valid }) => valid), [true, true, false, true]);
      assert.deepEqual(seen[0].form, [['pair', 'МО']]);
      // Adopted, it is the element: typed into, it answers.
      await session.click('prefix');
      await session.press('Control+a');
      await session.typeKeys('ла');
      assert.equal((await session.value('state-series')).slice(0, 7), 'ЛАА ЛАБ');
    }, {
      edit: (page) => withoutScript(page).replace("style-src 'self'", `style-src 'self' ${LarviksSeries.styleHash}`),
      files: { 'observe.js': observe },
    }));

  test('performance entries only where the page asks for them', () => withSite(
    '<larviks-series id="plain" value="мо"></larviks-series><larviks-series id="timed" timing value="ла"></larviks-series>',
    async (session) => {
      const entries = () => session.page.evaluate(() => performance.getEntries().map((entry) => entry.name)
        .filter((name) => name.startsWith('larviks-series')));
      assert.deepEqual(await entries(), ['larviks-series:first-lists']);
      await session.click('prefix', '#plain');
      await session.press('Backspace');
      assert.deepEqual(await entries(), ['larviks-series:first-lists']);
      await session.click('prefix', '#timed');
      await session.press('Backspace');
      assert.deepEqual(await entries(), ['larviks-series:first-lists', 'larviks-series:update']);
    }));
});

// Each way of setting the state (page scripts, as text), run on an element
// before the element's script has run, on one made before and appended after
// it, right after it, and once the core is ready: each must end as the last.
const Ways = {
  properties: `element.value = 'мо'; element.lowercase = true; element.noCommas = true; element.required = true;
               element.name = 'pair';`,
  attributes: `for (const [name, value] of [['value', 'ла'], ['no-commas', ''], ['required', ''], ['name', 'pair'],
                                         ['prefix-label', 'Pair:'], ['disabled', '']]) element.setAttribute(name, value);`,
  'attributes, then properties': `element.setAttribute('value', 'ла'); element.setAttribute('lowercase', '');
                                  element.value = 'Мо'; element.lowercase = false; element.disabled = true;`,
};

describe('any loading order', () => {
  for (const [way, code] of Object.entries(Ways)) {
    const make = (when) => `window.made ??= {};
      window.made.${when} = (() => {
        const element = document.createElement('larviks-series');
        const form = document.createElement('form');
        form.append(element);
        ${when === 'detached' ? 'window.detachedForm = form;' : "document.getElementById('forms').append(form);"}
        ${code}
        return element;
      })();
`;
    test(way, () => withSite('<form id="forms"></form><script src="before.js"></script><script src="larviks-series.js">' +
                             '</script><script src="at-load.js"></script>', async (session) => {
      const seen = await session.page.evaluate(async () => {
        document.getElementById('forms').append(window.detachedForm);
        await LarviksSeries.ready;
        window.made.after = window.makeAfter();
        // What an element says of itself, and what its controls show.
        const state = (element) => {
          const root = element.shadowRoot;
          const controls = ['prefix', 'lowercase', 'no-commas'].map((id) => root.getElementById(id));
          return {
            value: element.value, lowercase: element.lowercase, noCommas: element.noCommas, required: element.required,
            disabled: element.disabled, name: element.name, state: element.stateSeries.slice(0, 7),
            shown: [controls[0].value, controls[1].checked, controls[2].checked, controls[0].disabled],
            label: root.querySelector('slot[name=prefix-label]').assignedNodes({ flatten: true })
              .map((node) => node.textContent).join(''),
            missing: element.validity.valueMissing, form: [...new FormData(element.form)],
          };
        };
        return Object.fromEntries(Object.entries(window.made).map(([when, element]) => [when, state(element)]));
      });
      for (const when of ['before', 'detached', 'atLoad']) assert.deepEqual(seen[when], seen.after, when);
      assert.notEqual(seen.after.state, '', 'the lists are there');
    }, {
      edit: withoutScript,
      files: { 'before.js': make('before') + make('detached'),
               'at-load.js': make('atLoad') + `window.makeAfter = () => { ${make('after')} return window.made.after; };\n` },
      options: { waitForCore: false },
    }));
  }
});

describe('a form control', () => {
  test('required, too short, valid; the messages are Russian and point at the box', () => withSite(
    '<form id="f"><larviks-series id="pair" name="pair" required></larviks-series><button>Найти</button></form>',
    async (session) => {
      const seen = await session.page.evaluate(() => {
        const element = document.getElementById('pair');
        const form = document.getElementById('f');
        const check = () => [element.validity.valueMissing, element.validity.tooShort, element.validity.valid,
                             element.validationMessage, element.checkValidity(), form.checkValidity(),
                             element.matches(':invalid')];
        const out = { empty: check(), willValidate: element.willValidate, type: element.type, form: element.form === form };
        element.value = 'м';
        out.one = check();
        element.value = 'мо';
        out.pair = check();
        element.required = false;
        element.value = '';
        out.optional = check();
        element.setCustomValidity('Такой серии в каталоге нет');
        out.custom = check();
        element.setCustomValidity('');
        element.required = true;
        return out;
      });
      assert.deepEqual(seen.empty, [true, false, false, 'Введите первые две буквы серии.', false, false, true]);
      assert.deepEqual([seen.willValidate, seen.type, seen.form], [true, 'larviks-series', true]);
      assert.deepEqual(seen.one, [false, true, false, 'Введите вторую букву серии.', false, false, true]);
      assert.deepEqual(seen.pair, [false, false, true, '', true, true, false]);
      assert.deepEqual(seen.optional, [false, false, true, '', true, true, false]);
      assert.deepEqual(seen.custom, [false, false, false, 'Такой серии в каталоге нет', false, false, true]);
      // The browser refuses to submit and takes the reader to the box.
      await session.page.click('button');
      assert.equal(await session.focusedId(), 'prefix');
      assert.equal(await session.page.evaluate(() => location.search), '');
    }));

  test('disabled as a property: the controls off, out of the form and of validation', () => withSite(
    '<form id="f"><larviks-series id="pair" name="pair" value="мо"></larviks-series></form>', async (session) => {
      const seen = await session.page.evaluate(() => {
        const element = document.getElementById('pair');
        element.disabled = true;
        const off = [element.hasAttribute('disabled'), element.matches(':disabled'), element.willValidate,
                     [...new FormData(element.form)].length,
                     ['prefix', 'lowercase', 'no-commas'].map((id) => element.shadowRoot.getElementById(id).disabled)];
        element.disabled = false;
        return { off, on: [element.matches(':disabled'), [...new FormData(element.form)]] };
      });
      assert.deepEqual(seen.off, [true, true, false, 0, [true, true, true]]);
      assert.deepEqual(seen.on, [false, [['pair', 'МО']]]);
    }));

  // The events a page hears, in order, each with what the box then held:
  // the user's input before the update it brings, as a native input's
  // listeners hear it before anything a framework renders on; a script's
  // write rewritten by the element, input and change just after.
  test('input before the update, change as a text field fires it; input and change where the element rewrites a script\'s text',
       () => withSite('<larviks-series></larviks-series><input id="after">', async (session) => {
         await session.page.evaluate(() => {
           window.events = [];
           const element = document.querySelector('larviks-series');
           for (const type of ['input', 'change', 'larviks-series-update']) {
             document.addEventListener(type, (event) => window.events.push([type.replace('larviks-series-', ''),
                                                                             event.target.localName, element.value]));
           }
         });
         const events = () => session.page.evaluate(() => window.events.splice(0).map(([type, target, value]) =>
           (target === 'larviks-series' ? `${type} ${value}` : `${type} from ${target}`)));
         const set = (property, value) => session.page.evaluate((name, given) => {
           document.querySelector('larviks-series')[name] = given;
         }, property, value);
         await session.click('prefix');
         await session.typeKeys('мо');
         assert.deepEqual(await events(), ['input м', 'update м', 'input МО', 'update МО']);
         await session.press('Tab');
         assert.deepEqual(await events(), ['change МО'], 'the box left');
         await session.page.focus('#after');
         assert.deepEqual(await events(), []);
         await session.click('lowercase');
         assert.deepEqual(await events(), ['input мо', 'update мо', 'change мо']);
         await set('value', 'мо');
         assert.deepEqual(await events(), ['update мо'], 'a script\'s text the element keeps');
         await set('value', 'ЛАДА');
         assert.deepEqual(await events(), ['update ла', 'input ла', 'change ла']);
         await session.click('prefix');
         await session.press('Control+z');
         await session.press('Enter');
         assert.deepEqual(await events(), ['input мо', 'update мо', 'change мо']);
         await session.press('Control+a');
         await session.paste('ла\nx');
         assert.deepEqual(await events(), ['input ла', 'update ла']);
         await set('lowercase', false);
         assert.deepEqual(await events(), ['update ЛА', 'input ЛА', 'change ЛА'], 'an option a script set rewrote the box');
         await set('noCommas', true);
         assert.deepEqual(await events(), ['update ЛА'], 'an option that leaves the box');
       }));

  // A framework that renders its model while the browser's input event is on
  // its way (Chromium runs such renders between listeners) puts back the text
  // the user is replacing; the edit stands, and the model catches up.
  test('a page that writes its stale model back during the user\'s input never undoes the edit', () => withSite(
    '<larviks-series></larviks-series>', async (session) => {
      await session.page.evaluate(() => {
        const element = document.querySelector('larviks-series');
        window.model = element.value;
        document.addEventListener('input', (event) => { if (event.isTrusted) element.value = window.model; }, true);
        element.addEventListener('input', () => { window.model = element.value; });
      });
      await session.click('prefix');
      await session.typeKeys('мо');
      await session.press('Backspace');
      await session.typeKeys('л');
      assert.deepEqual(await session.page.evaluate(() => [document.querySelector('larviks-series').value, window.model]),
                       ['Мл', 'Мл']);
    }));

  // The options by any spelling frameworks write them in before the element
  // is defined: React's lower-cased prop, Vue's server-rendered props as
  // bound, "false" for off.
  test('option attributes in every spelling frameworks write', () => withSite(
    ['nocommas=""', 'noCommas="true" lowercase="false"', 'no-commas lowercase', 'no-commas="false" nocommas="false" lowercase=""']
      .map((attributes) => `<larviks-series value="мо" ${attributes}></larviks-series>`).join('') +
    '<script src="larviks-series.js"></script>', async (session) => {
      const seen = await session.page.evaluate(() => {
        const options = (element) => [element.lowercase, element.noCommas, element.stateSeries.slice(0, 7)];
        const all = [...document.querySelectorAll('larviks-series')];
        const shown = all.map(options);
        all[0].setAttribute('nocommas', 'false');
        all[1].removeAttribute('nocommas');
        all[3].setAttribute('nocommas', '');
        return [...shown, ...all.map(options)];
      });
      assert.deepEqual(seen, [
        [false, true, 'МОА МОБ'], [false, true, 'МОА МОБ'], [true, true, 'моа моб'], [true, false, 'моа, мо'],
        [false, false, 'МОА, МО'], [false, false, 'МОА, МО'], [true, true, 'моа моб'], [true, true, 'моа моб'],
      ]);
    }, { edit: withoutScript }));

  // Once from the back-forward cache, once rebuilt (the page's unload listener
  // keeps it out of that cache), where the form's state must come back.
  for (const cached of [true, false]) {
    test(`back navigation restores the state${cached ? '' : ', the page rebuilt'}`, () => withSite(
      '<form><larviks-series name="pair"></larviks-series></form><a id="away" href="other.html">Дальше</a>',
      async (session) => {
        const { page } = session;
        await session.click('prefix');
        await session.typeKeys('мо');
        await session.click('no-commas');
        await page.evaluate(() => { window.stayed = true; });
        await Promise.all([page.waitForNavigation(), page.click('#away')]);
        await page.waitForFunction(() => document.title === 'Дальше');
        // Back as the reader goes back, waited for by the page it comes to: a
        // page from the cache is no navigation to some protocols, which would
        // wait for one until their time runs out.
        await page.evaluate(() => { setTimeout(() => history.back()); });
        await page.waitForFunction(() => document.title !== 'Дальше' && document.querySelector('larviks-series')?.stateSeries);
        const seen = await page.evaluate(() => [window.stayed === true, document.querySelector('larviks-series').value,
                                                document.querySelector('larviks-series').noCommas,
                                                document.querySelector('larviks-series').stateSeries.slice(0, 7)]);
        if (!cached) assert.equal(seen[0], false, 'the page was rebuilt');
        assert.deepEqual(seen.slice(1), ['МО', true, 'МОА МОБ']);
      }, {
        edit: (page) => (cached ? page : page.replace('</body>', '<script src="unload.js"></script>\n</body>')),
        files: { 'other.html': '<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8"><title>Дальше</title><link rel="icon" href="icon.png"></head><body></body></html>\n',
                 'unload.js': 'addEventListener("unload", () => {});\n' },
      }));
  }
});

describe('the page\'s colour scheme', () => {
  const Light = 'rgb(255, 255, 255)', Dark = 'rgb(30, 31, 34)';
  // [the page's CSS, the system's scheme, the panel's background, the
  // color-scheme that the check boxes, the list (its grip) and the box have]
  const cases = [
    ['/* the page\'s <meta name="color-scheme" content="light dark"> alone */', 'dark', Dark, 'normal'],
    ['/* the page\'s <meta name="color-scheme" content="light dark"> alone */', 'light', Light, 'normal'],
    [':root { color-scheme: dark; }', 'light', Dark, 'dark'],
    [':root { color-scheme: light; }', 'dark', Light, 'light'],
    [':root { color-scheme: light dark; }', 'dark', Dark, 'light dark'],
    [':root { color-scheme: light dark; }', 'light', Light, 'light dark'],
    [':root { color-scheme: light; } larviks-series { --larviks-color-scheme: dark; }', 'light', Dark, 'dark'],
    [':root { color-scheme: dark; } larviks-series { --larviks-color-scheme: light; }', 'dark', Light, 'light'],
  ];
  for (const [css, system, background, scheme] of cases) {
    test(`${css} in a ${system} system`, () => withSite('<larviks-series></larviks-series>', async (session) => {
      const seen = await session.page.$eval('larviks-series', (element) => {
        const style = (id) => getComputedStyle(element.shadowRoot.getElementById(id));
        return [getComputedStyle(element.shadowRoot.querySelector('.panel')).backgroundColor,
                ...['lowercase', 'no-commas', 'state-series', 'prefix'].map((id) => style(id).colorScheme)];
      });
      assert.deepEqual(seen, [background, scheme, scheme, scheme, scheme]);
    }, {
      edit: (page) => page.replace('<link rel="stylesheet" href="page.css">', '<link rel="stylesheet" href="scheme.css">'),
      files: { 'scheme.css': css },
      browser: system === 'dark' && InFirefox ? dark.browser : undefined,
      options: { dark: system === 'dark' },
    }));
  }
});

describe('parts and labels', () => {
  test('a part for each check box, list, copy button and label', () => withSite('<larviks-series></larviks-series>',
    async (session) => {
      const parts = await session.page.$eval('larviks-series', (element) => {
        const of = (selector) => element.shadowRoot.querySelector(selector).part.value;
        return ['#lowercase', '#no-commas', '#state-series', '#private-series', '#state-series-copy',
                '#private-series-copy', 'label[for=prefix]', '#state-series-caption', '#private-series-caption',
                'label[for=lowercase]', 'label[for=no-commas]'].map(of);
      });
      assert.deepEqual(parts, ['checkbox lowercase-checkbox', 'checkbox no-commas-checkbox', 'list state-list',
                               'list private-list', 'copy state-copy', 'copy private-copy', 'prefix-label',
                               'caption state-caption', 'caption private-caption', 'option lowercase lowercase-label',
                               'option no-commas no-commas-label']);
      const styled = await session.page.$eval('larviks-series', (element) => ['#lowercase', '#private-series',
        '#state-series-caption'].map((selector) => getComputedStyle(element.shadowRoot.querySelector(selector)).outlineColor));
      assert.deepEqual(styled, ['rgb(255, 0, 0)', 'rgb(0, 128, 0)', 'rgb(0, 0, 255)']);
    }, {
      edit: (page) => page.replace('</head>', '<link rel="stylesheet" href="parts.css">\n</head>'),
      files: { 'parts.css': 'larviks-series::part(lowercase-checkbox) { outline: 1px solid red; }\n' +
                            'larviks-series::part(private-list) { outline: 1px solid green; }\n' +
                            'larviks-series::part(state-caption) { outline: 1px solid blue; }\n' },
    }));

  test('labels by attribute or by slot, Russian where neither', () => withSite(
    '<larviks-series lang="en" prefix-label="First two letters:" lowercase-label="small letters">' +
    '<span slot="state-label">State series</span><b slot="no-commas-label">no commas</b></larviks-series>',
    async (session) => {
      const labels = () => session.page.$eval('larviks-series', (element) => ['prefix-label', 'state-label', 'private-label',
        'lowercase-label', 'no-commas-label'].map((name) => element.shadowRoot.querySelector(`slot[name=${name}]`)
        .assignedNodes({ flatten: true }).map((node) => node.textContent).join('').trim()));
      assert.deepEqual(await labels(), ['First two letters:', 'State series',
                                        'Серии автомобилей индивидуальных владельцев стандарта 1977г', 'small letters',
                                        'no commas']);
      await session.page.$eval('larviks-series', (element) => element.removeAttribute('prefix-label'));
      assert.equal((await labels())[0], 'Первые две буквы серии:');
      // The controls are named by the labels the reader sees.
      await session.page.$eval('larviks-series', (element) => element.setAttribute('prefix-label', 'Pair'));
      const named = await session.page.$eval('larviks-series', (element) => element.shadowRoot.getElementById('prefix').labels[0].textContent);
      assert.equal(named, 'Pair');
    }));
});

test('a reader\'s text spacing reaches inside', () => withSite('<larviks-series value="мо"></larviks-series>', async (session) => {
  const seen = await session.page.$eval('larviks-series', (element) => {
    const host = getComputedStyle(element);
    const spacing = (style) => [+(parseFloat(style.lineHeight) / parseFloat(style.fontSize)).toFixed(2),
                                style.letterSpacing, style.wordSpacing];
    return { host: spacing(host), ratio: [parseFloat(host.letterSpacing), parseFloat(host.wordSpacing)].map((px) =>
               +(px / parseFloat(host.fontSize)).toFixed(2)),
             inside: ['label[for=prefix]', '#prefix', '#state-series', '#state-series-copy', 'label[for=lowercase]']
               .map((selector) => spacing(getComputedStyle(element.shadowRoot.querySelector(selector)))) };
  });
  assert.deepEqual(seen.ratio, [0.12, 0.16]);
  for (const spacing of seen.inside) assert.deepEqual(spacing, seen.host);
  const cut = await session.page.$eval('larviks-series', (element) => [...element.shadowRoot.querySelectorAll('textarea, input[type=text]')]
    .some((control) => control.scrollWidth > control.clientWidth + 1 || control.scrollHeight > control.clientHeight + 1));
  assert.equal(cut, false, 'a control cuts off its text');
}, {
  // What WCAG 1.4.12 asks a page to bear, as readers' tools apply it.
  edit: (page) => page.replace('</head>', '<link rel="stylesheet" href="spacing.css">\n</head>'),
  files: { 'spacing.css': '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }\n' +
                          'p { margin-bottom: 2em !important; }\n' },
}));

// The committed script with its core's update cycle replaced by a trap: the
// WebAssembly still compiles and starts, and fails on the first cycle.
function trappingScript() {
  const script = readFileSync(join(SiteDir, 'larviks-series.js'), 'utf8');
  // The inlined WebAssembly: base64 text that begins with its magic number.
  const [, base64] = script.match(/"(AGFzbQ[A-Za-z0-9+/=]+)"/);
  const trapped = trapFunction(Buffer.from(base64, 'base64'), 'LarviksUpdate');
  return script.replace(base64, trapped.toString('base64'));
}

// A WebAssembly module with the body of one exported function made a lone
// `unreachable`.
function trapFunction(wasm, exportName) {
  let at = 8;
  const leb = () => {
    let value = 0, shift = 0, byte;
    do {
      byte = wasm[at++];
      value |= (byte & 0x7f) << shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  const encode = (value) => {
    const bytes = [];
    do {
      let byte = value & 0x7f;
      value >>>= 7;
      if (value) byte |= 0x80;
      bytes.push(byte);
    } while (value);
    return Buffer.from(bytes);
  };
  const sections = [];
  let imported = 0, target = -1;
  while (at < wasm.length) {
    const id = wasm[at++];
    const size = leb();
    const start = at;
    if (id === 2) {  // imports: functions among them come first in the index space
      const skip = () => { const length = leb(); at += length; };
      const limits = () => { if (leb() & 1) leb(); leb(); };
      for (let n = leb(); n > 0; --n) {
        skip();  // the module's name
        skip();  // the field's
        const kind = wasm[at++];
        if (kind === 0) {
          leb();
          ++imported;
        } else if (kind === 1) {
          ++at;  // a table's element type
          limits();
        } else if (kind === 2) {
          limits();
        } else {
          at += 2;  // a global's type and mutability
        }
      }
    } else if (id === 7) {
      for (let n = leb(); n > 0; --n) {
        const length = leb();
        const name = wasm.subarray(at, at + length).toString();
        at += length;
        const kind = wasm[at++];
        const index = leb();
        if (kind === 0 && name === exportName) target = index - imported;
      }
    }
    sections.push({ id, body: wasm.subarray(start, start + size) });
    at = start + size;
  }
  assert.ok(target >= 0, `no function export ${exportName}`);
  const code = sections.find((section) => section.id === 10);
  wasm = code.body;
  at = 0;
  const bodies = [];
  for (let n = leb(); n > 0; --n) {
    const size = leb();
    bodies.push(wasm.subarray(at, at + size));
    at += size;
  }
  bodies[target] = Buffer.from([0x00, 0x00, 0x0b]);  // no locals, unreachable, end
  code.body = Buffer.concat([encode(bodies.length), ...bodies.flatMap((body) => [encode(body.length), body])]);
  return Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]),
                        ...sections.flatMap((section) => [Buffer.from([section.id]), encode(section.body.length), section.body])]);
}

test('a core that traps: every element says so and takes no input; nothing thrown into the page; ready and seriesLists reject',
     () => withSite('<larviks-series id="first"></larviks-series><larviks-series id="second"></larviks-series>', async (session) => {
       const seen = await session.page.evaluate(async () => {
         const [first, second] = document.querySelectorAll('larviks-series');
         const before = await LarviksSeries.ready.then(() => 'resolved', (error) => error.message);
         let thrown = null;
         try {
           first.value = 'мо';
           first.lowercase = true;
           second.value = 'ла';
         } catch (error) {
           thrown = String(error);
         }
         const alert = (element) => {
           const shown = element.shadowRoot.querySelector('[role=alert]');
           return shown.hidden ? null : shown.textContent;
         };
         const third = document.createElement('larviks-series');
         document.body.append(third);
         return {
           before, thrown, alerts: [first, second, third].map(alert),
           disabled: [first, second, third].map((element) => ['prefix', 'lowercase', 'no-commas']
             .map((id) => element.shadowRoot.getElementById(id).disabled)),
           lists: first.stateSeries + second.stateSeries,
           ready: await LarviksSeries.ready.then(() => 'resolved', (error) => error.message),
           listed: await LarviksSeries.seriesLists('мо').then(() => 'resolved', (error) => error.message),
         };
       });
       assert.equal(seen.before, 'resolved');
       assert.equal(seen.thrown, null);
       assert.match(seen.alerts[0], /^Расчёт серий остановился из-за внутренней ошибки: RuntimeError: .*unreachable.*\. Поля отключены; обновите страницу\.$/);
       assert.deepEqual(seen.alerts, [seen.alerts[0], seen.alerts[0], seen.alerts[0]]);
       assert.deepEqual(seen.disabled, [[true, true, true], [true, true, true], [true, true, true]]);
       assert.equal(seen.lists, '');
       assert.deepEqual([seen.ready, seen.listed], [seen.alerts[0], seen.alerts[0]]);
     }, { script: trappingScript(), options: { waitForCore: false } }));
