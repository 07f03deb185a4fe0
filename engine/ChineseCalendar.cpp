// Interim: the calendar of the table years only, read from DateCn's tables.
// The astronomy takes over the rest of 1600-2400.
#include "engine/ChineseCalendar.h"

#include <cmath>
#include <limits>

#include "engine/Civil.h"
#include "engine/DateCnTables.h"

namespace DateCn {

namespace {

constexpr std::string_view kMonthNames[13] = {
    "",     "正月", "二月", "三月", "四月", "五月", "六月",
    "七月", "八月", "九月", "十月", "冬月", "腊月",
};
constexpr std::string_view kLeapMonthNames[13] = {
    "",     "闰正", "闰二", "闰三", "闰四", "闰五", "闰六",
    "闰七", "闰八", "闰九", "闰十", "闰冬", "闰腊",
};
constexpr std::string_view kDayNames[31] = {
    "",     "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十", "廿一",
    "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十",
};
constexpr std::string_view kYearAnimals[12] = {
    "子鼠", "丑牛", "寅虎", "卯兔", "辰龙", "巳蛇", "午马", "未羊", "申猴", "酉鸡", "戌狗", "亥猪",
};

constexpr DayNumber kFirstTableDay = civil::DaysFromCivil(tables::kFirstYear, 1, 1);
constexpr DayNumber kLastTableDay = civil::DaysFromCivil(tables::kLastYear, 12, 31);

DayNumber WholeDay(TDateTime date) {
    if (std::isnan(date) || date < kFirstTableDay - 1 || date > kLastTableDay + 1) return 0;
    return static_cast<DayNumber>(date);
}

int MonthOf(LunarCode code) {
    return code < 0 ? -code / 100 : code / 100;
}
int DayOf(LunarCode code) {
    return (code < 0 ? -code : code) % 100;
}

}  // namespace

DayNumber DayNumberOf(int year, int month, int day) {
    return civil::DaysFromCivil(year, month, day);
}

void CivilOf(DayNumber day, int& year, int& month, int& dayOfMonth) {
    const civil::Ymd ymd = civil::CivilFromDays(day);
    year = ymd.year;
    month = ymd.month;
    dayOfMonth = ymd.day;
}

bool InCalendarRange(TDateTime date) {
    return !std::isnan(date) && date >= kFirstTableDay && date < kLastTableDay + 1;
}

ChineseDay ChineseDayOf(TDateTime date) {
    ChineseDay result;
    if (!InCalendarRange(date)) return result;
    const DayNumber day = WholeDay(date);
    result.code = LunarCodeOf(day);
    const civil::Ymd ymd = civil::CivilFromDays(day);
    const int month = MonthOf(result.code);
    result.lunarYear = static_cast<std::int16_t>(ymd.year - (ymd.month <= 3 && month >= 11 ? 1 : 0));
    DayNumber first = day - DayOf(result.code) + 1;
    DayNumber next = first + 29;
    if (LunarCodeOf(next) != 0 && DayOf(LunarCodeOf(next)) != 1) ++next;
    result.monthLength = static_cast<std::int8_t>(next - first);
    result.solarTerm = static_cast<std::uint8_t>(SolarTermIndex(ymd.year, ymd.month, ymd.day));
    return result;
}

std::string_view MonthNameOf(const ChineseDay& day) {
    const int q = day.code / 100;
    return q > 0 ? kMonthNames[q] : kLeapMonthNames[-q];
}

std::string_view DayNameOf(const ChineseDay& day) {
    return kDayNames[DayOf(day.code)];
}

std::string_view SolarTermNameOf(const ChineseDay& day) {
    return SolarTermName(day.solarTerm);
}

std::string_view SolarTermName(int term) {
    return term >= 1 && term <= 24 ? tables::SolarTermNames[term - 1] : std::string_view{};
}

std::string_view FestivalOf(TDateTime date) {
    return InCalendarRange(date) ? LunarFestivalOf(date) : std::string_view{};
}

std::string_view LunarYearAnimalOf(TDateTime date) {
    const ChineseDay day = ChineseDayOf(date);
    if (day.code == 0) return {};
    return kYearAnimals[((day.lunarYear - 1972) % 12 + 12) % 12];
}

LunarYear LunarYearOf(int year) {
    LunarYear result;
    if (year < tables::kFirstYear || year >= tables::kLastYear) return result;
    // 正月初一 lies between 21 January and 20 February.
    DayNumber day = civil::DaysFromCivil(year, 1, 21);
    while (LunarCodeOf(day) != 101) ++day;
    result.year = year;
    while (true) {
        const LunarCode code = LunarCodeOf(day);
        if (code == 101 && result.monthCount > 0) break;
        LunarMonth& month = result.months[result.monthCount++];
        month.firstDay = day;
        month.number = static_cast<std::int8_t>(MonthOf(code));
        month.leap = code < 0;
        DayNumber next = day + 29;
        if (DayOf(LunarCodeOf(next)) != 1) ++next;
        month.length = static_cast<std::int8_t>(next - day);
        day = next;
    }
    return result;
}

bool DayOfLunarDate(int year, int month, bool leap, int day, DayNumber& result) {
    result = 0;
    const LunarYear lunar = LunarYearOf(year);
    for (int i = 0; i < lunar.monthCount; ++i) {
        const LunarMonth& m = lunar.months[i];
        if (m.number == month && m.leap == leap) {
            if (day < 1 || day > m.length) return false;
            result = m.firstDay + day - 1;
            return true;
        }
    }
    return false;
}

DayNumber BeijingDayOf(JulianDayUT instant) {
    // JD 2415018.5 is 1899-12-30 00:00 UT.
    return static_cast<DayNumber>(std::floor(instant + BeijingOffsetDays - 2415018.5));
}

JulianDayUT SolarTermInstant(int, int) {
    return std::numeric_limits<double>::quiet_NaN();
}

DayNumber SolarTermDay(int year, int term) {
    if (year < tables::kFirstYear || year > tables::kLastYear || term < 1 || term > 24) return 0;
    const int month = (term + 1) / 2;
    const std::uint8_t b = tables::SolarTermTable[year - tables::kFirstYear][month - 1];
    const int day = term % 2 == 1 ? 15 - (b >> 4) : 15 + (b & 0x0F);
    return civil::DaysFromCivil(year, month, day);
}

int NewMoonsOf(int, JulianDayUT*, int) {
    return 0;
}

}  // namespace DateCn
