/* Ларвикс: the <larviks-series> element and the LarviksSeries functions, built
   from the Larviks series core compiled to WebAssembly (inlined below). A
   classic script, so that it also runs from file://; include it with
   <script src="larviks-series.js" defer></script>. Licence: MIT (Larviks). */
(() => {
'use strict';
// The WebAssembly is inlined: the core's code has nothing to fetch, and
// cannot reach the network even if it tried.
const fetch = undefined, XMLHttpRequest = undefined;

let coreRunning = false;
let coreStarted, coreFailed;
const coreReady = new Promise((resolve, reject) => {
  coreStarted = resolve;
  coreFailed = reject;
});
coreReady.catch(() => {});  // each element shows the failure; callers still get it

// The core's settings, read by its code below. Its WebAssembly is compiled at
// once, so an element can show its first lists with the page; a browser that
// compiles no more than 4 KB on its main thread gets it a moment later.
var Module = {
  onRuntimeInitialized() {
    coreRunning = true;
    coreStarted();
  },
  onAbort(what) {
    coreFailed(new Error(String(what)));
  },
  instantiateWasm(imports, receiveInstance) {
    try {
      const bytes = getBinary(wasmBinaryFile);
      try {
        receiveInstance(new WebAssembly.Instance(new WebAssembly.Module(bytes), imports));
      } catch (error) {
        if (!(error instanceof RangeError)) throw error;
        WebAssembly.instantiate(bytes, imports).then((result) => receiveInstance(result.instance), coreFailed);
      }
    } catch (error) {
      coreFailed(error);
    }
    return {};
  },
};
