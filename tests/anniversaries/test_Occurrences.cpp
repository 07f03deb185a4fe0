// Where anniversaries fall, and that the file keeps them falling there: every
// lunar month and every leap month the calendar has, every day 1 to 30, both
// choices for a missing day, written with libical, read back and placed
// again, year by year across the calendar's years, and what happens where
// the calendar ends.
#include <gtest/gtest.h>

#include "tests/anniversaries/Printers.h"

#include <QTemporaryDir>

#include <map>
#include <set>
#include <vector>

#include "anniversaries/IcsDocument.h"
#include "anniversaries/Occurrences.h"
#include "engine/ChineseCalendar.h"

namespace {

using anniversaries::Anniversary;
using anniversaries::Calendar;
using anniversaries::DayIn;
using anniversaries::Missing;
using DateCn::DayNumber;

int monthOf(DateCn::LunarCode code) {
    return (code < 0 ? -code : code) / 100;
}
int dayOf(DateCn::LunarCode code) {
    return (code < 0 ? -code : code) % 100;
}

constexpr int kFirstLunarYear = DateCn::CalendarFirstYear - 1;
constexpr int kLastLunarYear = DateCn::CalendarLastYear;

// Every (month, leap) the calendar has.
std::set<std::pair<int, bool>> monthsThatOccur() {
    std::set<std::pair<int, bool>> months;
    for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
        const DateCn::LunarYear lunar = DateCn::LunarYearOf(year);
        for (int i = 0; i < lunar.monthCount; ++i)
            months.insert({lunar.months[i].number, lunar.months[i].leap});
    }
    return months;
}

// What the day of an anniversary must be, asked of the engine day by day
// (ChineseDayOf), not through the months that the expansion walks.
testing::AssertionResult fallsRight(const Anniversary& a, int year, DayNumber day) {
    const DateCn::ChineseDay got = DateCn::ChineseDayOf(day);
    const auto fail = [&](const char* why) {
        return testing::AssertionFailure()
               << why << ": " << (a.leap ? "leap " : "") << a.month << "/" << a.day
               << (a.missing == Missing::Forward ? " forward" : " backward") << " in " << year
               << " fell on a day of code " << got.code;
    };
    // The day before the day itself, for the one case that moves forward.
    const DateCn::ChineseDay before = DateCn::ChineseDayOf(day - 1);
    const DateCn::ChineseDay& placed = dayOf(got.code) == 1 && a.day == 30 ? before : got;
    if (placed.lunarYear != year) return fail("another lunar year");
    if (monthOf(placed.code) != a.month) return fail("another month");
    const bool inLeap = placed.code < 0;
    if (inLeap && !a.leap) return fail("a leap month for an ordinary one");
    // A leap month the year lacks: the ordinary month, as custom has it.
    if (a.leap && !inLeap) {
        const DateCn::LunarYear lunar = DateCn::LunarYearOf(year);
        for (int i = 0; i < lunar.monthCount; ++i)
            if (lunar.months[i].leap && lunar.months[i].number == a.month)
                return fail("the ordinary month in a year that has the leap one");
    }
    if (&placed == &got) {
        if (dayOf(got.code) == a.day) return testing::AssertionSuccess();
        if (a.day == 30 && dayOf(got.code) == 29 && got.monthLength == 29 &&
            a.missing == Missing::Backward)
            return testing::AssertionSuccess();
        return fail("another day");
    }
    // Forward from a missing 三十: the day after 廿九 of a 29-day month.
    if (a.missing == Missing::Forward && before.monthLength == 29 && dayOf(before.code) == 29)
        return testing::AssertionSuccess();
    return fail("another day");
}

// The calendar's first and last days cut the lunar years 1599 and 2400 in
// their eleventh months, which have 30 days and no leap month after them in
// those years (checked below): whether a date of those years is inside is
// then a matter of its month and day alone, however a missing day moves.
struct CalendarEnds {
    DateCn::ChineseDay first = DateCn::ChineseDayOf(anniversaries::FirstCalendarDay());
    DateCn::ChineseDay last = DateCn::ChineseDayOf(anniversaries::LastCalendarDay());

    bool inside(const Anniversary& a, int year) const {
        const int md = a.month * 100 + a.day;
        if (year == first.lunarYear) return md >= first.code;
        if (year == last.lunarYear) return md <= last.code;
        return true;
    }
};

