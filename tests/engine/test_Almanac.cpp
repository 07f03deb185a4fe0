// The almanac against an independent library's answers (the fixture), the
// customs where almanacs differ, and the rules every day of the calendar
// must keep.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Almanac.h"

using namespace DateCn;

namespace {

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, separator);) fields.push_back(field);
    return fields;
}

DayNumber Day(int y, int m, int d) {
    return DayNumberOf(y, m, d);
}

DayNumber ParseDay(const std::string& iso) {
    return Day(std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)), std::stoi(iso.substr(8, 2)));
}

std::string Joined(int dayCycle, std::string_view (*name)(int), bool pillars) {
    std::string text;
    for (int h = 0; h < 12; ++h) {
        if (h > 0) text += ' ';
        text += pillars ? CycleName(HourCycleOf(dayCycle, h)) : name(HourSpiritOf(dayCycle, h));
    }
    return text;
}

std::string_view Luck(int spirit) {
    return IsYellowPath(spirit) ? "吉" : "凶";
}

// The columns of a fixture row, as the engine answers them.
std::vector<std::string> OurColumns(const Almanac& a) {
    const int branch = a.dayCycle % 12;
    return {
        std::string(CycleName(a.yearCycle)),
        std::string(CycleName(a.monthCycle)),
        std::string(CycleName(a.dayCycle)),
        std::string(NaYinName(a.dayCycle)),
        std::string(OfficerName(a.officer)),
        std::string(SpiritName(a.daySpirit)),
        IsYellowPath(a.daySpirit) ? "黄道" : "黑道",
        std::string(BranchAnimal(ClashBranch(branch))),
        std::string(ShaDirection(branch)),
        std::string(MansionName(a.mansion)),
        Joined(a.dayCycle, nullptr, true),
        Joined(a.dayCycle, Luck, false),
        std::string(CycleName(a.lunarYearCycle)),
        std::string(PengZuOfStem(a.dayCycle % 10)),
        std::string(PengZuOfBranch(branch)),
        Joined(a.dayCycle, SpiritName, false),
    };
}

// Where the calendar's term day is not the library's, the almanac follows the
// calendar: the month pillar must change on the day the calendar shows the
// 节. The library counts these two days in UTC+8, a few minutes after
// midnight; the calendar in Beijing local mean time, as the observatory did
// before 1929, on the day before.
struct CalendarTermDay {
    const char* date;
    const char* month;
    const char* officer;
    const char* spirit;
    const char* path;
};
const CalendarTermDay kCalendarTermDays[] = {
    {"1917-12-07", "壬子", "危", "勾陈", "黑道"},  // 大雪
    {"1927-09-08", "己酉", "成", "朱雀", "黑道"},  // 白露
};

TEST(AlmanacReference, AgreesWithTheFixtureWhereverTheCalendarHasTheDay) {
    std::ifstream file(ALMANAC_REFERENCE);
    ASSERT_TRUE(file) << ALMANAC_REFERENCE;
    std::map<std::string, const CalendarTermDay*> exceptions;
    for (const CalendarTermDay& e : kCalendarTermDays) exceptions[e.date] = &e;
    const std::vector<std::string> columnNames = {
        "year", "month", "day", "纳音", "建除", "spirit", "path", "冲", "煞", "宿",
        "hours", "hour luck", "lunar year", "彭祖 stem", "彭祖 branch", "hour spirits"};

    int days = 0, moments = 0, exceptionsSeen = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, '\t');
        ASSERT_GE(f.size(), 2u) << line;
        if (f[0] == "moment") {
            ASSERT_EQ(f.size(), 5u) << line;
            const DayNumber day = ParseDay(f[1]);
            const double time = (std::stoi(f[1].substr(11, 2)) * 60 + std::stoi(f[1].substr(14, 2))) / 1440.0;
            const Shichen hour = ShichenOf(day + time);
            const int dayCycle = DayCycleOf(hour.day);
            const int spirit = HourSpiritOf(dayCycle, hour.branch);
            EXPECT_EQ(CycleName(HourCycleOf(dayCycle, hour.branch)), f[2]) << f[1];
            EXPECT_EQ(SpiritName(spirit), f[3]) << f[1];
            EXPECT_EQ(Luck(spirit), f[4]) << f[1];
            ++moments;
            continue;
        }
        ASSERT_EQ(f[0], "day");
        ASSERT_EQ(f.size(), 2 + columnNames.size()) << line;
        const Almanac a = AlmanacOf(ParseDay(f[1]));
        if (!a.known) {
            ADD_FAILURE() << f[1] << " has no almanac";
            continue;
        }
        std::vector<std::string> expected(f.begin() + 2, f.end());
        if (const auto e = exceptions.find(f[1]); e != exceptions.end()) {
            expected[1] = e->second->month;
            expected[4] = e->second->officer;
            expected[5] = e->second->spirit;
            expected[6] = e->second->path;
            ++exceptionsSeen;
        }
        const std::vector<std::string> ours = OurColumns(a);
        for (std::size_t i = 0; i < ours.size(); ++i)
            EXPECT_EQ(ours[i], expected[i]) << f[1] << " " << columnNames[i];
        ++days;
    }
    EXPECT_GT(days, 300);
    EXPECT_GT(moments, 40);
    EXPECT_EQ(exceptionsSeen, 2);
}

