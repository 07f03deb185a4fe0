// The names of lunar months, days and years, and the rule of the lunar
// festivals: shared by the table-driven functions of DateCn.h and the
// calendar from astronomy. Internal to engine/.
#pragma once

#include <cstdint>
#include <string_view>

namespace DateCn::names {

inline constexpr std::string_view kMonthNames[13] = {
    "",     "正月", "二月", "三月", "四月", "五月", "六月",
    "七月", "八月", "九月", "十月", "冬月", "腊月",
};
inline constexpr std::string_view kLeapMonthNames[13] = {
    "",     "闰正", "闰二", "闰三", "闰四", "闰五", "闰六",
    "闰七", "闰八", "闰九", "闰十", "闰冬", "闰腊",
};
// A leap month's name in full, as said in a date ("闰二月初一"); the short
// names above fit a calendar cell.
inline constexpr std::string_view kLeapFullMonthNames[13] = {
    "",       "闰正月", "闰二月", "闰三月", "闰四月", "闰五月", "闰六月",
    "闰七月", "闰八月", "闰九月", "闰十月", "闰冬月", "闰腊月",
};
inline constexpr std::string_view kDayNames[31] = {
    "",     "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十", "廿一",
    "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十",
};
inline constexpr std::string_view kYearAnimals[12] = {
    "子鼠", "丑牛", "寅虎", "卯兔", "辰龙", "巳蛇", "午马", "未羊", "申猴", "酉鸡", "戌狗", "亥猪",
};

// The day of a lunar code (month * 100 + day, negated in a leap month).
// Defined for any int32, INT_MIN too, since a ChineseDay can be made by hand.
constexpr int DayOfCode(std::int32_t code) {
    const int day = code % 100;
    return day < 0 ? -day : day;
}

// "正月" .. "腊月", "闰正" .. "闰腊"; "" for a code that is no lunar date.
constexpr std::string_view MonthName(std::int32_t code) {
    const int month = code / 100;
    if (month > 12 || month < -12) return {};
    return month >= 0 ? kMonthNames[month] : kLeapMonthNames[-month];
}

// "正月" .. "腊月", "闰正月" .. "闰腊月"; "" for a code that is no lunar date.
constexpr std::string_view FullMonthName(std::int32_t code) {
    const int month = code / 100;
    if (month > 12 || month < -12) return {};
    return month >= 0 ? kMonthNames[month] : kLeapFullMonthNames[-month];
}

// "初一" .. "三十"; "" for a code that is no lunar date.
constexpr std::string_view DayName(std::int32_t code) {
    const int day = DayOfCode(code);
    return day <= 30 ? kDayNames[day] : std::string_view{};
}

// The branch and animal of a year: 1972 was a 子鼠 year.
constexpr std::string_view YearAnimal(int year) {
    return kYearAnimals[((year - 1972) % 12 + 12) % 12];
}

// The festival of a day with lunar code `code` (month * 100 + day, negated
// in a leap month); `nextCode()` gives the next day's. 除夕 is the last day
// of a month, so the next day, a second conversion, is asked for only on a
// 29th or 30th. Month names differ exactly when the signed month numbers
// differ (a leap month's name starts with "闰"), so the numbers stand in for
// the names.
template <class NextCode>
constexpr std::string_view FestivalOf(std::int32_t code, NextCode nextCode) {
    const int month = code / 100;
    const int day = DayOfCode(code);
    switch (day) {
        case 1:
            return month == 1 ? "春节" : "";
        case 5:
            return month == 5 ? "端午节" : "";
        case 7:
            return month == 7 ? "七夕节" : "";
        case 8:
            return month == 12 ? "腊八节" : "";
        case 9:
            return month == 9 ? "重阳节" : "";
        case 15:
            return month == 8 ? "中秋节" : month == 1 ? "元宵节" : "";
        default:
            break;
    }
    if (month != 1 && day >= 29 && nextCode() / 100 == 1) return "除夕";
    return "";
}

}  // namespace DateCn::names
