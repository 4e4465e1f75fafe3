/* Ларвикс: the <larviks-series> element and the LarviksSeries functions, built
   from the Larviks series core compiled to WebAssembly (inlined below). A
   classic script, so that it also runs from file://, and a CommonJS module;
   include it with <script src="larviks-series.js"></script> before the first
   element. Readable source: larviks-series.js.map. Licence: MIT (Larviks). */
