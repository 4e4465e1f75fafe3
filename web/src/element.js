// The page side of the series core: the LarviksSeries functions and the
// <larviks-series> element. It starts the core once; the rules are
// all in the core, this only moves text between it and the page. It imports
// anywhere: without a DOM (a server, a test runner) the functions work, the
// element's markup can be written, and no element is defined.
import { startCore } from './core.js';
import { Attributes, Labels, Lists, Options, optionAttributes } from './description.js';
import { BoxLength, escapeHtml, panelTree, toHtml, toNodes } from './panel.js';
import { Styles } from './styles.js';

/* global LARVIKS_STYLE_HASH */
// The source expression that allows the <style> of the markup below in a
// page's style-src; build.mjs works it out.
const StyleHash = typeof LARVIKS_STYLE_HASH === 'string' ? LARVIKS_STYLE_HASH : '';

const Text = {
  Copied: 'Скопировано',
  CopyFailed: 'Не удалось скопировать: список выделен, нажмите Ctrl+C',
  NotStarted: 'Расчёт серий не запустился: ',
  WasmRefused: 'страница не разрешает WebAssembly. Чтобы серии считались, политика безопасности ' +
               'страницы (Content-Security-Policy) должна разрешать \'wasm-unsafe-eval\' в script-src.',
  NoOption: 'ядро не знает параметра ',
  Stopped: 'Расчёт серий остановился из-за внутренней ошибки: ',
  Reload: '. Поля отключены; обновите страницу.',
  Missing: 'Введите первые две буквы серии.',
  TooShort: 'Введите вторую букву серии.',
  ClearedOne: 'Списки очищены: в поле одна буква, а нужны две',
  ClearedEmpty: 'Списки очищены: поле пусто',
};

// The core compiles and starts as the script runs, so an element can show its
// first lists with the page. A failure reaches the page as each element's
// message and as the rejection of LarviksSeries.ready.
let core = null;
let coreFailure = null;
try {
  core = startCore();
} catch (error) {
  coreFailure = error;
}
let coreReady;
// What each element on the page does when the core stops.
const connected = new Set();
let StateCount = 0;
// Each option's bit in the core's options, found by its name there.
let OptionBits = [];
if (!coreFailure) {
  StateCount = core.exports.LarviksStateCount();
  const names = coreText(0).split(' ');
  const unknown = Options.find(({ property }) => !names.includes(property));
  if (unknown) coreFailure = new Error(Text.NoOption + unknown.property);
  OptionBits = Options.map(({ property }) => 1 << names.indexOf(property));
}
if (coreFailure) {
  // Inlined WebAssembly that does not compile is WebAssembly the page refused.
  const refused = typeof WebAssembly !== 'undefined' && coreFailure instanceof WebAssembly.CompileError;
  failCore(new Error(Text.NotStarted + (refused ? Text.WasmRefused : coreFailure.message), { cause: coreFailure }));
} else {
  coreReady = Promise.resolve();
}

// A core that failed, at start or later (a trap), is never called again: its
// memory may be half-written. Every element then says so and takes no input.
function failCore(error) {
  core = null;
  coreFailure = error;
  coreReady = Promise.reject(error);
  coreReady.catch(() => {});  // each element shows the failure; callers still get it
  for (const showFailure of connected) showFailure();
}

function stopped(error) {
  const what = error instanceof Error ? `${error.name}: ${error.message}` : String(error);
  return new Error(Text.Stopped + what + Text.Reload, { cause: error });
}

function coreText(which) {
  const at = core.exports.LarviksText(which) >> 1;
  const length = core.exports.LarviksTextLength(which);
  return String.fromCharCode.apply(null, core.units.subarray(at, at + length));
}

// Lists with no entries (each its own array: a page may tell them apart).
const noEntries = () => ({ stateEntries: Object.freeze([]), privateEntries: Object.freeze([]) });

