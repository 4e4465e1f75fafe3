// The page side of the series core: the LarviksSeries functions and the
// <larviks-series> element. It follows the core's factory (LarviksSeriesCore,
// emitted by Emscripten) and calls it once; the rules are all in the core,
// this only moves text between it and the page.
(() => {
'use strict';

// The core compiles its inlined WebAssembly as the factory runs, so an element
// can show its first lists with the page. What it would print goes nowhere:
// a failure reaches the page as coreReady's rejection.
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
const coreRunning = core !== null && coreFailure === null;
const coreReady = coreRunning ? Promise.resolve() : Promise.reject(coreFailure ?? new Error('no core'));
coreReady.catch(() => {});  // each element shows the failure; callers still get it
const Module = core;

function boxText(which) {
  const at = Module['_LarviksText'](which) >> 1;
  const length = Module['_LarviksTextLength'](which);
  return String.fromCharCode.apply(null, Module['HEAPU16'].subarray(at, at + length));
}

// One update cycle over a prefix box holding `text`. The core needs only the
// first few units of a long text to know it is not a pair.
function runCycle(text, lowercase, noCommas) {
  const memory = Module['HEAPU16'];
  const input = Module['_LarviksInput']() >> 1;
  const given = Math.min(text.length, Module['_LarviksInputCapacity']());
  for (let i = 0; i < given; ++i) memory[input + i] = text.charCodeAt(i);
  const rewritten = Module['_LarviksUpdate'](text.length, lowercase ? 1 : 0, noCommas ? 1 : 0);
  return {
    prefix: rewritten ? boxText(1) : text,
    stateSeries: boxText(2),
    privateSeries: boxText(3),
  };
}

// The lists of a text typed into an empty prefix box: `prefix` is what the
// box then holds; both lists are empty unless the text is a pair.
async function seriesLists(text, options) {
  if (typeof text !== 'string') throw new TypeError('LarviksSeries.seriesLists: text must be a string');
  const { lowercase = false, noCommas = false } = options ?? {};
  await coreReady;
  return runCycle(text, Boolean(lowercase), Boolean(noCommas));
}

const Caption = {
  Prefix: 'Первые две буквы серии:',
  StateSeries: ' Автомобильные серии номерных знаков стандарта 1959г / государственные серии номерных знаков стандарта 1977г ',
  PrivateSeries: ' Серии автомобилей индивидуальных владельцев стандарта 1977г ',
  Lowercase: 'осуществлять вывод строчными буквами',
  NoCommas: 'без запятых',
  Copy: 'Копировать',
  Copied: 'Скопировано',
  CopyFailed: 'Не удалось скопировать: список выделен, нажмите Ctrl+C',
  NotStarted: 'Расчёт серий не запустился: ',
};

// The frame resets every inherited property and sizes in em of its own font:
// the host page's styles reach nothing inside, whatever they select.
const Styles = `
:host { display: block; }
:host([hidden]) { display: none; }
.panel { all: initial; display: block; box-sizing: border-box; max-width: 62em; padding: 1em;
  border: 1px solid #767676; border-radius: 0.375em; background: #fff; color: #1b1b1b;
  font: medium/1.4 system-ui, "Liberation Sans", Arial, sans-serif; color-scheme: light; }
*, *::before, *::after { box-sizing: border-box; }
.prefix { display: flex; flex-wrap: wrap; align-items: center; gap: 0.4em; margin: 0 0 0.6em;
  font-size: 1.25em; font-weight: 700; }
input[type=text] { width: 3.2em; margin: 0; padding: 0.1em 0.3em; border: 1px solid #767676;
  border-radius: 0.2em; font: inherit; color: inherit; background: #fff; }
.frame { margin: 0; padding: 0.5em 0.75em 0.75em; border: 1px solid #767676; border-radius: 0.25em; }
.caption { display: block; margin: 0 0 0.4em; font-size: 0.875em; }
textarea { display: block; width: 100%; min-height: 2.6em; margin: 0; padding: 0.35em 0.5em;
  border: 1px solid #767676; border-radius: 0.25em; font: inherit; color: inherit;
  background: #f4f4f4; resize: vertical; field-sizing: content; overflow-wrap: break-word; }
.actions { display: flex; flex-wrap: wrap; align-items: center; gap: 0.4em 0.75em; margin-top: 0.5em; }
button { margin: 0; padding: 0.3em 0.9em; border: 1px solid #1a5fb4; border-radius: 0.25em;
  font: inherit; color: #fff; background: #1a5fb4; cursor: pointer; }
button:disabled { border-color: #a0a0a0; color: #595959; background: #ebebeb; cursor: default; }
.options { display: flex; flex-wrap: wrap; gap: 0.5em 2em; margin: 0.75em 0; font-weight: 700; }
.options label { display: inline-flex; align-items: center; gap: 0.45em; }
input[type=checkbox] { flex: none; width: 1.1em; height: 1.1em; margin: 0; accent-color: #1a5fb4; }
:focus-visible { outline: 3px solid #1a5fb4; outline-offset: 2px; }
.status { font-size: 0.875em; }
.alert { margin: 0.75em 0 0; color: #a51d2d; font-weight: 700; }
.alert[hidden] { display: none; }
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

class LarviksSeriesElement extends HTMLElement {
  #box;
  #lowercase;
  #noCommas;
  #state;
  #private;
  #alert;
  #started = false;
  #pending = false;
  #connected = false;
  #listsShown = false;

  constructor() {
    super();
    const root = this.attachShadow({ mode: 'open' });
    adoptStyles(root);
    this.#box = h('input', { id: 'prefix', type: 'text', maxlength: '2', size: '2', autocomplete: 'off',
                             autocapitalize: 'off', spellcheck: 'false' });
    this.#lowercase = h('input', { id: 'lowercase', type: 'checkbox' });
    this.#noCommas = h('input', { id: 'no-commas', type: 'checkbox' });
    this.#state = this.#list('state-series', Caption.StateSeries);
    this.#private = this.#list('private-series', Caption.PrivateSeries);
    this.#alert = h('p', { class: 'alert', role: 'alert', hidden: '' });
    root.append(h('div', { class: 'panel', lang: 'ru' },
        h('div', { class: 'prefix' }, h('label', { for: 'prefix' }, Caption.Prefix), this.#box),
        this.#state.frame,
        h('div', { class: 'options' },
          h('label', { for: 'lowercase' }, this.#lowercase, Caption.Lowercase),
          h('label', { for: 'no-commas' }, this.#noCommas, Caption.NoCommas)),
        this.#private.frame,
        this.#alert));

    this.#box.addEventListener('beforeinput', (event) => this.#keepFirstLine(event));
    // The prefix is written back only once an input method's composition ends.
    this.#box.addEventListener('input', (event) => { if (!event.isComposing) this.#update(event); });
    this.#box.addEventListener('compositionend', (event) => this.#update(event));
    this.#lowercase.addEventListener('change', (event) => this.#update(event));
    this.#noCommas.addEventListener('change', (event) => this.#update(event));

    this.#started = coreRunning;
    coreReady.then(() => {
      this.#started = true;
      if (this.#pending) this.#update(null);
    }, (error) => {
      this.#alert.textContent = Caption.NotStarted + error.message;
      this.#alert.hidden = false;
    });
  }

  // The starting state, from the markup: value="мо", lowercase, no-commas.
  connectedCallback() {
    if (this.#connected) return;
    this.#connected = true;
    this.#lowercase.checked = this.hasAttribute('lowercase');
    this.#noCommas.checked = this.hasAttribute('no-commas');
    if (this.hasAttribute('value')) {
      this.#box.value = this.getAttribute('value');
      this.#update(null);
    }
  }

  get prefix() { return this.#box.value; }
  get stateSeries() { return this.#state.text.value; }
  get privateSeries() { return this.#private.text.value; }

  #list(id, caption) {
    const captionId = `${id}-caption`;
    const text = h('textarea', { id, readonly: '', rows: '2', spellcheck: 'false' });
    const copy = h('button', { id: `${id}-copy`, type: 'button', disabled: '', 'aria-describedby': captionId },
                   Caption.Copy);
    const status = h('span', { class: 'status', role: 'status' });
    copy.addEventListener('click', () => this.#copy(text, status));
    const frame = h('section', { class: 'frame' },
                    h('label', { id: captionId, class: 'caption', for: id }, caption), text,
                    h('div', { class: 'actions' }, copy, status));
    return {
      frame, text,
      show(value) {
        if (text.value !== value) text.value = value;
        copy.disabled = value === '';
        status.textContent = '';
      },
    };
  }

  // A paste keeps what precedes its first line break, and what of that fits,
  // where the browser would join the lines.
  #keepFirstLine(event) {
    if (!event.inputType.startsWith('insertFromPaste')) return;
    const text = event.dataTransfer?.getData('text/plain') ?? event.data ?? '';
    const lineBreak = text.search(/[\r\n]/);
    if (lineBreak < 0) return;
    event.preventDefault();
    const box = this.#box;
    const start = box.selectionStart, end = box.selectionEnd;
    const room = Math.max(0, box.maxLength - (box.value.length - (end - start)));
    let line = text.slice(0, Math.min(lineBreak, room));
    if (/[\uD800-\uDBFF]$/.test(line)) line = line.slice(0, -1);  // never half a character
    const before = box.value;
    box.setRangeText(line, start, end, 'end');
    if (box.value !== before) this.#update(event);
  }

  #update(event) {
    if (!this.#started) {
      this.#pending = true;
      return;
    }
    const lowercase = this.#lowercase.checked, noCommas = this.#noCommas.checked;
    const lists = runCycle(this.#box.value, lowercase, noCommas);
    if (this.#box.value !== lists.prefix) this.#box.value = lists.prefix;
    this.#state.show(lists.stateSeries);
    this.#private.show(lists.privateSeries);
    this.#time(event, lists.stateSeries !== '');
    this.dispatchEvent(new CustomEvent('larviks-series-update', {
      bubbles: true,
      detail: { ...lists, lowercase, noCommas },
    }));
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

  async #copy(list, status) {
    status.textContent = '';
    try {
      await navigator.clipboard.writeText(list.value);
      status.textContent = Caption.Copied;
    } catch {
      list.focus();
      list.select();
      status.textContent = Caption.CopyFailed;
    }
  }
}

if (!customElements.get('larviks-series')) customElements.define('larviks-series', LarviksSeriesElement);
if (!('LarviksSeries' in globalThis)) globalThis.LarviksSeries = Object.freeze({ ready: coreReady, seriesLists });
})();
