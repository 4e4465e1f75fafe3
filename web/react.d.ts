// <larviks-series> in React's JSX (React 19 sets the element's properties and
// listens to its events by name): import type {} from 'larviks-series/react'.
import type { DetailedHTMLProps, HTMLAttributes } from 'react';
import type { LarviksSeriesElement, LarviksSeriesUpdateDetail } from './larviks-series.js';

export interface LarviksSeriesProps extends DetailedHTMLProps<HTMLAttributes<LarviksSeriesElement>, LarviksSeriesElement> {
  value?: string;
  lowercase?: boolean;
  noCommas?: boolean;
  name?: string;
  required?: boolean;
  disabled?: boolean;
  form?: string;
  'prefix-label'?: string;
  'state-label'?: string;
  'private-label'?: string;
  'lowercase-label'?: string;
  'no-commas-label'?: string;
  'onlarviks-series-update'?: (event: CustomEvent<LarviksSeriesUpdateDetail>) => void;
}

declare module 'react' {
  namespace JSX {
    interface IntrinsicElements {
      'larviks-series': LarviksSeriesProps;
    }
  }
}
