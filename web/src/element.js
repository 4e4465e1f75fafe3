// The page side of the series core: the LarviksSeries functions and the
// <larviks-series> element. It calls the core's factory once; the rules are
// all in the core, this only moves text between it and the page. It imports
// anywhere: without a DOM (a server, a test runner) the functions work and no
// element is defined.
import LarviksSeriesCore from 'larviks-series-core';

const Text = {
  Prefix: 'Первые две буквы серии:',
  StateSeries: ' Автомобильные серии номерных знаков стандарта 1959г / государственные серии номерных знаков стандарта 1977г ',
  PrivateSeries: ' Серии автомобилей индивидуальных владельцев стандарта 1977г ',
  Lowercase: 'осуществлять вывод строчными буквами',
  NoCommas: 'без запятых',
  Copy: 'Копировать',
  CopyState: ' государственные серии',
  CopyPrivate: ' частные серии',
  Copied: 'Скопировано',
  CopyFailed: 'Не удалось скопировать: список выделен, нажмите Ctrl+C',
  NotStarted: 'Расчёт серий не запустился: ',
  WasmRefused: 'страница не разрешает WebAssembly. Чтобы серии считались, политика безопасности ' +
               'страницы (Content-Security-Policy) должна разрешать \'wasm-unsafe-eval\' в script-src.',
  Stopped: 'Расчёт серий остановился из-за внутренней ошибки: ',
  Reload: '. Поля отключены; обновите страницу.',
  Missing: 'Введите первые две буквы серии.',
  TooShort: 'Введите вторую букву серии.',
  ClearedOne: 'Списки очищены: в поле одна буква, а нужны две',
  ClearedEmpty: 'Списки очищены: поле пусто',
};

// The core compiles its inlined WebAssembly as the factory runs, so an element
// can show its first lists with the page. What the core would print goes
// nowhere: a failure reaches the page as each element's message and as the
// rejection of LarviksSeries.ready.
let core = null;
let coreFailure = null;
try {
  core = LarviksSeriesCore({
    onAbort(what) { coreFailure ??= new Error(String(what)); },
    printErr() {},
  });
} catch (error) {
  coreFailure = error;
}
let coreReady;
// What each element on the page does when the core stops.
const connected = new Set();
const StateCount = core ? core._LarviksStateCount() : 0;
const PrivateCount = core ? core._LarviksPrivateCount() : 0;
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

function boxText(which) {
  const at = core._LarviksText(which) >> 1;
  const length = core._LarviksTextLength(which);
  return String.fromCharCode.apply(null, core.HEAPU16.subarray(at, at + length));
}

