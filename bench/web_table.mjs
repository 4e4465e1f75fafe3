// The web page's figures as docs/performance.md shows them: one table, written
// from what bench/web_page.mjs measured, with the figures themselves beside it
// in a comment, so that the document's table is always a run's (the doc test
// in tests/web/tst_web_module.mjs writes it again from them and compares).
export const Begin = '<!-- web figures: written by scripts/bench-web --write from these figures; do not edit by hand\n';
export const End = '<!-- end of the web figures -->';

const ms = (value) => `${value.toFixed(1)} ms`;
const ratio = (value) => `${value.toFixed(2)}×`;
const against = (page, base) => `${ms(page)} against ${ms(base)}: ${ratio(page / base)}`;

// [what is measured, how each browser's figures read, the goal]
const Rows = [
  ['first lists in the DOM, the element\'s markup written by the server (`elementHTML`), script deferred, against the static page',
   (b) => against(b.server, b.static), '≤ 1.05×'],
  ['first lists in the DOM, the element built by its script (before it, as the README has it), against the static page',
   (b) => against(b.client, b.static), '≤ 1.3×'],
  ['the same moment on the static page with a script that does nothing in the element\'s script\'s place, against the static page',
   (b) => against(b.emptyScript, b.static), ''],
  ['1,000 elements, script deferred: navigation to the first contentful paint, against 1,000 static blocks',
   (b) => against(b.many, b.manyStatic), '≤ 1.5×'],
  ['1,000 elements, script before them', (b) => against(b.manyBefore, b.manyStatic), '≤ 1.5×'],
  ['a key\'s input event to both lists written and laid out, keys that build them',
   (b) => `median ${ms(b.key)}, 95th percentile ${ms(b.key95)}`, ''],
  ['the element\'s own work per keystroke (`value` set 1,000 times, half of them pairs)', (b) => `${b.own.toFixed(1)} µs`, '≤ 200 µs'],
];

// The table and its figures, as the document holds them between Begin and End.
export function figuresBlock(figures) {
  const names = Object.keys(figures.browsers);
  const head = `| Measure | ${names.map((name) => figures.browsers[name].version).join(' | ')} | Goal |\n` +
               `|---|${names.map(() => '---:|').join('')}---:|\n`;
  const rows = Rows.map(([what, shown, goal]) => `| ${what} | ${names.map((name) => shown(figures.browsers[name])).join(' | ')} | ${goal} |\n`);
  const machine = figures.cores ? `, the machine's load average ${figures.load} on ${figures.cores} cores` : '';
  const said = `Medians of ${figures.runs} interleaved runs, each page in a fresh browser context, ${figures.date}${machine}.\n`;
  return `${Begin}${JSON.stringify(figures)}\n-->\n${said}\n${head}${rows.join('')}${End}`;
}

// The figures and the block that holds them in a document's text, or null.
export function readBlock(text) {
  const start = text.indexOf(Begin);
  const end = text.indexOf(End);
  if (start < 0 || end < start) return null;
  const block = text.slice(start, end + End.length);
  const figures = JSON.parse(block.slice(Begin.length, block.indexOf('\n-->\n')));
  return { block, figures };
}
