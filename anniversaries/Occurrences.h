// Where anniversaries fall, by our own calendar engine. Lunar dates are
// placed in the months that DateCn::LunarYearOf gives, never through ICU or
// libical's expansion of RSCALE rules, which disagree with it.
#pragma once

#include <optional>
#include <vector>

#include "anniversaries/Anniversary.h"
#include "engine/ChineseCalendar.h"

namespace anniversaries {

using DateCn::DayNumber;

// The Gregorian years whose every day the engine can place every kind of
// anniversary in: the lunar years that end and begin in them are known.
struct YearRange {
    int first = 0;
    int last = -1;
    bool contains(int year) const { return year >= first && year <= last; }
};
YearRange CoveredYears();

// DateCn::LunarYearOf, kept: the months of the lunar year that begins in
// Gregorian year `year`; monthCount 0 where the engine does not know it.
const DateCn::LunarYear& LunarMonthsOf(int year);

// True when the engine knows the months of lunar year `year`.
bool LunarYearKnown(int year);

// The day of `a` in `year` (the lunar year for a lunar date); nullopt where
// the engine does not know that year, or the year is before the origin.
// A leap month that year has not gives the same day of the ordinary month;
// a day the month lacks goes where `a.missing` says.
std::optional<DayNumber> DayIn(const Anniversary& a, int year);

struct Occurrence {
    DayNumber day = 0;
    int year = 0;  // the lunar year for a lunar date, else the Gregorian year
};

// Every occurrence on a day from `first` to `last`, both included, in order.
std::vector<Occurrence> OccurrencesBetween(const Anniversary& a, DayNumber first, DayNumber last);

// The first occurrence on or after `from`, looking at most `years` ahead.
std::optional<Occurrence> NextOccurrence(const Anniversary& a, DayNumber from, int years = 60);

// The first date that goes to the file as DTSTART: the occurrence in the
// origin year, else in the first year; where the engine does not know that
// year, the nearest year it knows.
std::optional<Occurrence> FirstOccurrence(const Anniversary& a);

}  // namespace anniversaries
