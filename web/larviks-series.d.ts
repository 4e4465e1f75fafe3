// Types of the <larviks-series> element and the LarviksSeries functions
// (larviks-series.js; index.mjs for module imports).

/** What the update cycle made of a text typed into an empty prefix box. */
export interface LarviksSeriesLists {
  /** What the box holds afterwards: the pair as the rule writes it, or the text as given. */
  readonly prefix: string;
  /** The state-series list, or "" unless the box held a pair. */
  readonly stateSeries: string;
  /** The private-series list, or "" unless the box held a pair. */
  readonly privateSeries: string;
}

export interface LarviksSeriesOptions {
  /** Lists in small letters (the "осуществлять вывод строчными буквами" option). */
  lowercase?: boolean;
  /** " " between entries instead of ", " (the "без запятых" option). */
  noCommas?: boolean;
}

/** The element's state after an update: the `larviks-series-update` event's detail and `current`. */
export interface LarviksSeriesUpdateDetail extends LarviksSeriesLists {
  /** The 28 state-series entries, or none. */
  readonly stateEntries: readonly string[];
  /** The 27 private-series entries, or none. */
  readonly privateEntries: readonly string[];
  readonly lowercase: boolean;
  readonly noCommas: boolean;
}

export interface LarviksSeriesFunctions {
  /** Settles once the series core has started; rejects, with a message naming what the page must allow, when it cannot. */
  readonly ready: Promise<void>;
  /** The lists of `text` typed into an empty prefix box. */
  seriesLists(text: string, options?: LarviksSeriesOptions | null): Promise<LarviksSeriesLists>;
}

/** The <larviks-series> element: a form control whose value is the pair in its box. */
export declare class LarviksSeriesElement extends HTMLElement {
  static readonly formAssociated: true;
  static readonly observedAttributes: readonly string[];
  /** The box's text; setting it keeps to the box's rules (the first line, at most two characters) and runs the cycle. */
  value: string;
  lowercase: boolean;
  noCommas: boolean;
  /** The name under which a form submits the pair. */
  name: string;
  readonly form: HTMLFormElement | null;
  readonly labels: NodeList;
  readonly stateSeries: string;
  readonly privateSeries: string;
  readonly stateEntries: readonly string[];
  readonly privateEntries: readonly string[];
  /** The state now, for a listener that comes late. */
  readonly current: LarviksSeriesUpdateDetail;
  addEventListener<K extends keyof LarviksSeriesElementEventMap>(
    type: K, listener: (this: LarviksSeriesElement, event: LarviksSeriesElementEventMap[K]) => unknown,
    options?: boolean | AddEventListenerOptions): void;
  addEventListener(type: string, listener: EventListenerOrEventListenerObject,
                   options?: boolean | AddEventListenerOptions): void;
  removeEventListener<K extends keyof LarviksSeriesElementEventMap>(
    type: K, listener: (this: LarviksSeriesElement, event: LarviksSeriesElementEventMap[K]) => unknown,
    options?: boolean | EventListenerOptions): void;
  removeEventListener(type: string, listener: EventListenerOrEventListenerObject,
                      options?: boolean | EventListenerOptions): void;
}

export interface LarviksSeriesElementEventMap extends HTMLElementEventMap {
  'larviks-series-update': CustomEvent<LarviksSeriesUpdateDetail>;
}

export declare const LarviksSeries: LarviksSeriesFunctions;

declare global {
  interface HTMLElementTagNameMap {
    'larviks-series': LarviksSeriesElement;
  }
  interface GlobalEventHandlersEventMap {
    'larviks-series-update': CustomEvent<LarviksSeriesUpdateDetail>;
  }
  /** Defined by larviks-series.js, also when it is loaded as a classic script. */
  var LarviksSeries: LarviksSeriesFunctions;
}