// The entries of the lists the last cycle wrote, as the core made them.
function coreEntries() {
  const count = core.exports.LarviksEntryCount();
  if (count === 0) return noEntries();
  const text = coreText(4);
  const at = core.exports.LarviksEntryEnds() >> 2;
  const entries = [];
  let start = 0;
  for (const end of core.words.subarray(at, at + count)) {
    entries.push(text.slice(start, end));
    start = end;
  }
  return { stateEntries: Object.freeze(entries.slice(0, StateCount)), privateEntries: Object.freeze(entries.slice(StateCount)) };
}

// One update cycle over a prefix box holding `text` (at most two units, see
// pairText), with the options `checked` turns on (by property). Throws the
// core's own error when it fails, after which the core is gone.
function runCycle(text, checked) {
  try {
    const memory = core.units;
    const input = core.exports.LarviksInput() >> 1;
    for (let i = 0; i < text.length; ++i) memory[input + i] = text.charCodeAt(i);
    const bits = Options.reduce((mask, { property }, i) => (checked[property] ? mask | OptionBits[i] : mask), 0);
    const rewritten = core.exports.LarviksUpdate(text.length, bits);
    return { prefix: rewritten ? coreText(1) : text, stateSeries: coreText(2), privateSeries: coreText(3), ...coreEntries() };
  } catch (error) {
    failCore(stopped(error));
    throw coreFailure;
  }
}

// The one rule for a text given from outside, by a script (`value`, the
// attribute, seriesLists) or a paste: what a paste would leave in an empty box,
// the first line, at most two units of it, never half a character.
function firstLine(text, room) {
  let line = text.slice(0, Math.min(text.search(/[\r\n]|$/), room));
  if (/[\uD800-\uDBFF]$/.test(line)) line = line.slice(0, -1);
  return line;
}

const pairText = (text) => firstLine(String(text ?? ''), BoxLength);

// What an object given from outside says of itself, never what its prototype
// (perhaps polluted) says.
const own = (object, key) => (object !== null && object !== undefined && Object.hasOwn(object, key) ? object[key] : undefined);
// An option given as an attribute's text is on unless it reads "false", as a
// framework writes a false prop; given as anything else, as that is true or not.
const optionOn = (given) => (typeof given === 'string' ? given !== 'false' : Boolean(given));
const optionsOf = (given, name = (option) => option.property) =>
  Object.fromEntries(Options.map((option) => [option.property, optionOn(own(given, name(option)))]));

// The lists of a text typed into an empty prefix box: `prefix` is what the
// box then holds; both lists are empty unless the text is a pair.
async function seriesLists(text, options) {
  if (typeof text !== 'string') throw new TypeError('LarviksSeries.seriesLists: text must be a string');
  const checked = optionsOf(options);
  await coreReady;
  if (!core) throw coreFailure;
  const { prefix, stateSeries, privateSeries } = runCycle(pairText(text), checked);
  return { prefix, stateSeries, privateSeries };
}

// Latin letters that look like Cyrillic ones, the commonest typing mistake:
// the rule takes them as no letters at all. The core knows which they are.
function lookAlikeHint(text) {
  const found = [];
  for (const c of new Set(text)) {
    const cyrillic = c.length === 1 ? core.exports.LarviksLookAlike(c.charCodeAt(0)) : 0;
    if (cyrillic) found.push([c, String.fromCharCode(cyrillic)]);
  }
  if (found.length === 0) return '';
  const quoted = (letters) => letters.map((c) => `«${c}»`).join(', ');
  const latin = quoted(found.map(([c]) => c));
  const cyrillic = quoted(found.map(([, c]) => c));
  return found.length === 1
    ? `${latin} — латинская буква. Серия пишется русскими: ${cyrillic}.`
    : `${latin} — латинские буквы. Серия пишется русскими: ${cyrillic}.`;
}

// What the live region says: the lists that appeared, or that they went and why.
function announcement({ prefix, stateEntries, privateEntries }, hadLists) {
  if (stateEntries.length > 0) {
    return `${stateEntries.length} государственных и ${privateEntries.length} частных серий ` +
           (prefix === '' ? 'из одних букв' : `для ${prefix}`);
  }
  if (!hadLists) return '';
  return prefix === '' ? Text.ClearedEmpty : Text.ClearedOne;
}

