// The days on which the calendar follows the Hong Kong Observatory's tables
// rather than its own computation: only events whose computed instant lies
// minutes from midnight and that the observatory put on the other day. Every
// other day of 1901-2100 agrees with the observatory as computed (the tests
// check each one). Internal to engine/ and its tests.
#pragma once

#include <cstdint>
#include <string_view>

namespace DateCn::overrides {

enum class Event : std::uint8_t { NewMoon, SolarTerm };

struct Override {
    Event event;
    int year;                              // the Gregorian year of the computed instant
    int term;                              // 1..24 for a term, 0 for a new moon
    int computedMonth, computedDay;        // the day the computation gives
    int observatoryMonth, observatoryDay;  // the day the observatory chose
    std::string_view computedInstant;      // in the calendar's time of that year
    std::string_view reason;
};

inline constexpr Override kOverrides[] = {
    {Event::SolarTerm, 1912, 22, 11, 22, 11, 23, "1912-11-22T23:48:07+08:00",
     "小雪 12 minutes before midnight; the observatory has the next day, which "
     "neither UTC+8 nor Beijing local mean time (earlier still) gives"},
    {Event::SolarTerm, 1913, 18, 9, 23, 9, 24, "1913-09-23T23:38:22+07:45:40",
     "秋分 22 minutes before midnight in Beijing local mean time (7 minutes in "
     "UTC+8); the observatory has the next day"},
    {Event::SolarTerm, 1979, 2, 1, 20, 1, 21, "1979-01-20T23:59:55+08:00",
     "大寒 5 seconds before midnight, within the models' error; the observatory "
     "has the next day"},
};

}  // namespace DateCn::overrides
