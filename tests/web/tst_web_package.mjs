// The npm package as a catalogue author's project takes it: `npm pack` of the
// package the build lays out (LARVIKS_WEB_PACKAGE), the tarball installed
// into a sample page project, its TypeScript checked against the package's
// declarations, bundled there with esbuild, and the page run in the browser
// (LARVIKS_BROWSER). Run by CTest (web_package_chromium, web_package_firefox).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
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

before(() => {
  assert.ok(packageDir, 'LARVIKS_WEB_PACKAGE names the laid-out package');
  const [packed] = JSON.parse(npm(['pack', '--json', '--pack-destination', work], packageDir));
  tarball = { ...packed, path: join(work, packed.filename) };
});
after(() => rmSync(work, { recursive: true }));

test('the tarball holds the script, the module entry, the declarations and no more', () => {
  const files = tarball.files.map((file) => file.path).sort();
  assert.deepEqual(files, ['LICENSE', 'README.md', 'index.mjs', 'larviks-series.d.ts', 'larviks-series.js', 'package.json']);
  const manifest = JSON.parse(readFileSync(join(packageDir, 'package.json'), 'utf8'));
  const version = readFileSync(join(here, '../../CMakeLists.txt'), 'utf8').match(/project\(larviks VERSION ([0-9.]+)/)[1];
  assert.equal(manifest.version.split('.').slice(0, version.split('.').length).join('.'), version);
  assert.ok(readFileSync(join(packageDir, 'larviks-series.js')).equals(readFileSync(join(SiteDir, 'larviks-series.js'))));
});

// The sample project: a page that imports the package, TypeScript that uses
// its types, bundled into dist/.
const MainTs = `import { LarviksSeries, LarviksSeriesElement, type LarviksSeriesUpdateDetail } from 'larviks-series';

const element = document.createElement('larviks-series');
const typed: LarviksSeriesElement = element;
typed.lowercase = true;
typed.name = 'pair';
element.addEventListener('larviks-series-update', (event) => {
  const detail: LarviksSeriesUpdateDetail = event.detail;
  document.body.dataset.entries = String(detail.stateEntries.length);
});
document.getElementById('form')!.append(element);
element.value = 'мо';
const first: string = element.stateEntries[0];
LarviksSeries.seriesLists('ла', { noCommas: true }).then((lists) => {
  document.body.dataset.lists = lists.stateSeries.slice(0, 7) + '|' + first;
});
`;
// Each line a fault the declarations must refuse.
const WrongTs = [
  "import { LarviksSeries } from 'larviks-series';",
  "document.createElement('larviks-series').lowercase = 'yes';",
  "document.createElement('larviks-series').stateEntries.push('x');",
  "LarviksSeries.seriesLists(12);",
  "document.querySelector('larviks-series')!.addEventListener('larviks-series-update', (e) => e.detail.nothing);",
].join('\n');

test('the sample project installs the tarball, type-checks against it and bundles it', () => {
  mkdirSync(join(sample, 'src'), { recursive: true });
  writeFileSync(join(sample, 'package.json'), JSON.stringify({
    name: 'larviks-sample', private: true, dependencies: { 'larviks-series': `file:${tarball.path}` },
  }, null, 2));
  writeFileSync(join(sample, 'tsconfig.json'), JSON.stringify({
    compilerOptions: { strict: true, target: 'es2022', module: 'esnext', moduleResolution: 'bundler',
                       lib: ['es2022', 'dom'], noEmit: true, skipLibCheck: false },
    include: ['src/main.ts'],
  }, null, 2));
  writeFileSync(join(sample, 'src/main.ts'), MainTs);
  npm(['install', '--offline'], sample);

  const check = spawnSync(join(tools, 'tsc'), ['-p', '.'], { cwd: sample, encoding: 'utf8' });
  assert.equal(check.status, 0, check.stdout + check.stderr);

  writeFileSync(join(sample, 'src/wrong.ts'), WrongTs);
  writeFileSync(join(sample, 'tsconfig.wrong.json'), JSON.stringify({ extends: './tsconfig.json', include: ['src/wrong.ts'] }));
  const wrong = spawnSync(join(tools, 'tsc'), ['-p', 'tsconfig.wrong.json'], { cwd: sample, encoding: 'utf8' });
  const faults = new Set([...wrong.stdout.matchAll(/wrong\.ts\((\d+),/g)].map((m) => Number(m[1])));
  assert.deepEqual([...faults].sort(), [2, 3, 4, 5], wrong.stdout);

  const bundle = spawnSync(join(tools, 'esbuild'), ['src/main.ts', '--bundle', '--format=esm', '--outfile=dist/main.js',
                                                    '--log-level=warning'], { cwd: sample, encoding: 'utf8' });
  assert.equal(bundle.status, 0, bundle.stderr);
  assert.equal(bundle.stderr, '');
  writeFileSync(join(sample, 'dist/index.html'), readFileSync(join(SiteDir, 'index.html'), 'utf8')
    .replace(/<link rel="stylesheet"[^>]*>\n/, '')
    .replace('<script src="larviks-series.js" defer></script>', '<script type="module" src="main.js"></script>')
    .replace(/<main>[\s\S]*<\/main>/, '<main><form id="form"></form></main>'));
  copyFileSync(join(SiteDir, 'icon.png'), join(sample, 'dist/icon.png'));
});

test('the bundled page works in the browser', async () => {
  const browser = await launchBrowser();
  const server = await startServer(join(sample, 'dist'));
  try {
    await withPage(browser, server.url, async (session) => {
      await session.page.waitForFunction(() => document.body.dataset.lists);
      const seen = await session.page.evaluate(() => ({
        lists: document.body.dataset.lists, entries: document.body.dataset.entries,
        value: document.querySelector('larviks-series').value,
        form: [...new FormData(document.getElementById('form'))],
      }));
      assert.deepEqual(seen, { lists: 'ЛАА ЛАБ|моа', entries: '28', value: 'мо', form: [['pair', 'мо']] });
      assert.equal(await session.value('prefix'), 'мо');
    }, { waitForCore: false });
  } finally {
    await browser.close();
    server.close();
  }
});
