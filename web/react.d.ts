// <larviks-series> in React's JSX (React 19 sets the element's properties and
// listens to its events by name): import type {} from 'larviks-series/react'.
// Written by web/tools/describe.mjs from web/src/description.js: change that, then run scripts/web --build.
import type { DetailedHTMLProps, HTMLAttributes } from 'react';
import type { LarviksSeriesAttributes, LarviksSeriesElement, LarviksSeriesUpdateDetail } from './larviks-series.js';

export interface LarviksSeriesProps
  extends DetailedHTMLProps<HTMLAttributes<LarviksSeriesElement>, LarviksSeriesElement>, LarviksSeriesAttributes {
  "onlarviks-series-update"?: (event: CustomEvent<LarviksSeriesUpdateDetail>) => void;
}

declare module 'react' {
  namespace JSX {
    interface IntrinsicElements {
      'larviks-series': LarviksSeriesProps;
    }
  }
}
