#include "engine/CalendarCache.h"

#include <cmath>

#include "engine/Astronomy.h"
#include "engine/ChineseCalendar.h"
#include "engine/Civil.h"
#include "engine/Overrides.h"

namespace DateCn {

namespace {

struct LocalTime {
    std::int32_t day;
    double secondsFromMidnight;  // to the nearer midnight
    std::int8_t nearerMidnight;  // -1: the one that began the day, +1: the one that ends it
};

// An instant on the calendar's clock: its day and how near that day's
// midnights it lies.
LocalTime LocalTimeOf(double jdUt) {
    const std::int32_t day = CalendarDayOf(jdUt);
    const double fraction = jdUt + CalendarUtcOffsetSeconds(jdUt) / astro::kSecondsPerDay -
                            civil::kJdOfDayZero - day;
    const bool early = fraction < 0.5;
    return {day, (early ? fraction : 1.0 - fraction) * astro::kSecondsPerDay,
            static_cast<std::int8_t>(early ? -1 : 1)};
}

double TtOfDay(std::int32_t day) {
    return astro::TtOfUt(day + civil::kJdOfDayZero);
}

// The fast instant settles the day unless it lies nearer midnight than its own
// error and the uncertainty together; then the full models decide, and mark
// the day when the uncertainty reaches across midnight.
template <class Full>
PlacedEvent Place(double fastTt, double fastErrorSeconds, double modelErrorSeconds, Full full) {
    const double uncertainty =
        astro::UncertaintySeconds(astro::DecimalYearOf(fastTt), modelErrorSeconds);
    LocalTime t = LocalTimeOf(astro::UtOfTt(fastTt));
    if (t.secondsFromMidnight > fastErrorSeconds + uncertainty) return {t.day, 0};
    t = LocalTimeOf(astro::UtOfTt(full()));
    return {t.day, t.secondsFromMidnight < uncertainty ? t.nearerMidnight : std::int8_t{0}};
}

// Where the observatory chose the other day for this very computation, its
// day stands, and the computed one is the day it could otherwise fall on.
PlacedEvent Override(PlacedEvent placed, overrides::Event event, int term) {
    const civil::Ymd ymd = civil::CivilFromDays(placed.day);
    for (const overrides::Override& o : overrides::kOverrides) {
        if (o.event == event && o.term == term && o.year == ymd.year &&
            o.computedMonth == ymd.month && o.computedDay == ymd.day) {
            const std::int32_t day =
                civil::DaysFromCivil(o.year, o.observatoryMonth, o.observatoryDay);
            return {day, static_cast<std::int8_t>(placed.day - day)};
        }
    }
    return placed;
}

PlacedEvent PlaceTerm(int year, int term) {
    const PlacedEvent placed =
        Place(astro::SolarTermFastTt(year, term), astro::kSolarTermFastErrorSeconds,
              astro::kSolarTermModelErrorSeconds, [&] { return astro::SolarTermTt(year, term); });
    return Override(placed, overrides::Event::SolarTerm, term);
}

PlacedEvent PlaceNewMoon(int lunation) {
    const PlacedEvent placed =
        Place(astro::NewMoonFastTt(lunation), astro::kNewMoonFastErrorSeconds,
              astro::kNewMoonModelErrorSeconds, [&] { return astro::NewMoonTt(lunation); });
    return Override(placed, overrides::Event::NewMoon, 0);
}

TermYear ComputeTerms(int year) {
    TermYear result;
    for (int term = 1; term <= 24; ++term) result.terms[term - 1] = PlaceTerm(year, term);
    return result;
}

SuiYear ComputeSui(CalendarCache& cache, int year) {
    TermYear scratchBefore, scratchThis;
    const TermYear& before = cache.Terms(year - 1, scratchBefore);
    const TermYear& current = cache.Terms(year, scratchThis);
    rules::SuiEvents events;
    events.winterSolstice = before.terms[23].day;
    events.nextWinterSolstice = current.terms[23].day;
    for (int i = 0; i < 11; ++i)
        events.principalTerms[i] = current.terms[2 * i + 1].day;  // 大寒 .. 小雪

    // From a month before the opening 冬至 to the first new moon after the
    // closing one: 14 or 15 of them.
    PlacedEvent moons[16];
    int count = 0;
    int lunation = astro::LunationOnOrAfter(TtOfDay(events.winterSolstice - 31));
    while (count < 16) {
        moons[count] = PlaceNewMoon(lunation++);
        if (moons[count++].day > events.nextWinterSolstice) break;
    }
    int first = 0;
    while (first + 1 < count && moons[first + 1].day <= events.winterSolstice) ++first;
    events.newMoonCount = count - first;
    for (int i = 0; i < events.newMoonCount; ++i) events.newMoons[i] = moons[first + i].day;

    SuiYear result;
    result.months = rules::ArrangeMonths(events);
    for (int i = 0; i <= result.months.count; ++i)
        result.startOtherDay[i] = moons[first + i].otherDay;
    return result;
}

constinit CalendarCache sharedCache;

}  // namespace

template <class T, class Compute>
const T& CalendarCache::Get(Slot<T>& slot, T& scratch, Compute compute) {
    enum : std::uint8_t { kEmpty, kWriting, kReady };
    if (slot.state.load(std::memory_order_acquire) == kReady) return slot.value;
    scratch = compute();
    std::uint8_t expected = kEmpty;
    if (slot.state.compare_exchange_strong(expected, kWriting, std::memory_order_acq_rel)) {
        slot.value = scratch;
        slot.state.store(kReady, std::memory_order_release);
    }
    return scratch;
}

const TermYear& CalendarCache::Terms(int year, TermYear& scratch) {
    return Get(terms_[year - kFirstTermYear], scratch, [year] { return ComputeTerms(year); });
}

const SuiYear& CalendarCache::Sui(int year, SuiYear& scratch) {
    return Get(sui_[year - kFirstSuiYear], scratch, [this, year] { return ComputeSui(*this, year); });
}

CalendarCache& CalendarCache::Shared() {
    return sharedCache;
}

}  // namespace DateCn
