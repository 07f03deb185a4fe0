#include "anniversaries/Occurrences.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace anniversaries {
namespace {

// DateCn reads dates of the years 1 to 9999.
constexpr int kFirstGregorianYear = 1;
constexpr int kLastGregorianYear = 9999;

int gregorianYearOf(DayNumber day) {
    int year = 0, month = 0, dayOfMonth = 0;
    DateCn::CivilOf(day, year, month, dayOfMonth);
    return year;
}

}  // namespace

// Each year is worked out once: the grid, the list and an export ask for the
// same years again and again, and the engine builds a year afresh on every call.
const DateCn::LunarYear& LunarMonthsOf(int year) {
    constexpr int first = DateCn::CalendarFirstYear - 1;
    constexpr int count = DateCn::CalendarLastYear - first + 1;
    static std::array<DateCn::LunarYear, count> years;
    static std::array<std::once_flag, count> built;
    static const DateCn::LunarYear none;
    if (year < first || year >= first + count) return none;
    const int index = year - first;
    std::call_once(built[index], [&] { years[index] = DateCn::LunarYearOf(year); });
    return years[index];
}

namespace {

YearRange computeCoveredYears() {
    YearRange range;
    for (int year = DateCn::CalendarFirstYear; year <= DateCn::CalendarLastYear; ++year) {
        if (LunarYearKnown(year - 1) && LunarYearKnown(year)) {
            range.first = year;
            break;
        }
    }
    if (range.first == 0) return range;
    for (int year = DateCn::CalendarLastYear; year >= range.first; --year) {
        if (LunarYearKnown(year - 1) && LunarYearKnown(year)) {
            range.last = year;
            break;
        }
    }
    return range;
}

}  // namespace

YearRange CoveredYears() {
    static const YearRange range = computeCoveredYears();
    return range;
}

bool LunarYearKnown(int year) {
    return LunarMonthsOf(year).monthCount > 0;
}

std::optional<DayNumber> DayIn(const Anniversary& a, int year) {
    if (a.originYear != 0 && year < a.originYear) return std::nullopt;
    if (a.month < 1 || a.month > 12 || a.day < 1) return std::nullopt;
    if (a.calendar == Calendar::Gregorian) {
        if (year < kFirstGregorianYear || year > kLastGregorianYear || a.day > 31)
            return std::nullopt;
        const int length = DateCn::GregorianMonthDays[DateCn::IsLeapYear(year) ? 1 : 0][a.month - 1];
        if (a.day <= length) return DateCn::DayNumberOf(year, a.month, a.day);
        const DayNumber last = DateCn::DayNumberOf(year, a.month, length);
        return a.missing == Missing::Forward ? last + 1 : last;
    }

    if (a.day > 30 || year < DateCn::CalendarFirstYear - 1 || year > DateCn::CalendarLastYear)
        return std::nullopt;
    const DateCn::LunarYear& lunar = LunarMonthsOf(year);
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

std::vector<Occurrence> OccurrencesBetween(const Anniversary& a, DayNumber first, DayNumber last) {
    std::vector<Occurrence> result;
    if (last < first) return result;
    // A lunar year that begins in Gregorian year Y ends early in Y + 1, so
    // the year before the first one can still reach into the span.
    const bool lunar = a.calendar == Calendar::Lunar;
    int fromYear = gregorianYearOf(first) - (lunar ? 1 : 0);
    int toYear = gregorianYearOf(last);
    if (lunar) {
        fromYear = std::max(fromYear, DateCn::CalendarFirstYear - 1);
        toYear = std::min(toYear, DateCn::CalendarLastYear);
    }
    for (int year = fromYear; year <= toYear; ++year) {
        const std::optional<DayNumber> day = DayIn(a, year);
        if (day && *day >= first && *day <= last) result.push_back({*day, year});
    }
    return result;
}

std::optional<Occurrence> NextOccurrence(const Anniversary& a, DayNumber from, int years) {
    const int start = gregorianYearOf(from) - (a.calendar == Calendar::Lunar ? 1 : 0);
    for (int year = start; year <= start + years; ++year) {
        const std::optional<DayNumber> day = DayIn(a, year);
        if (day && *day >= from) return Occurrence{*day, year};
    }
    return std::nullopt;
}

std::optional<Occurrence> FirstOccurrence(const Anniversary& a) {
    const int wanted = a.originYear != 0 ? a.originYear : a.firstYear;
    if (wanted == 0) return std::nullopt;
    if (const std::optional<DayNumber> day = DayIn(a, wanted)) return Occurrence{*day, wanted};
    // Before the years the engine knows: its first year stands in.
    const YearRange covered = CoveredYears();
    for (int year = std::max(wanted, covered.first - 1); year <= covered.last; ++year)
        if (const std::optional<DayNumber> day = DayIn(a, year)) return Occurrence{*day, year};
    return std::nullopt;
}

}  // namespace anniversaries
