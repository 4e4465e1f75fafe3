// The <larviks-series> element described once: its options, attributes,
// properties, events, labels, parts and custom properties. The element takes
// its options, attributes and labels from here, and web/tools/describe.mjs
// writes the manifest and the TypeScript, React and Vue declarations from it,
// so that a new option is one entry of Options.

// Each option: its property (the name the core gives it too), its attribute,
// its check box's Russian label, and what it does. Its check box's id is the
// attribute, its label's slot and attribute `${attribute}-label`, its parts
// `option ${attribute} ${attribute}-label` and `checkbox ${attribute}-checkbox`.
export const Options = [
  { property: 'lowercase', attribute: 'lowercase', label: 'осуществлять вывод строчными буквами',
    summary: 'Lists in small letters' },
  { property: 'noCommas', attribute: 'no-commas', label: 'без запятых',
    summary: 'One space between entries instead of ", "' },
];

// The attributes an option also answers to: the property's name lower-cased,
// as React writes a prop onto an element not yet defined and an HTML parser
// reads Vue's server-rendered `noCommas="true"`.
export const optionAttributes = (option) => [...new Set([option.attribute, option.property.toLowerCase()])];

// The labels a page may replace, by attribute or by a slot of the same name.
export const Labels = [
  { name: 'prefix-label', text: 'Первые две буквы серии:', of: 'the prefix box' },
  { name: 'state-label',
    text: ' Автомобильные серии номерных знаков стандарта 1959г / государственные серии номерных знаков стандарта 1977г ',
    of: 'the state-series list' },
  { name: 'private-label', text: ' Серии автомобилей индивидуальных владельцев стандарта 1977г ',
    of: 'the private-series list' },
  ...Options.map((option) => ({ name: `${option.attribute}-label`, text: option.label, of: `the ${option.attribute} option` })),
];

// The attributes beyond the options and the labels. `property` where a
// property of that name reflects the attribute.
export const Attributes = [
  { name: 'value', type: 'string', default: '""',
    summary: 'The starting text of the prefix box (its first line, at most two characters).' },
  { name: 'name', property: 'name', type: 'string', summary: 'The name under which a form submits the pair.' },
  { name: 'required', property: 'required', type: 'boolean', default: 'false',
    summary: 'An empty box is missing (validity.valueMissing).' },
  { name: 'disabled', property: 'disabled', type: 'boolean', default: 'false',
    summary: 'The box and the options take no input; the form leaves the pair out.' },
  { name: 'form', type: 'string', summary: 'The id of the form the element belongs to, where it is not inside it.' },
  { name: 'timing', type: 'boolean', default: 'false',
    summary: 'Performance entries for the page\'s own measurements: the mark larviks-series:first-lists when the ' +
             'element first shows lists, the measure larviks-series:update from each input event to its lists.' },
];

// The properties, with their TypeScript types. `dom` types come from the
// DOM library; `attribute` names the attribute that gives the starting state.
// (An immediately called function marked pure: the element never reads this
// list, so its bundle leaves it out.)
export const Properties = /* @__PURE__ */ (() => [
  { name: 'value', type: 'string', attribute: 'value',
    summary: 'The box\'s text; setting it keeps to the box\'s rules and runs the update cycle; where the element ' +
             'rewrites the text given, it fires input and change.' },
  ...Options.map((option) => ({ name: option.property, type: 'boolean', attribute: option.attribute,
                                summary: `${option.summary}, now; where setting it rewrites the box, the element ` +
                                         'fires input and change.' })),
  { name: 'name', type: 'string', attribute: 'name', reflects: true, summary: 'Reflects the name attribute.' },
  { name: 'required', type: 'boolean', attribute: 'required', reflects: true, summary: 'Reflects the required attribute.' },
  { name: 'disabled', type: 'boolean', attribute: 'disabled', reflects: true, summary: 'Reflects the disabled attribute.' },
  { name: 'type', type: 'string', readonly: true, summary: '"larviks-series".' },
  { name: 'form', type: 'HTMLFormElement | null', dom: ['HTMLFormElement'], readonly: true,
    summary: 'The form the element belongs to.' },
  { name: 'labels', type: 'NodeList', dom: ['NodeList'], readonly: true, summary: 'The labels that name the element.' },
  { name: 'validity', type: 'ValidityState', dom: ['ValidityState'], readonly: true,
    summary: 'valueMissing when required and empty, tooShort with one letter.' },
  { name: 'validationMessage', type: 'string', readonly: true, summary: 'The message of the validity now, in Russian.' },
  { name: 'willValidate', type: 'boolean', readonly: true, summary: 'Whether the form validates the element.' },
  { name: 'stateSeries', type: 'string', readonly: true, summary: 'The state-series list as the box shows it, or "".' },
  { name: 'privateSeries', type: 'string', readonly: true, summary: 'The private-series list as the box shows it, or "".' },
  { name: 'stateEntries', type: 'readonly string[]', readonly: true,
    summary: 'The state-series entries, as the core makes them, or none.' },
  { name: 'privateEntries', type: 'readonly string[]', readonly: true,
    summary: 'The private-series entries, as the core makes them, or none.' },
  { name: 'current', type: 'LarviksSeriesUpdateDetail', readonly: true,
    summary: 'The state now, as the last update event\'s detail.' },
])();

