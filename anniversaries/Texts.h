// How anniversaries read where the user meets them: the list, the calendar's
// days and the reminder.
#pragma once

#include <QString>

#include "anniversaries/Occurrences.h"

namespace anniversaries {

// "2027年1月3日"
QString GregorianDateText(DayNumber day);
// "2027年1月3日 星期日"
QString DayText(DayNumber day);
// "1600年1月1日到2400年12月31日": the days the calendar covers.
QString CalendarRangeText();
// Said where an anniversary has no next date: the calendar ends first.
QString NoNextDateText();
// "农历冬月廿六", "农历闰四月初十"; "" where the engine has no lunar date.
QString LunarDayText(DayNumber day);
// "今天", "明天", "还有 12 天"; "已过 3 天" for a day gone.
QString CountdownText(DayNumber day, DayNumber today);
// "奶奶生日 · 80 周岁 · 虚岁 81": the name and, given an origin, the age.
QString NameWithAge(const Anniversary& a, int year);
// "还有 12 天 · 2027年1月3日 星期日 · 农历冬月廿六 · 奶奶生日 · 80 周岁 · 虚岁 81"
QString ListLine(const Anniversary& a, const Occurrence& next, DayNumber today);

}  // namespace anniversaries
