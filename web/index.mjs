// The package's module entry: the script is a CommonJS module as well as a
// classic script, and this gives its exports to an import (one copy of the
// element, whichever way it is loaded).
import script from './larviks-series.js';

export const { LarviksSeries, LarviksSeriesElement } = script;