// The attributes of an element's starting state, given by attribute name or,
// for an option, by property name too (as frameworks' props name them).
function startingState(given) {
  const value = own(given, 'value');
  const checked = optionsOf(given, (option) => (own(given, option.property) !== undefined ? option.property : option.attribute));
  const labels = Object.fromEntries(Labels.flatMap(({ name }) => (typeof own(given, name) === 'string' ? [[name, own(given, name)]] : [])));
  return { value: value === undefined || value === null ? null : String(value), checked, labels };
}

// The element's panel with the lists of its starting state, as a declarative
// shadow root: the page shows them with its first paint, before any script,
// and the element takes the panel over as it is when it is defined.
function shadowRootHTML(attributes) {
  if (!core) throw coreFailure;
  const { value, checked, labels } = startingState(attributes);
  const typed = pairText(value);
  const lists = runCycle(typed, checked);
  const hint = lookAlikeHint(typed);
  const tree = panelTree({
    value: lists.prefix, checked, lists: { state: lists.stateSeries, private: lists.privateSeries },
    hint, live: [announcement(lists, false), hint].filter(Boolean).join('. '), labels,
    disabled: optionOn(own(attributes, 'disabled') ?? false),
  });
  return `<template shadowrootmode="open" shadowrootdelegatesfocus><style>${Styles}</style>${toHtml(tree)}</template>`;
}

// The whole element: its attributes and that shadow root.
function elementHTML(attributes) {
  const { value, checked, labels } = startingState(attributes);
  const written = [];
  if (value !== null) written.push(['value', value]);
  for (const option of Options) if (checked[option.property]) written.push([option.attribute, '']);
  for (const { name, type } of Attributes.filter((attribute) => attribute.name !== 'value')) {
    const given = own(attributes, name);
    if (type === 'boolean' ? optionOn(given ?? false) : given !== undefined && given !== null) {
      written.push([name, type === 'boolean' ? '' : String(given)]);
    }
  }
  written.push(...Object.entries(labels));
  const markup = written.map(([name, text]) => (text === '' ? ` ${name}` : ` ${name}="${escapeHtml(text)}"`)).join('');
  return `<larviks-series${markup}>${shadowRootHTML(attributes)}</larviks-series>`;
}

let sharedSheet = null;

// A constructed sheet passes a strict style-src; a <style> element is the
// fallback for browsers without one.
function adoptStyles(root) {
  if ('adoptedStyleSheets' in root && typeof CSSStyleSheet.prototype.replaceSync === 'function') {
    if (!sharedSheet) {
      sharedSheet = new CSSStyleSheet();
      sharedSheet.replaceSync(Styles);
    }
    root.adoptedStyleSheets = [sharedSheet];
  } else {
    const style = document.createElement('style');
    style.textContent = Styles;
    root.append(style);
  }
}

let panelTemplate = null;

// Each element's panel, a copy of one built once: a page of many elements
// clones much faster than it would build them.
function clonePanel() {
  panelTemplate ??= toNodes(document, panelTree({}));
  return panelTemplate.cloneNode(true);
}

// A browser without field-sizing grows a list to its text by script.
const listsSizeThemselves = typeof CSS !== 'undefined' && CSS.supports('field-sizing', 'content');

// The undo and redo keys, by letter where the layout has Latin letters and
// by key position where it has not (Ctrl+Я is Ctrl+Z on a Russian keyboard).
function historyKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const letter = /^[a-z]$/i.test(event.key) ? event.key.toLowerCase() : { KeyZ: 'z', KeyY: 'y' }[event.code];
  if (letter === 'z') return event.shiftKey ? 'redo' : 'undo';
  if (letter === 'y' && !event.shiftKey && !event.metaKey) return 'redo';
  return null;
}

const HistoryDepth = 100;

const LabelNames = Labels.map(({ name }) => name);
const OptionAttributes = new Map(Options.flatMap((option, i) => optionAttributes(option).map((name) => [name, i])));
// The state a script may set before the element is defined, taken over at
// the upgrade: the options first, the value last.
const TakenOver = [...Options.map(({ property }) => property), 'required', 'disabled', 'name', 'value'];

