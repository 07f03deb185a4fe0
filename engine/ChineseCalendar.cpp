#include "engine/ChineseCalendar.h"

#include <cmath>
#include <limits>

#include "engine/Astronomy.h"
#include "engine/CalendarCache.h"
#include "engine/Civil.h"
#include "engine/DateCnTables.h"
#include "engine/LunarNames.h"

namespace DateCn {

namespace {

constexpr DayNumber kFirstDay = civil::DaysFromCivil(CalendarFirstYear, 1, 1);
constexpr DayNumber kLastDay = civil::DaysFromCivil(CalendarLastYear, 12, 31);
using civil::kJdOfDayZero;

constexpr int kUtc8Seconds = 8 * 3600;
// Beijing's meridian, 116°25′ E, as the clocks of 1913-1928 kept it.
constexpr int kBeijingMeanTimeSeconds = 7 * 3600 + 45 * 60 + 40;
// 1913-01-01 00:00 by that clock, and 1929-01-01 00:00 in UTC+8.
constexpr double kMeanTimeFromJdUt = civil::DaysFromCivil(1913, 1, 1) + kJdOfDayZero -
                                     kBeijingMeanTimeSeconds / astro::kSecondsPerDay;
constexpr double kMeanTimeUntilJdUt =
    civil::DaysFromCivil(1929, 1, 1) + kJdOfDayZero - kUtc8Seconds / astro::kSecondsPerDay;

// Lunar years run from 1599 (in progress on 1600-01-01) to 2400; their months
// come from the 岁 of the same year and the next.
constexpr int kFirstLunarYear = CalendarFirstYear - 1;
constexpr int kLastLunarYear = CalendarLastYear;

static_assert(CalendarCache::kFirstSuiYear <= kFirstLunarYear &&
              CalendarCache::kLastSuiYear >= kLastLunarYear + 1 &&
              CalendarCache::kLastSuiYear >= CalendarLastYear + 1);
static_assert(CalendarCache::kFirstTermYear <= CalendarFirstYear &&
              CalendarCache::kLastTermYear >= CalendarLastYear);

bool InRange(int year) {
    return year >= CalendarFirstYear && year <= CalendarLastYear;
}

// Whether a placed event marks `day`: the day it is on, or the other day it
// could fall on.
bool Marks(const PlacedEvent& e, DayNumber day) {
    return e.otherDay != 0 && (day == e.day || day == e.day + e.otherDay);
}

ChineseDay Convert(DayNumber day, CalendarCache& cache) {
    ChineseDay result;
    const civil::Ymd ymd = civil::CivilFromDays(day);
    // The day lies in the 岁 of its year, or, after the eleventh month has
    // begun in November or December, in the next one.
    SuiYear scratch;
    const SuiYear* sui = &cache.Sui(ymd.year, scratch);
    int suiYear = ymd.year;
    SuiYear scratchNext;
    if (day >= sui->months.firstDay[sui->months.count]) {
        sui = &cache.Sui(ymd.year + 1, scratchNext);
        suiYear = ymd.year + 1;
    }
    const rules::SuiMonths& months = sui->months;
    int i = months.count - 1;
    while (i > 0 && months.firstDay[i] > day) --i;
    const int number = months.number[i];
    const int dayOfMonth = day - months.firstDay[i] + 1;
    result.code = months.leap[i] ? -(number * 100 + dayOfMonth) : number * 100 + dayOfMonth;
    result.lunarYear = static_cast<std::int16_t>(number >= 11 ? suiYear - 1 : suiYear);
    result.monthLength = static_cast<std::int8_t>(months.firstDay[i + 1] - months.firstDay[i]);
    for (int j = i; j <= i + 1; ++j) {
        if (Marks({months.firstDay[j], sui->startOtherDay[j]}, day))
            result.doubt |= DoubtMonthStart;
    }

    TermYear termScratch;
    const TermYear& terms = cache.Terms(ymd.year, termScratch);
    for (int term = 2 * ymd.month - 1; term <= 2 * ymd.month; ++term) {
        const PlacedEvent& e = terms.terms[term - 1];
        if (e.day == day) result.solarTerm = static_cast<std::uint8_t>(term);
        if (Marks(e, day)) result.doubt |= DoubtSolarTerm;
    }
    return result;
}

// The day a real count of days since day 0 falls in. Converting a double
// that no DayNumber can hold is undefined, so a count that is not a finite
// number, or lies beyond the days a DayNumber counts, gives day 0 instead.
DayNumber FloorDay(double days) {
    const double day = std::floor(days);
    if (!(day >= std::numeric_limits<DayNumber>::min() && day <= std::numeric_limits<DayNumber>::max()))
        return 0;
    return static_cast<DayNumber>(day);
}

// The whole day of an in-range date, truncated toward zero as every engine
// operation reads dates.
DayNumber WholeDay(TDateTime date) {
    return static_cast<DayNumber>(date);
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
    return !std::isnan(date) && date > kFirstDay - 1 && date < kLastDay + 1;
}

ChineseDay ChineseDayOf(TDateTime date) {
    return ChineseDayOf(date, CalendarCache::Shared());
}

ChineseDay ChineseDayOf(TDateTime date, CalendarCache& cache) {
    if (!InCalendarRange(date)) return {};
    return Convert(WholeDay(date), cache);
}

std::string_view MonthNameOf(const ChineseDay& day) {
    return names::MonthName(day.code);
}

std::string_view DayNameOf(const ChineseDay& day) {
    return names::DayName(day.code);
}

std::string_view FullMonthNameOf(const ChineseDay& day) {
    return names::FullMonthName(day.code);
}

std::string_view FullMonthName(int month, bool leap) {
    if (month < 1 || month > 12) return {};
    return names::FullMonthName(leap ? -month * 100 : month * 100);
}

std::string_view SolarTermNameOf(const ChineseDay& day) {
    return SolarTermName(day.solarTerm);
}

std::string_view SolarTermName(int term) {
    return term >= 1 && term <= 24 ? tables::SolarTermNames[term - 1] : std::string_view{};
}

std::string_view FestivalOf(const ChineseDay& day, TDateTime date) {
    if (day.code == 0) return {};
    // The month's last day is the only one whose next day can be 正月初一.
    return names::FestivalOf(day.code, [&day, date] {
        return names::DayOfCode(day.code) == day.monthLength
                   ? ChineseDayOf(std::trunc(date) + 1.0).code
                   : LunarCode{0};
    });
}

std::string_view FestivalOf(TDateTime date) {
    return FestivalOf(ChineseDayOf(date), date);
}

std::string_view LunarYearAnimalOf(const ChineseDay& day) {
    if (day.code == 0) return {};
    return names::YearAnimal(day.lunarYear);
}

std::string_view LunarYearAnimalOf(TDateTime date) {
    return LunarYearAnimalOf(ChineseDayOf(date));
}

LunarYear LunarYearOf(int year) {
    LunarYear result;
    if (year < kFirstLunarYear || year > kLastLunarYear) return result;
    CalendarCache& cache = CalendarCache::Shared();
    // Months 1 to 10 (and a leap month among them) close the 岁 of `year`;
    // the eleventh and twelfth open the next 岁.
    SuiYear scratch;
    const rules::SuiMonths& opening = cache.Sui(year, scratch).months;
    int i = 0;
    while (i < opening.count && (opening.number[i] != 1 || opening.leap[i])) ++i;
    const auto add = [&result](const rules::SuiMonths& m, int k) {
        LunarMonth& month = result.months[result.monthCount++];
        month.firstDay = m.firstDay[k];
        month.number = m.number[k];
        month.leap = m.leap[k];
        month.length = static_cast<std::int8_t>(m.firstDay[k + 1] - m.firstDay[k]);
    };
    for (; i < opening.count; ++i) add(opening, i);
    SuiYear scratchNext;
    const rules::SuiMonths& closing = cache.Sui(year + 1, scratchNext).months;
    for (int k = 0; k < closing.count && (closing.number[k] != 1 || closing.leap[k]); ++k) {
        if (result.monthCount == 13) return LunarYear{};  // the rules never give more
        add(closing, k);
    }
    result.year = year;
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
    return FloorDay(instant + BeijingOffsetDays - kJdOfDayZero);
}

int CalendarUtcOffsetSeconds(JulianDayUT instant) {
    return instant >= kMeanTimeFromJdUt && instant < kMeanTimeUntilJdUt ? kBeijingMeanTimeSeconds
                                                                        : kUtc8Seconds;
}

DayNumber CalendarDayOf(JulianDayUT instant) {
    return FloorDay(instant + CalendarUtcOffsetSeconds(instant) / astro::kSecondsPerDay -
                    kJdOfDayZero);
}

JulianDayUT SolarTermInstant(int year, int term) {
    if (!InRange(year) || term < 1 || term > 24) return std::numeric_limits<double>::quiet_NaN();
    return astro::UtOfTt(astro::SolarTermTt(year, term));
}

DayNumber SolarTermDay(int year, int term) {
    if (!InRange(year) || term < 1 || term > 24) return 0;
    TermYear scratch;
    return CalendarCache::Shared().Terms(year, scratch).terms[term - 1].day;
}

int NewMoonsOf(int year, JulianDayUT* out, int capacity) {
    if (!InRange(year) || (out == nullptr && capacity > 0)) return 0;
    const DayNumber first = civil::DaysFromCivil(year, 1, 1);
    const DayNumber last = civil::DaysFromCivil(year, 12, 31);
    int count = 0;
    int lunation = astro::LunationOnOrAfter(astro::TtOfUt(first + kJdOfDayZero - 2.0));
    for (;; ++lunation) {
        const double tt = astro::NewMoonTt(lunation);
        const double ut = astro::UtOfTt(tt);
        const DayNumber day = CalendarDayOf(ut);
        if (day > last) break;
        if (day < first) continue;
        if (count < capacity) out[count] = ut;
        ++count;
    }
    return count;
}

}  // namespace DateCn
