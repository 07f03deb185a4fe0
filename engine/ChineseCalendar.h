// The Chinese calendar of every day from 1600-01-01 to 2400-12-31, by the
// national rules: Beijing time, the day holding the new moon begins a month,
// the month holding the winter solstice (冬至) is the eleventh, in a span of
// 13 months from one eleventh month to the next the first month without a
// principal term (中气) is the leap month, and the year begins with the second
// month after the eleventh.
//
// Everything comes from the astronomy (engine/Astronomy.h): the Sun and the
// Moon from ERFA's models, ΔT, the rules applied to the days the events fall
// on. Inside 1901-2050 the lunar dates equal LunarCodeOf's and the term days
// SolarTermIndex's, but for the few that the override table (engine/
// Overrides.h) moves to the day the Hong Kong Observatory chose; the tests
// hold the two to each other. Like the rest of the engine: no heap, no throw,
// texts in constant storage, any thread. What is worked out for a year is
// kept for the run (engine/CalendarCache.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/DateCn.h"

namespace DateCn {

// The Gregorian years whose every day the calendar covers.
inline constexpr int CalendarFirstYear = 1600;
inline constexpr int CalendarLastYear = 2400;

// The day number of a Gregorian date, and back; valid for the years 1 to 9999.
DayNumber DayNumberOf(int year, int month, int day);
void CivilOf(DayNumber day, int& year, int& month, int& dayOfMonth);

// True when `date` lies in 1600-01-01 .. 2400-12-31, read as the engine reads
// every date: its whole part, truncated toward zero.
bool InCalendarRange(TDateTime date);

// What the calendar can say of a day's month start or term: the instant it
// rests on lies nearer midnight than the model's uncertainty for that year,
// or the day was set by an override (the observatory chose the other day).
// Bit flags.
enum DayDoubt : std::uint8_t {
    DoubtNone = 0,
    DoubtMonthStart = 1,  // the month could begin a day earlier or later
    DoubtSolarTerm = 2,   // the term could fall on the day before or after
};

// One day of the Chinese calendar.
struct ChineseDay {
    LunarCode code =
        0;  // as LunarCodeOf: month * 100 + day, negated in a leap month; 0 outside the range
    std::int16_t lunarYear =
        0;  // the Gregorian year in which this day's lunar year began (its 正月初一)
    std::int8_t monthLength = 0;     // 29 or 30
    std::uint8_t solarTerm = 0;      // 1..24 numbered as SolarTermIndex, 0 on a day without a term
    std::uint8_t doubt = DoubtNone;  // DayDoubt flags
};

// The calendar of one day; code 0 and everything empty outside the range.
ChineseDay ChineseDayOf(TDateTime date);

// The same from a cache of one's own instead of the shared one: for
// benchmarks of a cold start.
class CalendarCache;
ChineseDay ChineseDayOf(TDateTime date, CalendarCache& cache);

// Names for a day of the calendar, "" where they do not apply: the same texts
// as LunarMonthName, LunarDayName, LunarFestivalOf, SolarTermOf and
// YearAnimalOf give inside 1901-2050, for the whole range.
std::string_view MonthNameOf(const ChineseDay& day);  // "正月" .. "腊月", "闰四"
std::string_view DayNameOf(const ChineseDay& day);    // "初一" .. "三十"
// The month's name as said in a date: "正月" .. "腊月", "闰正月" .. "闰腊月".
std::string_view FullMonthNameOf(const ChineseDay& day);
// The same for month `month` (1-12) of a lunar year, leap or not.
std::string_view FullMonthName(int month, bool leap);
std::string_view SolarTermNameOf(const ChineseDay& day);
// The festival of `day`, which is ChineseDayOf(date). 除夕 needs the next
// day's month: on a month's last day that costs a second conversion.
std::string_view FestivalOf(const ChineseDay& day, TDateTime date);
std::string_view FestivalOf(TDateTime date);
// "卯兔": the branch and animal of the day's lunar year.
std::string_view LunarYearAnimalOf(const ChineseDay& day);
std::string_view LunarYearAnimalOf(TDateTime date);

// Term names by number, 1 (小寒) to 24 (冬至); "" for any other number.
std::string_view SolarTermName(int term);

// ---- Months of a lunar year -------------------------------------------------

struct LunarMonth {
    DayNumber firstDay = 0;  // the day of its 初一
    std::int8_t number = 0;  // 1..12
    bool leap = false;
    std::int8_t length = 0;  // 29 or 30
};

// The lunar year that begins on 正月初一 in Gregorian year `year`: its 12 or
// 13 months in order (monthCount 0 for a year the calendar does not cover:
// 1599 through 2400, 1599's year being the one in progress on 1600-01-01).
struct LunarYear {
    int year = 0;
    int monthCount = 0;
    LunarMonth months[13];
};
LunarYear LunarYearOf(int year);

// The day of lunar year `year`'s month `month` (leap or not), day `day`; 0 and
// false when that month or day does not exist that year.
bool DayOfLunarDate(int year, int month, bool leap, int day, DayNumber& result);

// ---- Instants ------------------------------------------------------------

// An instant as a Julian date in Universal Time (UT1), a plain real count.
using JulianDayUT = double;

// Beijing time, UTC+8: how the calendar counts days but in 1913-1928 (below).
inline constexpr double BeijingOffsetDays = 8.0 / 24.0;

// The day in Beijing time on which an instant falls. An instant that is not
// a finite number, or whose day lies beyond what a DayNumber holds (some
// 5.9 million years either way), gives day 0; so does CalendarDayOf.
DayNumber BeijingDayOf(JulianDayUT instant);

// The clock the calendar counts its days by at an instant, as seconds east of
// UTC: 28800 (UTC+8), but 27940 (Beijing local mean time, UTC+7:45:40) from
// 1913-01-01 00:00 of that clock to 1929-01-01 00:00 UTC+8, as the
// observatory's tables do. Instants are best shown in this offset.
int CalendarUtcOffsetSeconds(JulianDayUT instant);

// The day the calendar counts an instant on, by that clock.
DayNumber CalendarDayOf(JulianDayUT instant);

// The instant of term `term` (1 = 小寒 .. 24 = 冬至) of Gregorian year `year`,
// 1600 to 2400, from the full models; NaN for anything else. Its calendar day
// is SolarTermDay's but where an override moved the term.
JulianDayUT SolarTermInstant(int year, int term);

// The day the calendar puts term `term` of `year` on (overrides applied);
// 0 for anything outside the range. Inside 1901-2050 it is the day that
// SolarTermIndex gives, except where the override table says otherwise.
DayNumber SolarTermDay(int year, int term);

// The new moons (朔) whose calendar days (CalendarDayOf) fall in Gregorian
// year `year`, 1600 to 2400: writes up to `capacity` instants in order and
// returns how many there are (12 or 13); 0 outside the range.
int NewMoonsOf(int year, JulianDayUT* out, int capacity);

}  // namespace DateCn
