#!/usr/bin/env node
// Compares the engine's almanac of every day from FROM to TO with
// lunar-javascript's, column by column, and prints the counts. COMMAND is run
// with FROM and TO after it and prints one day a line, tab-separated, in
// reference.js's columns or the first of them:
//
//   cd tools/almanac && npm ci
//   node compare.js 1901-01-01 2100-12-31 ../../build/tools/almanac_table
//   node compare.js 1901-01-01 2100-12-31 ../../build/cli/omenwise-cal almanac
//
// Days the engine has no almanac for (a date and "-") are counted apart, not
// compared. Exit status 1 when any compared day differs.
'use strict';
const { spawn } = require('child_process');
const readline = require('readline');
const ref = require('./reference');

const [from, to, program, ...words] = process.argv.slice(2);
if (!program || !/^\d{4}-\d\d-\d\d$/.test(from) || !/^\d{4}-\d\d-\d\d$/.test(to)) {
  console.error('usage: node compare.js FROM TO COMMAND [WORDS...]');
  process.exit(2);
}

const differing = new Array(ref.columns.length).fill(0);
const examples = [];
let compared = 0, unknown = 0, daysDiffering = 0, columns = 0, malformed = 0;

const child = spawn(program, [...words, from, to], { stdio: ['ignore', 'pipe', 'inherit'] });
const lines = readline.createInterface({ input: child.stdout });
lines.on('line', (line) => {
  const [date, ...ours] = line.split('\t');
  if (ours.length === 1 && ours[0] === '-') {
    ++unknown;
    return;
  }
  if (ours.length === 0 || ours.length > ref.columns.length || (columns && ours.length !== columns)) {
    if (++malformed <= 5) console.error(`malformed line: ${line}`);
    return;
  }
  columns = ours.length;
  const [y, m, d] = date.split('-').map(Number);
  const theirs = ref.dayColumns(y, m, d);
  ++compared;
  let any = false;
  ours.forEach((value, i) => {
    if (theirs[i] === value) return;
    ++differing[i];
    any = true;
    if (examples.length < 20) examples.push(`${date}  ${ref.columns[i]}: ours ${value}, theirs ${theirs[i]}`);
  });
  if (any) ++daysDiffering;
});
child.on('close', (status) => {
  if (status !== 0) {
    console.error(`${program} exited with ${status}`);
    process.exit(2);
  }
  console.log(`lunar-javascript ${ref.version}, ${from} to ${to}, ${[program, ...words].join(' ')}`);
  console.log(`days compared: ${compared}; days without an almanac in the engine: ${unknown}`);
  console.log(`days differing: ${daysDiffering}${malformed ? `; malformed lines: ${malformed}` : ''}`);
  ref.columns.slice(0, columns).forEach((name, i) => console.log(`  ${name}: ${differing[i]}`));
  for (const example of examples) console.log(example);
  process.exit(daysDiffering === 0 && malformed === 0 ? 0 : 1);
});
