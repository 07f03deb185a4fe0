// The reference almanac: what lunar-javascript says of a day, in the columns
// almanac_table prints. Shared by compare.js and make-fixture.js.
'use strict';
const { Solar } = require('lunar-javascript');

const version = require('lunar-javascript/package.json').version;

const columns = [
  'year (立春)', 'month (节)', 'day', '纳音', '建除', 'day spirit', '黄道/黑道', '冲', '煞', '宿',
  'hours', 'hours 吉凶', 'lunar year', '彭祖 stem', '彭祖 branch', 'hour spirits',
];

// Its getTimes() gives thirteen hours: 子 at 00:00 through 亥 at 21:00, then
// 23:00, which it counts (as we do) as the next day's 子. The day's twelve
// are the first twelve.
function dayColumns(y, m, d) {
  const l = Solar.fromYmd(y, m, d).getLunar();
  const hours = l.getTimes().slice(0, 12);
  return [
    l.getYearInGanZhiByLiChun(), l.getMonthInGanZhi(), l.getDayInGanZhi(), l.getDayNaYin(),
    l.getZhiXing(), l.getDayTianShen(), l.getDayTianShenType(), l.getDayChongShengXiao(),
    l.getDaySha(), l.getXiu(),
    hours.map((t) => t.getGanZhi()).join(' '), hours.map((t) => t.getTianShenLuck()).join(' '),
    l.getYearInGanZhi(), l.getPengZuGan(), l.getPengZuZhi(),
    hours.map((t) => t.getTianShen()).join(' '),
  ];
}

// The hour a moment falls in: its pillar, spirit and 吉/凶.
function momentColumns(y, m, d, hour, minute) {
  const l = Solar.fromYmdHms(y, m, d, hour, minute, 0).getLunar();
  return [l.getTimeInGanZhi(), l.getTimeTianShen(), l.getTimeTianShenLuck()];
}

function isoDate(date) {
  return date.toISOString().slice(0, 10);
}

// Every day from `from` to `to` (YYYY-MM-DD), as [y, m, d].
function* days(from, to) {
  const end = Date.parse(`${to}T00:00:00Z`);
  for (let t = Date.parse(`${from}T00:00:00Z`); t <= end; t += 86400000) {
    const date = new Date(t);
    yield [date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate()];
  }
}

module.exports = { version, columns, dayColumns, momentColumns, isoDate, days };
