// Where anniversaries fall, by our own calendar engine. Lunar dates are
// placed in the months that DateCn::LunarYearOf gives, never through ICU or
// libical's expansion of RSCALE rules, which disagree with it.
//
// An anniversary falls only on days the calendar covers, 1600-01-01 to
// 2400-12-31: the lunar year in progress on the first day (1599's) and the
// one begun in 2400 lie partly outside, and their days out there are not
// placed at all rather than on days no window or export could show.
#pragma once

#include <optional>
#include <vector>

#include "anniversaries/Anniversary.h"
#include "engine/ChineseCalendar.h"

namespace anniversaries {

using DateCn::DayNumber;

// The first and last day of the calendar.
DayNumber FirstCalendarDay();
DayNumber LastCalendarDay();

// The day of `a` in `year` (the lunar year for a lunar date); nullopt where
// that day lies outside the calendar, or the year is before the origin.
// A leap month that year has not gives the same day of the ordinary month;
// a day the month lacks goes where `a.missing` says.
std::optional<DayNumber> DayIn(const Anniversary& a, int year);

struct Occurrence {
    DayNumber day = 0;
    int year = 0;  // the lunar year for a lunar date, else the Gregorian year
};

// Every occurrence on a day from `first` to `last`, both included, in order.
std::vector<Occurrence> OccurrencesBetween(const Anniversary& a, DayNumber first, DayNumber last);

// The first occurrence on or after `from`; nullopt when the calendar ends first.
std::optional<Occurrence> NextOccurrence(const Anniversary& a, DayNumber from);

// The first date that goes to the file as DTSTART: the occurrence in the
// origin year, else in the first year; where that day lies outside the
// calendar, the nearest year's that does not.
std::optional<Occurrence> FirstOccurrence(const Anniversary& a);

}  // namespace anniversaries