// One update cycle over a prefix box holding `text` (at most two units, see
// pairText). Throws the core's own error when it fails, after which the core
// is gone.
function runCycle(text, lowercase, noCommas) {
  try {
    const memory = core.HEAPU16;
    const input = core._LarviksInput() >> 1;
    for (let i = 0; i < text.length; ++i) memory[input + i] = text.charCodeAt(i);
    const rewritten = core._LarviksUpdate(text.length, lowercase ? 1 : 0, noCommas ? 1 : 0);
    return {
      prefix: rewritten ? boxText(1) : text,
      stateSeries: boxText(2),
      privateSeries: boxText(3),
    };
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

const BoxLength = 2;
const pairText = (text) => firstLine(String(text ?? ''), BoxLength);

// The lists of a text typed into an empty prefix box: `prefix` is what the
// box then holds; both lists are empty unless the text is a pair.
async function seriesLists(text, options) {
  if (typeof text !== 'string') throw new TypeError('LarviksSeries.seriesLists: text must be a string');
  const { lowercase = false, noCommas = false } = options ?? {};
  await coreReady;
  if (!core) throw coreFailure;
  return runCycle(pairText(text), Boolean(lowercase), Boolean(noCommas));
}

// A list holds StateCount or PrivateCount entries of one length, joined by a
// separator of one length, so it splits by position: an entry may itself hold
// a comma or a space.
function entries(list, count, noCommas) {
  if (list === '') return Object.freeze([]);
  const gap = noCommas ? 1 : 2;
  const length = (list.length - (count - 1) * gap) / count;
  return Object.freeze(Array.from({ length: count }, (_, i) => list.slice(i * (length + gap), i * (length + gap) + length)));
}

// Latin letters that look like Cyrillic ones, the commonest typing mistake:
// the rule takes them as no letters at all. The core knows which they are.
function lookAlikeHint(text) {
  const found = [];
  for (const c of new Set(text)) {
    const cyrillic = c.length === 1 ? core._LarviksLookAlike(c.charCodeAt(0)) : 0;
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
function announcement(prefix, state, priv, hadLists) {
  if (state.length > 0) {
    return `${state.length} государственных и ${priv.length} частных серий ` +
           (prefix === '' ? 'из одних букв' : `для ${prefix}`);
  }
  if (!hadLists) return '';
  return prefix === '' ? Text.ClearedEmpty : Text.ClearedOne;
}

// Colours: [property, light, dark]. Each follows the scheme the element is
// in: the page's color-scheme (and the system's where the page allows both),
// or --larviks-color-scheme set outright.
const Colours = [
  ['background', '#fff', '#1e1f22'], ['color', '#1b1b1b', '#e8e8e8'], ['border-color', '#767676', '#8c8c8c'],
  ['field-background', '#fff', '#121314'], ['list-background', '#f4f4f4', '#2a2b2f'],
  ['accent', '#1a5fb4', '#78aeed'], ['on-accent', '#fff', '#101010'], ['muted-color', '#595959', '#b0b0b0'],
  ['disabled-background', '#ebebeb', '#3a3b3f'], ['error-color', '#a51d2d', '#ff9b9b'],
  ['hint-color', '#7a4d00', '#f5c26b'],
];
const colours = (pick) => Colours.map(([name, light, dark]) => `--_${name}: var(--larviks-${name}, ${pick(light, dark)});`)
  .join(' ');

// The panel resets every inherited property, so nothing of the host page's
// styles reaches inside, except the text spacing a reader may set (line
// height, letter and word spacing), which it takes from the host.
const Styles = `
:host { display: block; content-visibility: auto; contain-intrinsic-size: auto 18em; line-height: 1.4; letter-spacing: normal; word-spacing: normal; ${colours((light) => light)} }
@supports (color: light-dark(#000, #fff)) {
  :host { ${colours((light, dark) => `light-dark(${light}, ${dark})`)} }
}
@supports not (color: light-dark(#000, #fff)) {
  @media (prefers-color-scheme: dark) { :host { ${colours((_, dark) => dark)} } }
}
:host([hidden]) { display: none; }
.panel { all: initial; display: block; box-sizing: border-box; max-width: var(--larviks-max-width, 62em);
  padding: 1em; border: 1px solid var(--_border-color); border-radius: 0.375em; background: var(--_background);
  color: var(--_color); font: var(--larviks-font, medium system-ui, "Liberation Sans", Arial, sans-serif);
  line-height: inherit; letter-spacing: inherit; word-spacing: inherit; color-scheme: var(--larviks-color-scheme); }
.prefix { display: flex; flex-wrap: wrap; align-items: center; gap: 0.4em; margin: 0;
  font-size: 1.25em; font-weight: 700; }
.box { box-sizing: border-box; width: 3.2em; margin: 0; padding: 0.1em 0.3em; border: 1px solid var(--_border-color);
  border-radius: 0.2em; font: inherit; letter-spacing: inherit; word-spacing: inherit; color: inherit;
  background: var(--_field-background); }
.hint { margin: 0.3em 0 0; font-size: 0.875em; color: var(--_hint-color); font-weight: 700; }
.frame { margin: 0.6em 0 0; padding: 0.5em 0.75em 0.75em; border: 1px solid var(--_border-color); border-radius: 0.25em; }
.caption { display: block; margin: 0 0 0.4em; font-size: 0.875em; }
.list { box-sizing: border-box; display: block; width: 100%; min-height: 2.6em; margin: 0; padding: 0.35em 0.5em;
  border: 1px solid var(--_border-color); border-radius: 0.25em; font: inherit; letter-spacing: inherit;
  word-spacing: inherit; color: inherit; background: var(--_list-background); resize: vertical; field-sizing: content;
  overflow-wrap: break-word; }
.actions { display: flex; flex-wrap: wrap; align-items: center; gap: 0.4em 0.75em; margin-top: 0.5em; }
.copy { margin: 0; padding: 0.3em 0.9em; border: 1px solid var(--_accent); border-radius: 0.25em;
  font: inherit; letter-spacing: inherit; word-spacing: inherit; color: var(--_on-accent); background: var(--_accent);
  cursor: pointer; }
.copy:disabled { border-color: var(--_border-color); color: var(--_muted-color); background: var(--_disabled-background);
  cursor: default; }
.options { display: flex; flex-wrap: wrap; gap: 0.5em 2em; margin: 0.75em 0 0; font-weight: 700; }
.option { display: inline-flex; align-items: center; gap: 0.45em; }
.check { flex: none; width: 1.1em; height: 1.1em; margin: 0; accent-color: var(--_accent); }
.box:disabled, .check:disabled { opacity: 0.6; }
.box:focus-visible, .list:focus-visible, .copy:focus-visible, .check:focus-visible {
  outline: 3px solid var(--_accent); outline-offset: 2px; }
.status { font-size: 0.875em; }
.alert { margin: 0.75em 0 0; color: var(--_error-color); font-weight: 700; }
.hint[hidden], .alert[hidden] { display: none; }
.hidden { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; overflow: hidden;
  clip-path: inset(50%); white-space: nowrap; border: 0; }
`;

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
    root.append(h('style', {}, Styles));
  }
}

// Elements built from attributes and text: nothing is ever parsed as markup.
function h(tag, attributes, ...children) {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  element.append(...children);
  return element;
}

function listFrame(name, caption, copyName) {
  const id = `${name}-series`;
  return h('section', { class: 'frame', part: `frame ${name}-frame` },
           h('label', { id: `${id}-caption`, class: 'caption', part: `caption ${name}-caption`, for: id }, caption),
           h('textarea', { id, class: 'list', part: `list ${name}-list`, readonly: '', rows: '2', spellcheck: 'false' }),
           h('div', { class: 'actions' },
             h('button', { id: `${id}-copy`, class: 'copy', part: `copy ${name}-copy`, type: 'button', disabled: '' },
               Text.Copy, h('span', { class: 'hidden' }, copyName)),
             h('span', { id: `${id}-status`, class: 'status', part: `status ${name}-status`, role: 'status' })));
}

let panelTemplate = null;

// Each element's panel, a copy of one built once: a page of many elements
// clones much faster than it would build them.
function clonePanel() {
  const slot = (name) => h('slot', { name }, Labels[name]);
  panelTemplate ??= h('div', { class: 'panel', part: 'panel', lang: 'ru' },
    h('div', { class: 'prefix', part: 'prefix' },
      h('label', { for: 'prefix', part: 'prefix-label' }, slot('prefix-label')),
      h('input', { id: 'prefix', class: 'box', part: 'box', type: 'text', maxlength: String(BoxLength), size: '2',
                   autocomplete: 'off', autocapitalize: 'off', spellcheck: 'false', 'aria-describedby': 'hint' })),
    h('p', { id: 'hint', class: 'hint', part: 'hint', hidden: '' }),
    listFrame('state', slot('state-label'), Text.CopyState),
    h('div', { class: 'options', part: 'options' },
      h('label', { for: 'lowercase', class: 'option', part: 'option lowercase lowercase-label' },
        h('input', { id: 'lowercase', class: 'check', part: 'checkbox lowercase-checkbox', type: 'checkbox' }),
        slot('lowercase-label')),
      h('label', { for: 'no-commas', class: 'option', part: 'option no-commas no-commas-label' },
        h('input', { id: 'no-commas', class: 'check', part: 'checkbox no-commas-checkbox', type: 'checkbox' }),
        slot('no-commas-label'))),
    listFrame('private', slot('private-label'), Text.CopyPrivate),
    h('p', { id: 'live', class: 'hidden', role: 'status' }),
    h('p', { id: 'alert', class: 'alert', part: 'alert', role: 'alert', hidden: '' }));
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

// The labels a page may replace, by attribute or by a slot of the same name.
const Labels = { 'prefix-label': Text.Prefix, 'state-label': Text.StateSeries, 'private-label': Text.PrivateSeries,
                 'lowercase-label': Text.Lowercase, 'no-commas-label': Text.NoCommas };
// The state a script may set before the element is defined, taken over at
// the upgrade; the options before the value, so that one cycle sees both.
const Properties = ['lowercase', 'noCommas', 'required', 'disabled', 'name', 'value'];

// Where there is no DOM, the class still exists (so that an import works)
// but is never defined as an element.
const ElementBase = typeof HTMLElement === 'function' ? HTMLElement : class {};

class LarviksSeriesElement extends ElementBase {
  static formAssociated = true;
  static observedAttributes = ['value', 'lowercase', 'no-commas', 'required', ...Object.keys(Labels)];

  #internals;
  #box;
  #hint;
  #lowercase;
  #noCommas;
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

  constructor() {
    super();
    this.#internals = this.attachInternals();
    const root = this.attachShadow({ mode: 'open', delegatesFocus: true });
    adoptStyles(root);
    const panel = clonePanel();
    const find = (selector) => panel.querySelector(selector);
    for (const name of Object.keys(Labels)) this.#labels[name] = find(`slot[name=${name}]`);
    this.#box = find('#prefix');
    this.#hint = find('#hint');
    this.#lowercase = find('#lowercase');
    this.#noCommas = find('#no-commas');
    this.#state = this.#list(find, 'state');
    this.#private = this.#list(find, 'private');
    this.#live = find('#live');
    this.#alert = find('#alert');
    root.append(panel);
    this.#current = this.#snapshot('', '');

    this.#box.addEventListener('keydown', (event) => this.#keydown(event));
    this.#box.addEventListener('beforeinput', (event) => this.#beforeInput(event));
    // The prefix is written back only once an input method's composition
    // ends; the input event then goes on to the page with the box rewritten.
    this.#box.addEventListener('input', (event) => { if (!event.isComposing) this.#update(event, true); });
    this.#box.addEventListener('compositionend', (event) => this.#update(event, true));
    this.#box.addEventListener('blur', () => this.#commit());
    for (const check of [this.#lowercase, this.#noCommas]) {
      check.addEventListener('input', (event) => this.#update(event, false));
      // A check box's change stays inside the shadow root; the element's is the page's.
      check.addEventListener('change', () => this.#changed());
    }

    this.#record();
    if (!core) this.#showFailure();
    this.#takeOver();
  }

  // At an upgrade, the attributes the element already has are set here, with
  // the properties a script gave it before its class was defined on top; the
  // attribute callbacks that the upgrade then makes for them are skipped.
  #takeOver() {
    for (const name of LarviksSeriesElement.observedAttributes) {
      const value = this.getAttribute(name);
      if (value === null) continue;
      this.#upgradeAttributes.set(name, value);
      this.#attribute(name, value);
    }
    for (const property of Properties) {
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
    this.#attribute(name, value);
  }

  #attribute(name, value) {
    if (name === 'value') this.#setValue(value, false);
    else if (name === 'lowercase') this.#setOption(this.#lowercase, value !== null);
    else if (name === 'no-commas') this.#setOption(this.#noCommas, value !== null);
    else if (name === 'required') this.#validate();
    else this.#labels[name].textContent = value ?? Labels[name];
  }

  get value() { return this.#box.value; }
  set value(text) { this.#setValue(text, true); }

  get lowercase() { return this.#lowercase.checked; }
  set lowercase(on) { this.#setOption(this.#lowercase, on); }
  get noCommas() { return this.#noCommas.checked; }
  set noCommas(on) { this.#setOption(this.#noCommas, on); }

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
    this.#lowercase.checked = this.hasAttribute('lowercase');
    this.#noCommas.checked = this.hasAttribute('no-commas');
    this.#box.value = pairText(this.getAttribute('value'));
    this.#update(null, true);
    this.#committed = this.#box.value;
  }

  formDisabledCallback(disabled) {
    this.#disabled = disabled;
    this.#setDisabled();
  }

  formStateRestoreCallback(state) {
    if (typeof state !== 'string') return;
    try {
      const { value, lowercase, noCommas } = JSON.parse(state);
      this.#lowercase.checked = lowercase === true;
      this.#noCommas.checked = noCommas === true;
      this.#box.value = pairText(typeof value === 'string' ? value : '');
      this.#update(null, true);
      this.#committed = this.#box.value;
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
    for (const control of [this.#box, this.#lowercase, this.#noCommas]) control.disabled = off;
  }

  // A script's text keeps to the box's rules; when the element rewrites it
  // (the case, a second line, a third letter), it says so with the events a
  // framework's binding listens to, so that its model follows the box.
  #setValue(text, byProperty) {
    const given = String(text ?? '');
    this.#box.value = pairText(given);
    this.#update(null, true);
    this.#committed = this.#box.value;
    if (byProperty && this.#box.value !== given && core) {
      this.#rewritePending = true;
      queueMicrotask(() => this.#rewritten());
    }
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

  #setOption(checkBox, on) {
    const checked = Boolean(on);
    if (checkBox.checked === checked) return;
    checkBox.checked = checked;
    this.#update(null, false);
    this.#committed = this.#box.value;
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

  #list(find, name) {
    const text = find(`#${name}-series`);
    const copy = find(`#${name}-series-copy`);
    const status = find(`#${name}-series-status`);
    copy.addEventListener('click', () => this.#copy(text, status));
    return {
      text, status,
      show(value) {
        if (text.value === value) return;
        text.value = value;
        copy.disabled = value === '';
        status.textContent = '';
        if (!listsSizeThemselves) {
          text.style.height = '';
          if (text.scrollHeight > text.clientHeight) text.style.height = `${text.scrollHeight + 2}px`;
        }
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

  // A change of the box that no input event of the browser's carries to the
  // page (a paste cut to its first line, undo, redo).
  #inputDone(before) {
    if (this.#box.value !== before) this.dispatchEvent(new Event('input', { bubbles: true, composed: true }));
  }

  #beforeInput(event) {
    // The box's own history is this element's: the browser's would put back
    // texts that the cycle has since rewritten.
    if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
      event.preventDefault();
      this.#travel(event.inputType === 'historyUndo' ? -1 : 1);
      return;
    }
    if (!event.inputType.startsWith('insertFromPaste')) return;
    // A paste keeps what precedes its first line break, and what of that
    // fits, where the browser would join the lines.
    const text = event.dataTransfer?.getData('text/plain') ?? event.data ?? '';
    if (text.search(/[\r\n]/) < 0) return;
    event.preventDefault();
    const box = this.#box;
    const start = box.selectionStart, end = box.selectionEnd;
    const line = firstLine(text, Math.max(0, box.maxLength - (box.value.length - (end - start))));
    const before = box.value;
    box.setRangeText(line, start, end, 'end');
    if (box.value === before) return;
    this.#update(event, true);
    this.#inputDone(before);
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
    this.#update(null, false);
    this.#inputDone(before);
  }

  #record() {
    const box = this.#box;
    // A box without the focus has its caret at the end; asking it would make
    // the browser compute every style on the page, for each element a page
    // creates.
    const focused = this.shadowRoot.activeElement === box;
    const entry = { value: box.value, start: focused ? box.selectionStart : box.value.length,
                    end: focused ? box.selectionEnd : box.value.length };
    if (this.#history[this.#historyAt]?.value === entry.value) return;
    this.#history.length = this.#historyAt + 1;
    this.#history.push(entry);
    if (this.#history.length > HistoryDepth) this.#history.shift();
    this.#historyAt = this.#history.length - 1;
  }

  #snapshot(state, priv) {
    const noCommas = this.#noCommas.checked;
    return Object.freeze({
      prefix: this.#box.value, stateSeries: state, privateSeries: priv,
      stateEntries: entries(state, StateCount, noCommas), privateEntries: entries(priv, PrivateCount, noCommas),
      lowercase: this.#lowercase.checked, noCommas,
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
  #update(event, typed) {
    if (!core) return;
    const typedText = this.#box.value;
    let lists;
    try {
      lists = runCycle(typedText, this.#lowercase.checked, this.#noCommas.checked);
    } catch {
      this.#state.show('');
      this.#private.show('');
      this.#current = this.#snapshot('', '');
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
    this.#current = this.#snapshot(lists.stateSeries, lists.privateSeries);
    const said = [announcement(this.#current.prefix, this.#current.stateEntries, this.#current.privateEntries, hadLists),
                  hint].filter(Boolean).join('. ');
    if (said !== this.#live.textContent) this.#live.textContent = said;
    this.#internals.setFormValue(this.#current.prefix, JSON.stringify({
      value: this.#current.prefix, lowercase: this.#current.lowercase, noCommas: this.#current.noCommas,
    }));
    this.#validate();

    this.#time(event, lists.stateSeries !== '');
    this.dispatchEvent(new CustomEvent('larviks-series-update', { bubbles: true, composed: true, detail: this.#current }));
  }

  // Marks for the benchmarks: the first lists shown, and the last update from
  // the event that asked for it. A browser without them loses only the marks.
  #time(event, listsShown) {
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
});

if (typeof customElements !== 'undefined' && !customElements.get('larviks-series')) {
  customElements.define('larviks-series', LarviksSeriesElement);
}
if (typeof window !== 'undefined' && !('LarviksSeries' in globalThis)) globalThis.LarviksSeries = LarviksSeries;
// The CommonJS module the script is loaded as, if any (build.mjs wraps it).
if (commonJsModule) commonJsModule.exports = { LarviksSeries, LarviksSeriesElement };
