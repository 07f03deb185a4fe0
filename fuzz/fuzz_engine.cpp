// Feeds arbitrary dates (any bit pattern of a double: NaN, infinities,
// subnormals, far-out values) and arbitrary day, month and year numbers to
// every engine operation. Sanitizers catch undefined behaviour and bad reads;
// the checks below catch answers outside what the engine promises.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/Almanac.h"
#include "engine/ChineseCalendar.h"
#include "engine/DateCn.h"

using namespace DateCn;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Every text is a constant of at most three characters; reading it whole lets
// AddressSanitizer see a bad pointer or length.
void CheckText(std::string_view text) {
    Check(text.size() <= 9);
    unsigned sum = 0;
    for (char c : text) sum += static_cast<unsigned char>(c);
    Check(text.empty() || sum > 0);
}

TDateTime NextDate(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            return in.ConsumeFloatingPoint<double>();
        case 1: {  // any bit pattern
            const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
            double date;
            static_assert(sizeof date == sizeof bits);
            __builtin_memcpy(&date, &bits, sizeof date);
            return date;
        }
        default:  // a day near the calendar's range (1600-2400), with a time of day
            return in.ConsumeIntegralInRange<std::int32_t>(-110000, 184000) +
                   in.ConsumeProbability<double>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    while (in.remaining_bytes() > 0) {
        const TDateTime date = NextDate(in);
        const std::int32_t anyDay = in.ConsumeIntegral<std::int32_t>();
        const std::uint16_t y16 = in.ConsumeIntegral<std::uint16_t>();
        const std::uint16_t m16 = in.ConsumeIntegral<std::uint16_t>();
        const std::uint16_t d16 = in.ConsumeIntegral<std::uint16_t>();

        std::uint16_t y = 0, m = 0, d = 0;
        DecodeDate(date, y, m, d);
        Check(y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31);
        Check(YearOfDate(date) == y && MonthOfDate(date) == m && DayOfDate(date) == d);
        const TDateTime whole = EncodeDate(y, m, d);
        const std::int32_t dayOfYear = DayOfYearOf(date);
        Check(dayOfYear >= 1 && dayOfYear <= 366);
        const int weekday = DayOfWeek(date);
        Check(weekday >= 1 && weekday <= 7 && weekday == DayOfWeek(whole));
        Check(IsLeapYear(y) == IsLeapYear(y + 400));

        const LunarCode code = LunarCodeOf(date);
        Check(code == LunarCodeOf(whole));
        const int lunarDay = (code < 0 ? -code : code) % 100;
        const int lunarMonth = (code < 0 ? -code : code) / 100;
        Check(code == 0 ? y < 1901 || y > 2050
                        : lunarDay >= 1 && lunarDay <= 30 && lunarMonth >= 1 && lunarMonth <= 12);
        CheckText(LunarMonthName(date));
        CheckText(LunarDayName(date));
        CheckText(LunarFestivalOf(date));
        CheckText(YearAnimalOf(date));
        Check(!YearAnimalOf(date).empty());
        CheckText(SolarTermOf(date));
        Check(SolarTermIndex(y16, m16, d16) <= 24);
        Check(SolarTermIndex(y16, m16, d16) == 0 || (m16 >= 1 && m16 <= 12));
        CheckText(HolidayOf(anyDay, date));
        CheckText(HolidayOf(d, date));
        CheckText(StarSignOf(date));
        Check(!StarSignOf(date).empty());
        CheckText(StarSignForDay(d16, date));
        Check(StarSignForDay(d, date) == StarSignOf(date));

        // The calendar from astronomy: a day inside its range has a whole
        // lunar date; outside, nothing.
        const ChineseDay chinese = ChineseDayOf(date);
        const int chineseDay = (chinese.code < 0 ? -chinese.code : chinese.code) % 100;
        const int chineseMonth = (chinese.code < 0 ? -chinese.code : chinese.code) / 100;
        if (InCalendarRange(date)) {
            Check(chineseDay >= 1 && chineseDay <= chinese.monthLength && chineseMonth >= 1 &&
                  chineseMonth <= 12);
            Check(chinese.monthLength == 29 || chinese.monthLength == 30);
            Check(chinese.lunarYear >= 1599 && chinese.lunarYear <= 2400);
            Check(chinese.code == LunarCodeOf(date) || y < 1901 || y > 2050);
        } else {
            Check(chinese.code == 0 && chinese.solarTerm == 0 && chinese.doubt == 0);
        }
        Check(chinese.solarTerm <= 24 && chinese.doubt <= (DoubtMonthStart | DoubtSolarTerm));
        CheckText(MonthNameOf(chinese));
        CheckText(DayNameOf(chinese));
        CheckText(SolarTermNameOf(chinese));
        CheckText(FestivalOf(date));
        CheckText(LunarYearAnimalOf(date));
        const int anyYear = static_cast<std::int16_t>(y16);
        const int anyTerm = static_cast<std::int8_t>(d16 & 0xFF);
        const DayNumber termDay = SolarTermDay(anyYear, anyTerm);
        const bool validTerm = anyYear >= 1600 && anyYear <= 2400 && anyTerm >= 1 && anyTerm <= 24;
        Check(validTerm ? termDay != 0 : termDay == 0);
        Check(validTerm != std::isnan(SolarTermInstant(anyYear, anyTerm)));
        CheckText(SolarTermName(anyTerm));
        const LunarYear lunar = LunarYearOf(anyYear);
        Check(lunar.monthCount == 0 || lunar.monthCount == 12 || lunar.monthCount == 13);
        DayNumber foundDay = 1;
        if (DayOfLunarDate(anyYear, static_cast<std::int8_t>(m16), (m16 & 0x100) != 0,
                           static_cast<std::int8_t>(m16 >> 8), foundDay)) {
            Check(lunar.monthCount > 0);
        } else {
            Check(foundDay == 0);
        }
        JulianDayUT moons[14];
        const int capacity = in.ConsumeIntegralInRange<int>(0, 14);
        const int moonCount = NewMoonsOf(anyYear, moons, capacity);
        Check(moonCount == 0 || moonCount == 12 || moonCount == 13);
        for (int i = 0; i < moonCount && i < capacity; ++i) {
            int moonYear = 0, moonMonth = 0, moonDay = 0;
            CivilOf(CalendarDayOf(moons[i]), moonYear, moonMonth, moonDay);
            Check(moonYear == anyYear);
        }

        // Any instant has a day; one too far out for a DayNumber is day 0.
        const DayNumber beijingDay = BeijingDayOf(date);
        const DayNumber calendarDay = CalendarDayOf(date);
        Check(std::isfinite(date) || (beijingDay == 0 && calendarDay == 0));

        // The almanac answers exactly where the calendar does, with every
        // index inside its cycle; the hour of any moment lies in one 时辰.
        const Almanac almanac = AlmanacOf(date);
        Check(almanac.known == InCalendarRange(date));
        if (almanac.known) {
            for (const int cycle : {almanac.yearCycle, almanac.monthCycle, almanac.dayCycle,
                                    almanac.lunarYearCycle})
                Check(cycle >= 0 && cycle < 60);
            Check(almanac.officer >= 0 && almanac.officer < 12);
            Check(almanac.daySpirit >= 0 && almanac.daySpirit < 12);
            Check(almanac.mansion >= 0 && almanac.mansion < 28);
            CheckText(NaYinName(almanac.dayCycle));
            CheckText(OfficerName(almanac.officer));
            CheckText(MansionFullName(almanac.mansion));
        }
        const Shichen hour = ShichenOf(date);
        Check(hour.branch >= 0 && hour.branch < 12);
        const long long toNext = MillisecondsToNextShichen(date);
        Check(std::isfinite(date) ? toNext >= 1 && toNext <= 7200000 : toNext == 0);

        // EncodeDate either refuses or gives a date that decodes back.
        try {
            const TDateTime encoded = EncodeDate(y16, m16, d16);
            std::uint16_t y2 = 0, m2 = 0, d2 = 0;
            DecodeDate(encoded, y2, m2, d2);
            Check(y2 == y16 && m2 == m16 && d2 == d16);
        } catch (const std::invalid_argument&) {
            Check(y16 < 1 || y16 > 9999 || m16 < 1 || m16 > 12 || d16 < 1 || d16 > 28);
        }
    }
    return 0;
}
