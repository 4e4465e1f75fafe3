// The classic script's entry: the element and the functions, and the exports
// of the CommonJS module the script is loaded as, if any (build.mjs wraps it).
import { LarviksSeries, LarviksSeriesElement } from './element.js';

if (commonJsModule) commonJsModule.exports = { LarviksSeries, LarviksSeriesElement };
