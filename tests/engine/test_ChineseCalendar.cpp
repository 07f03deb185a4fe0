// The calendar from astronomy against what we know of it: the Hong Kong
// Observatory's tables for every day of 1901-2100, the engine's own tables for
// 1901-2050, the days everyone finds hard, and the shape of every day of
// 1600-2400.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/CalendarCache.h"
#include "engine/ChineseCalendar.h"
#include "engine/DateCn.h"
#include "engine/Overrides.h"

using namespace DateCn;

namespace {

const DayNumber kFirst = DayNumberOf(1600, 1, 1);
const DayNumber kLast = DayNumberOf(2400, 12, 31);

DayNumber ParseDay(const std::string& iso) {
    return DayNumberOf(std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)),
                       std::stoi(iso.substr(8, 2)));
}

std::string Iso(DayNumber day) {
    int y, m, d;
    CivilOf(day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

std::vector<std::vector<std::string>> ReadTsv(const char* name) {
    std::ifstream in(std::string(OMEN_ENGINE_FIXTURES) + "/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t')) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

int TermNumber(const std::string& name) {
    for (int term = 1; term <= 24; ++term) {
        if (SolarTermName(term) == name) return term;
    }
    return 0;
}

// Every day's expected lunar code from the observatory's months.
std::map<DayNumber, LunarCode> ObservatoryCodes() {
    std::map<DayNumber, LunarCode> codes;
    for (const auto& row : ReadTsv("observatory-lunar-months-1901-2100.tsv")) {
        const DayNumber first = ParseDay(row[0]);
        const int month = std::stoi(row[1]);
        const bool leap = row[2] == "1";
        const int length = std::stoi(row[3]);
        for (int d = 1; d <= length; ++d) {
            codes[first + d - 1] = leap ? -(month * 100 + d) : month * 100 + d;
        }
    }
    return codes;
}

std::map<DayNumber, int> ObservatoryTermDays() {
    std::map<DayNumber, int> days;
    for (const auto& row : ReadTsv("observatory-solar-terms-1901-2100.tsv")) {
        days[ParseDay(row[2])] = TermNumber(row[1]);
    }
    return days;
}

const overrides::Override* OverrideOf(int year, int term) {
    for (const auto& o : overrides::kOverrides) {
        if (o.event == overrides::Event::SolarTerm && o.year == year && o.term == term) return &o;
    }
    return nullptr;
}

// ---- The observatory -------------------------------------------------------------

TEST(Observatory, EveryLunarDayOf1901To2100Agrees) {
    const auto codes = ObservatoryCodes();
    ASSERT_GT(codes.size(), 72000u);
    std::vector<std::string> differing;
    for (const auto& [day, code] : codes) {
        const LunarCode ours = ChineseDayOf(day).code;
        if (ours != code)
            differing.push_back(Iso(day) + " " + std::to_string(ours) + " vs " +
                                std::to_string(code));
    }
    EXPECT_TRUE(differing.empty())
        << differing.size() << " days differ, first " << differing.front();
}

TEST(Observatory, EveryTermDayOf1901To2100Agrees) {
    const auto termDays = ObservatoryTermDays();
    ASSERT_EQ(termDays.size(), 200u * 24);
    int differing = 0;
    for (DayNumber day = DayNumberOf(1901, 1, 1); day <= DayNumberOf(2100, 12, 31); ++day) {
        const auto it = termDays.find(day);
        const int expected = it == termDays.end() ? 0 : it->second;
        const int ours = ChineseDayOf(day).solarTerm;
        EXPECT_EQ(ours, expected) << Iso(day);
        differing += ours != expected;
    }
    EXPECT_EQ(differing, 0);
    for (const auto& [day, term] : termDays) {
        int y, m, d;
        CivilOf(day, y, m, d);
        EXPECT_EQ(SolarTermDay(y, term), day) << y << " " << SolarTermName(term);
    }
}

// ---- The tables ------------------------------------------------------------------------

// No edit of the tables can slip by: each lunar day and each term day of
// 1901-2050 agrees with the astronomy, or the term is listed among the
// overrides with the table's day as the computed one.
TEST(Tables, AgreeWithTheAstronomyOrAreOverridden) {
    int overridden = 0;
    for (DayNumber day = DayNumberOf(1901, 1, 1); day <= DayNumberOf(2050, 12, 31); ++day) {
        const ChineseDay ours = ChineseDayOf(day);
        ASSERT_EQ(ours.code, LunarCodeOf(day)) << Iso(day);
        int y, m, d;
        CivilOf(day, y, m, d);
        const int table = SolarTermIndex(y, m, d);
        if (ours.solarTerm == table) continue;
        const int term = table != 0 ? table : ours.solarTerm;
        const overrides::Override* o = OverrideOf(y, term);
        ASSERT_NE(o, nullptr) << Iso(day) << ": table " << table << ", astronomy "
                              << int(ours.solarTerm);
        // The table holds the computed day, the calendar the observatory's.
        const DayNumber tableDay = DayNumberOf(o->year, o->computedMonth, o->computedDay);
        const DayNumber calendarDay = DayNumberOf(o->year, o->observatoryMonth, o->observatoryDay);
        EXPECT_TRUE(table ? day == tableDay : day == calendarDay) << Iso(day);
        EXPECT_EQ(SolarTermDay(y, term), calendarDay);
        ++overridden;
    }
    EXPECT_EQ(overridden, 6);  // three terms, each on two days
}

TEST(Tables, NamesFestivalsAndAnimalsAgreeWithTheEngine) {
    for (DayNumber day = DayNumberOf(1901, 1, 1); day <= DayNumberOf(2050, 12, 31); ++day) {
        const ChineseDay ours = ChineseDayOf(day);
        ASSERT_EQ(MonthNameOf(ours), LunarMonthName(day)) << Iso(day);
        ASSERT_EQ(DayNameOf(ours), LunarDayName(day)) << Iso(day);
        ASSERT_EQ(FestivalOf(day), LunarFestivalOf(day)) << Iso(day);
        ASSERT_EQ(LunarYearAnimalOf(day), YearAnimalOf(day)) << Iso(day);
    }
}

// A month as said in a date: a leap month's cell name ("闰二") gains its 月.
TEST(Names, FullMonthNames) {
    const struct {
        LunarCode code;
        std::string_view name;
    } cases[] = {
        {101, "正月"},     {1115, "冬月"},     {1230, "腊月"}, {-201, "闰二月"},
        {-1111, "闰冬月"}, {-1229, "闰腊月"}, {0, ""},       {1301, ""},
    };
    for (const auto& c : cases) {
        ChineseDay day;
        day.code = c.code;
        EXPECT_EQ(FullMonthNameOf(day), c.name) << c.code;
    }
    EXPECT_EQ(FullMonthNameOf(ChineseDayOf(DayNumberOf(2023, 3, 22))), "闰二月");

    const struct {
        int month;
        bool leap;
        std::string_view name;
    } months[] = {{1, false, "正月"}, {2, true, "闰二月"}, {12, true, "闰腊月"},
                  {0, false, ""},     {13, false, ""},   {-2, true, ""}};
    for (const auto& m : months) EXPECT_EQ(FullMonthName(m.month, m.leap), m.name) << m.month;
}

// ---- Overrides -----------------------------------------------------------------------

std::string Instant(JulianDayUT ut) {
    const int offset = CalendarUtcOffsetSeconds(ut);
    const double local = ut + offset / 86400.0 - 2415018.5;
    const DayNumber day = static_cast<DayNumber>(std::floor(local));
    const long seconds = std::lround((local - day) * 86400.0);
    char text[40];
    std::snprintf(text, sizeof text, "%sT%02ld:%02ld:%02ld+%02d:%02d%s", Iso(day).c_str(),
                  seconds / 3600, seconds / 60 % 60, seconds % 60, offset / 3600, offset / 60 % 60,
                  offset % 60 ? (":" + std::to_string(offset % 60)).c_str() : "");
    return text;
}

TEST(Overrides, EachStatesItsComputedInstantAndLiesNearMidnight) {
    for (const auto& o : overrides::kOverrides) {
        ASSERT_EQ(o.event, overrides::Event::SolarTerm);
        const JulianDayUT instant = SolarTermInstant(o.year, o.term);
        EXPECT_EQ(Instant(instant), o.computedInstant) << o.year << " " << SolarTermName(o.term);
        EXPECT_EQ(CalendarDayOf(instant), DayNumberOf(o.year, o.computedMonth, o.computedDay));
        const double local = instant + CalendarUtcOffsetSeconds(instant) / 86400.0;
        const double fromMidnight = std::fabs(local - 0.5 - std::round(local - 0.5)) * 86400.0;
        EXPECT_LT(fromMidnight, 30 * 60.0) << o.computedInstant;
        const DayNumber day = SolarTermDay(o.year, o.term);
        EXPECT_EQ(day, DayNumberOf(o.year, o.observatoryMonth, o.observatoryDay));
        // Both days are marked: the calendar's and the computed one.
        EXPECT_TRUE(ChineseDayOf(day).doubt & DoubtSolarTerm);
        EXPECT_TRUE(ChineseDayOf(CalendarDayOf(instant)).doubt & DoubtSolarTerm);
    }
}

// ---- The hard cases ----------------------------------------------------------------------

struct HardCase {
    const char* what;
    int y, m, d;
    LunarCode code;
    int term;
    std::uint8_t doubt;
};

// Every new moon or term the observatory flags as near midnight, the month
// starts that widely copied tables get wrong, the overridden terms and the
// leap months that approximations lose. The doubt column is what our
// uncertainty for the year says (two standard errors of ΔT and the model's
// error): 2057 and 2097 lie seconds from midnight, 2089 two and a half minutes.
const HardCase kHardCases[] = {
    {"new moon 2057-09-28 23:59:59", 2057, 9, 28, 901, 0, DoubtMonthStart},
    {"the day it could be", 2057, 9, 29, 902, 0, DoubtMonthStart},
    {"new moon 2089-09-04 23:57:24", 2089, 9, 4, 801, 0, DoubtNone},
    {"new moon 2097-08-07 23:59:34", 2097, 8, 7, 701, 0, DoubtMonthStart},
    {"冬至 2021-12-21 23:59:18", 2021, 12, 21, 1118, 24, DoubtNone},
    {"春分 2051-03-20 23:58:56", 2051, 3, 20, 208, 6, DoubtNone},
    {"立春 2083-02-03 23:58:04", 2083, 2, 3, 1217, 3, DoubtNone},
    {"春分 2084-03-19 23:59:10", 2084, 3, 19, 213, 6, DoubtSolarTerm},
    {"new moon 1989-08-02 00:05", 1989, 8, 2, 701, 0, DoubtNone},
    {"the day before it", 1989, 8, 1, 630, 0, DoubtNone},
    {"new moon 2013-06-08 23:56", 2013, 6, 8, 501, 0, DoubtNone},
    {"小雪 1912 (override)", 1912, 11, 23, 1015, 22, DoubtSolarTerm},
    {"its computed day", 1912, 11, 22, 1014, 0, DoubtSolarTerm},
    {"秋分 1913 (override)", 1913, 9, 24, 824, 18, DoubtSolarTerm},
    {"大寒 1979 (override)", 1979, 1, 21, 1223, 2, DoubtSolarTerm},
    {"闰二月 1917", 1917, 3, 23, -201, 0, DoubtNone},
    {"闰五月 1922", 1922, 6, 25, -501, 0, DoubtNone},
    {"闰六月 1987", 1987, 7, 26, -601, 0, DoubtNone},
    {"闰冬月 2033", 2033, 12, 22, -1101, 0, DoubtNone},
};

TEST(HardCases, AreOnTheObservatorysDayAndMarkedAsUncertain) {
    for (const HardCase& c : kHardCases) {
        const ChineseDay day = ChineseDayOf(DayNumberOf(c.y, c.m, c.d));
        EXPECT_EQ(day.code, c.code) << c.what;
        EXPECT_EQ(day.solarTerm, c.term) << c.what;
        EXPECT_EQ(day.doubt, c.doubt) << c.what;
    }
}

// ---- Every day of 1600-2400 ----------------------------------------------------------

TEST(WholeRange, DaysAdvanceMonthsFollowTheRulesAndYearsBeginOnTheFirstMonth) {
    ChineseDay prev = ChineseDayOf(kFirst);
    ASSERT_NE(prev.code, 0);
    int dayInMonth = prev.code < 0 ? -prev.code % 100 : prev.code % 100;
    int leapMonths = 0;
    for (DayNumber day = kFirst + 1; day <= kLast; ++day) {
        const ChineseDay now = ChineseDayOf(day);
        const int d = (now.code < 0 ? -now.code : now.code) % 100;
        const int month = (now.code < 0 ? -now.code : now.code) / 100;
        const int prevMonth = (prev.code < 0 ? -prev.code : prev.code) / 100;
        if (d != 1) {
            ASSERT_EQ(now.code, prev.code + (prev.code < 0 ? -1 : 1)) << Iso(day);
            ASSERT_EQ(now.monthLength, prev.monthLength) << Iso(day);
        } else {
            ASSERT_EQ(dayInMonth, prev.monthLength) << "month ending " << Iso(day - 1);
            ASSERT_TRUE(now.monthLength == 29 || now.monthLength == 30) << Iso(day);
            if (now.code < 0) {
                ASSERT_EQ(month, prevMonth) << Iso(day);
                ++leapMonths;
            } else {
                ASSERT_EQ(month, prevMonth % 12 + 1) << Iso(day);
            }
            ASSERT_EQ(now.lunarYear, prev.lunarYear + (now.code == 101 ? 1 : 0)) << Iso(day);
            dayInMonth = 0;
        }
        ++dayInMonth;
        prev = now;
    }
    // 7 leap months in 19 years.
    EXPECT_NEAR(leapMonths, 801 * 7 / 19, 3);
}

TEST(WholeRange, EveryMonthHoldsItsTwoTermsInOrder) {
    for (int year = CalendarFirstYear; year <= CalendarLastYear; ++year) {
        for (int term = 1; term <= 24; ++term) {
            int y, m, d;
            CivilOf(SolarTermDay(year, term), y, m, d);
            ASSERT_EQ(y, year);
            ASSERT_EQ(m, (term + 1) / 2) << year << " " << SolarTermName(term);
            ASSERT_EQ(ChineseDayOf(SolarTermDay(year, term)).solarTerm, term);
        }
    }
}

TEST(WholeRange, EdgesAndDatesOutside) {
    EXPECT_TRUE(InCalendarRange(kFirst));
    EXPECT_TRUE(InCalendarRange(kFirst - 0.5));  // 1600-01-01 read with a time of day
    EXPECT_FALSE(InCalendarRange(kFirst - 1));
    EXPECT_TRUE(InCalendarRange(kLast + 0.99));
    EXPECT_FALSE(InCalendarRange(kLast + 1));
    for (double outside :
         {double(kFirst - 1), double(kLast + 1), std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity(), -1e300}) {
        const ChineseDay day = ChineseDayOf(outside);
        EXPECT_EQ(day.code, 0);
        EXPECT_EQ(day.solarTerm, 0);
        EXPECT_EQ(day.doubt, 0);
        EXPECT_EQ(MonthNameOf(day), "");
        EXPECT_EQ(DayNameOf(day), "");
        EXPECT_EQ(FestivalOf(outside), "");
        EXPECT_EQ(LunarYearAnimalOf(outside), "");
    }
    EXPECT_EQ(ChineseDayOf(kFirst).lunarYear, 1599);
    EXPECT_EQ(ChineseDayOf(kLast).lunarYear, 2400);
    EXPECT_EQ(LunarYearOf(1598).monthCount, 0);
    EXPECT_EQ(LunarYearOf(2401).monthCount, 0);
    EXPECT_TRUE(std::isnan(SolarTermInstant(1599, 24)));
    EXPECT_TRUE(std::isnan(SolarTermInstant(2000, 25)));
    EXPECT_EQ(SolarTermDay(2401, 1), 0);
    JulianDayUT moons[13];
    EXPECT_EQ(NewMoonsOf(1599, moons, 13), 0);
    EXPECT_EQ(NewMoonsOf(2000, nullptr, 13), 0);
}

TEST(LunarYears, CoverEveryDayAndFindTheirDates) {
    for (int year : {1599, 1600, 1700, 1898, 1984, 2033, 2051, 2057, 2058, 2399, 2400}) {
        const LunarYear lunar = LunarYearOf(year);
        ASSERT_TRUE(lunar.monthCount == 12 || lunar.monthCount == 13) << year;
        EXPECT_EQ(lunar.year, year);
        EXPECT_EQ(lunar.months[0].number, 1);
        EXPECT_FALSE(lunar.months[0].leap);
        int leaps = 0;
        for (int i = 0; i < lunar.monthCount; ++i) {
            const LunarMonth& m = lunar.months[i];
            leaps += m.leap;
            if (i > 0) {
                EXPECT_EQ(m.firstDay, lunar.months[i - 1].firstDay + lunar.months[i - 1].length);
            }
            if (m.firstDay < kFirst || m.firstDay > kLast) continue;  // 1599 and 2400 reach outside
            const ChineseDay first = ChineseDayOf(m.firstDay);
            EXPECT_EQ(first.code, m.leap ? -(m.number * 100 + 1) : m.number * 100 + 1) << year;
            EXPECT_EQ(first.monthLength, m.length);
            EXPECT_EQ(first.lunarYear, year);
            DayNumber found;
            ASSERT_TRUE(DayOfLunarDate(year, m.number, m.leap, m.length, found));
            EXPECT_EQ(found, m.firstDay + m.length - 1);
        }
        EXPECT_EQ(leaps, lunar.monthCount - 12);
        const LunarMonth& last = lunar.months[lunar.monthCount - 1];
        if (year < CalendarLastYear) {
            EXPECT_EQ(ChineseDayOf(last.firstDay + last.length).code, 101);
        }
    }
    DayNumber found = 1;
    EXPECT_FALSE(DayOfLunarDate(2023, 2, true, 30, found));  // the leap second month has 29 days
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(DayOfLunarDate(2024, 2, true, 1, found));  // no leap month that year
    EXPECT_TRUE(DayOfLunarDate(2033, 11, true, 1, found));
    EXPECT_EQ(found, DayNumberOf(2033, 12, 22));
    EXPECT_TRUE(DayOfLunarDate(1898, 1, false, 1, found));
    EXPECT_EQ(found, DayNumberOf(1898, 1, 22));
}

// ---- Instants --------------------------------------------------------------------------

// The instants the command line prints fall on the calendar's days: each new
// moon begins a month, each term falls on its day but where an override moved it.
TEST(Instants, FallOnTheCalendarsDays) {
    for (int year = CalendarFirstYear; year <= CalendarLastYear; year += 37) {
        JulianDayUT moons[14];
        const int count = NewMoonsOf(year, moons, 14);
        ASSERT_TRUE(count == 12 || count == 13) << year;
        for (int i = 0; i < count; ++i) {
            const ChineseDay day = ChineseDayOf(CalendarDayOf(moons[i]));
            EXPECT_EQ((day.code < 0 ? -day.code : day.code) % 100, 1) << year;
            if (i > 0) {
                EXPECT_NEAR(moons[i] - moons[i - 1], 29.53, 0.3);
            }
        }
        for (int term = 1; term <= 24; ++term) {
            EXPECT_EQ(CalendarDayOf(SolarTermInstant(year, term)), SolarTermDay(year, term))
                << year << " " << term;
        }
    }
    EXPECT_EQ(NewMoonsOf(2024, nullptr, 0), 13);  // the last on 31 December
    JulianDayUT one[1];
    EXPECT_EQ(NewMoonsOf(2024, one, 1), 13);  // counts them all, writes what fits
    EXPECT_EQ(CalendarDayOf(one[0]), DayNumberOf(2024, 1, 11));
}

TEST(Instants, BeforeAndAfter1913To1928TheDayIsCountedInUtc8) {
    const JulianDayUT instant1912 = DayNumberOf(1912, 6, 1) + 2415018.5;
    const JulianDayUT instant1920 = DayNumberOf(1920, 6, 1) + 2415018.5;
    const JulianDayUT instant1929 = DayNumberOf(1929, 1, 1) + 2415018.5;
    EXPECT_EQ(CalendarUtcOffsetSeconds(instant1912), 8 * 3600);
    EXPECT_EQ(CalendarUtcOffsetSeconds(instant1920), 7 * 3600 + 45 * 60 + 40);
    EXPECT_EQ(CalendarUtcOffsetSeconds(instant1929), 8 * 3600);
    // 1917's 大雪 came 59 s after midnight in UTC+8: 7 December by the clocks of the time.
    const JulianDayUT daxue = SolarTermInstant(1917, 23);
    EXPECT_EQ(BeijingDayOf(daxue), DayNumberOf(1917, 12, 8));
    EXPECT_EQ(CalendarDayOf(daxue), DayNumberOf(1917, 12, 7));
    EXPECT_EQ(SolarTermDay(1917, 23), DayNumberOf(1917, 12, 7));
}

// Any instant at all has a day: one that no DayNumber can hold (NaN, the
// infinities, millions of years away) is day 0, not an overflowing conversion.
TEST(Instants, BeyondWhatADayNumberHoldsGiveDayZero) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr DayNumber kMax = std::numeric_limits<DayNumber>::max();
    constexpr DayNumber kMin = std::numeric_limits<DayNumber>::min();
    const JulianDayUT dayZero = 2415018.5 - BeijingOffsetDays;  // midnight of day 0 in UTC+8
    const struct {
        JulianDayUT instant;
        DayNumber day;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {kInf, 0},
        {-kInf, 0},
        {1e300, 0},
        {-1e300, 0},
        {dayZero + kMax + 0.5, kMax},
        {dayZero + kMax + 1.5, 0},
        {dayZero + kMin + 0.5, kMin},
        {dayZero + kMin - 0.5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BeijingDayOf(c.instant), c.day) << c.instant;
        EXPECT_EQ(CalendarDayOf(c.instant), c.day) << c.instant;
    }
}

// ---- Threads and caches ----------------------------------------------------------------

TEST(Cache, ThreadsWorkingOutTheSameYearsAgreeWithAFreshCache) {
    static CalendarCache fresh;  // some 240 KB
    const DayNumber from = DayNumberOf(2150, 1, 1);
    const DayNumber to = DayNumberOf(2170, 12, 31);
    std::vector<std::vector<ChineseDay>> results(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (DayNumber day = from; day <= to; ++day)
                results[t].push_back(ChineseDayOf(day, fresh));
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) {
        for (DayNumber day = from; day <= to; ++day) {
            const ChineseDay a = results[t][day - from];
            const ChineseDay b = ChineseDayOf(day);
            ASSERT_TRUE(a.code == b.code && a.lunarYear == b.lunarYear &&
                        a.monthLength == b.monthLength && a.solarTerm == b.solarTerm &&
                        a.doubt == b.doubt)
                << Iso(day);
        }
    }
}

}  // namespace
