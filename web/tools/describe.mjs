// Writes what describes the element to tools and compilers, from its one
// description (web/src/description.js) and its panel (web/src/panel.js): the
// Custom Elements Manifest and the TypeScript, React and Vue declarations.
//   node web/tools/describe.mjs            writes them into web/
//   node web/tools/describe.mjs --check    fails when a committed one is not what it writes
// The tests import describe() and compare the same way.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  Attributes, Colours, Description, Events, Labels, Lists, Methods, Options, Parts, Properties, Settings, Summary,
  listParts, optionAttributes, optionParts,
} from '../src/description.js';
import { panelParts } from '../src/panel.js';

const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const Made = 'Written by web/tools/describe.mjs from web/src/description.js: change that, then run scripts/web --build.';
const quoted = (text) => JSON.stringify(text);
const key = (name) => (/^[A-Za-z_$][\w$]*$/.test(name) ? name : quoted(name));

// The parts the panel has, each with what it is; a part the panel has and the
// description does not (or the reverse) is a fault of the description.
function parts() {
  const described = { ...Parts, ...Object.assign({}, ...Lists.map(listParts), ...Options.map(optionParts)) };
  const shown = panelParts();
  const missing = shown.filter((name) => !(name in described));
  const extra = Object.keys(described).filter((name) => !shown.includes(name));
  if (missing.length || extra.length) {
    throw new Error(`parts without a description: ${missing.join(', ') || 'none'}; described but not in the panel: ${extra.join(', ') || 'none'}`);
  }
  return shown.map((name) => ({ name, description: described[name] }));
}

function manifest() {
  const attributes = [
    ...Attributes.filter(({ name }) => name === 'value'),
    ...Options.flatMap((option) => optionAttributes(option).map((name) => ({
      name, fieldName: option.property, type: 'boolean', default: 'false',
      summary: name === option.attribute
        ? `${option.summary}, at the start; "false" turns it off.`
        : `The same as ${option.attribute}, as frameworks write the ${option.property} prop.`,
    }))),
    ...Attributes.filter(({ name }) => name !== 'value').map((attribute) => ({ ...attribute, fieldName: attribute.property })),
    ...Labels.map(({ name, text, of }) => ({ name, type: 'string', default: quoted(text.trim()),
                                             summary: `The label of ${of}, in place of the Russian one.` })),
  ].map(({ name, fieldName, type, default: start, summary }) => ({
    name, ...(fieldName ? { fieldName } : {}), type: { text: type }, description: summary,
    ...(start === undefined ? {} : { default: start }),
  }));
  const members = [
    ...Properties.map(({ name, type, summary, attribute, reflects, readonly }) => ({
      kind: 'field', name, type: { text: type }, description: summary,
      ...(attribute ? { attribute } : {}), ...(reflects ? { reflects: true } : {}), ...(readonly ? { readonly: true } : {}),
    })),
    ...Methods.map(({ name, parameters, returns, summary }) => ({
      kind: 'method', name,
      ...(parameters ? { parameters: parameters.map((p) => ({ name: p.name, type: { text: p.type } })) } : {}),
      ...(returns === 'void' ? {} : { return: { type: { text: returns } } }), description: summary,
    })),
  ];
  const element = {
    kind: 'class', name: 'LarviksSeriesElement', tagName: 'larviks-series', customElement: true,
    superclass: { name: 'HTMLElement', package: 'global:' }, summary: Summary, description: Description,
    attributes, members,
    events: Events.map(({ name, type, summary }) => ({ name, type: { text: type }, description: summary })),
    slots: Labels.map(({ name, of }) => ({ name, description: `The label of ${of}; Russian by default.` })),
    cssParts: parts(),
    cssProperties: [...Colours.map(([name, , , what]) => [name, what]), ...Settings]
      .map(([name, what]) => ({ name: `--larviks-${name}`, description: what })),
  };
  const functions = {
    kind: 'variable', name: 'LarviksSeries', type: { text: 'LarviksSeriesFunctions' },
    description: 'ready, a promise that settles once the core has started; seriesLists(text, options); ' +
                 'shadowRootHTML(attributes) and elementHTML(attributes), the markup of an element with its lists; ' +
                 'styleHash, what a content-security policy adds to style-src to allow that markup\'s style.',
  };
  const module = (path) => ({
    kind: 'javascript-module', path, declarations: [element, functions],
    exports: [
      { kind: 'custom-element-definition', name: 'larviks-series', declaration: { name: 'LarviksSeriesElement', module: path } },
      ...['LarviksSeriesElement', 'LarviksSeries'].map((name) => ({ kind: 'js', name, declaration: { name, module: path } })),
    ],
  });
  return `${JSON.stringify({ schemaVersion: '2.1.0', readme: 'README.md', modules: [module('larviks-series.js')] }, null, 2)}\n`;
}

// A description's type as TypeScript: DOM names through DomType.
function tsType({ type, dom = [] }) {
  return dom.reduce((text, name) => text.replace(new RegExp(`\\b${name}\\b`), `DomType<'${name}'>`), type);
}

const docComment = (text, indent = '  ') => `${indent}/** ${text} */\n`;

// What a framework may give the element: each attribute by the name of its
// property where it has one, as the frameworks' props name them.
function attributeProps() {
  const props = [
    ...Attributes.map((attribute) => [attribute.property ?? attribute.name, attribute.type, attribute.summary]),
    ...Labels.map(({ name, of }) => [name, 'string', `The label of ${of}, in place of the Russian one.`]),
  ];
  return props.map(([name, type, summary]) => `${docComment(summary)}  ${key(name)}?: ${type};\n`).join('');
}

