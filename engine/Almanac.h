// The almanac (黄历) of a day: the stem-branch (干支) pillars of its year,
// month, day and hours, and what an almanac prints beside them: 纳音, the
// 建除 officer, the 黄道/黑道 spirits, 冲煞, the lunar mansion (二十八宿),
// 彭祖百忌, and 宜/忌 from the officers' lists.
//
// The customs it follows, where almanacs differ:
//
// - The year pillar changes on the day of 立春 and the month pillar on the day
//   of each 节 (the odd-numbered terms, 小寒, 立春, 惊蛰 …), whatever the hour
//   of the term: the almanac's day is a whole civil day in Beijing time, as
//   the calendar's. The year as people name it ("丙午年") changes at the
//   lunar new year instead.
// - A day's twelve 时辰 are 子 to 亥 with that day's stems (五鼠遁). Its 子
//   hour runs from 23:00 of the day before to 01:00; so 23:00-24:00 is
//   already the next day's 子 hour, with the next day's stem and spirit.
// - The 二十八宿 run unbroken, one a day, with the week: every Thursday is
//   角, 斗, 奎 or 井.
//
// Pure functions over constant tables; no heap, no throw; every text is
// UTF-8 in constant storage. Numbers outside their range give "" or -1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/ChineseCalendar.h"

namespace DateCn {

// ---- The cycle of sixty ------------------------------------------------------

// A place in the cycle: 0 is 甲子, 1 乙丑, … 59 癸亥; its stem is index % 10
// (甲 … 癸) and its branch index % 12 (子 … 亥).
inline constexpr int CycleLength = 60;

// The fixed starts: the day 1984-01-31 is 甲子, and so is the year that
// begins at 立春 1984 (or at the lunar new year of 1984).
inline constexpr int CycleEpochYear = 1984;
inline constexpr DayNumber CycleEpochDay = 30712;  // 1984-01-31

std::string_view StemName(int stem);      // "甲" … "癸"
std::string_view BranchName(int branch);  // "子" … "亥"
std::string_view CycleName(int index);    // "甲子" … "癸亥"
std::string_view BranchAnimal(int branch);  // "鼠" … "猪"

// The place of day `day` (any day at all) and of year `year`.
int DayCycleOf(DayNumber day);
int YearCycleOf(int year);
// The month of branch `monthBranch` in the year `yearCycle` (五虎遁: a 甲 or
// 己 year's 寅 month is 丙寅). The 子 and 丑 months close the year.
int MonthCycleOf(int yearCycle, int monthBranch);
// The hour of branch `branch` on the day `dayCycle` (五鼠遁: a 甲 or 己 day's
// 子 hour is 甲子).
int HourCycleOf(int dayCycle, int branch);

// ---- The hour -------------------------------------------------------------------

// The 时辰 a moment falls in: the day whose hour it is and the hour's branch.
// 23:00 begins the 子 hour of the next day. A moment is a TDateTime whose
// fraction is the time of day (for days before 1899-12-30 the fraction
// counts forward from midnight too, as DateCn reads it).
struct Shichen {
    DayNumber day = 0;
    int branch = 0;
};
Shichen ShichenOf(TDateTime moment);

// Milliseconds from `moment` to the start of the next 时辰 (the next odd
// hour): 1 to 7,200,000; 0 for a moment that is not a finite number.
long long MillisecondsToNextShichen(TDateTime moment);

// How long a display of the current 时辰 should wait before it looks at the
// clock again: until just past the next one's start, so that it reads the
// new hour, but no more than a minute, so that a system clock set to
// another time shows soon. A minute for a moment that is not a finite number.
int ShichenRecheckMs(TDateTime now);

// The clock hours at which the 时辰 of `branch` begins and ends: 23 and 1
// for 子, 1 and 3 for 丑, … 21 and 23 for 亥; -1 for any other number.
int ShichenStartHour(int branch);
int ShichenEndHour(int branch);

// ---- What an almanac prints ----------------------------------------------------------

// 纳音 of a place in the cycle: "海中金" for 甲子 and 乙丑 …
std::string_view NaYinName(int cycle);

// The twelve officers (建除十二神), 0 建 … 11 闭. The month's own branch is its
// 建 day; the officers follow the days' branches from there.
inline constexpr int OfficerCount = 12;
std::string_view OfficerName(int officer);  // "建" … "闭"
int OfficerOf(int monthBranch, int dayBranch);

// The twelve spirits, 0 青龙 … 11 勾陈. For a day they follow the month's
// branch, for an hour the day's: 青龙 falls on 子 in a 寅 or 申 month (day),
// on 寅 in a 卯 or 酉 one, and two branches on for each month after.
std::string_view SpiritName(int spirit);  // "青龙" … "勾陈"
int SpiritOf(int rulingBranch, int branch);
// 青龙, 明堂, 金匮, 天德, 玉堂 and 司命 are the 黄道 (yellow-path) spirits.
bool IsYellowPath(int spirit);

// The branch a day clashes with (冲), six on; and the direction of its 煞:
// "南" for 申子辰 days, "东" for 巳酉丑, "北" for 寅午戌, "西" for 亥卯未.
int ClashBranch(int branch);
std::string_view ShaDirection(int dayBranch);

// The lunar mansion of a day, 0 角 … 27 轸, in the unbroken cycle of 28.
int MansionOf(DayNumber day);
std::string_view MansionName(int mansion);      // "角"
std::string_view MansionFullName(int mansion);  // "角木蛟": mansion, planet of its weekday, animal

// 彭祖百忌: what not to do on a day of this stem, of this branch.
std::string_view PengZuOfStem(int stem);      // "甲不开仓财物耗散"
std::string_view PengZuOfBranch(int branch);  // "子不问卜自惹祸殃"

// 宜 and 忌 of an officer's day, as 《钦定协纪辨方书》 (1741), 卷十 "宜忌",
// lists them for the officer and the spirits that always share its day;
// what it gives only in some months or seasons, or beside other spirits, is
// left out. Empty for an officer the book gives nothing to avoid.
std::span<const std::string_view> OfficerSuits(int officer);
std::span<const std::string_view> OfficerAvoids(int officer);

// ---- One day's almanac ---------------------------------------------------------------

struct Almanac {
    // False where the calendar has no lunar date or term days for the day
    // (outside its years): then nothing else is set.
    bool known = false;
    std::int8_t yearCycle = 0;       // by 立春
    std::int8_t monthCycle = 0;      // by 节
    std::int8_t dayCycle = 0;
    std::int8_t lunarYearCycle = 0;  // by the lunar new year
    std::int8_t officer = 0;
    std::int8_t daySpirit = 0;       // by the month's branch
    std::int8_t mansion = 0;
};

// The almanac of the day of `date` (its fraction ignored).
Almanac AlmanacOf(TDateTime date);

// The spirit of hour `branch` of a day whose pillar is `dayCycle`.
int HourSpiritOf(int dayCycle, int branch);

}  // namespace DateCn
