// The package's module entry: the classic script defines the element and the
// functions as it runs; this hands them to an import.
import './larviks-series.js';

export const LarviksSeries = globalThis.LarviksSeries;
export const LarviksSeriesElement = customElements.get('larviks-series');
