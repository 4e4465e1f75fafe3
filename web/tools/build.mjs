// Builds the web script from the core's WebAssembly (a standalone module that
// Emscripten emits) and web/src: the WebAssembly inlined as base64 text, in a
// classic script that also loads as a CommonJS module, and the same code as an
// ES module for browsers' own imports, each minified with its source map.
//   node web/tools/build.mjs CORE-WASM OUTPUT-DIR
// writes OUTPUT-DIR/larviks-series.js, larviks-series.mjs and their maps. The
// maps' sources are named from web/, where the scripts are committed, and
// carry their text, so they serve wherever the scripts are copied.
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [coreWasm, outDir] = process.argv.slice(2);
if (!coreWasm || !outDir) throw new Error('usage: build.mjs CORE-WASM OUTPUT-DIR');
const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const src = join(webDir, 'src');
// What each script says of itself at its top; then V8's compile hint: nearly
// every function runs as the first element is made, so Chromium compiles them
// all as it fetches the script, off the page's thread, in place of one by one
// on it as each is first called.
const header = (what, map) => '/* Ларвикс: the <larviks-series> element and the LarviksSeries functions, built\n' +
  `   from the Larviks series core compiled to WebAssembly (inlined below). ${what}\n` +
  `   Readable source: ${map}. Licence: MIT (Larviks). */\n//# allFunctionsCalledOnLoad`;
// The hash by which a page's content-security policy allows the <style> of
// the element's server-rendered markup, worked out here once.
const { Styles } = await import(join(src, 'styles.js'));
const styleHash = `'sha256-${createHash('sha256').update(Styles).digest('base64')}'`;

// The WebAssembly as an import of its own (larviks-series-wasm): the text
// that core.js decodes and starts.
const wasm = readFileSync(coreWasm).toString('base64');
const inlineWasm = {
  name: 'larviks-series-wasm',
  setup(builder) {
    builder.onResolve({ filter: /^larviks-series-wasm$/ }, () => ({ path: 'larviks-series.wasm', namespace: 'wasm' }));
    builder.onLoad({ filter: /.*/, namespace: 'wasm' }, () => ({ contents: `export default ${JSON.stringify(wasm)};`, loader: 'js' }));
  },
};

const common = {
  bundle: true,
  target: 'es2022',
  minify: true,
  sourcemap: 'linked',
  sourcesContent: true,
  legalComments: 'none',
  charset: 'utf8',
  define: { LARVIKS_STYLE_HASH: JSON.stringify(styleHash) },
  plugins: [inlineWasm],
  write: false,
  logLevel: 'warning',
};

const builds = [
  // The script's own scope takes the CommonJS module where there is one (a
  // require, a bundler): a classic script sees none, and an AMD page is left alone.
  ['larviks-series.js', {
    entryPoints: [join(src, 'classic.js')],
    format: 'iife',
    banner: { js: `${header('A classic script, so that it also runs from file://, and a\n   CommonJS module; include it with <script src="larviks-series.js"></script>\n   before the first element.', 'larviks-series.js.map')}\n(function(commonJsModule){` },
    // The never-run assignment names the exports for Node's import of a
    // CommonJS module, which finds them by reading the text.
    footer: { js: '})(typeof module==="object"&&module!==null?module:null);\n' +
                  '0&&(module.exports={LarviksSeries,LarviksSeriesElement});' },
  }],
  ['larviks-series.mjs', {
    entryPoints: [join(src, 'element.js')],
    format: 'esm',
    banner: { js: header('An ES module for\n   a browser\'s own import, without a bundler (an import map names it).', 'larviks-series.mjs.map') },
  }],
];

for (const [name, options] of builds) {
  const result = await build({ ...common, ...options, outfile: join(outDir, name) });
  for (const file of result.outputFiles) {
    if (file.path.endsWith('.map')) {
      const map = JSON.parse(file.text);
      // Named as seen from web/: src/element.js; the WebAssembly as the build names it.
      map.sources = map.sources.map((source) => {
        if (source.startsWith('wasm:')) return 'larviks-series-core/larviks-series-core.wasm';
        const path = resolve(outDir, source);
        if (!path.startsWith(`${src}/`)) throw new Error(`build.mjs: ${source} is not in web/src`);
        return relative(webDir, path);
      });
      map.file = name;
      writeFileSync(file.path, `${JSON.stringify(map)}\n`);
    } else {
      writeFileSync(file.path, file.text);
    }
  }
}
