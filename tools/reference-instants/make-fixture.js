#!/usr/bin/env node
// Writes the instants of new moons and solar terms that the engine's tests
// compare with: those of an independent library, lunar-javascript 1.7.7 from
// the npm registry, whose ShouXingUtil carries the 寿星 method's high-precision
// series (VSOP87 for the Sun, ELP/MPP02 for the Moon, its own ΔT).
//
//   cd tools/reference-instants && npm ci && npm run fixture
//   node make-fixture.js OUT.tsv [--all]     (--all: every event of 1900-2100)
//
// The fixture keeps every event of the years 1900, 1910, .. 2100 and the
// events the observatory flags as near midnight; --all writes the whole range
// for a full comparison. Run by developers; the tests only read the file.
'use strict';
const fs = require('fs');
const { ShouXingUtil } = require('lunar-javascript');
const version = require('lunar-javascript/package.json').version;

const TWO_PI = 2 * Math.PI;
const J2000 = 2451545;
// The library's days count from J2000 in Beijing time (UTC+8).
const BEIJING = 1 / 3;

function jdOfJan1(year) {
  return Date.UTC(year, 0, 1) / 86400000 + 2440587.5;
}

function yearOfJd(jd) {
  return new Date((jd - 2440587.5) * 86400000).getUTCFullYear();
}

// Term 1 (小寒, 285°) .. 24 (冬至, 270°) of a Gregorian year: the library takes
// the Sun's longitude counted on from J2000 (4.895 rad then), so pick the
// turn that falls in that year.
function term(year, number) {
  const lambda = (((285 + 15 * (number - 1)) % 360) * Math.PI) / 180;
  const guess = jdOfJan1(year) + 4.5 + ((number - 1) * 365.2422) / 24;
  const t = (guess - J2000) / 36525;
  const turns = Math.round((628.3319653318 * t + 4.895062166 - lambda) / TWO_PI);
  const beijing = ShouXingUtil.qiAccurate(lambda + turns * TWO_PI);
  return { jdUt: beijing + J2000 - BEIJING, deltaT: ShouXingUtil.dtT(beijing) * 86400 };
}

// New moon of lunation n, n = 0 on 2000-01-06 (the numbering Meeus uses too).
function newMoon(n) {
  let t = ShouXingUtil.msaLonT(n * TWO_PI) * 36525;
  const deltaT = ShouXingUtil.dtT(t);
  t = t - deltaT + BEIJING;
  return { jdUt: t + J2000 - BEIJING, deltaT: deltaT * 86400 };
}

const [out, flag] = process.argv.slice(2);
if (!out) {
  console.error('usage: make-fixture.js OUT.tsv [--all]');
  process.exit(2);
}
const all = flag === '--all';
// Flagged by the observatory, or overridden by the engine: [kind, year, number].
const hard = [
  ['N', 2057, 9, 28], ['N', 2089, 9, 4], ['N', 2097, 8, 7], ['N', 1989, 8, 2], ['N', 2013, 6, 8],
  ['T', 2021, 24], ['T', 2051, 6], ['T', 2083, 3], ['T', 2084, 6],
  ['T', 1912, 22], ['T', 1913, 18], ['T', 1979, 2],
];
const wanted = (year) => all || year % 10 === 0;

const rows = [];
for (let year = 1900; year <= 2100; ++year) {
  for (let number = 1; number <= 24; ++number) {
    const isHard = hard.some((h) => h[0] === 'T' && h[1] === year && h[2] === number);
    if (!wanted(year) && !isHard) continue;
    const e = term(year, number);
    rows.push(['T', year, number, e.jdUt.toFixed(8), e.deltaT.toFixed(2)]);
  }
}
const first = Math.floor((jdOfJan1(1900) - 2451550.1) / 29.530588861);
const last = Math.ceil((jdOfJan1(2101) - 2451550.1) / 29.530588861);
for (let n = first; n <= last; ++n) {
  const e = newMoon(n);
  const year = yearOfJd(e.jdUt + BEIJING);
  if (year < 1900 || year > 2100) continue;
  const day = new Date((e.jdUt + BEIJING - 2440587.5) * 86400000);
  const isHard = hard.some((h) => h[0] === 'N' && h[1] === year && h[2] === day.getUTCMonth() + 1 &&
                                  Math.abs(h[3] - day.getUTCDate()) <= 1);
  if (!wanted(year) && !isHard) continue;
  rows.push(['N', year, n, e.jdUt.toFixed(8), e.deltaT.toFixed(2)]);
}

const header = [
  `# Instants of solar terms (T, number 1 = 小寒 .. 24 = 冬至) and new moons (N, lunation`,
  `# 0 = 2000-01-06) by lunar-javascript ${version} (npm registry), ShouXingUtil.qiAccurate and`,
  `# msaLonT: the 寿星 method's high-precision series with its own ΔT. Julian dates in UT1.`,
  `# Made by tools/reference-instants/make-fixture.js${all ? ' --all' : ''}.`,
  `# kind\tyear\tnumber\tjd_ut\tdelta_t_s`,
];
fs.writeFileSync(out, header.concat(rows.map((r) => r.join('\t'))).join('\n') + '\n');
console.log(`${rows.length} instants written to ${out}`);
