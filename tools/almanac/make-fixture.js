#!/usr/bin/env node
// Writes the reference fixture of the engine's almanac test: lunar-javascript's
// almanac of a sample of days that covers every kind of boundary, and the
// hour of some moments around midnight and 23:00.
//
//   cd tools/almanac && npm ci && node make-fixture.js > ../../tests/engine/fixtures/almanac_reference.tsv
'use strict';
const { Lunar, Solar } = require('lunar-javascript');
const ref = require('./reference');

// Years spread over 1901-2100, with both ends, and 1917 and 1927, where the
// library puts a 节 on a day other than the calendar's; in each, every 节
// (the month pillar's change, 立春 the year's) and the lunar new year, each
// with the day before.
const years = [1901, 1912, 1917, 1927, 1934, 1957, 1984, 2000, 2023, 2024, 2033, 2050, 2051, 2075, 2100];

function jieDays(year) {
  // The first term of each Gregorian month is a 节. The library's term table
  // of a lunar year names the terms of the Gregorian year it mostly covers.
  const table = Solar.fromYmd(year, 6, 1).getLunar().getJieQiTable();
  const names = ['小寒', '立春', '惊蛰', '清明', '立夏', '芒种', '小暑', '立秋', '白露', '寒露', '立冬', '大雪'];
  return names.map((name) => {
    const s = table[name];
    if (s.getYear() !== year) throw new Error(`${name} of ${year} is in ${s.getYear()}`);
    return Date.UTC(s.getYear(), s.getMonth() - 1, s.getDay());
  });
}

function newYearDay(year) {
  const s = Lunar.fromYmd(year, 1, 1).getSolar();
  return Date.UTC(s.getYear(), s.getMonth() - 1, s.getDay());
}

const sample = new Set();
const add = (t) => sample.add(t);
for (const year of years) {
  for (const t of [...jieDays(year), newYearDay(year)]) {
    add(t);
    add(t - 86400000);
  }
}
// A whole cycle of days, so that every pillar, mansion and 彭祖 shows.
for (const [y, m, d] of ref.days('2026-11-01', '2026-12-30')) add(Date.UTC(y, m - 1, d));
// The two ends of the years compared.
for (const [y, m, d] of ref.days('1901-01-01', '1901-01-06')) add(Date.UTC(y, m - 1, d));
for (const [y, m, d] of ref.days('2100-12-28', '2100-12-31')) add(Date.UTC(y, m - 1, d));

const out = [];
out.push(`# The almanac of sample days by lunar-javascript ${ref.version} (npm, MIT licence),`);
out.push('# written by tools/almanac/make-fixture.js; do not edit by hand.');
out.push(`# day\tdate\t${ref.columns.join('\t')}`);
out.push('# moment\tdate time\thour pillar\thour spirit\t吉凶');
for (const t of [...sample].sort((a, b) => a - b)) {
  const date = new Date(t);
  const y = date.getUTCFullYear(), m = date.getUTCMonth() + 1, d = date.getUTCDate();
  out.push(['day', ref.isoDate(date), ...ref.dayColumns(y, m, d)].join('\t'));
}
// Around both ends of the 子 hour, on days where the day's stem and the
// month or year change.
const moments = ['00:00', '00:59', '01:00', '12:00', '22:59', '23:00', '23:30', '23:59'];
for (const day of ['1901-01-01', '2023-01-21', '2024-02-03', '2024-02-04', '2026-12-11', '2050-12-31']) {
  const [y, m, d] = day.split('-').map(Number);
  for (const hm of moments) {
    const [h, min] = hm.split(':').map(Number);
    out.push(['moment', `${day} ${hm}`, ...ref.momentColumns(y, m, d, h, min)].join('\t'));
  }
}
process.stdout.write(out.join('\n') + '\n');
