// The npm package as catalogue authors' projects take it: `npm pack` of the
// package the build lays out (LARVIKS_WEB_PACKAGE), checked by
// @arethetypeswrong/cli, imported and required in Node with no DOM, the
// tarball installed into a sample project whose TypeScript (strict, with
// React's JSX and Vue's components, and a server's without the DOM) is
// checked against the declarations, bundled there with esbuild (an ES module
// page, a CommonJS one, React 19 and Vue 3 apps bound to the element, React
// and Vue rendered on the server and hydrated), loaded by the browser's own
// import map, and the pages run in the browser (LARVIKS_BROWSER). Run by CTest
// (web_package_chromium, web_package_firefox).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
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
  test('holds the scripts and their maps, the entries, the declarations, the manifest and what its README shows', () => {
    const files = tarball.files.map((file) => file.path).sort();
    assert.deepEqual(files, ['LICENSE', 'README.md', 'custom-elements.json', 'index.d.mts', 'index.mjs', 'larviks-series.d.ts',
                             'larviks-series.js', 'larviks-series.js.map', 'larviks-series.mjs', 'larviks-series.mjs.map',
                             'package.json', 'react.d.ts', 'vue.d.ts']);
    const readme = readFileSync(join(packageDir, 'README.md'), 'utf8');
    for (const [, target] of readme.matchAll(/\]\(([^)#\s]+)\)/g)) {
      if (!/^[a-z]+:/.test(target)) assert.ok(files.includes(target), `README.md shows ${target}, which the tarball lacks`);
    }
    const manifest = JSON.parse(readFileSync(join(packageDir, 'package.json'), 'utf8'));
    const version = readFileSync(join(here, '../../CMakeLists.txt'), 'utf8').match(/project\(larviks VERSION ([0-9.]+)/)[1];
    assert.equal(manifest.version.split('.').slice(0, version.split('.').length).join('.'), version);
    assert.ok(files.includes(manifest.customElements.replace('./', '')));
    for (const file of files.filter((name) => name.startsWith('larviks-series.') && !name.endsWith('.d.ts'))) {
      assert.ok(readFileSync(join(packageDir, file)).equals(readFileSync(join(SiteDir, file))), file);
    }
  });

  test('the scripts are minified, with maps of the readable source, and have no AMD define', () => {
    for (const name of ['larviks-series.js', 'larviks-series.mjs']) {
      const script = readFileSync(join(packageDir, name), 'utf8');
      // Minified: none of the source's comments or local names.
      for (const local of ['// The one rule', 'lookAlikeHint', 'runCycle']) assert.ok(!script.includes(local), `${name}: ${local}`);
      assert.ok(script.endsWith(`\n//# sourceMappingURL=${name}.map\n`), name);
      assert.doesNotMatch(script, /\bdefine\s*\(\s*\[|define\.amd|\bdefine\[/);
      const map = JSON.parse(readFileSync(join(packageDir, `${name}.map`), 'utf8'));
      for (const source of ['src/element.js', 'src/panel.js', 'src/description.js']) {
        const at = map.sources.indexOf(source);
        assert.ok(at >= 0, `${name}: ${map.sources.join(', ')}`);
        assert.equal(map.sourcesContent[at], readFileSync(join(SiteDir, source), 'utf8'));
      }
    }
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

  // A polluted Object.prototype says nothing to the functions: only what an
  // object holds itself.
  test('options are the object\'s own properties, never its prototype\'s', () => {
    const script = `const { LarviksSeries } = require('larviks-series');
      Object.prototype.lowercase = true;
      Object.prototype.noCommas = true;
      Promise.all([undefined, null, {}, Object.create({ lowercase: true }), { lowercase: true }]
        .map((options) => LarviksSeries.seriesLists('мо', options).then((lists) => lists.stateSeries.slice(0, 8))))
        .then((lists) => console.log(JSON.stringify({ lists, markup: LarviksSeries.elementHTML({}).slice(0, 20) })));`;
    const ran = run(process.execPath, ['--input-type=commonjs', '-e', script]);
    assert.equal(ran.status, 0, ran.stderr);
    assert.deepEqual(JSON.parse(ran.stdout), { lists: ['МОА, МОБ', 'МОА, МОБ', 'МОА, МОБ', 'МОА, МОБ', 'моа, моб'],
                                               markup: '<larviks-series><tem' });
  });
});

// The sample project's sources: TypeScript that uses the types, strict TSX
// and Vue's components, a server's TypeScript without the DOM, and the apps
// the browser runs.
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
  "LarviksSeries.elementHTML({ noCommas: 'yes' });",
].join('\n');
// A server's code, compiled without the DOM library.
const ServerTs = `import { LarviksSeries, type LarviksSeriesAttributes, type LarviksSeriesLists } from 'larviks-series';

const attributes: LarviksSeriesAttributes = { value: 'мо', noCommas: true, name: 'pair', 'prefix-label': 'Pair:' };
export const page: string = \`<main>\${LarviksSeries.elementHTML(attributes)}</main>\`;
export const policy = \`style-src 'self' \${LarviksSeries.styleHash}\`;
export const lists: Promise<LarviksSeriesLists> = LarviksSeries.seriesLists('мо', { lowercase: true });
`;
const ReactTsx = `import type {} from 'larviks-series/react';
import { useState } from 'react';

export function Pair() {
  const [pair, setPair] = useState('мо');
  return <larviks-series value={pair} lowercase={false} noCommas name="pair" prefix-label="Pair:"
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
export const props: InstanceType<Element>['$props'] = { value: 'мо', lowercase: true, noCommas: true, 'prefix-label': 'Pair:' };
// @ts-expect-error a number is no text
export const wrong: InstanceType<Element>['$props'] = { value: 12 };
`;
// A React 19 controlled element whose options a script sets, with a handler
// that keeps the lists.
const ReactApp = `import 'larviks-series';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';

function App() {
  const [pair, setPair] = useState('мо');
  const [lower, setLower] = useState(false);
  const [lists, setLists] = useState('');
  return <>
    <larviks-series value={pair} lowercase={lower} onInput={(event) => setPair(event.currentTarget.value)}
                    onlarviks-series-update={(event) => setLists(event.detail.stateSeries)} />
    <output id="model">{pair}</output><output id="lists">{lists}</output>
    <button id="set" type="button" onClick={() => setPair('ЛАДА')}>ЛАДА</button>
    <button id="lower" type="button" onClick={() => setLower(!lower)}>аб</button>
  </>;
}
createRoot(document.getElementById('form')).render(<App />);
`;
// Vue 3's v-model, with an update handler that stores the lists: it renders
// between the element's events.
const VueTemplate = `<larviks-series v-model="pair" :lowercase="lower" @larviks-series-update="lists = $event.detail.stateSeries">
</larviks-series><output id="model">{{ pair }}</output><output id="lists">{{ lists }}</output>
<button id="set" type="button" @click="pair = 'ЛАДА'">ЛАДА</button>
<button id="lower" type="button" @click="lower = !lower">аб</button>`;
const VueApp = `import 'larviks-series';
import { createApp, ref } from 'vue';
import { render } from './vue-render.js';

createApp({ setup: () => ({ pair: ref('мо'), lower: ref(false), lists: ref('') }), render }).mount('#form');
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
// Server-rendered React and Vue with every option, the element's panel in
// the server's markup alone: hydrated with the element defined first, and
// React's rendered before it is defined.
const SsrAttributes = `export const attributes = { value: 'мо', lowercase: true, noCommas: true, name: 'pair', required: true,
                            'prefix-label': 'Pair:' };
`;
const ReactSsrApp = `import { useState } from 'react';
import { attributes } from './attributes.js';

export function App({ shadow }) {
  const [pair, setPair] = useState(attributes.value);
  return <>
    <larviks-series {...attributes} value={pair} dangerouslySetInnerHTML={shadow && { __html: shadow }}
                    onInput={(event) => setPair(event.currentTarget.value)} />
    <output id="model">{pair}</output>
  </>;
}
`;
const ReactServer = `import { LarviksSeries } from 'larviks-series';
import { renderToString } from 'react-dom/server';
import { App } from '../src/react-ssr-app.jsx';
import { attributes } from '../src/attributes.js';

process.stdout.write(renderToString(<App shadow={LarviksSeries.shadowRootHTML(attributes)} />));
`;
const ReactHydrate = `import 'larviks-series';
import { hydrateRoot } from 'react-dom/client';
import { App } from './react-ssr-app.jsx';

hydrateRoot(document.getElementById('form'), <App />);
`;
const ReactEarly = `import { createRoot } from 'react-dom/client';
import { App } from './react-ssr-app.jsx';

createRoot(document.getElementById('form')).render(<App />);
`;
// Vue's server writes each bound prop as bound: lowercase="false", noCommas="true".
const VueSsrTemplate = `<larviks-series v-model="pair" :lowercase="false" :noCommas="true" name="pair" required v-html="shadow">
</larviks-series><output id="model">{{ pair }}</output>`;
const VueSsrApp = `import { ref } from 'vue';
export const App = { props: ['shadow'], setup: () => ({ pair: ref('мо') }) };
`;
const VueServer = `import { LarviksSeries } from 'larviks-series';
import { createSSRApp } from 'vue';
import { renderToString } from 'vue/server-renderer';
import { App } from '../src/vue-ssr-app.js';
import { ssrRender } from '../src/vue-ssr-render.js';

const shadow = LarviksSeries.shadowRootHTML({ value: 'мо', lowercase: false, noCommas: true, required: true });
process.stdout.write(await renderToString(createSSRApp({ ...App, ssrRender }, { shadow })));
`;
const VueHydrate = `import 'larviks-series';
import { createSSRApp } from 'vue';
import { App } from './vue-ssr-app.js';
import { render } from './vue-ssr-dom.js';

createSSRApp({ ...App, render }).mount('#form');
`;
// The browser's own module loader, through an import map: no bundler.
const ImportMapApp = `import { LarviksSeries, LarviksSeriesElement } from 'larviks-series';

const element = document.createElement('larviks-series');
document.getElementById('form').append(element);
element.value = 'ла';
document.body.dataset.lists = [element instanceof LarviksSeriesElement, LarviksSeries === globalThis.LarviksSeries,
                               element.stateSeries.slice(0, 3)].join('|');
`;
// What the server-rendered element's shadow root went through before and
// after the element was defined: the same nodes, no change.
const Observe = `const host = document.querySelector('larviks-series');
window.rendered = { root: host.shadowRoot, list: host.shadowRoot?.getElementById('state-series'), changes: [] };
new MutationObserver((records) => window.rendered.changes.push(...records.map((record) => record.type)))
  .observe(host.shadowRoot, { subtree: true, childList: true, attributes: true, characterData: true });
`;
const Apps = { main: 'src/main.ts', react: 'src/react.jsx', vue: 'src/vue.js', cjs: 'src/cjs.cjs', side: 'src/side.js',
               'react-hydrate': 'src/react-hydrate.jsx', 'react-early': 'src/react-early.jsx', 'vue-hydrate': 'src/vue-hydrate.js' };
const Servers = { react: 'server/react.jsx', vue: 'server/vue.js' };

function link(name) {
  const target = join(sample, 'node_modules', name);
  mkdirSync(dirname(target), { recursive: true });
  if (!existsSync(target)) symlinkSync(join(here, 'node_modules', name), target);
}

const esbuild = (entry, args) => {
  const bundle = run(join(tools, 'esbuild'), [entry, '--bundle', '--format=esm', '--jsx=automatic', '--log-level=warning',
                                              '--define:process.env.NODE_ENV="production"', '--define:__VUE_OPTIONS_API__=true',
                                              '--define:__VUE_PROD_DEVTOOLS__=false',
                                              '--define:__VUE_PROD_HYDRATION_MISMATCH_DETAILS__=true', ...args]);
  assert.equal(bundle.status, 0, bundle.stderr);
  assert.equal(bundle.stderr, '', entry);
};
const sha256 = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;

// A page of the site's head (its strict policy, with what `allow` adds to
// it) and `body` in its <main>, then `scripts` (type: src).
function page(body, scripts, allow = {}) {
  let html = readFileSync(join(SiteDir, 'index.html'), 'utf8')
    .replace(/<link rel="stylesheet"[^>]*>\n/, '')
    .replace('<script src="larviks-series.js" defer></script>\n', '')
    .replace(/<main>[\s\S]*<\/main>/, `<main>${body}</main>\n${scripts.map(([type, src]) => `<script${type ? ` type="${type}"` : ''} src="${src}"></script>`).join('\n')}`);
  for (const [directive, sources] of Object.entries(allow)) html = html.replace(`${directive} 'self'`, `${directive} 'self' ${sources}`);
  return html;
}

describe('a sample project', () => {
  before(() => {
    // React and Vue as the project's own, from this test's locked packages.
    for (const name of ['react', 'react-dom', '@types/react', 'vue']) link(name);
    mkdirSync(join(sample, 'server'), { recursive: true });
    const files = {
      'src/main.ts': MainTs, 'src/wrong.ts': WrongTs, 'src/server.ts': ServerTs, 'src/pair.tsx': ReactTsx,
      'src/wrong.tsx': WrongTsx, 'src/vue-types.ts': VueTs, 'src/react.jsx': ReactApp, 'src/vue.js': VueApp,
      'src/cjs.cjs': CommonJs, 'src/side.js': SideEffectOnly, 'src/attributes.js': SsrAttributes,
      'src/react-ssr-app.jsx': ReactSsrApp, 'src/react-hydrate.jsx': ReactHydrate, 'src/react-early.jsx': ReactEarly,
      'src/vue-ssr-app.js': VueSsrApp, 'src/vue-hydrate.js': VueHydrate, 'server/react.jsx': ReactServer,
      'server/vue.js': VueServer, 'dist/importmap.js': ImportMapApp, 'dist/observe.js': Observe,
    };
    mkdirSync(join(sample, 'dist'), { recursive: true });
    for (const [name, text] of Object.entries(files)) writeFileSync(join(sample, name), text);
    const compilerOptions = { strict: true, target: 'es2022', module: 'esnext', moduleResolution: 'bundler',
                              lib: ['es2022', 'dom'], noEmit: true, skipLibCheck: false, jsx: 'react-jsx' };
    const server = { ...compilerOptions, lib: ['es2022'], types: [] };
    for (const [name, options, include] of [
      ['tsconfig.json', compilerOptions, ['src/main.ts', 'src/pair.tsx', 'src/vue-types.ts']],
      ['tsconfig.server.json', server, ['src/server.ts']],
      ['tsconfig.wrong.json', compilerOptions, ['src/wrong.ts']], ['tsconfig.wrongx.json', compilerOptions, ['src/wrong.tsx']]]) {
      writeFileSync(join(sample, name), JSON.stringify({ compilerOptions: options, include }, null, 2));
    }
    const { compileTemplate } = createRequire(import.meta.url)('vue/compiler-sfc');
    for (const [file, source, ssr] of [['vue-render', VueTemplate, false], ['vue-ssr-dom', VueSsrTemplate, false],
                                       ['vue-ssr-render', VueSsrTemplate, true]]) {
      const compiled = compileTemplate({ source, filename: 'App.vue', id: 'app', ssr, ssrCssVars: [],
                                         compilerOptions: { isCustomElement: (tag) => tag === 'larviks-series' } });
      assert.deepEqual(compiled.errors, []);
      writeFileSync(join(sample, `src/${file}.js`), compiled.code);
    }
  });

  test('its TypeScript type-checks against the declarations, strict, with React\'s JSX and Vue\'s components', () => {
    for (const config of ['tsconfig.json', 'tsconfig.server.json']) {
      const check = run(join(tools, 'tsc'), ['-p', config]);
      assert.equal(check.status, 0, `${config}: ${check.stdout}${check.stderr}`);
    }
    const faults = (config, file) => {
      const wrong = run(join(tools, 'tsc'), ['-p', config]);
      return [...new Set([...wrong.stdout.matchAll(new RegExp(`${file.replace('.', '\\.')}\\((\\d+),`, 'g'))].map((m) => Number(m[1])))]
        .sort((a, b) => a - b);
    };
    assert.deepEqual(faults('tsconfig.wrong.json', 'wrong.ts'), [2, 3, 4, 5, 6, 7]);
    assert.deepEqual(faults('tsconfig.wrongx.json', 'wrong.tsx'), [2, 3]);
  });

  test('it bundles with esbuild, as modules, CommonJS, React and Vue, and renders on the server', () => {
    const site = (scripts) => scripts.map((name) => ['module', `${name}.js`]);
    for (const [name, entry] of Object.entries(Apps)) esbuild(entry, [`--outfile=dist/${name}.js`]);
    for (const name of ['main', 'react', 'vue', 'cjs', 'side']) {
      writeFileSync(join(sample, `dist/${name}.html`), page('<form id="form"></form>', site([name])));
    }
    // The servers' markup, its <style> allowed by the hash the package gives.
    const styleHash = run(process.execPath, ['-p', "require('larviks-series').LarviksSeries.styleHash"]).stdout.trim();
    for (const [name, entry] of Object.entries(Servers)) {
      esbuild(entry, ['--platform=node', '--packages=external', `--outfile=server/${name}.mjs`]);
      const rendered = run(process.execPath, [`server/${name}.mjs`]);
      assert.equal(rendered.status, 0, rendered.stderr);
      const form = `<form id="form">${rendered.stdout}</form>`;
      const scripts = name === 'react' ? [['react-hydrate', site(['react-hydrate'])], ['react-early', [['module', 'react-early.js'],
        ['', '../node_modules/larviks-series/larviks-series.js']]]] : [['vue-hydrate', site(['vue-hydrate'])]];
      for (const [pageName, its] of scripts) {
        const body = pageName === 'react-early' ? '<form id="form"></form>' : form;
        const observed = pageName === 'react-early' ? [] : [['', 'observe.js']];
        writeFileSync(join(sample, `dist/${pageName}.html`), page(body, [...observed, ...its], { 'style-src': styleHash }));
      }
    }
    const map = JSON.stringify({ imports: { 'larviks-series': '../node_modules/larviks-series/larviks-series.mjs' } });
    writeFileSync(join(sample, 'dist/importmap.html'),
                  page(`<form id="form"></form><script type="importmap">${map}</script>`, [['module', 'importmap.js']],
                       { 'script-src': sha256(map) }));
    copyFileSync(join(SiteDir, 'icon.png'), join(sample, 'dist/icon.png'));
  });

  describe('in the browser', () => {
    const shared = {};
    before(async () => {
      shared.browser = await launchBrowser();
      shared.server = await startServer(sample);
    });
    after(async () => {
      await shared.browser?.close();
      shared.server?.close();
    });
    const withApp = (name, body) => withPage(shared.browser, new URL(`dist/${name}.html`, shared.server.url).href, body,
                                             { waitForCore: false });
    // What the element says of itself, and the model its framework holds.
    const seen = (session) => session.page.evaluate(() => {
      const element = document.querySelector('larviks-series');
      return { value: element.value, lowercase: element.lowercase, noCommas: element.noCommas, name: element.name,
               required: element.required, lists: element.stateSeries.slice(0, 8),
               model: document.getElementById('model')?.textContent };
    });

    test('the module page', () => withApp('main', async (session) => {
      await session.page.waitForFunction(() => document.body.dataset.lists);
      const shown = await session.page.evaluate(() => ({
        lists: document.body.dataset.lists, entries: document.body.dataset.entries,
        value: document.querySelector('larviks-series').value,
        form: [...new FormData(document.getElementById('form'))],
      }));
      assert.deepEqual(shown, { lists: 'ЛАА ЛАБ|моа|true', entries: '28', value: 'мо', form: [['pair', 'мо']] });
      assert.equal(await session.value('prefix'), 'мо');
    }));

    test('the CommonJS page, an import for its side effect alone, and the browser\'s own import through an import map', async () => {
      for (const [name, lists] of [['cjs', 'ЛАА'], ['side', 'true'], ['importmap', 'true|true|ЛАА']]) {
        await withApp(name, async (session) => {
          await session.page.waitForFunction(() => document.body.dataset.lists);
          assert.equal(await session.page.evaluate(() => document.body.dataset.lists), lists, name);
        });
      }
    });

    // The model as each framework holds it follows what the element shows:
    // given 'мо', shown 'МО'; an option set by the app and by the reader;
    // typed over; set to a longer text. The update handler stores the lists.
    for (const name of ['react', 'vue']) {
      test(`a ${name === 'react' ? 'React 19 controlled element' : 'Vue 3 v-model'} agrees with the element`, () => withApp(name, async (session) => {
        const { page } = session;
        const agree = async (want) => {
          const both = () => [document.getElementById('model').textContent, document.querySelector('larviks-series').value,
                              document.getElementById('lists').textContent === document.querySelector('larviks-series').stateSeries];
          try {
            await page.waitForFunction((text) => document.getElementById('model').textContent === text &&
                                                 document.querySelector('larviks-series').value === text &&
                                                 document.getElementById('lists').textContent ===
                                                   document.querySelector('larviks-series').stateSeries,
                                       { timeout: 10000 }, want);
          } catch {
            assert.deepEqual(await page.evaluate(both), [want, want, true], 'the model, the element, the lists');
          }
        };
        await agree('МО');
        await page.click('#lower');
        await agree('мо');
        await session.click('lowercase');
        await agree('МО');
        await session.click('prefix');
        await session.press('End');
        await session.press('Backspace');
        await agree('М');
        await session.typeKeys('о');
        await agree('Мо');
        await session.press('Control+a');
        await session.typeKeys('ка');
        await agree('КА');
        await page.click('#set');
        await agree('ЛА');
        assert.ok((await session.value('state-series')).startsWith('ЛАА, ЛАБ'));
      }));
    }

    // Rendered on the server with its lists, hydrated: the panel the server
    // wrote is the element's, unchanged, and the framework's handlers work.
    // Rendered by React before the element is defined: the props it wrote
    // as attributes set the options.
    for (const [name, want] of [
      ['react-hydrate', { value: 'мо', lowercase: true, noCommas: true, name: 'pair', required: true, lists: 'моа моб ', model: 'мо' }],
      ['react-early', { value: 'мо', lowercase: true, noCommas: true, name: 'pair', required: true, lists: 'моа моб ', model: 'мо' }],
      ['vue-hydrate', { value: 'МО', lowercase: false, noCommas: true, name: 'pair', required: true, lists: 'МОА МОБ ', model: 'МО' }],
    ]) {
      test(name, () => withApp(name, async (session) => {
        const { page } = session;
        await page.waitForFunction((text) => document.getElementById('model')?.textContent === text &&
                                             customElements.get('larviks-series'), {}, want.model);
        assert.deepEqual(await seen(session), want);
        if (name !== 'react-early') {
          const kept = await page.evaluate(() => {
            const element = document.querySelector('larviks-series');
            return { root: element.shadowRoot === window.rendered.root, list: element.shadowRoot.getElementById('state-series') ===
                     window.rendered.list, changes: window.rendered.changes, children: element.childNodes.length };
          });
          assert.deepEqual(kept, { root: true, list: true, changes: [], children: 0 });
        }
        await session.click('prefix');
        await session.press('Control+a');
        await session.typeKeys('ла');
        await page.waitForFunction(() => document.getElementById('model').textContent === document.querySelector('larviks-series').value &&
                                         document.querySelector('larviks-series').value.length === 2);
        assert.equal((await seen(session)).lists, want.lowercase ? 'лаа лаб ' : 'ЛАА ЛАБ ');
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
          functions: Object.keys(LarviksSeries).sort(),
        };
      });
      const names = (list) => list.map((item) => item.name).sort();
      assert.deepEqual(names(declared.attributes.filter((attribute) => live.observed.includes(attribute.name))),
                       [...live.observed].sort(), 'every attribute the element observes');
      assert.deepEqual(names(declared.members), live.members);
      assert.deepEqual(names(declared.cssParts), live.parts);
      assert.deepEqual(names(declared.slots), live.slots);
      // A shorthand given by var() is left out of a rule's text: the source names it.
      const properties = [live.sheet, readFileSync(join(SiteDir, 'src/styles.js'), 'utf8')].join('\n').match(/--larviks-[a-z-]*[a-z]/g);
      assert.deepEqual(names(declared.cssProperties), [...new Set(properties)].sort());
      assert.deepEqual(names(declared.events), ['change', 'input', 'larviks-series-update']);
      // The declarations name each function the element's script gives.
      const types = readFileSync(join(packageDir, 'larviks-series.d.ts'), 'utf8');
      const declaredFunctions = types.match(/export interface LarviksSeriesFunctions \{([\s\S]*?)\n\}/)[1]
        .match(/^ {2}(?:readonly )?(\w+)/gm).map((line) => line.trim().replace('readonly ', ''));
      assert.deepEqual(declaredFunctions.sort(), live.functions);
    }));
  });
});
