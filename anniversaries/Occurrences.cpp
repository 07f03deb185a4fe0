#include "anniversaries/Occurrences.h"

#include <algorithm>

namespace anniversaries {
namespace {

// Lunar years begin in the Gregorian year they are named by and end early
// in the next, so 1599's reaches into the calendar's first days.
constexpr int kFirstLunarYear = DateCn::CalendarFirstYear - 1;
constexpr int kLastLunarYear = DateCn::CalendarLastYear;

int firstYearOf(const Anniversary& a) {
    return a.calendar == Calendar::Lunar ? kFirstLunarYear : DateCn::CalendarFirstYear;
}

// Where the day of `a` falls in `year`, whether or not the calendar covers it.
std::optional<DayNumber> placedDay(const Anniversary& a, int year) {
    if (a.month < 1 || a.month > 12 || a.day < 1) return std::nullopt;
    if (a.calendar == Calendar::Gregorian) {
        if (a.day > 31) return std::nullopt;
        const int length = DateCn::DaysInMonth(year, a.month);
        if (a.day <= length) return DateCn::DayNumberOf(year, a.month, a.day);
        const DayNumber last = DateCn::DayNumberOf(year, a.month, length);
        return a.missing == Missing::Forward ? last + 1 : last;
    }

    if (a.day > 30) return std::nullopt;
    const DateCn::LunarYear lunar = DateCn::LunarYearOf(year);
    const DateCn::LunarMonth* found = nullptr;
    const DateCn::LunarMonth* ordinary = nullptr;
    for (int i = 0; i < lunar.monthCount; ++i) {
        const DateCn::LunarMonth& m = lunar.months[i];
        if (m.number != a.month) continue;
        if (m.leap == a.leap) found = &m;
        if (!m.leap) ordinary = &m;
    }
    // A leap month this year lacks: the same day of the ordinary month.
    if (!found) found = ordinary;
    if (!found) return std::nullopt;
    if (a.day <= found->length) return found->firstDay + a.day - 1;
    const DayNumber last = found->firstDay + found->length - 1;
    return a.missing == Missing::Forward ? last + 1 : last;
}

}  // namespace

DayNumber FirstCalendarDay() {
    return DateCn::DayNumberOf(DateCn::CalendarFirstYear, 1, 1);
}

DayNumber LastCalendarDay() {
    return DateCn::DayNumberOf(DateCn::CalendarLastYear, 12, 31);
}

std::optional<DayNumber> DayIn(const Anniversary& a, int year) {
    if (a.originYear != 0 && year < a.originYear) return std::nullopt;
    if (year < firstYearOf(a) || year > DateCn::CalendarLastYear) return std::nullopt;
    const std::optional<DayNumber> day = placedDay(a, year);
    if (!day || !DateCn::InCalendarRange(*day)) return std::nullopt;
    return day;
}

std::vector<Occurrence> OccurrencesBetween(const Anniversary& a, DayNumber first, DayNumber last) {
    std::vector<Occurrence> result;
    first = std::max(first, FirstCalendarDay());
    last = std::min(last, LastCalendarDay());
    if (last < first) return result;
    // A lunar year that begins in Gregorian year Y ends early in Y + 1, so
    // the year before the first one can still reach into the span.
    const int fromYear = DateCn::YearOfDate(first) - (a.calendar == Calendar::Lunar ? 1 : 0);
    const int toYear = DateCn::YearOfDate(last);
    for (int year = fromYear; year <= toYear; ++year) {
        const std::optional<DayNumber> day = DayIn(a, year);
        if (day && *day >= first && *day <= last) result.push_back({*day, year});
    }
    return result;
}

std::optional<Occurrence> NextOccurrence(const Anniversary& a, DayNumber from) {
    int year = DateCn::YearOfDate(std::clamp(from, FirstCalendarDay(), LastCalendarDay()));
    if (a.calendar == Calendar::Lunar) --year;
    // Every year of the calendar holds the day but the two it ends in, so
    // this looks at a year or two past the origin, never the whole range.
    for (year = std::max(year, a.originYear); year <= DateCn::CalendarLastYear; ++year) {
        const std::optional<DayNumber> day = DayIn(a, year);
        if (day && *day >= from) return Occurrence{*day, year};
    }
    return std::nullopt;
}

std::optional<Occurrence> FirstOccurrence(const Anniversary& a) {
    const int wanted = a.originYear != 0 ? a.originYear : a.firstYear;
    if (wanted == 0) return std::nullopt;
    const int first = std::max(firstYearOf(a), a.originYear);
    const int start = std::clamp(wanted, first, DateCn::CalendarLastYear);
    for (int year = start; year <= DateCn::CalendarLastYear; ++year)
        if (const std::optional<DayNumber> day = DayIn(a, year)) return Occurrence{*day, year};
    // A day past the calendar's end in the year it was added: the year before.
    for (int year = start - 1; year >= first; --year)
        if (const std::optional<DayNumber> day = DayIn(a, year)) return Occurrence{*day, year};
    return std::nullopt;
}

}  // namespace anniversaries
