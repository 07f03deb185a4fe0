// The month rules on years made up to show them: days are counted from an
// arbitrary zero, new moons 29 or 30 days apart, principal terms about 30.4
// days apart, placed where each case needs them.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/LunarRules.h"

using namespace DateCn::rules;

namespace {

// A 岁 whose 冬至 falls on day 10 and the next on day 375, with new moons
// every 29.5 days from day `firstMoon` and the principal terms between at
// ~30.4-day steps, unless a case overrides them.
SuiEvents MakeSui(Day firstMoon, int moons) {
    SuiEvents e;
    e.winterSolstice = 10;
    e.nextWinterSolstice = 375;
    for (int i = 0; i < 11; ++i) e.principalTerms[i] = 10 + static_cast<Day>((i + 1) * 30.44);
    e.newMoonCount = moons;
    for (int i = 0; i < moons; ++i) e.newMoons[i] = firstMoon + static_cast<Day>(i * 29.53 + 0.5);
    return e;
}

struct Month {
    int number;
    bool leap;
};

void ExpectMonths(const SuiMonths& m, std::initializer_list<Month> expected) {
    ASSERT_EQ(m.count, static_cast<int>(expected.size()));
    int i = 0;
    for (const Month& e : expected) {
        EXPECT_EQ(m.number[i], e.number) << "month " << i;
        EXPECT_EQ(m.leap[i], e.leap) << "month " << i;
        ++i;
    }
}

TEST(LunarRules, TwelveMonthsNeedNoLeapEvenWithAMonthWithoutPrincipalTerm) {
    // New moons from day 5: thirteen months would end after day 375, so the
    // next eleventh month is the thirteenth new moon; months run 11 .. 10.
    SuiEvents e = MakeSui(5, 14);
    // Push 雨水 and 春分 apart so that the month between them has none.
    e.principalTerms[1] = 64;  // 雨水, in the month from day 64
    e.principalTerms[2] = 124;
    const SuiMonths m = ArrangeMonths(e);
    ExpectMonths(m, {{11, false},
                     {12, false},
                     {1, false},
                     {2, false},
                     {3, false},
                     {4, false},
                     {5, false},
                     {6, false},
                     {7, false},
                     {8, false},
                     {9, false},
                     {10, false}});
    EXPECT_EQ(m.firstDay[0], 5);
    EXPECT_EQ(m.firstDay[12], e.newMoons[12]);
}

TEST(LunarRules, OfTwoMonthsWithoutPrincipalTermTheFirstIsTheLeapMonth) {
    // New moons from day -15: the 冬至 of day 10 lies in the month from -15,
    // and thirteen months fit before the month holding day 375.
    SuiEvents e = MakeSui(-15, 15);
    // The months from day 74 (index 3) and from day 251 (index 9) hold no
    // principal term.
    const Day terms[11] = {40, 70, 104, 130, 160, 190, 220, 249, 281, 311, 341};
    for (int i = 0; i < 11; ++i) e.principalTerms[i] = terms[i];
    ASSERT_EQ(e.newMoons[3], 74);
    ASSERT_EQ(e.newMoons[9], 251);
    const SuiMonths m = ArrangeMonths(e);
    ExpectMonths(m, {{11, false},
                     {12, false},
                     {1, false},
                     {1, true},
                     {2, false},
                     {3, false},
                     {4, false},
                     {5, false},
                     {6, false},
                     {7, false},
                     {8, false},
                     {9, false},
                     {10, false}});
}

// 2033: the month after the one holding 冬至 is the first without a principal
// term, so the leap month is an eleventh month (闰冬), not the seventh month
// that the previous, twelve-month 岁 left without one.
TEST(LunarRules, TheLeapMonthCanFollowTheEleventh) {
    SuiEvents e = MakeSui(-15, 15);
    // 冬至 on day 10 in the month from -15; the next month, from day 15,
    // ends on day 44 before 大寒 on day 45.
    const Day terms[11] = {45, 75, 105, 134, 163, 193, 223, 253, 283, 312, 342};
    for (int i = 0; i < 11; ++i) e.principalTerms[i] = terms[i];
    const SuiMonths m = ArrangeMonths(e);
    ExpectMonths(m, {{11, false},
                     {11, true},
                     {12, false},
                     {1, false},
                     {2, false},
                     {3, false},
                     {4, false},
                     {5, false},
                     {6, false},
                     {7, false},
                     {8, false},
                     {9, false},
                     {10, false}});
}

TEST(LunarRules, ANewMoonOnTheDayOfTheSolsticeBeginsTheEleventhMonth) {
    SuiEvents e = MakeSui(10, 14);
    const SuiMonths m = ArrangeMonths(e);
    ASSERT_GT(m.count, 0);
    EXPECT_EQ(m.firstDay[0], 10);
    EXPECT_EQ(m.number[0], 11);
}

TEST(LunarRules, EventsThatCannotFormAYearGiveNoMonths) {
    SuiEvents notAscending = MakeSui(5, 14);
    notAscending.newMoons[4] = notAscending.newMoons[3];
    SuiEvents tooFew = MakeSui(5, 5);
    SuiEvents startsLate = MakeSui(12, 14);  // no new moon on or before 冬至
    SuiEvents solsticesReversed = MakeSui(5, 14);
    solsticesReversed.nextWinterSolstice = 5;
    SuiEvents tooMany = MakeSui(5, 14);
    tooMany.newMoonCount = 17;
    for (const SuiEvents& e : {notAscending, tooFew, startsLate, solsticesReversed, tooMany}) {
        EXPECT_EQ(ArrangeMonths(e).count, 0);
    }
}

}  // namespace
