// Types of the <larviks-series> element and the LarviksSeries functions
// (larviks-series.js, also as a CommonJS module; index.d.mts re-exports them
// for module imports; react.d.ts and vue.d.ts add the element to JSX and to
// Vue's templates).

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
  /**
   * Settles once the series core has started; rejects, with a message naming what the page must allow, when it
   * cannot, or with the core's failure once it has stopped.
   */
  readonly ready: Promise<void>;
  /** The lists of `text` as the box would take it (its first line, at most two characters). */
  seriesLists(text: string, options?: LarviksSeriesOptions | null): Promise<LarviksSeriesLists>;
}

/**
 * The <larviks-series> element: a form control whose value is the pair in its box. Defined where the page has
 * `customElements`; elsewhere (a server) the class exists but is not an element.
 */
export declare class LarviksSeriesElement extends HTMLElement {
  static readonly formAssociated: true;
  static readonly observedAttributes: readonly string[];
  /**
   * The box's text; setting it keeps to the box's rules (the first line, at most two characters) and runs the
   * cycle. When the element rewrites the text given, it fires `input` and `change`.
   */
  value: string;
  lowercase: boolean;
  noCommas: boolean;
  /** The name under which a form submits the pair. */
  name: string;
  /** The `required` attribute: an empty box is then missing. */
  required: boolean;
  /** The `disabled` attribute. */
  disabled: boolean;
  /** "larviks-series". */
  readonly type: string;
  readonly form: HTMLFormElement | null;
  readonly labels: NodeList;
  readonly validity: ValidityState;
  readonly validationMessage: string;
  readonly willValidate: boolean;
  checkValidity(): boolean;
  reportValidity(): boolean;
  setCustomValidity(message: string): void;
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
