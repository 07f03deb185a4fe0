// The national rules (GB/T 33661-2017) that turn the days of new moons and
// principal terms into numbered months, with nothing else in the way: the
// astronomy, the time zone and the overrides have all been applied to the
// days before they come here. Internal to engine/ and its tests.
#pragma once

#include <cstdint>

namespace DateCn::rules {

using Day = std::int32_t;

// The events of one 岁, the span from one winter solstice (冬至) to the next,
// as the days they fall on.
struct SuiEvents {
    Day winterSolstice = 0;       // the 冬至 that opens the span
    Day nextWinterSolstice = 0;   // the 冬至 that closes it
    Day principalTerms[11] = {};  // 大寒, 雨水, 春分 .. 小雪 between them, in order
    // Consecutive new-moon days, ascending: the first on or before
    // winterSolstice, the last after nextWinterSolstice.
    Day newMoons[16] = {};
    int newMoonCount = 0;
};

// The months from the eleventh month (the one holding the opening 冬至) up to,
// not including, the next eleventh month.
struct SuiMonths {
    int count = 0;                // 12 or 13; 0 when the events cannot form a 岁
    Day firstDay[14] = {};        // firstDay[count] begins the next eleventh month
    std::int8_t number[13] = {};  // 11, 12, 1, 2 .. 10
    bool leap[13] = {};
};

// The day holding a new moon begins a month; the month holding 冬至 is the
// eleventh; when 13 months lie from one eleventh month to the next, the first
// of them without a principal term is a leap month and repeats the number of
// the month before it.
SuiMonths ArrangeMonths(const SuiEvents& events);

}  // namespace DateCn::rules
