// The element's panel as data, [tag, attributes, ...children], made from one
// state: the browser builds it as nodes, a server writes it as markup, so the
// markup a server sends is the very panel the element adopts. An attribute
// whose value is null or false is left out, one whose value is true is empty.
import { Labels, Lists, Options } from './description.js';

export const BoxLength = 2;
const Copy = 'Копировать';

// What the panel shows: the box's text, each option's check box, the lists,
// the hint, what the live region says, and the label of each slot.
export function panelTree({ value = '', checked = {}, lists = {}, hint = '', live = '', labels = {}, disabled = false }) {
  const off = disabled || null;
  const slot = (name) => ['slot', { name }, labels[name] ?? Labels.find((label) => label.name === name).text];
  const list = ({ name, copy }) => {
    const id = `${name}-series`;
    const text = lists[name] ?? '';
    return ['section', { class: 'frame', part: `frame ${name}-frame` },
      ['label', { id: `${id}-caption`, class: 'caption', part: `caption ${name}-caption`, for: id }, slot(`${name}-label`)],
      ['textarea', { id, class: 'list', part: `list ${name}-list`, readonly: '', rows: '2', spellcheck: 'false' }, text],
      ['div', { class: 'actions' },
        ['button', { id: `${id}-copy`, class: 'copy', part: `copy ${name}-copy`, type: 'button', disabled: text === '' || null },
          Copy, ['span', { class: 'hidden' }, copy]],
        ['span', { id: `${id}-status`, class: 'status', part: `status ${name}-status`, role: 'status' }]]];
  };
  const [state, priv] = Lists.map(list);
  return ['div', { class: 'panel', part: 'panel', lang: 'ru' },
    ['div', { class: 'prefix', part: 'prefix' },
      ['label', { for: 'prefix', part: 'prefix-label' }, slot('prefix-label')],
      ['input', { id: 'prefix', class: 'box', part: 'box', type: 'text', maxlength: String(BoxLength), size: '2',
                  autocomplete: 'off', autocapitalize: 'off', spellcheck: 'false', 'aria-describedby': 'hint',
                  value: value || null, disabled: off }]],
    ['p', { id: 'hint', class: 'hint', part: 'hint', hidden: hint === '' || null }, hint],
    state,
    ['div', { class: 'options', part: 'options' },
      ...Options.map(({ property, attribute }) => ['label', { for: attribute, class: 'option', part: `option ${attribute} ${attribute}-label` },
        ['input', { id: attribute, class: 'check', part: `checkbox ${attribute}-checkbox`, type: 'checkbox',
                    checked: checked[property] || null, disabled: off }],
        slot(`${attribute}-label`)])],
    priv,
    ['p', { id: 'live', class: 'hidden', role: 'status' }, live],
    ['p', { id: 'alert', class: 'alert', part: 'alert', role: 'alert', hidden: '' }]];
}

// An attribute's text, or null where it is left out.
const attributeText = (value) => (value === null || value === false ? null : value === true ? '' : value);
const attributesOf = (attributes) => Object.entries(attributes)
  .flatMap(([name, value]) => (attributeText(value) === null ? [] : [[name, attributeText(value)]]));

// Nodes built from attributes and text: nothing is ever parsed as markup.
// The attributes are read straight from the tree, with no arrays made on the
// way: a page's first element waits for this.
export function toNodes(document, [tag, attributes, ...children]) {
  const element = document.createElement(tag);
  for (const name in attributes) {
    const text = attributeText(attributes[name]);
    if (text !== null) element.setAttribute(name, text);
  }
  for (const child of children) element.append(typeof child === 'string' ? child : toNodes(document, child));
  return element;
}

const Escapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', '\'': '&#39;' };
export const escapeHtml = (text) => String(text).replace(/[&<>"']/g, (c) => Escapes[c]);
const Void = new Set(['input']);

// The same as markup.
export function toHtml([tag, attributes, ...children]) {
  const open = `<${tag}${attributesOf(attributes).map(([name, value]) => (value === '' ? ` ${name}` : ` ${name}="${escapeHtml(value)}"`)).join('')}>`;
  if (Void.has(tag)) return open;
  // A textarea's text would lose a first line break to the parser: none of
  // the element's texts begins with one.
  return `${open}${children.map((child) => (typeof child === 'string' ? escapeHtml(child) : toHtml(child))).join('')}</${tag}>`;
}

// Every part name the panel has.
export const panelParts = (tree = panelTree({})) => {
  const [, attributes, ...children] = tree;
  return [...new Set([...(attributes.part?.split(' ') ?? []),
                      ...children.filter((child) => typeof child !== 'string').flatMap((child) => panelParts(child))])];
};
