// Inside the core's factory: its WebAssembly is inlined, so its code has
// nothing to fetch, and cannot reach the network even if it tried.
const fetch = undefined, XMLHttpRequest = undefined;
