// Types of the package's module entry (index.mjs): the same as the script's.
export * from './larviks-series.js';