// Where there is no DOM, the class still exists (so that an import works)
// but is never defined as an element.
const ElementBase = typeof HTMLElement === 'function' ? HTMLElement : class {};

class LarviksSeriesElement extends ElementBase {
  static formAssociated = true;
  static observedAttributes = ['value', ...OptionAttributes.keys(), 'required', ...LabelNames];

  #internals;
  #root;
  #box;
  #hint;
  #checks;
  #state;
  #private;
  #live;
  #alert;
  #labels = {};
  #current;
  #history = [];
  #historyAt = -1;
  #disabled = false;
  #listsShown = false;
  #committed = '';
  #customError = '';
  #upgradeAttributes = new Map();
  #onFailure = () => this.#showFailure();
  #rewritePending = false;
  // The box's text before the user's edit now under way, or null.
  #editing = null;

  constructor() {
    super();
    this.#internals = this.attachInternals();
    // A server's declarative root is taken over as it stands, lists and all.
    let root = this.#internals.shadowRoot;
    const adopted = root !== null && this.#find(root);
    if (!adopted) {
      root ??= this.attachShadow({ mode: 'open', delegatesFocus: true });
      root.replaceChildren();
      adoptStyles(root);
      const panel = clonePanel();
      root.append(panel);
      this.#find(root);
    }
    this.#root = root;
    this.#current = this.#snapshot({ stateSeries: '', privateSeries: '', ...noEntries() });

    const box = this.#box;
    box.addEventListener('keydown', (event) => this.#keydown(event));
    box.addEventListener('beforeinput', (event) => this.#beforeInput(event));
    // The page hears the box's input as the element's own, once the cycle has
    // rewritten the box and before the update event (as a native input's
    // listeners hear it before anything a framework renders on). The prefix is
    // written back only once an input method's composition ends.
    box.addEventListener('input', (event) => {
      event.stopImmediatePropagation();
      if (event.isComposing) {
        this.#forward(event);
        return;
      }
      this.#userChange(event, true, event);
    });
    box.addEventListener('compositionend', (event) => {
      const composed = box.value;
      this.#userChange(event, true, null);
      if (box.value !== composed) this.#forward({ inputType: 'insertCompositionText', data: event.data });
    });
    box.addEventListener('blur', () => this.#commit());
    for (const check of this.#checks) {
      check.addEventListener('input', (event) => {
        event.stopImmediatePropagation();
        this.#userChange(event, false, {});
      });
      // A check box's change stays inside the shadow root; the element's is the page's.
      check.addEventListener('change', () => this.#changed());
    }

    if (!core) this.#showFailure();
    this.#takeOver(adopted);
  }

  // The panel's controls in `root`; false when it lacks one (not this
  // element's panel), and then nothing is kept.
  #find(root) {
    const find = (id) => root.getElementById(id);
    const found = { box: find('prefix'), hint: find('hint'), live: find('live'), alert: find('alert'),
                    checks: Options.map(({ attribute }) => find(attribute)) };
    const lists = Lists.map(({ name }) => [find(`${name}-series`), find(`${name}-series-copy`), find(`${name}-series-status`)]);
    const labels = Object.fromEntries(LabelNames.map((name) => [name, root.querySelector(`slot[name="${name}"]`)]));
    if ([...Object.values(found), ...found.checks, ...lists.flat(), ...Object.values(labels)].some((node) => !node)) return false;
    this.#box = found.box;
    this.#hint = found.hint;
    this.#live = found.live;
    this.#alert = found.alert;
    this.#checks = found.checks;
    [this.#state, this.#private] = lists.map((controls) => this.#list(...controls));
    this.#labels = labels;
    return true;
  }

  // At an upgrade, the attributes the element already has give its starting
  // state in one cycle (an adopted panel keeps what it shows where none is
  // given), with the properties a script gave it before its class was defined
  // on top; the attribute callbacks that the upgrade then makes for them are
  // skipped.
  #takeOver(adopted) {
    for (const name of LarviksSeriesElement.observedAttributes) {
      const value = this.getAttribute(name);
      if (value !== null) this.#upgradeAttributes.set(name, value);
    }
    this.#record();
    for (const name of LabelNames) {
      if (this.hasAttribute(name)) this.#setLabel(name, this.getAttribute(name));
    }
    Options.forEach((option, i) => {
      if (optionAttributes(option).some((name) => this.hasAttribute(name))) this.#checks[i].checked = this.#optionAttribute(option);
    });
    if (this.hasAttribute('value')) this.#box.value = pairText(this.getAttribute('value'));
    if (!listsSizeThemselves && adopted) for (const list of [this.#state, this.#private]) list.fit();
    if (core && (this.#box.value !== '' || this.#checks.some((check) => check.checked))) {
      this.#cycle(true);
      this.#announce(null);
      this.#committed = this.#box.value;
    } else if (this.hasAttribute('required')) {
      this.#validate();
    }
    for (const property of TakenOver) {
      if (!Object.hasOwn(this, property)) continue;
      const value = this[property];
      delete this[property];
      this[property] = value;
    }
  }

  connectedCallback() {
    connected.add(this.#onFailure);
    if (!core) this.#showFailure();
    if (this.#rewritePending) queueMicrotask(() => this.#rewritten());
  }

  disconnectedCallback() {
    connected.delete(this.#onFailure);
  }

  // Each attribute sets its part of the state, in the markup and whenever it
  // changes later; the properties read and write the state as it is now.
  attributeChangedCallback(name, _old, value) {
    if (this.#upgradeAttributes.has(name)) {
      const taken = this.#upgradeAttributes.get(name);
      this.#upgradeAttributes.delete(name);
      if (taken === value) return;
    }
    if (name === 'value') this.#setValue(value, false);
    else if (OptionAttributes.has(name)) this.#setOption(OptionAttributes.get(name), this.#optionAttribute(Options[OptionAttributes.get(name)]), false);
    else if (name === 'required') this.#validate();
    else this.#setLabel(name, value);
  }

  // An option is on when any of its attributes is there and does not read "false".
  #optionAttribute(option) {
    return optionAttributes(option).some((name) => this.hasAttribute(name) && optionOn(this.getAttribute(name)));
  }

  #setLabel(name, text) {
    const shown = text ?? Labels.find((label) => label.name === name).text;
    if (this.#labels[name].textContent !== shown) this.#labels[name].textContent = shown;
  }

  get value() { return this.#box.value; }
  set value(text) {
    // A framework that renders while the user edits puts back the text being
    // replaced, which it has not heard of yet: the edit stands.
    if (this.#editing !== null && this.#box.value !== this.#editing && pairText(text) === this.#editing) return;
    this.#setValue(text, true);
  }

  static {
    Options.forEach((option, i) => Object.defineProperty(this.prototype, option.property, {
      get() { return this.#checks[i].checked; },
      set(on) { this.#setOption(i, on, true); },
      configurable: true,
    }));
  }

  get stateSeries() { return this.#current.stateSeries; }
  get privateSeries() { return this.#current.privateSeries; }
  get stateEntries() { return this.#current.stateEntries; }
  get privateEntries() { return this.#current.privateEntries; }
  // The state now, as the last update event gave it: for a listener that
  // comes late.
  get current() { return this.#current; }

  get name() { return this.getAttribute('name') ?? ''; }
  set name(value) { this.setAttribute('name', value); }
  get required() { return this.hasAttribute('required'); }
  set required(on) { this.toggleAttribute('required', Boolean(on)); }
  get disabled() { return this.hasAttribute('disabled'); }
  set disabled(on) { this.toggleAttribute('disabled', Boolean(on)); }
  get type() { return this.localName; }
  get form() { return this.#internals.form; }
  get labels() { return this.#internals.labels; }
  get validity() { return this.#internals.validity; }
  get validationMessage() { return this.#internals.validationMessage; }
  get willValidate() { return this.#internals.willValidate; }
  checkValidity() { return this.#internals.checkValidity(); }
  reportValidity() { return this.#internals.reportValidity(); }
  setCustomValidity(message) {
    this.#customError = String(message ?? '');
    this.#validate();
  }

  formResetCallback() {
    Options.forEach((option, i) => { this.#checks[i].checked = this.#optionAttribute(option); });
    this.#box.value = pairText(this.getAttribute('value'));
    this.#scripted(true);
  }

  formDisabledCallback(disabled) {
    this.#disabled = disabled;
    this.#setDisabled();
  }

  formStateRestoreCallback(state) {
    if (typeof state !== 'string') return;
    try {
      const saved = JSON.parse(state);
      Options.forEach(({ property }, i) => { this.#checks[i].checked = saved[property] === true; });
      this.#box.value = pairText(typeof saved.value === 'string' ? saved.value : '');
      this.#scripted(true);
    } catch {
      // a state this element did not save
    }
  }

  // The message of a core that failed, the controls off: for every element
  // on the page when the core stops.
  #showFailure() {
    if (this.#alert.textContent !== coreFailure.message) {
      this.#alert.textContent = coreFailure.message;
      this.#alert.hidden = false;
    }
    this.#setDisabled();
  }

  #setDisabled() {
    const off = this.#disabled || !core;
    for (const control of [this.#box, ...this.#checks]) if (control.disabled !== off) control.disabled = off;
  }

  // A script's text keeps to the box's rules; when the element rewrites it
  // (the case, a second line, a third letter), it says so with the events a
  // framework's binding listens to, so that its model follows the box.
  #setValue(text, byProperty) {
    const given = String(text ?? '');
    this.#box.value = pairText(given);
    this.#scripted(true);
    if (byProperty && this.#box.value !== given) this.#rewrite();
  }

  #setOption(i, on, byProperty) {
    const check = this.#checks[i];
    const checked = Boolean(on);
    if (check.checked === checked) return;
    const before = this.#box.value;
    check.checked = checked;
    this.#scripted(false);
    if (byProperty && this.#box.value !== before) this.#rewrite();
  }

  // One cycle for a script's (or the form's) change; what the box then holds
  // is where a later change counts from.
  #scripted(typed) {
    this.#cycle(typed);
    this.#announce(null);
    this.#committed = this.#box.value;
  }

  #rewrite() {
    if (!core) return;
    this.#rewritePending = true;
    queueMicrotask(() => this.#rewritten());
  }

  // After the framework's own work: it sets the text while it renders (Vue
  // would not render again from inside), or before it puts the element in the
  // page (React), where no listener of its would hear.
  #rewritten() {
    if (!this.#rewritePending || !this.isConnected) return;
    this.#rewritePending = false;
    this.dispatchEvent(new Event('input', { bubbles: true, composed: true }));
    this.dispatchEvent(new Event('change', { bubbles: true }));
  }

  // A change the user made (typed, pasted, undone, toggled): one cycle, then
  // the page's input event (`input`: the browser's event to pass on, or what
  // to say of the element's own change, or null for none), then the update.
  #userChange(event, typed, input) {
    this.#cycle(typed);
    if (input) this.#forward(input);
    this.#announce(event);
    this.#editing = null;
  }

  #forward({ inputType = '', data = null, isComposing = false }) {
    this.dispatchEvent(new InputEvent('input', { bubbles: true, composed: true, inputType, data, isComposing }));
  }

  // The box's text as the user left it, as a text field's change: on leaving
  // the box or pressing Enter, when it differs from the last one.
  #commit() {
    if (this.#box.value === this.#committed) return;
    this.#changed();
  }

  #changed() {
    this.#committed = this.#box.value;
    this.dispatchEvent(new Event('change', { bubbles: true }));
  }

  #list(text, copy, status) {
    copy.addEventListener('click', () => this.#copy(text, status));
    const fit = () => {
      text.style.height = '';
      if (text.scrollHeight > text.clientHeight) text.style.height = `${text.scrollHeight + 2}px`;
    };
    return {
      text, status, fit,
      show(value) {
        if (text.value === value) return;
        text.value = value;
        copy.disabled = value === '';
        status.textContent = '';
        if (!listsSizeThemselves) fit();
      },
    };
  }

  #keydown(event) {
    if (event.key === 'Enter' && !event.isComposing) {
      this.#commit();
      this.#submit();
      return;
    }
    const step = historyKey(event);
    if (step) {
      event.preventDefault();
      this.#travel(step === 'undo' ? -1 : 1);
    }
  }

  // Enter submits the form as it would from a text field: through its default
  // button where it has one.
  #submit() {
    const form = this.#internals.form;
    if (!form) return;
    const button = [...form.elements].find((element) => element.type === 'submit' || element.type === 'image');
    if (button) {
      if (!button.disabled) button.click();
    } else {
      form.requestSubmit();
    }
  }

  #beforeInput(event) {
    // The box's own history is this element's: the browser's would put back
    // texts that the cycle has since rewritten.
    if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
      event.preventDefault();
      this.#travel(event.inputType === 'historyUndo' ? -1 : 1);
      return;
    }
    // From here until the input event is passed on, a write of the text being
    // replaced is a framework's stale render; an edit that never comes (one
    // refused) ends with the task.
    const editing = this.#box.value;
    this.#editing = editing;
    setTimeout(() => { if (this.#editing === editing) this.#editing = null; });
    if (!event.inputType.startsWith('insertFromPaste')) return;
    // A paste keeps what precedes its first line break, and what of that
    // fits, where the browser would join the lines.
    const text = event.dataTransfer?.getData('text/plain') ?? event.data ?? '';
    if (text.search(/[\r\n]/) < 0) return;
    event.preventDefault();
    const box = this.#box;
    const start = box.selectionStart, end = box.selectionEnd;
    const line = firstLine(text, Math.max(0, box.maxLength - (box.value.length - (end - start))));
    box.setRangeText(line, start, end, 'end');
    if (box.value === editing) {
      this.#editing = null;
      return;
    }
    this.#userChange(event, true, { inputType: event.inputType, data: line });
  }

  // Undo and redo go from one box the user saw to another, and run the cycle
  // over it, so the lists always match the box.
  #travel(step) {
    const at = this.#historyAt + step;
    if (at < 0 || at >= this.#history.length || !core) return;
    this.#historyAt = at;
    const before = this.#box.value;
    const { value, start, end } = this.#history[at];
    this.#box.value = value;
    this.#box.setSelectionRange(start, end);
    this.#userChange(null, false, value !== before && { inputType: step < 0 ? 'historyUndo' : 'historyRedo' });
  }

  #record() {
    const box = this.#box;
    // A box without the focus has its caret at the end; asking it would make
    // the browser compute every style on the page, for each element a page
    // creates.
    const focused = this.#root.activeElement === box;
    const entry = { value: box.value, start: focused ? box.selectionStart : box.value.length,
                    end: focused ? box.selectionEnd : box.value.length };
    if (this.#history[this.#historyAt]?.value === entry.value) return;
    this.#history.length = this.#historyAt + 1;
    this.#history.push(entry);
    if (this.#history.length > HistoryDepth) this.#history.shift();
    this.#historyAt = this.#history.length - 1;
  }

  #snapshot({ stateSeries, privateSeries, stateEntries, privateEntries }) {
    return Object.freeze({
      prefix: this.#box.value, stateSeries, privateSeries, stateEntries, privateEntries,
      ...Object.fromEntries(Options.map(({ property }, i) => [property, this.#checks[i].checked])),
    });
  }

  // An empty box is missing (where the pair is required), one letter too
  // short; the messages point at the box.
  #validate() {
    const box = this.#box.value;
    if (this.#customError) this.#internals.setValidity({ customError: true }, this.#customError, this.#box);
    else if (box === '' && this.required) this.#internals.setValidity({ valueMissing: true }, Text.Missing, this.#box);
    else if (box !== '' && this.#current.stateSeries === '') {
      this.#internals.setValidity({ tooShort: true }, Text.TooShort, this.#box);
    } else this.#internals.setValidity({});
  }

  // One cycle over the box and the options as they are now; `typed` when the
  // box's text changed (by the user or a setter), which the history keeps.
  // A core that fails here leaves the element disabled with its message, and
  // the caller (a setter, an event) sees nothing thrown.
  #cycle(typed) {
    if (!core) return;
    const typedText = this.#box.value;
    const checked = Object.fromEntries(Options.map(({ property }, i) => [property, this.#checks[i].checked]));
    let lists;
    try {
      lists = runCycle(typedText, checked);
    } catch {
      this.#state.show('');
      this.#private.show('');
      this.#current = this.#snapshot({ stateSeries: '', privateSeries: '', ...noEntries() });
      this.#showFailure();
      return;
    }
    if (this.#box.value !== lists.prefix) this.#box.value = lists.prefix;
    this.#state.show(lists.stateSeries);
    this.#private.show(lists.privateSeries);
    if (typed) this.#record();

    const hint = lookAlikeHint(typed ? typedText : this.#box.value);
    if (hint !== this.#hint.textContent) {
      this.#hint.textContent = hint;
      this.#hint.hidden = hint === '';
    }
    const hadLists = this.#current.stateSeries !== '';
    this.#current = this.#snapshot(lists);
    const said = [announcement(this.#current, hadLists), hint].filter(Boolean).join('. ');
    if (said !== this.#live.textContent) this.#live.textContent = said;
    const { prefix } = this.#current;
    const saved = Object.fromEntries(Options.map(({ property }) => [property, this.#current[property]]));
    this.#internals.setFormValue(prefix, JSON.stringify({ value: prefix, ...saved }));
    this.#validate();
  }

  // The update event, after the cycle (and the input event) it tells of.
  #announce(event) {
    if (!core) return;
    this.#time(event, this.#current.stateSeries !== '');
    this.dispatchEvent(new CustomEvent('larviks-series-update', { bubbles: true, composed: true, detail: this.#current }));
  }

  // The performance entries a page asks for with the timing attribute: the
  // first lists shown, and the last update from the event that asked for it.
  // A browser without them loses only the entries.
  #time(event, listsShown) {
    if (!this.hasAttribute('timing')) return;
    try {
      if (listsShown && !this.#listsShown) {
        this.#listsShown = true;
        performance.mark('larviks-series:first-lists');
      }
      if (event) {
        performance.clearMeasures('larviks-series:update');
        performance.measure('larviks-series:update', { start: event.timeStamp });
      }
    } catch {
      // timing is never worth a failed update
    }
  }

  // Only the list copied says so: the clipboard holds one list at a time.
  async #copy(list, status) {
    for (const other of [this.#state.status, this.#private.status]) other.textContent = '';
    try {
      await navigator.clipboard.writeText(list.value);
      status.textContent = Text.Copied;
    } catch {
      list.focus();
      list.select();
      status.textContent = Text.CopyFailed;
    }
  }
}

const LarviksSeries = Object.freeze({
  // Settled once the core has started; rejected when it could not, or has
  // stopped since.
  get ready() { return coreReady; },
  seriesLists,
  shadowRootHTML,
  elementHTML,
  styleHash: StyleHash,
});

// One element on a page, whichever copies of the script it loads (the classic
// script and the module): a later copy gives the first one's.
let DefinedElement = LarviksSeriesElement;
let Functions = LarviksSeries;
if (typeof customElements !== 'undefined') {
  const defined = customElements.get('larviks-series');
  if (!defined) {
    customElements.define('larviks-series', LarviksSeriesElement);
  } else if (globalThis.LarviksSeries?.elementHTML) {
    DefinedElement = defined;
    Functions = globalThis.LarviksSeries;
  }
}
if (typeof window !== 'undefined' && !('LarviksSeries' in globalThis)) globalThis.LarviksSeries = LarviksSeries;

export { Functions as LarviksSeries, DefinedElement as LarviksSeriesElement };
