// <larviks-series> in Vue's templates (with v-model on its value):
// import type {} from 'larviks-series/vue'. The application's compiler
// options must take it as a custom element (isCustomElement).
import type { DefineComponent } from 'vue';
import type { LarviksSeriesUpdateDetail } from './larviks-series.js';

export interface LarviksSeriesVueProps {
  value?: string;
  lowercase?: boolean;
  noCommas?: boolean;
  name?: string;
  required?: boolean;
  disabled?: boolean;
  'prefix-label'?: string;
  'state-label'?: string;
  'private-label'?: string;
  'lowercase-label'?: string;
  'no-commas-label'?: string;
  'onLarviks-series-update'?: (event: CustomEvent<LarviksSeriesUpdateDetail>) => void;
}

declare module 'vue' {
  interface GlobalComponents {
    'larviks-series': DefineComponent<LarviksSeriesVueProps>;
  }
}
