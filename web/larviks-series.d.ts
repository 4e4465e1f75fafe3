// Types of the <larviks-series> element and the LarviksSeries functions
// (larviks-series.js, also as a CommonJS module; index.d.mts gives them to
// module imports; react.d.ts and vue.d.ts add the element to JSX and to Vue's
// templates). Written by web/tools/describe.mjs from web/src/description.js: change that, then run scripts/web --build.

// A type of the DOM library where the project has it; where it has not (a
// server), nothing, so that the functions' types compile there too.
type DomType<Name extends string> = typeof globalThis extends { [K in Name]: { prototype: infer T } } ? T : {};

/** What the update cycle made of a text typed into an empty prefix box. */
export interface LarviksSeriesLists {
  /** What the box holds afterwards: the pair as the rule writes it, or the text as given. */
  readonly prefix: string;
  /** The state-series list, or "" unless the box held a pair. */
  readonly stateSeries: string;
  /** The private-series list, or "" unless the box held a pair. */
  readonly privateSeries: string;
}

/** The options of the lists. */
export interface LarviksSeriesOptions {
  /** Lists in small letters. */
  lowercase?: boolean;
  /** One space between entries instead of ", ". */
  noCommas?: boolean;
}

/** The element's attributes, each by its property's name where it has one: its props in React and Vue, and the starting state that shadowRootHTML and elementHTML write. */
export interface LarviksSeriesAttributes extends LarviksSeriesOptions {
  /** The starting text of the prefix box (its first line, at most two characters). */
  value?: string;
  /** The name under which a form submits the pair. */
  name?: string;
  /** An empty box is missing (validity.valueMissing). */
  required?: boolean;
  /** The box and the options take no input; the form leaves the pair out. */
  disabled?: boolean;
  /** The id of the form the element belongs to, where it is not inside it. */
  form?: string;
  /** Performance entries for the page's own measurements: the mark larviks-series:first-lists when the element first shows lists, the measure larviks-series:update from each input event to its lists. */
  timing?: boolean;
  /** The label of the prefix box, in place of the Russian one. */
  "prefix-label"?: string;
  /** The label of the state-series list, in place of the Russian one. */
  "state-label"?: string;
  /** The label of the private-series list, in place of the Russian one. */
  "private-label"?: string;
  /** The label of the lowercase option, in place of the Russian one. */
  "lowercase-label"?: string;
  /** The label of the no-commas option, in place of the Russian one. */
  "no-commas-label"?: string;
}

/** The element's state after an update: the `larviks-series-update` event's detail and `current`. */
export interface LarviksSeriesUpdateDetail extends LarviksSeriesLists {
  /** The state-series entries, as the core makes them, or none. */
  readonly stateEntries: readonly string[];
  /** The private-series entries, as the core makes them, or none. */
  readonly privateEntries: readonly string[];
  /** Lists in small letters. */
  readonly lowercase: boolean;
  /** One space between entries instead of ", ". */
  readonly noCommas: boolean;
}

/** After every update cycle (bubbles, composed), after the input event of the same change. */
export type LarviksSeriesUpdateEvent = Omit<DomType<'CustomEvent'>, 'detail'> & { readonly detail: LarviksSeriesUpdateDetail };

export interface LarviksSeriesFunctions {
  /**
   * Settles once the series core has started; rejects, with a message naming what the page must allow, when it
   * cannot, or with the core's failure once it has stopped.
   */
  readonly ready: Promise<void>;
  /** The lists of `text` as the box would take it (its first line, at most two characters); reads only the options' own properties. */
  seriesLists(text: string, options?: LarviksSeriesOptions | null): Promise<LarviksSeriesLists>;
  /** The element's panel with its lists, as a declarative shadow root (`<template shadowrootmode="open">`) to put inside the element. */
  shadowRootHTML(attributes?: LarviksSeriesAttributes | null): string;
  /** The whole element: its attributes and that shadow root. */
  elementHTML(attributes?: LarviksSeriesAttributes | null): string;
  /** What a page's content-security policy adds to style-src to allow that markup's <style>: `'sha256-…'`. */
  readonly styleHash: string;
}

/**
 * The <larviks-series> element: a form control whose value is the pair in its box. Defined where the page has
 * `customElements`; elsewhere (a server) the class exists but is not an element.
 */
export interface LarviksSeriesElement extends DomType<'HTMLElement'> {
  /** The box's text; setting it keeps to the box's rules and runs the update cycle; where the element rewrites the text given, it fires input and change. */
  value: string;
  /** Lists in small letters, now; where setting it rewrites the box, the element fires input and change. */
  lowercase: boolean;
  /** One space between entries instead of ", ", now; where setting it rewrites the box, the element fires input and change. */
  noCommas: boolean;
  /** Reflects the name attribute. */
  name: string;
  /** Reflects the required attribute. */
  required: boolean;
  /** Reflects the disabled attribute. */
  disabled: boolean;
  /** "larviks-series". */
  readonly type: string;
  /** The form the element belongs to. */
  readonly form: DomType<'HTMLFormElement'> | null;
  /** The labels that name the element. */
  readonly labels: DomType<'NodeList'>;
  /** valueMissing when required and empty, tooShort with one letter. */
  readonly validity: DomType<'ValidityState'>;
  /** The message of the validity now, in Russian. */
  readonly validationMessage: string;
  /** Whether the form validates the element. */
  readonly willValidate: boolean;
  /** The state-series list as the box shows it, or "". */
  readonly stateSeries: string;
  /** The private-series list as the box shows it, or "". */
  readonly privateSeries: string;
  /** The state-series entries, as the core makes them, or none. */
  readonly stateEntries: readonly string[];
  /** The private-series entries, as the core makes them, or none. */
  readonly privateEntries: readonly string[];
  /** The state now, as the last update event's detail. */
  readonly current: LarviksSeriesUpdateDetail;
  /** As a form control's. */
  checkValidity(): boolean;
  /** As a form control's: the message points at the box. */
  reportValidity(): boolean;
  /** As a form control's. */
  setCustomValidity(message: string): void;
}

export declare const LarviksSeriesElement: {
  new (): LarviksSeriesElement;
  readonly prototype: LarviksSeriesElement;
  readonly formAssociated: true;
  readonly observedAttributes: readonly string[];
};

export declare const LarviksSeries: LarviksSeriesFunctions;

declare global {
  interface HTMLElementTagNameMap {
    'larviks-series': LarviksSeriesElement;
  }
  interface GlobalEventHandlersEventMap {
    'larviks-series-update': LarviksSeriesUpdateEvent;
  }
  /** Defined by larviks-series.js, also when it is loaded as a classic script. */
  var LarviksSeries: LarviksSeriesFunctions;
}