// Every lunar month and leap month of the calendar, every day 1 to 30, both
// choices for a missing day, with birth years across 1599-2400 (some left
// without, which start in the year they were added): each placed in every
// year from its origin to 2400, checked day by day against ChineseDayOf,
// written to an .ics file with libical, read back and placed again.
TEST(AnniversaryRoundTrip, EveryLunarDatePlacedByTheEngineSurvivesTheFile) {
    const CalendarEnds ends;
    ASSERT_EQ(ends.first.lunarYear, kFirstLunarYear);
    ASSERT_EQ(ends.last.lunarYear, kLastLunarYear);
    for (const DateCn::ChineseDay& end : {ends.first, ends.last}) {
        ASSERT_GT(end.code, 0);
        ASSERT_EQ(end.monthLength, 30);
        const DateCn::LunarYear lunar = DateCn::LunarYearOf(end.lunarYear);
        for (int i = 0; i < lunar.monthCount; ++i)
            ASSERT_FALSE(lunar.months[i].leap && lunar.months[i].number >= monthOf(end.code));
    }
    const std::set<std::pair<int, bool>> months = monthsThatOccur();
    // Leap months are few: not every month number has one.
    ASSERT_GT(months.size(), 12u);

    std::vector<Anniversary> table;
    int next = 0;
    constexpr int kYears = kLastLunarYear - kFirstLunarYear + 1;
    for (const auto& [month, leap] : months) {
        for (int day = 1; day <= 30; ++day) {
            for (const Missing missing : {Missing::Backward, Missing::Forward}) {
                Anniversary a;
                a.uid = QStringLiteral("a%1@test").arg(table.size());
                a.name = QStringLiteral("纪念日 %1").arg(table.size());
                a.month = month;
                a.leap = leap;
                a.day = day;
                a.missing = missing;
                // 37 is prime to the 802 years: every year is someone's.
                a.originYear = kFirstLunarYear + (next++ * 37) % kYears;
                a.firstYear = a.originYear;
                // An origin the calendar does not reach cannot be kept; the
                // date is then kept from the year it was added.
                if (!anniversaries::Problems(a).isEmpty()) a.originYear = 0;
                table.push_back(a);
            }
        }
    }

    anniversaries::IcsDocument written;
    const QDateTime now(QDate(2026, 12, 12), QTime(8, 0), Qt::UTC);
    std::map<QString, std::vector<std::pair<int, DayNumber>>> before;
    int shortMonths = 0, missingLeapMonths = 0, outside = 0;
    for (const Anniversary& a : table) {
        ASSERT_TRUE(written.put(a, now)) << a.uid.toStdString();
        auto& days = before[a.uid];
        for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
            const std::optional<DayNumber> day = DayIn(a, year);
            if (year < a.originYear) {
                EXPECT_FALSE(day) << "before the origin year";
                continue;
            }
            const bool inside = ends.inside(a, year);
            ASSERT_EQ(day.has_value(), inside) << a.uid.toStdString() << " in " << year;
            if (!inside) {
                ++outside;
                continue;
            }
            ASSERT_TRUE(fallsRight(a, year, *day));
            const DateCn::ChineseDay got = DateCn::ChineseDayOf(*day);
            if (dayOf(got.code) != a.day) ++shortMonths;
            if ((got.code < 0) != a.leap) ++missingLeapMonths;
            days.push_back({year, *day});
        }
    }
    // Every kind of missing day was met.
    EXPECT_GT(shortMonths, 0);
    EXPECT_GT(missingLeapMonths, 0);
    EXPECT_GT(outside, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anniversaries.ics"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(written.serialize());
    out.close();
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const std::optional<anniversaries::IcsDocument> read =
        anniversaries::IcsDocument::parse(in.readAll());
    ASSERT_TRUE(read);

    const std::vector<Anniversary> back = read->anniversaries();
    ASSERT_EQ(back.size(), table.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        const Anniversary& a = back[i];
        EXPECT_EQ(a.uid, table[i].uid);
        EXPECT_EQ(a.originYear, table[i].originYear);
        std::vector<std::pair<int, DayNumber>> days;
        for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year)
            if (const std::optional<DayNumber> day = DayIn(a, year)) days.push_back({year, *day});
        ASSERT_EQ(days, before[a.uid]) << a.uid.toStdString();
    }
}

struct GregorianCase {
    int month, day, year;
    Missing missing;
    int wantMonth, wantDay;
};

