/* Ларвикс: the <larviks-series> element and the LarviksSeries functions, built
   from the Larviks series core compiled to WebAssembly (inlined below). A
   classic script, so that it also runs from file://; include it with
   <script src="larviks-series.js" defer></script>. Licence: MIT (Larviks). */