// The fixed starts of the cycles and the days on which the pillars change.
TEST(AlmanacPillars, ChangeOnTheirDays) {
    const struct {
        int y, m, d;
        const char* year;
        const char* month;
        const char* day;
        const char* lunarYear;
        const char* why;
    } rows[] = {
        {1984, 1, 31, "癸亥", "乙丑", "甲子", "癸亥", "the day the day cycle counts from"},
        {1984, 2, 3, "癸亥", "乙丑", "丁卯", "甲子", "the lunar year began on 2 February, before 立春"},
        {1984, 2, 4, "甲子", "丙寅", "戊辰", "甲子", "立春 1984 begins the 甲子 year and its 丙寅 month"},
        {2023, 1, 21, "壬寅", "癸丑", "己卯", "壬寅", "除夕"},
        {2023, 1, 22, "壬寅", "癸丑", "庚辰", "癸卯", "the lunar new year, 13 days before 立春"},
        {2024, 2, 3, "癸卯", "乙丑", "丁酉", "癸卯", "the day before 立春"},
        {2024, 2, 4, "甲辰", "丙寅", "戊戌", "癸卯", "立春, six days before the new year"},
        {2024, 2, 10, "甲辰", "丙寅", "甲辰", "甲辰", "the lunar new year"},
        {2024, 6, 4, "甲辰", "己巳", "己亥", "甲辰", "the day before 芒种"},
        {2024, 6, 5, "甲辰", "庚午", "庚子", "甲辰", "芒种 begins the 午 month"},
        {2025, 1, 4, "甲辰", "丙子", "癸酉", "甲辰", "January before 小寒 is still the 子 month"},
        {2025, 1, 5, "甲辰", "丁丑", "甲戌", "甲辰", "小寒 begins the 丑 month, in the old year"},
        {1600, 1, 1, "己亥", "丙子", "辛酉", "己亥", "the calendar's first day"},
        {2400, 12, 31, "庚申", "戊子", "庚申", "庚申", "the calendar's last day"},
        {1901, 1, 1, "庚子", "戊子", "己卯", "庚子", "the observatory's tables' first day"},
        {2050, 12, 31, "庚午", "戊子", "乙酉", "庚午", "the engine's tables' last day"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        const Almanac a = AlmanacOf(Day(r.y, r.m, r.d));
        ASSERT_TRUE(a.known);
        EXPECT_EQ(CycleName(a.yearCycle), r.year);
        EXPECT_EQ(CycleName(a.monthCycle), r.month);
        EXPECT_EQ(CycleName(a.dayCycle), r.day);
        EXPECT_EQ(CycleName(a.lunarYearCycle), r.lunarYear);
    }
}

// 23:00 begins the 子 hour of the next day: its pillar takes the next day's
// stem and its spirit the next day's branch.
TEST(AlmanacHours, TheZiHourBeginsAtEleven) {
    const DayNumber day = Day(2024, 2, 3);  // 丁酉, the day before 立春
    const struct {
        double hours;
        DayNumber day;
        int branch;
        const char* pillar;
    } rows[] = {
        {0.0, day, 0, "庚子"},         {0.99, day, 0, "庚子"},       {1.0, day, 1, "辛丑"},
        {12.5, day, 6, "丙午"},        {22.99, day, 11, "辛亥"},     {23.0, day + 1, 0, "壬子"},
        {23.5, day + 1, 0, "壬子"},    {23.9999, day + 1, 0, "壬子"}, {24.0, day + 1, 0, "壬子"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.hours);
        const Shichen hour = ShichenOf(day + r.hours / 24.0);
        EXPECT_EQ(hour.day, r.day);
        EXPECT_EQ(hour.branch, r.branch);
        EXPECT_EQ(CycleName(HourCycleOf(DayCycleOf(hour.day), hour.branch)), r.pillar);
    }
    // Before 1899-12-30 a day's fraction still counts from its midnight.
    EXPECT_EQ(ShichenOf(-1.25).day, -1);
    EXPECT_EQ(ShichenOf(-1.25).branch, 3);
    EXPECT_EQ(ShichenOf(-1.0 - 23.5 / 24).day, 0);

    // How long until the next period begins, which a window waits for.
    const struct {
        double hours;
        long long ms;
    } waits[] = {{14.0, 3'600'000}, {15.0, 7'200'000}, {22.5, 1'800'000}, {23.0, 7'200'000},
                 {0.0, 3'600'000}, {24.0 - 1.0 / 3'600'000, 3'600'001}};
    for (const auto& w : waits) EXPECT_EQ(MillisecondsToNextShichen(day + w.hours / 24.0), w.ms) << w.hours;
    EXPECT_EQ(MillisecondsToNextShichen(std::numeric_limits<double>::quiet_NaN()), 0);
    // A display looks again just past the next start, and at least once a minute.
    const struct {
        double hours;
        int ms;
    } rechecks[] = {{15.0 - 1.0 / 3'600'000, 51}, {14.0 + 59.5 / 60, 30'050}, {14.0, 60'000}};
    for (const auto& r : rechecks) EXPECT_EQ(ShichenRecheckMs(day + r.hours / 24.0), r.ms) << r.hours;
    EXPECT_EQ(ShichenRecheckMs(std::numeric_limits<double>::quiet_NaN()), 60'000);

    const int startHours[12] = {23, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21};
    const int endHours[12] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    for (int b = 0; b < 12; ++b) {
        EXPECT_EQ(ShichenStartHour(b), startHours[b]);
        EXPECT_EQ(ShichenEndHour(b), endHours[b]);
        EXPECT_EQ(ShichenOf(day + startHours[b] / 24.0).branch, b);
    }
}

// The pillars and the mansion move one a day; the month pillar changes on
// the day of a 节 and only there, the year's on 立春; on a 节 day the
// officer repeats the day before's (每月交节则叠两值日).
TEST(AlmanacEveryDay, PillarsChangeOnlyOnTheirTermDays) {
    Almanac before = AlmanacOf(Day(CalendarFirstYear, 1, 1));
    ASSERT_TRUE(before.known);
    int jieDays = 0;
    for (DayNumber day = Day(CalendarFirstYear, 1, 2); day <= Day(CalendarLastYear, 12, 31); ++day) {
        const Almanac a = AlmanacOf(day);
        ASSERT_TRUE(a.known) << day;
        int y = 0, m = 0, d = 0;
        CivilOf(day, y, m, d);
        const bool jie = SolarTermDay(y, 2 * m - 1) == day;
        const bool spring = m == 2 && jie;
        jieDays += jie;
        ASSERT_EQ(a.dayCycle, (before.dayCycle + 1) % 60) << y << "-" << m << "-" << d;
        ASSERT_EQ(a.mansion, (before.mansion + 1) % 28) << y << "-" << m << "-" << d;
        ASSERT_EQ(a.monthCycle != before.monthCycle, jie) << y << "-" << m << "-" << d;
        if (jie) {
            ASSERT_EQ(a.monthCycle, (before.monthCycle + 1) % 60) << y << "-" << m;
        }
        ASSERT_EQ(a.yearCycle != before.yearCycle, spring) << y << "-" << m << "-" << d;
        ASSERT_EQ(a.officer, jie ? before.officer : (before.officer + 1) % 12)
            << y << "-" << m << "-" << d;
        before = a;
    }
    EXPECT_EQ(jieDays, (CalendarLastYear - CalendarFirstYear + 1) * 12);
}

TEST(AlmanacRange, NoAnswerWhereTheCalendarHasNone) {
    const TDateTime days[] = {
        Day(CalendarFirstYear, 1, 1) - 1.0,
        Day(CalendarLastYear, 12, 31) + 1.0,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        1e300,
    };
    for (TDateTime date : days) {
        SCOPED_TRACE(date);
        EXPECT_FALSE(AlmanacOf(date).known);
    }
    for (TDateTime date : {static_cast<TDateTime>(Day(CalendarFirstYear, 1, 1)),
                           Day(CalendarLastYear, 12, 31) + 0.99})
        EXPECT_TRUE(AlmanacOf(date).known) << date;
    // The hour of any moment at all has an answer, the far ends pinned.
    for (TDateTime moment : days) {
        const Shichen hour = ShichenOf(moment);
        EXPECT_GE(hour.branch, 0);
        EXPECT_LT(hour.branch, 12);
    }
}

TEST(AlmanacNames, NumbersOutsideTheirRangeGiveNothing) {
    for (int n : {-1, 60, 1000, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(CycleName(n), "");
        EXPECT_EQ(NaYinName(n), "");
        EXPECT_EQ(MonthCycleOf(n, 2), -1);
        EXPECT_EQ(HourCycleOf(n, 0), -1);
        EXPECT_EQ(HourSpiritOf(n, 0), -1);
    }
    for (int n : {-1, 12, 28}) {
        EXPECT_EQ(BranchName(n), "");
        EXPECT_EQ(BranchAnimal(n), "");
        EXPECT_EQ(OfficerName(n), "");
        EXPECT_EQ(SpiritName(n), "");
        EXPECT_FALSE(IsYellowPath(n));
        EXPECT_EQ(ClashBranch(n), -1);
        EXPECT_EQ(ShaDirection(n), "");
        EXPECT_EQ(PengZuOfBranch(n), "");
        EXPECT_EQ(OfficerOf(n, 0), -1);
        EXPECT_EQ(SpiritOf(0, n), -1);
        EXPECT_TRUE(OfficerSuits(n).empty());
        EXPECT_TRUE(OfficerAvoids(n).empty());
    }
    EXPECT_EQ(StemName(10), "");
    EXPECT_EQ(PengZuOfStem(-1), "");
    EXPECT_EQ(MansionName(28), "");
    EXPECT_EQ(MansionFullName(-1), "");
    EXPECT_EQ(ShichenStartHour(12), -1);
    EXPECT_EQ(ShichenEndHour(-1), -1);
    EXPECT_EQ(CycleName(0), "甲子");
    EXPECT_EQ(CycleName(59), "癸亥");
}

// The library this almanac is checked against prints two mansions' animals
// otherwise (壁水獝, 胃土彘); these are the 演禽 names.
TEST(AlmanacNames, MansionsByTheirPlanetAndAnimal) {
    EXPECT_EQ(MansionFullName(MansionOf(Day(2026, 12, 11))), "亢金龙");  // a Friday
    EXPECT_EQ(MansionFullName(13), "壁水貐");
    EXPECT_EQ(MansionFullName(16), "胃土雉");
    // The planets follow the week: 角 falls on Thursdays.
    for (DayNumber day = Day(2024, 1, 1); day < Day(2024, 3, 1); ++day)
        if (MansionOf(day) == 0) {
            EXPECT_EQ((day % 7 + 7) % 7, 5) << day;  // day 0 was a Saturday
        }
}

// The 宜 and 忌 lists: each affair once, never both suited and avoided on one
// day; the five officers the book gives nothing to avoid have empty 忌.
TEST(AlmanacSuitsAndAvoids, ListsAreConsistent) {
    for (int officer = 0; officer < OfficerCount; ++officer) {
        SCOPED_TRACE(std::string(OfficerName(officer)));
        std::set<std::string_view> suits, avoids;
        for (std::string_view affair : OfficerSuits(officer)) EXPECT_TRUE(suits.insert(affair).second) << affair;
        for (std::string_view affair : OfficerAvoids(officer)) {
            EXPECT_TRUE(avoids.insert(affair).second) << affair;
            EXPECT_FALSE(suits.count(affair)) << affair;
        }
        EXPECT_FALSE(suits.empty());
        const std::string_view name = OfficerName(officer);
        const bool nothingToAvoid = name == "除" || name == "定" || name == "执" || name == "危" || name == "成";
        EXPECT_EQ(avoids.empty(), nothingToAvoid);
    }
    // Two entries read off the book.
    const std::vector<std::string_view> po(OfficerSuits(6).begin(), OfficerSuits(6).end());
    EXPECT_EQ(po, (std::vector<std::string_view>{"求医疗病", "破屋坏垣"}));
    const std::vector<std::string_view> kai(OfficerAvoids(10).begin(), OfficerAvoids(10).end());
    EXPECT_EQ(kai, (std::vector<std::string_view>{"伐木", "畋猎", "取鱼", "破土", "安葬", "启攒"}));
}

}  // namespace
