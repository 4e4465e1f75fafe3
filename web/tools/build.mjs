// Builds the web script from the core's WebAssembly factory (an ES module
// that Emscripten emits) and web/src/element.js: one classic script, minified,
// with its source map, that also loads as a CommonJS module.
//   node web/tools/build.mjs CORE-FACTORY OUTPUT-DIR
// writes OUTPUT-DIR/larviks-series.js and larviks-series.js.map. The map's
// sources are named from web/, where the script is committed, and carry their
// text, so it serves wherever the script is copied.
import { build } from 'esbuild';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [factory, outDir] = process.argv.slice(2);
if (!factory || !outDir) throw new Error('usage: build.mjs CORE-FACTORY OUTPUT-DIR');
const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const src = join(webDir, 'src');
const name = 'larviks-series.js';

// The script's own scope takes the CommonJS module where there is one (a
// require, a bundler): a classic script sees none, and an AMD page is left alone.
const result = await build({
  entryPoints: [join(src, 'element.js')],
  bundle: true,
  format: 'iife',
  target: 'es2022',
  minify: true,
  sourcemap: 'linked',
  sourcesContent: true,
  legalComments: 'none',
  charset: 'utf8',
  alias: { 'larviks-series-core': resolve(factory) },
  banner: { js: `${readFileSync(join(src, 'header.js'), 'utf8').trim()}\n(function(commonJsModule){` },
  // The never-run assignment names the exports for Node's import of a
  // CommonJS module, which finds them by reading the text.
  footer: { js: '})(typeof module==="object"&&module!==null?module:null);\n' +
                '0&&(module.exports={LarviksSeries,LarviksSeriesElement});' },
  outfile: join(outDir, name),
  write: false,
  logLevel: 'warning',
});

for (const file of result.outputFiles) {
  if (file.path.endsWith('.map')) {
    const map = JSON.parse(file.text);
    // Named as seen from web/: src/element.js; the factory as the build's.
    map.sources = map.sources.map((source) => {
      const path = resolve(outDir, source);
      return path.startsWith(`${src}/`) ? relative(webDir, path) : `larviks-series-core/${relative(dirname(resolve(factory)), path)}`;
    });
    map.file = name;
    writeFileSync(file.path, `${JSON.stringify(map)}\n`);
  } else {
    writeFileSync(file.path, file.text);
  }
}