function declarations() {
  const optionFields = (readonly) => Options.map(({ property, summary }) =>
    `${docComment(`${summary}.`)}  ${readonly ? 'readonly ' : ''}${property}${readonly ? '' : '?'}: boolean;\n`).join('');
  const properties = Properties.map((property) =>
    `${docComment(property.summary)}  ${property.readonly ? 'readonly ' : ''}${property.name}: ${tsType(property)};\n`).join('');
  const methods = Methods.map(({ name, parameters = [], returns, summary }) =>
    `${docComment(summary)}  ${name}(${parameters.map((p) => `${p.name}: ${p.type}`).join(', ')}): ${returns};\n`).join('');
  const update = Events.find(({ name }) => name === 'larviks-series-update');
  return `// Types of the <larviks-series> element and the LarviksSeries functions
// (larviks-series.js, also as a CommonJS module; index.d.mts gives them to
// module imports; react.d.ts and vue.d.ts add the element to JSX and to Vue's
// templates). ${Made}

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
${optionFields(false)}}

/** The element's attributes, each by its property's name where it has one: its props in React and Vue, and the starting state that shadowRootHTML and elementHTML write. */
export interface LarviksSeriesAttributes extends LarviksSeriesOptions {
${attributeProps()}}

/** The element's state after an update: the \`larviks-series-update\` event's detail and \`current\`. */
export interface LarviksSeriesUpdateDetail extends LarviksSeriesLists {
  /** The state-series entries, as the core makes them, or none. */
  readonly stateEntries: readonly string[];
  /** The private-series entries, as the core makes them, or none. */
  readonly privateEntries: readonly string[];
${optionFields(true)}}

/** ${update.summary} */
export type LarviksSeriesUpdateEvent = Omit<DomType<'CustomEvent'>, 'detail'> & { readonly detail: LarviksSeriesUpdateDetail };

export interface LarviksSeriesFunctions {
  /**
   * Settles once the series core has started; rejects, with a message naming what the page must allow, when it
   * cannot, or with the core's failure once it has stopped.
   */
  readonly ready: Promise<void>;
  /** The lists of \`text\` as the box would take it (its first line, at most two characters); reads only the options' own properties. */
  seriesLists(text: string, options?: LarviksSeriesOptions | null): Promise<LarviksSeriesLists>;
  /** The element's panel with its lists, as a declarative shadow root (\`<template shadowrootmode="open">\`) to put inside the element. */
  shadowRootHTML(attributes?: LarviksSeriesAttributes | null): string;
  /** The whole element: its attributes and that shadow root. */
  elementHTML(attributes?: LarviksSeriesAttributes | null): string;
  /** What a page's content-security policy adds to style-src to allow that markup's <style>: \`'sha256-…'\`. */
  readonly styleHash: string;
}

/**
 * The <larviks-series> element: a form control whose value is the pair in its box. Defined where the page has
 * \`customElements\`; elsewhere (a server) the class exists but is not an element.
 */
export interface LarviksSeriesElement extends DomType<'HTMLElement'> {
${properties}${methods}}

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
`;
}

// The element's own events as props: React names them as the event, Vue
// with a capital after "on".
const ownEvents = (name) => Events.filter((event) => event.name.includes('-')).map((event) =>
  `  ${quoted(name(event.name))}?: (event: ${event.type}) => void;\n`).join('');

function react() {
  return `// <larviks-series> in React's JSX (React 19 sets the element's properties and
// listens to its events by name): import type {} from 'larviks-series/react'.
// ${Made}
import type { DetailedHTMLProps, HTMLAttributes } from 'react';
import type { LarviksSeriesAttributes, LarviksSeriesElement, LarviksSeriesUpdateDetail } from './larviks-series.js';

export interface LarviksSeriesProps
  extends DetailedHTMLProps<HTMLAttributes<LarviksSeriesElement>, LarviksSeriesElement>, LarviksSeriesAttributes {
${ownEvents((name) => `on${name}`)}}

declare module 'react' {
  namespace JSX {
    interface IntrinsicElements {
      'larviks-series': LarviksSeriesProps;
    }
  }
}
`;
}

function vue() {
  return `// <larviks-series> in Vue's templates (with v-model on its value):
// import type {} from 'larviks-series/vue'. The application's compiler
// options must take it as a custom element (isCustomElement).
// ${Made}
import type { DefineComponent } from 'vue';
import type { LarviksSeriesAttributes, LarviksSeriesUpdateDetail } from './larviks-series.js';

export interface LarviksSeriesVueProps extends LarviksSeriesAttributes {
${ownEvents((name) => `on${name[0].toUpperCase()}${name.slice(1)}`)}}

declare module 'vue' {
  interface GlobalComponents {
    'larviks-series': DefineComponent<LarviksSeriesVueProps>;
  }
}
`;
}

// Each file's text, by its name in web/.
export function describe() {
  return { 'custom-elements.json': manifest(), 'larviks-series.d.ts': declarations(), 'react.d.ts': react(), 'vue.d.ts': vue() };
}

// The files whose committed text is not what describe() writes.
export function stale(dir = webDir) {
  return Object.entries(describe()).filter(([name, text]) => {
    try {
      return readFileSync(join(dir, name), 'utf8') !== text;
    } catch {
      return true;
    }
  }).map(([name]) => name);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  if (process.argv[2] === '--check') {
    const differing = stale();
    if (differing.length) {
      console.error(`describe: ${differing.join(', ')} not what web/src/description.js describes: run scripts/web --build`);
      process.exit(1);
    }
  } else {
    for (const [name, text] of Object.entries(describe())) writeFileSync(join(webDir, name), text);
  }
}
