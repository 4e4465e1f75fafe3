// The series core's WebAssembly (a standalone module that build.mjs inlines as
// base64 text), compiled and started at once, with no loader around it: the
// core needs nothing of the page, so the first lists come with the page.
import wasmText from 'larviks-series-wasm';

// The WebAssembly's bytes from its base64 text: at once where the browser
// decodes it, else through atob.
function wasmBytes() {
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(wasmText);
  const text = atob(wasmText);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// The core's exports and its memory as UTF-16 units and as 32-bit words.
// Throws what the browser throws when it refuses or cannot start the core.
export function startCore() {
  const module = new WebAssembly.Module(wasmBytes());
  // All the core ever asks of its host is to stop it (an abort): a failure of
  // the call under way, which the caller hears as an error.
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    (imports[from] ??= {})[name] = () => { throw new WebAssembly.RuntimeError(`the core stopped (${name})`); };
  }
  const { exports } = new WebAssembly.Instance(module, imports);
  // The core's static data, made before its first call.
  exports._initialize();
  // Its memory never grows (no growth is built in), so these views stay valid.
  return { exports, units: new Uint16Array(exports.memory.buffer), words: new Uint32Array(exports.memory.buffer) };
}
