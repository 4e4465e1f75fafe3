// The npm package as catalogue authors' projects take it: `npm pack` of the
// package the build lays out (LARVIKS_WEB_PACKAGE), checked by
// @arethetypeswrong/cli, imported and required in Node with no DOM, the
// tarball installed into a sample project whose TypeScript (strict, with
// React's JSX and Vue's components) is checked against the declarations,
// bundled there with esbuild (an ES module page, a CommonJS one, React 19 and
// Vue 3 apps bound to the element), and the pages run in the browser
// (LARVIKS_BROWSER). Run by CTest (web_package_chromium, web_package_firefox).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../scripts/lib/serve.mjs';
import { SiteDir, launchBrowser, withPage } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const packageDir = process.env.LARVIKS_WEB_PACKAGE;
const tools = join(here, 'node_modules/.bin');
const work = mkdtempSync(join(tmpdir(), 'larviks-package-'));
const sample = join(work, 'sample');
let tarball;

const npm = (args, cwd) => execFileSync('npm', [...args, '--no-audit', '--no-fund', '--loglevel=error'],
                                        { cwd, encoding: 'utf8' });
const run = (program, args, cwd = sample) => spawnSync(program, args, { cwd, encoding: 'utf8' });

before(() => {
  assert.ok(packageDir, 'LARVIKS_WEB_PACKAGE names the laid-out package');
  const [packed] = JSON.parse(npm(['pack', '--json', '--pack-destination', work], packageDir));
  tarball = { ...packed, path: join(work, packed.filename) };
});
after(() => rmSync(work, { recursive: true }));

