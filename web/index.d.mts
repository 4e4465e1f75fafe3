// Types of the package's module entries (index.mjs, and larviks-series.mjs for
// browsers): the same as the script's.
export * from './larviks-series.js';
