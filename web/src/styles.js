// The element's style sheet, one text for the sheet the browser builds and
// for the <style> of a server's markup. Each colour follows the scheme the
// element is in: the page's color-scheme (and the system's where the page
// allows both), or --larviks-color-scheme set outright.
import { Colours } from './description.js';

const colours = (pick) => Colours.map(([name, light, dark]) => `--_${name}: var(--larviks-${name}, ${pick(light, dark)});`)
  .join(' ');

// The panel resets every inherited property, so nothing of the host page's
// styles reaches inside, except the text spacing a reader may set (line
// height, letter and word spacing), which it takes from the host.
export const Styles = `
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