describe('the tarball', () => {
  test('holds the script and its map, the entries, the declarations, the manifest and what its README shows', () => {
    const files = tarball.files.map((file) => file.path).sort();
    assert.deepEqual(files, ['LICENSE', 'README.md', 'custom-elements.json', 'index.d.mts', 'index.mjs', 'larviks-series.d.ts',
                             'larviks-series.js', 'larviks-series.js.map', 'package.json', 'react.d.ts', 'vue.d.ts',
                             'web-dark-host.png']);
    const readme = readFileSync(join(packageDir, 'README.md'), 'utf8');
    for (const [, target] of readme.matchAll(/\]\(([^)#\s]+)\)/g)) {
      if (!/^[a-z]+:/.test(target)) assert.ok(files.includes(target), `README.md shows ${target}, which the tarball lacks`);
    }
    const manifest = JSON.parse(readFileSync(join(packageDir, 'package.json'), 'utf8'));
    const version = readFileSync(join(here, '../../CMakeLists.txt'), 'utf8').match(/project\(larviks VERSION ([0-9.]+)/)[1];
    assert.equal(manifest.version.split('.').slice(0, version.split('.').length).join('.'), version);
    assert.ok(files.includes(manifest.customElements.replace('./', '')));
    for (const file of ['larviks-series.js', 'larviks-series.js.map']) {
      assert.ok(readFileSync(join(packageDir, file)).equals(readFileSync(join(SiteDir, file))), file);
    }
  });

  test('the script is minified, with a map of the readable source, and has no AMD define', () => {
    const script = readFileSync(join(packageDir, 'larviks-series.js'), 'utf8');
    // Minified: none of the source's comments or local names.
    for (const name of ['// The one rule', 'lookAlikeHint', 'runCycle']) assert.ok(!script.includes(name), name);
    assert.match(script, /\n\/\/# sourceMappingURL=larviks-series\.js\.map\n?$/);
    assert.doesNotMatch(script, /\bdefine\s*\(\s*\[|define\.amd|\bdefine\[/);
    const map = JSON.parse(readFileSync(join(packageDir, 'larviks-series.js.map'), 'utf8'));
    const at = map.sources.indexOf('src/element.js');
    assert.ok(at >= 0, map.sources.join(', '));
    assert.equal(map.sourcesContent[at], readFileSync(join(SiteDir, 'src/element.js'), 'utf8'));
  });

  test('types and exports are right for every resolution (@arethetypeswrong/cli)', () => {
    const checked = run(join(tools, 'attw'), [tarball.path, '--format', 'ascii'], work);
    assert.equal(checked.status, 0, checked.stdout + checked.stderr);
    assert.match(checked.stdout, /No problems found/);
  });
});

describe('in Node, with no DOM', () => {
  before(() => {
    mkdirSync(join(sample, 'src'), { recursive: true });
    writeFileSync(join(sample, 'package.json'), JSON.stringify({
      name: 'larviks-sample', private: true, dependencies: { 'larviks-series': `file:${tarball.path}` },
    }, null, 2));
    npm(['install', '--offline'], sample);
  });

  // The same exports and lists by import and by require; no element defined.
  for (const [way, code] of [
    ['import', "import { LarviksSeries, LarviksSeriesElement } from 'larviks-series'; import * as all from 'larviks-series';"],
    ['require', "const { LarviksSeries, LarviksSeriesElement } = require('larviks-series'); const all = require('larviks-series');"],
  ]) {
    test(way, () => {
      const script = `${code}
        LarviksSeries.seriesLists('МОСКВА', { lowercase: true }).then((lists) => console.log(JSON.stringify({
          names: Object.keys(all).filter((name) => name !== 'default').sort(), element: typeof LarviksSeriesElement,
          defined: typeof customElements, prefix: lists.prefix, first: lists.stateSeries.slice(0, 3),
        })));`;
      const ran = run(process.execPath, [way === 'import' ? '--input-type=module' : '--input-type=commonjs', '-e', script]);
      assert.equal(ran.status, 0, ran.stderr);
      assert.deepEqual(JSON.parse(ran.stdout), { names: ['LarviksSeries', 'LarviksSeriesElement'], element: 'function',
                                                 defined: 'undefined', prefix: 'мо', first: 'моа' });
    });
  }
});

// The sample project's sources: TypeScript that uses the types, strict TSX
// and Vue's components, and the apps the browser runs.
const MainTs = `import { LarviksSeries, LarviksSeriesElement, type LarviksSeriesUpdateDetail } from 'larviks-series';

const element = document.createElement('larviks-series');
const typed: LarviksSeriesElement = element;
typed.lowercase = true;
typed.name = 'pair';
typed.required = true;
element.addEventListener('larviks-series-update', (event) => {
  const detail: LarviksSeriesUpdateDetail = event.detail;
  document.body.dataset.entries = String(detail.stateEntries.length);
});
document.getElementById('form')!.append(element);
element.value = 'мо';
const first: string = element.stateEntries[0];
const valid: boolean = element.checkValidity() && element.validity.valid;
LarviksSeries.seriesLists('ла', { noCommas: true }).then((lists) => {
  document.body.dataset.lists = lists.stateSeries.slice(0, 7) + '|' + first + '|' + String(valid);
});
`;
// Each line a fault the declarations must refuse.
const WrongTs = [
  "import { LarviksSeries } from 'larviks-series';",
  "document.createElement('larviks-series').lowercase = 'yes';",
  "document.createElement('larviks-series').stateEntries.push('x');",
  'LarviksSeries.seriesLists(12);',
  "document.querySelector('larviks-series')!.addEventListener('larviks-series-update', (e) => e.detail.nothing);",
  "document.createElement('larviks-series').required = 'no';",
].join('\n');
const ReactTsx = `import type {} from 'larviks-series/react';
import { useState } from 'react';

export function Pair() {
  const [pair, setPair] = useState('мо');
  return <larviks-series value={pair} lowercase={false} name="pair" prefix-label="Pair:"
                         onInput={(event) => setPair(event.currentTarget.value)}
                         onlarviks-series-update={(event) => console.log(event.detail.stateEntries.length)} />;
}
`;
const WrongTsx = `import type {} from 'larviks-series/react';
export const a = <larviks-series lowercase="yes" />;
export const b = <larviks-series value={12} />;
`;
const VueTs = `import type {} from 'larviks-series/vue';
import type { GlobalComponents } from 'vue';

type Element = GlobalComponents['larviks-series'];
export const props: InstanceType<Element>['$props'] = { value: 'мо', lowercase: true, 'prefix-label': 'Pair:' };
// @ts-expect-error a number is no text
export const wrong: InstanceType<Element>['$props'] = { value: 12 };
`;
const ReactApp = `import 'larviks-series';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';

function App() {
  const [pair, setPair] = useState('мо');
  return <>
    <larviks-series value={pair} onInput={(event) => setPair(event.currentTarget.value)} />
    <output id="model">{pair}</output>
    <button id="set" type="button" onClick={() => setPair('ЛАДА')}>ЛАДА</button>
  </>;
}
createRoot(document.getElementById('form')).render(<App />);
`;
const VueTemplate = `<larviks-series v-model="pair"></larviks-series><output id="model">{{ pair }}</output>
<button id="set" type="button" @click="pair = 'ЛАДА'">ЛАДА</button>`;
const VueApp = `import 'larviks-series';
import { createApp, ref } from 'vue';
import { render } from './vue-render.js';

createApp({ setup: () => ({ pair: ref('мо') }), render }).mount('#form');
`;
const CommonJs = `const { LarviksSeries, LarviksSeriesElement } = require('larviks-series');
const element = new LarviksSeriesElement();
document.getElementById('form').append(element);
element.value = 'ла';
LarviksSeries.ready.then(() => { document.body.dataset.lists = element.stateSeries.slice(0, 3); });
`;
const SideEffectOnly = `import 'larviks-series';
document.body.dataset.lists = String(customElements.get('larviks-series') !== undefined);
`;
const Apps = { main: 'src/main.ts', react: 'src/react.jsx', vue: 'src/vue.js', cjs: 'src/cjs.cjs', side: 'src/side.js' };

function link(name) {
  const target = join(sample, 'node_modules', name);
  mkdirSync(dirname(target), { recursive: true });
  if (!existsSync(target)) symlinkSync(join(here, 'node_modules', name), target);
}

describe('a sample project', () => {
  before(() => {
    // React and Vue as the project's own, from this test's locked packages.
    for (const name of ['react', 'react-dom', '@types/react', 'vue']) link(name);
    const files = {
      'src/main.ts': MainTs, 'src/wrong.ts': WrongTs, 'src/pair.tsx': ReactTsx, 'src/wrong.tsx': WrongTsx,
      'src/vue-types.ts': VueTs, 'src/react.jsx': ReactApp, 'src/vue.js': VueApp, 'src/cjs.cjs': CommonJs,
      'src/side.js': SideEffectOnly,
    };
    for (const [name, text] of Object.entries(files)) writeFileSync(join(sample, name), text);
    const compilerOptions = { strict: true, target: 'es2022', module: 'esnext', moduleResolution: 'bundler',
                              lib: ['es2022', 'dom'], noEmit: true, skipLibCheck: false, jsx: 'react-jsx' };
    for (const [name, include] of [['tsconfig.json', ['src/main.ts', 'src/pair.tsx', 'src/vue-types.ts']],
                                   ['tsconfig.wrong.json', ['src/wrong.ts']], ['tsconfig.wrongx.json', ['src/wrong.tsx']]]) {
      writeFileSync(join(sample, name), JSON.stringify({ compilerOptions, include }, null, 2));
    }
    const { compileTemplate } = createRequire(import.meta.url)('vue/compiler-sfc');
    const compiled = compileTemplate({ source: VueTemplate, filename: 'App.vue', id: 'app',
                                       compilerOptions: { isCustomElement: (tag) => tag === 'larviks-series' } });
    assert.deepEqual(compiled.errors, []);
    writeFileSync(join(sample, 'src/vue-render.js'), compiled.code);
  });

  test('its TypeScript type-checks against the declarations, strict, with React\'s JSX and Vue\'s components', () => {
    const check = run(join(tools, 'tsc'), ['-p', '.']);
    assert.equal(check.status, 0, check.stdout + check.stderr);
    const faults = (config, file) => {
      const wrong = run(join(tools, 'tsc'), ['-p', config]);
      return [...new Set([...wrong.stdout.matchAll(new RegExp(`${file.replace('.', '\\.')}\\((\\d+),`, 'g'))].map((m) => Number(m[1])))]
        .sort((a, b) => a - b);
    };
    assert.deepEqual(faults('tsconfig.wrong.json', 'wrong.ts'), [2, 3, 4, 5, 6]);
    assert.deepEqual(faults('tsconfig.wrongx.json', 'wrong.tsx'), [2, 3]);
  });

  test('it bundles with esbuild, as modules, CommonJS, React and Vue', () => {
    for (const [name, entry] of Object.entries(Apps)) {
      const bundle = run(join(tools, 'esbuild'), [entry, '--bundle', '--format=esm', `--outfile=dist/${name}.js`, '--jsx=automatic',
                                                  '--define:process.env.NODE_ENV="production"', '--define:__VUE_OPTIONS_API__=true',
                                                  '--define:__VUE_PROD_DEVTOOLS__=false',
                                                  '--define:__VUE_PROD_HYDRATION_MISMATCH_DETAILS__=false', '--log-level=warning']);
      assert.equal(bundle.status, 0, bundle.stderr);
      assert.equal(bundle.stderr, '', name);
      writeFileSync(join(sample, `dist/${name}.html`), readFileSync(join(SiteDir, 'index.html'), 'utf8')
        .replace(/<link rel="stylesheet"[^>]*>\n/, '')
        .replace('<script src="larviks-series.js" defer></script>', `<script type="module" src="${name}.js"></script>`)
        .replace(/<main>[\s\S]*<\/main>/, '<main><form id="form"></form></main>'));
    }
    copyFileSync(join(SiteDir, 'icon.png'), join(sample, 'dist/icon.png'));
  });

  describe('in the browser', () => {
    const shared = {};
    before(async () => {
      shared.browser = await launchBrowser();
      shared.server = await startServer(join(sample, 'dist'));
    });
    after(async () => {
      await shared.browser?.close();
      shared.server?.close();
    });
    const withApp = (name, body) => withPage(shared.browser, new URL(`${name}.html`, shared.server.url).href, body,
                                             { waitForCore: false });

    test('the module page', () => withApp('main', async (session) => {
      await session.page.waitForFunction(() => document.body.dataset.lists);
      const seen = await session.page.evaluate(() => ({
        lists: document.body.dataset.lists, entries: document.body.dataset.entries,
        value: document.querySelector('larviks-series').value,
        form: [...new FormData(document.getElementById('form'))],
      }));
      assert.deepEqual(seen, { lists: 'ЛАА ЛАБ|моа|true', entries: '28', value: 'мо', form: [['pair', 'мо']] });
      assert.equal(await session.value('prefix'), 'мо');
    }));

    test('the CommonJS page, and an import for its side effect alone', async () => {
      for (const [name, lists] of [['cjs', 'ЛАА'], ['side', 'true']]) {
        await withApp(name, async (session) => {
          await session.page.waitForFunction(() => document.body.dataset.lists);
          assert.equal(await session.page.evaluate(() => document.body.dataset.lists), lists, name);
        });
      }
    });

    // The model as each framework holds it follows what the element shows:
    // given 'мо', shown 'МО'; typed, toggled, set to a longer text.
    for (const name of ['react', 'vue']) {
      test(`a ${name === 'react' ? 'React 19 controlled element' : 'Vue 3 v-model'} agrees with the element`, () => withApp(name, async (session) => {
        const { page } = session;
        const agree = async (want) => {
          const both = () => [document.getElementById('model').textContent, document.querySelector('larviks-series').value];
          try {
            await page.waitForFunction((text) => document.getElementById('model').textContent === text &&
                                                 document.querySelector('larviks-series').value === text,
                                       { timeout: 10000 }, want);
          } catch {
            assert.deepEqual(await page.evaluate(both), [want, want], 'the model and the element');
          }
        };
        await agree('МО');
        await session.click('lowercase');
        await agree('мо');
        await session.click('prefix');
        await session.press('Backspace');
        await agree('м');
        await session.typeKeys('л');
        await agree('мл');
        await page.click('#set');
        await agree('ла');
        assert.ok((await session.value('state-series')).startsWith('лаа, лаб'));
      }));
    }

    test('the manifest names what the element has', () => withApp('side', async (session) => {
      const manifest = JSON.parse(readFileSync(join(packageDir, 'custom-elements.json'), 'utf8'));
      const declared = manifest.modules[0].declarations.find((d) => d.customElement);
      assert.equal(declared.tagName, 'larviks-series');
      const live = await session.page.evaluate(() => {
        const Element = customElements.get('larviks-series');
        const element = document.createElement('larviks-series');
        const root = element.shadowRoot;
        const callbacks = /Callback$|^constructor$/;
        return {
          observed: Element.observedAttributes,
          members: Object.getOwnPropertyNames(Element.prototype).filter((name) => !callbacks.test(name)).sort(),
          parts: [...new Set([...root.querySelectorAll('[part]')].flatMap((node) => [...node.part]))].sort(),
          slots: [...root.querySelectorAll('slot')].map((slot) => slot.name).sort(),
          sheet: [...root.adoptedStyleSheets[0].cssRules].map((rule) => rule.cssText).join('\n'),
        };
      });
      const names = (list) => list.map((item) => item.name).sort();
      for (const attribute of live.observed) assert.ok(names(declared.attributes).includes(attribute), attribute);
      assert.deepEqual(names(declared.members), live.members);
      assert.deepEqual(names(declared.cssParts), live.parts);
      assert.deepEqual(names(declared.slots), live.slots);
      // A shorthand given by var() is left out of a rule's text: the source names it.
      const properties = [live.sheet, readFileSync(join(SiteDir, 'src/element.js'), 'utf8')].join('\n').match(/--larviks-[a-z-]*[a-z]/g);
      assert.deepEqual(names(declared.cssProperties), [...new Set(properties)].sort());
      assert.deepEqual(names(declared.events), ['change', 'input', 'larviks-series-update']);
    }));
  });
});
