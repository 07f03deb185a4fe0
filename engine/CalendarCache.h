// What the calendar works out once per year and keeps: the days of the year's
// 24 terms and the months of each 岁, from the astronomy, with the overrides
// applied. Any thread may ask at any time; nothing is locked and nothing
// allocated. A thread that finds a year missing works it out on its own
// stack and offers it to the cache; the first offer is kept, and since every
// thread works out the same answer, none waits for another.
//
// The calendar's functions share one cache for the whole run. A fresh
// CalendarCache (some 240 KB: make it static or on the heap) is for those who
// want to measure a cold start. Internal to engine/, its tests and benchmarks.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/LunarRules.h"

namespace DateCn {

// An event placed on a day: the day the calendar puts it on and, where the
// model's uncertainty reaches across midnight (or an override moved it), the
// other day it could fall on: -1 the day before, +1 the day after, 0 none.
struct PlacedEvent {
    std::int32_t day = 0;
    std::int8_t otherDay = 0;
};

// The terms of one Gregorian year, 1 (小寒) at [0] to 24 (冬至) at [23].
struct TermYear {
    PlacedEvent terms[24];
};

// The months of the 岁 that ends with the 冬至 of year `year`: from the
// eleventh month of the year before to the tenth (and any leap month) of this
// one; startOtherDay[i] is where month i's first day could otherwise be.
struct SuiYear {
    rules::SuiMonths months;
    std::int8_t startOtherDay[14] = {};
};

class CalendarCache {
public:
    // The years whose terms and 岁 can be asked for. The calendar's days
    // (1600-2400) lie in the 岁 of their year or the next, and the lunar
    // year in progress on its first day began in the 岁 of 1599; a 岁 needs
    // the terms of its year and the one before.
    static constexpr int kFirstSuiYear = 1599;
    static constexpr int kLastSuiYear = 2401;
    static constexpr int kFirstTermYear = kFirstSuiYear - 1;
    static constexpr int kLastTermYear = kLastSuiYear;

    constexpr CalendarCache() = default;
    CalendarCache(const CalendarCache&) = delete;
    CalendarCache& operator=(const CalendarCache&) = delete;

    // The year's data; `scratch` receives it when this call had to work it
    // out. `year` must lie in the range above.
    const TermYear& Terms(int year, TermYear& scratch);
    const SuiYear& Sui(int year, SuiYear& scratch);

    // The cache the calendar's functions use.
    static CalendarCache& Shared();

private:
    template <class T>
    struct Slot {
        std::atomic<std::uint8_t> state{0};  // empty, being written, ready
        T value{};
    };
    template <class T, class Compute>
    static const T& Get(Slot<T>& slot, T& scratch, Compute compute);

    Slot<TermYear> terms_[kLastTermYear - kFirstTermYear + 1];
    Slot<SuiYear> sui_[kLastSuiYear - kFirstSuiYear + 1];
};

}  // namespace DateCn