export const Methods = [
  { name: 'checkValidity', returns: 'boolean', summary: 'As a form control\'s.' },
  { name: 'reportValidity', returns: 'boolean', summary: 'As a form control\'s: the message points at the box.' },
  { name: 'setCustomValidity', parameters: [{ name: 'message', type: 'string' }], returns: 'void',
    summary: 'As a form control\'s.' },
];

// The events, in the order the element fires them for one change.
export const Events = [
  { name: 'input', type: 'InputEvent',
    summary: 'As the box\'s text or an option changes: typed, pasted, undone, toggled, or rewritten by the element ' +
             '(bubbles, composed); before the update event.' },
  { name: 'change', type: 'Event',
    summary: 'As a text field\'s: when the box is left or Enter pressed after a change; on an option\'s toggle; when ' +
             'the element rewrites a script\'s text.' },
  { name: 'larviks-series-update', type: 'CustomEvent<LarviksSeriesUpdateDetail>',
    summary: 'After every update cycle (bubbles, composed), after the input event of the same change.' },
];

// The parts, for ::part(): these, each list's and each option's.
export const Parts = {
  panel: 'the whole element',
  prefix: 'the row of the prefix\'s label and box',
  'prefix-label': 'the prefix\'s label',
  box: 'the prefix box',
  hint: 'the Latin-letter hint',
  frame: 'each list\'s frame',
  caption: 'each list\'s label',
  list: 'each list',
  copy: 'each copy button',
  status: 'each copy button\'s status',
  options: 'the row of the options',
  option: 'each option\'s label',
  checkbox: 'each option\'s check box',
  alert: 'the message of a core that failed',
};

// The two lists, and the hidden rest of their copy buttons' names.
export const Lists = [
  { name: 'state', of: 'the state list', copy: ' государственные серии' },
  { name: 'private', of: 'the private list', copy: ' частные серии' },
];

export const listParts = ({ name, of }) => ({
  [`${name}-frame`]: `${of}'s frame`, [`${name}-caption`]: `${of}'s label`, [`${name}-list`]: of,
  [`${name}-copy`]: `${of}'s copy button`, [`${name}-status`]: `${of}'s copy status`,
});
export const optionParts = ({ attribute }) => ({
  [attribute]: `the ${attribute} option's label`, [`${attribute}-label`]: `the ${attribute} option's label`,
  [`${attribute}-checkbox`]: `the ${attribute} check box`,
});

// Colours: [name, light, dark, what it colours]. Each is --larviks-NAME and
// follows the scheme the element is in.
export const Colours = [
  ['background', '#fff', '#1e1f22', 'the panel'], ['color', '#1b1b1b', '#e8e8e8', 'the text'],
  ['border-color', '#767676', '#8c8c8c', 'the borders'], ['field-background', '#fff', '#121314', 'the prefix box'],
  ['list-background', '#f4f4f4', '#2a2b2f', 'the lists'],
  ['accent', '#1a5fb4', '#78aeed', 'the copy buttons, the focus ring and the check boxes'],
  ['on-accent', '#fff', '#101010', 'the copy buttons\' text'], ['muted-color', '#595959', '#b0b0b0', 'a disabled button\'s text'],
  ['disabled-background', '#ebebeb', '#3a3b3f', 'a disabled button'], ['error-color', '#a51d2d', '#ff9b9b', 'the start-up message'],
  ['hint-color', '#7a4d00', '#f5c26b', 'the Latin-letter hint'],
];

// The custom properties beyond the colours.
export const Settings = [
  ['font', 'the font shorthand of the panel'],
  ['max-width', 'the panel\'s greatest width (default 62em)'],
  ['color-scheme', 'light or dark outright, in place of the page\'s color-scheme'],
];

export const Summary = 'Soviet number-plate series from their first two letters: the state and the private series, ready to copy.';
export const Description = 'A form-associated element whose value is the pair in its box. The interface is in Russian; ' +
                           'labels may be replaced by attribute or slot.';
