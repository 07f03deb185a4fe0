// Where anniversaries fall, and that the file keeps them falling there: every
// lunar month and every leap month the calendar has, every day 1 to 30, both
// choices for a missing day, written with libical, read back and placed
// again, year by year across the engine's years.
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

// Every (month, leap) the engine has in the years it covers.
std::set<std::pair<int, bool>> monthsThatOccur(const anniversaries::YearRange& years) {
    std::set<std::pair<int, bool>> months;
    for (int year = years.first; year <= years.last; ++year) {
        const DateCn::LunarYear& lunar = anniversaries::LunarMonthsOf(year);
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
        const DateCn::LunarYear& lunar = anniversaries::LunarMonthsOf(year);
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

TEST(AnniversaryRoundTrip, EveryLunarDatePlacedByTheEngineSurvivesTheFile) {
    const anniversaries::YearRange years = anniversaries::CoveredYears();
    ASSERT_LE(years.first, 1902);
    ASSERT_GE(years.last, 2049);
    const std::set<std::pair<int, bool>> months = monthsThatOccur(years);
    // Leap months are few: in 1902-2049 only some month numbers have one.
    ASSERT_GT(months.size(), 12u);

    // Birth years spread across the range, one per anniversary in turn.
    std::vector<Anniversary> table;
    int next = 0;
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
                a.originYear = years.first + (next++ * 37) % (years.last - years.first + 1);
                table.push_back(a);
            }
        }
    }

    anniversaries::IcsDocument written;
    const QDateTime now(QDate(2026, 12, 12), QTime(8, 0), Qt::UTC);
    std::map<QString, std::vector<std::pair<int, DayNumber>>> before;
    int shortMonths = 0, missingLeapMonths = 0;
    for (const Anniversary& a : table) {
        ASSERT_TRUE(written.put(a, now)) << a.uid.toStdString();
        auto& days = before[a.uid];
        for (int year = years.first - 1; year <= years.last; ++year) {
            const std::optional<DayNumber> day = DayIn(a, year);
            if (year < a.originYear) {
                EXPECT_FALSE(day) << "before the origin year";
                continue;
            }
            ASSERT_TRUE(day) << a.uid.toStdString() << " in " << year;
            ASSERT_TRUE(fallsRight(a, year, *day));
            const DateCn::ChineseDay got = DateCn::ChineseDayOf(*day);
            if (dayOf(got.code) != a.day) ++shortMonths;
            if ((got.code < 0) != a.leap) ++missingLeapMonths;
            days.push_back({year, *day});
        }
    }
    // Both kinds of missing day were met.
    EXPECT_GT(shortMonths, 0);
    EXPECT_GT(missingLeapMonths, 0);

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
        for (int year = years.first - 1; year <= years.last; ++year)
            if (const std::optional<DayNumber> day = DayIn(a, year)) days.push_back({year, *day});
        ASSERT_EQ(days, before[a.uid]) << a.uid.toStdString();
    }
}

struct GregorianCase {
    int month, day, year;
    Missing missing;
    int wantMonth, wantDay;
};

TEST(AnniversaryPlacement, GregorianDaysAYearLacksGoWhereTheUserChose) {
    const GregorianCase cases[] = {
        {2, 29, 2024, Missing::Backward, 2, 29},
        {2, 29, 2024, Missing::Forward, 2, 29},
        {2, 29, 2023, Missing::Backward, 2, 28},
        {2, 29, 2023, Missing::Forward, 3, 1},
        {2, 29, 2100, Missing::Forward, 3, 1},  // no leap year, though divisible by 4
        {2, 29, 2000, Missing::Backward, 2, 29},
        {12, 31, 2023, Missing::Forward, 12, 31},
    };
    for (const GregorianCase& c : cases) {
        Anniversary a;
        a.calendar = Calendar::Gregorian;
        a.month = c.month;
        a.day = c.day;
        a.missing = c.missing;
        const std::optional<DayNumber> day = DayIn(a, c.year);
        ASSERT_TRUE(day);
        EXPECT_EQ(*day, DateCn::DayNumberOf(c.year, c.wantMonth, c.wantDay))
            << c.month << "/" << c.day << " in " << c.year;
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
    };
    for (const Case& c : cases) {
        Anniversary a;
        a.month = c.month;
        a.leap = c.leap;
        a.day = c.day;
        a.missing = c.missing;
        const std::optional<DayNumber> day = DayIn(a, c.year);
        ASSERT_TRUE(day);
        EXPECT_EQ(*day, DateCn::DayNumberOf(c.gYear, c.gMonth, c.gDay))
            << c.month << (c.leap ? "L/" : "/") << c.day << " in " << c.year;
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
}

}  // namespace