// What the editor tells the user before saving a day some years lack,
// about the origin year in particular: its month may lack the day, or the
// leap month be missing there, and then the ordinary month is the one.
TEST(AnniversaryNotes, SayWhereTheDayGoesInYearsThatLackIt) {
    const auto lunar = [](int month, bool leap, int day, int origin) {
        Anniversary a;
        a.name = QStringLiteral("x");
        a.month = month;
        a.leap = leap;
        a.day = day;
        a.originYear = origin;
        return a;
    };
    Anniversary leapDay = lunar(2, true, 30, 2025);
    leapDay.missing = Missing::Forward;
    Anniversary february = lunar(2, false, 29, 2023);
    february.calendar = Calendar::Gregorian;
    const QString shortMonth = QStringLiteral("农历小月只有 29 天：那样的年份记在廿九。");
    const QString leapEveryYear =
        QStringLiteral("闰二月不是每年都有：没有闰二月的年份，按习俗记在二月三十。");
    const struct {
        Anniversary a;
        QStringList notes;
    } cases[] = {
        {lunar(3, false, 8, 1946), {}},
        {lunar(13, false, 8, 1946), {}},  // a problem, no notes
        // 2023's 闰二月 has 29 days.
        {lunar(2, true, 30, 2023),
         {leapEveryYear, QStringLiteral("2023年的闰二月只有 29 天，没有三十。"), shortMonth}},
        // 2025 has no 闰二月, and its 二月 has 29 days.
        {leapDay,
         {QStringLiteral("2025年没有闰二月：那一年记在二月三十。"), leapEveryYear,
          QStringLiteral("2025年的二月只有 29 天，没有三十。"),
          QStringLiteral("农历小月只有 29 天：那样的年份记在廿九的次日（下个月初一）。")}},
        // The 腊月 of lunar year 2026 ends on its 廿九, 2027-02-05.
        {lunar(12, false, 30, 2026), {QStringLiteral("2026年的腊月只有 29 天，没有三十。"), shortMonth}},
        {lunar(12, false, 30, 0), {shortMonth}},
        {february,
         {QStringLiteral("2023年不是闰年，没有 2 月 29 日。"),
          QStringLiteral("不是闰年的年份没有 2 月 29 日：那样的年份记在 2 月 28 日。")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(anniversaries::DateText(c.a).toStdString() + " " + std::to_string(c.a.originYear));
        EXPECT_EQ(anniversaries::Notes(c.a), c.notes);
    }
}

TEST(AnniversaryPlacement, GregorianDaysAYearLacksGoWhereTheUserChose) {
    const GregorianCase cases[] = {
        {2, 29, 2024, Missing::Backward, 2, 29},
        {2, 29, 2024, Missing::Forward, 2, 29},
        {2, 29, 2023, Missing::Backward, 2, 28},
        {2, 29, 2023, Missing::Forward, 3, 1},
        {2, 29, 2100, Missing::Forward, 3, 1},  // no leap year, though divisible by 4
        {2, 29, 2000, Missing::Backward, 2, 29},
        {12, 31, 2023, Missing::Forward, 12, 31},
        {12, 31, 2400, Missing::Forward, 12, 31},
        // Beyond the calendar's years (month 0: no day).
        {1, 1, 2401, Missing::Backward, 0, 0},
        {12, 31, 1599, Missing::Backward, 0, 0},
    };
    for (const GregorianCase& c : cases) {
        Anniversary a;
        a.calendar = Calendar::Gregorian;
        a.month = c.month;
        a.day = c.day;
        a.missing = c.missing;
        const std::optional<DayNumber> day = DayIn(a, c.year);
        const std::optional<DayNumber> want =
            c.wantMonth ? std::optional(DateCn::DayNumberOf(c.year, c.wantMonth, c.wantDay))
                        : std::nullopt;
        EXPECT_EQ(day, want) << c.month << "/" << c.day << " in " << c.year;
    }
}

TEST(AnniversaryPlacement, LunarDaysFallOnTheDaysTheCalendarShows) {
    struct Case {
        int month;
        bool leap;
        int day;
        Missing missing;
        int year;
        int gYear, gMonth, gDay;
    };
    const Case cases[] = {
        {3, false, 8, Missing::Backward, 2023, 2023, 4, 27},   // 奶奶生日 三月初八
        {4, true, 10, Missing::Backward, 2020, 2020, 6, 1},    // 闰四月初十 in a year with one
        {4, true, 10, Missing::Backward, 2021, 2021, 5, 21},   // the ordinary 四月初十 without
        {2, true, 1, Missing::Backward, 2023, 2023, 3, 22},    // 闰二月初一
        {12, false, 30, Missing::Backward, 1999, 2000, 2, 4},  // 腊月 of 29 days: 廿九, 除夕
        {12, false, 30, Missing::Forward, 1999, 2000, 2, 5},   // …or the next day, 春节
        {11, true, 11, Missing::Backward, 2033, 2034, 1, 1},   // 闰冬月 reaching into January
        // The calendar begins on 1599's 冬月十六 and ends on 2400's: nothing
        // of those lunar years is placed outside it (year 0: no day).
        {11, false, 16, Missing::Backward, 1599, 1600, 1, 1},
        {11, false, 15, Missing::Backward, 1599, 0, 0, 0},
        {3, false, 8, Missing::Backward, 1599, 0, 0, 0},
        {12, false, 30, Missing::Forward, 1599, 1600, 2, 14},
        {11, false, 16, Missing::Backward, 2400, 2400, 12, 31},
        {11, false, 17, Missing::Backward, 2400, 0, 0, 0},
        {12, false, 8, Missing::Backward, 2400, 0, 0, 0},
        {5, true, 1, Missing::Backward, 2400, 2400, 6, 23},
        {1, false, 1, Missing::Backward, 1598, 0, 0, 0},
        {1, false, 1, Missing::Backward, 2401, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Anniversary a;
        a.month = c.month;
        a.leap = c.leap;
        a.day = c.day;
        a.missing = c.missing;
        const std::optional<DayNumber> day = DayIn(a, c.year);
        const std::optional<DayNumber> want =
            c.gYear ? std::optional(DateCn::DayNumberOf(c.gYear, c.gMonth, c.gDay)) : std::nullopt;
        EXPECT_EQ(day, want) << c.month << (c.leap ? "L/" : "/") << c.day << " in " << c.year;
    }
}

TEST(AnniversaryPlacement, OccurrencesAndTheNextOneRespectTheOriginYear) {
    Anniversary a;
    a.month = 3;
    a.day = 8;
    a.originYear = 1946;
    const DayNumber from = DateCn::DayNumberOf(1940, 1, 1);
    const DayNumber to = DateCn::DayNumberOf(1948, 12, 31);
    const std::vector<anniversaries::Occurrence> all = anniversaries::OccurrencesBetween(a, from, to);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.front().year, 1946);
    EXPECT_EQ(all.back().year, 1948);

    // On the day itself the next one is that day; the day after, a year on.
    const DayNumber day2023 = DateCn::DayNumberOf(2023, 4, 27);
    EXPECT_EQ(anniversaries::NextOccurrence(a, day2023)->day, day2023);
    EXPECT_EQ(anniversaries::NextOccurrence(a, day2023 + 1)->year, 2024);

    // An origin far ahead: the next one is the first, however far.
    a.originYear = 2300;
    EXPECT_EQ(anniversaries::NextOccurrence(a, day2023)->year, 2300);
    // Past 2400's 三月初八 there is none: the calendar ends first.
    EXPECT_FALSE(anniversaries::NextOccurrence(a, DateCn::DayNumberOf(2400, 5, 1)));
}

// The first date for the file lies inside the calendar; an origin whose
// day lies outside it cannot be kept, and the user is told where it ends.
TEST(AnniversaryPlacement, AtTheCalendarsEndsTheFirstDateStaysInsideIt) {
    struct Case {
        int month, day, originYear, firstYear;
        int wantYear;         // the lunar year of the first date; 0: refused
        const char* problem;  // part of the reason
    };
    const Case cases[] = {
        {11, 16, 1599, 0, 1599, ""},
        {3, 8, 1599, 0, 0, "农历1599年的三月初八在1600年1月1日之前，超出了日历的范围"},
        {11, 16, 2400, 0, 2400, ""},
        {12, 8, 2400, 0, 0, "在2400年12月31日之后"},
        {3, 8, 1598, 0, 0, "起始年应在 1600 到 2400 年之间"},
        // Without an origin, the nearest year the calendar reaches.
        {3, 8, 0, 1599, 1600, ""},
        {12, 8, 0, 2400, 2399, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << " " << c.originYear);
        Anniversary a;
        a.name = QStringLiteral("纪念日");
        a.month = c.month;
        a.day = c.day;
        a.originYear = c.originYear;
        a.firstYear = c.firstYear;
        const QStringList problems = anniversaries::Problems(a);
        EXPECT_EQ(problems.isEmpty(), c.wantYear != 0) << problems.join(u' ').toStdString();
        if (c.wantYear == 0) {
            EXPECT_TRUE(problems.join(u' ').contains(QString::fromUtf8(c.problem)))
                << problems.join(u' ').toStdString();
            continue;
        }
        const std::optional<anniversaries::Occurrence> first = anniversaries::FirstOccurrence(a);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->year, c.wantYear);
        EXPECT_TRUE(DateCn::InCalendarRange(first->day));
    }
}

}  // namespace
