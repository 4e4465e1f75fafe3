// <larviks-series> in Vue's templates (with v-model on its value):
// import type {} from 'larviks-series/vue'. The application's compiler
// options must take it as a custom element (isCustomElement).
// Written by web/tools/describe.mjs from web/src/description.js: change that, then run scripts/web --build.
import type { DefineComponent } from 'vue';
import type { LarviksSeriesAttributes, LarviksSeriesUpdateDetail } from './larviks-series.js';

export interface LarviksSeriesVueProps extends LarviksSeriesAttributes {
  "onLarviks-series-update"?: (event: CustomEvent<LarviksSeriesUpdateDetail>) => void;
}

declare module 'vue' {
  interface GlobalComponents {
    'larviks-series': DefineComponent<LarviksSeriesVueProps>;
  }
}
