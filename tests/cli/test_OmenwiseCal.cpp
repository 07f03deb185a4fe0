// omenwise-cal as a user meets it: the built program run with arguments, its
// standard output, standard error and exit status read back; its iCalendar
// read back by libical.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/OmenwiseCal.h"
#include "engine/ChineseCalendar.h"

namespace {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program and waits for it at most 60 s. `stdoutPath` sends its
// standard output to a file instead of reading it; `env` holds NAME=VALUE
// settings added to its environment.
Result Cal(const std::vector<std::string>& args, const char* stdoutPath = nullptr,
           const std::vector<std::string>& env = {}) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        if (stdoutPath != nullptr) {
            const int fd = open(stdoutPath, O_WRONLY);
            dup2(fd, STDOUT_FILENO);
        } else {
            dup2(outPipe[1], STDOUT_FILENO);
        }
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(outPipe[1]);
        close(errPipe[0]);
        close(errPipe[1]);
        for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv{const_cast<char*>(OMENWISE_CAL)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(OMENWISE_CAL, argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    Result result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "omenwise-cal did not finish within 60 s";
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// A piece of a grid line and the terminal columns it takes, measured by the
// C library's wcwidth, as a terminal would.
struct Token {
    int begin;
    int end;
    std::string text;
};

std::vector<Token> Tokens(const std::string& line) {
    std::vector<Token> tokens;
    std::mbstate_t state{};
    int column = 0;
    for (std::size_t i = 0; i < line.size();) {
        wchar_t wc = 0;
        const std::size_t n = std::mbrtowc(&wc, line.data() + i, line.size() - i, &state);
        if (n == 0 || n > line.size() - i) {
            ADD_FAILURE() << "not UTF-8: " << line;
            return tokens;
        }
        const int width = wcwidth(wc);
        EXPECT_GE(width, 1) << "a character a terminal does not show in: " << line;
        if (wc == L' ') {
            ++column;
        } else {
            if (tokens.empty() || tokens.back().end != column || line[i - 1] == ' ') {
                tokens.push_back({column, column, {}});
            }
            tokens.back().end = column + width;
            tokens.back().text.append(line, i, n);
            column += width;
        }
        i += n;
    }
    return tokens;
}

// The instants need the engine's astronomy; a build without it has none.
bool EngineHasInstants() {
    return std::isfinite(DateCn::SolarTermInstant(2000, 1));
}

// The engine's own word on a day given as YYYY-MM-DD.
int DoubtOf(const std::string& date) {
    const DateCn::DayNumber day = DateCn::DayNumberOf(
        std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2)));
    return DateCn::ChineseDayOf(day).doubt;
}

class OmenwiseCal : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "no C.UTF-8 locale";
    }
};

// ---- day -----------------------------------------------------------------------

TEST_F(OmenwiseCal, DayTellsEverythingOfADayInOneLine) {
    struct Case {
        const char* date;
        const char* line;
    };
    // Each line ends with the day's almanac: the pillars (the year's by 立春,
    // the month's by 节), 纳音, officer, spirit, 冲, 煞 and mansion.
    const Case cases[] = {
        {"2026-12-12", "2026-12-12 星期六 农历冬月初四 午马年 射手座 "
                       "丙午年 庚子月 庚申日 石榴木 成日 青龙（黄道） 冲虎 煞南 氐土貉"},
        // The last day of a lunar year, and the first: the animal changes with
        // it, the year pillar not before 立春.
        {"2023-01-21", "2023-01-21 星期六 农历腊月三十 寅虎年 除夕 水瓶座 "
                       "壬寅年 癸丑月 己卯日 城头土 满日 天德（黄道） 冲鸡 煞西 女土蝠"},
        {"2023-01-22", "2023-01-22 星期日 农历正月初一 卯兔年 春节 水瓶座 "
                       "壬寅年 癸丑月 庚辰日 白蜡金 平日 白虎（黑道） 冲狗 煞南 虚日鼠"},
        // Leap months are said with 月: 闰二月, 闰冬月.
        {"2023-03-22", "2023-03-22 星期三 农历闰二月初一 卯兔年 白羊座 "
                       "癸卯年 乙卯月 己卯日 城头土 建日 明堂（黄道） 冲鸡 煞西 壁水貐"},
        {"2034-01-01", "2034-01-01 星期日 农历闰冬月十一 丑牛年 元旦节 摩羯座 "
                       "癸丑年 甲子月 丁巳日 沙中土 执日 玄武（黑道） 冲猪 煞东 房日兔"},
        // A term in the last lunar month, before the lunar new year: 立春
        // begins the 甲辰 year pillar and its 丙寅 month.
        {"2024-02-04", "2024-02-04 星期日 农历腊月廿五 卯兔年 立春 水瓶座 "
                       "甲辰年 丙寅月 戊戌日 平地木 成日 司命（黄道） 冲龙 煞北 星日马"},
        // A festival and a holiday on one day: both are told.
        {"2020-10-01", "2020-10-01 星期四 农历八月十五 子鼠年 中秋节 国庆节 天秤座 "
                       "庚子年 乙酉月 丁丑日 涧下水 定日 勾陈（黑道） 冲羊 煞东 斗木獬"},
        {"1901-01-01", "1901-01-01 星期二 农历冬月十一 子鼠年 元旦节 摩羯座 "
                       "庚子年 戊子月 己卯日 城头土 平日 玉堂（黄道） 冲鸡 煞西 尾火虎"},
        {"2050-12-31", "2050-12-31 星期六 农历冬月十八 午马年 摩羯座 "
                       "庚午年 戊子月 乙酉日 泉中水 收日 明堂（黄道） 冲兔 煞东 柳土獐"},
        // One-digit months and days are read as well.
        {"2026-12-7", "2026-12-07 星期一 农历十月廿九 午马年 大雪 射手座 "
                      "丙午年 庚子月 乙卯日 大溪水 平日 玉堂（黄道） 冲鸡 煞西 张月鹿"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const Result r = Cal({"day", c.date});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string(c.line) + "\n");
        EXPECT_EQ(r.err, "");
    }
}

// ---- days ----------------------------------------------------------------------

TEST_F(OmenwiseCal, DaysListsOneDayALineForScripts) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Into a leap second month, the day after 春分.
        {"2023-03-20",
         "2023-03-22",
         {"2023-03-20\t229\t二月\t廿九\t\t", "2023-03-21\t230\t二月\t三十\t春分\t",
          "2023-03-22\t-201\t闰二\t初一\t\t"}},
        // A leap eleventh month across the new Gregorian year.
        {"2033-12-21",
         "2034-01-01",
         {"2033-12-21\t1130\t冬月\t三十\t冬至\t", "2033-12-22\t-1101\t闰冬\t初一\t\t",
          "2033-12-23\t-1102\t闰冬\t初二\t\t", "2033-12-24\t-1103\t闰冬\t初三\t\t",
          "2033-12-25\t-1104\t闰冬\t初四\t\t", "2033-12-26\t-1105\t闰冬\t初五\t\t",
          "2033-12-27\t-1106\t闰冬\t初六\t\t", "2033-12-28\t-1107\t闰冬\t初七\t\t",
          "2033-12-29\t-1108\t闰冬\t初八\t\t", "2033-12-30\t-1109\t闰冬\t初九\t\t",
          "2033-12-31\t-1110\t闰冬\t初十\t\t", "2034-01-01\t-1111\t闰冬\t十一\t\t"}},
        // One day; the first day of the table years.
        {"1901-01-01", "1901-01-01", {"1901-01-01\t1111\t冬月\t十一\t\t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const Result r = Cal({"days", c.from, c.to});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(Lines(r.out), c.lines);
        EXPECT_EQ(r.err, "");
    }
}

// Each day of a long span once, in order, with its six fields; the lunar
// dates run on day by day. Two years of 2050s cover the table's last day.
TEST_F(OmenwiseCal, DaysCoversASpanWholeAndInOrder) {
    const Result r = Cal({"days", "2049-01-01", "2050-12-31"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 730u);
    int terms = 0;
    DateCn::DayNumber expected = DateCn::DayNumberOf(2049, 1, 1);
    int previousDay = 0;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 6u) << line;
        int y = 0, m = 0, d = 0;
        DateCn::CivilOf(expected++, y, m, d);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
        EXPECT_EQ(f[0], date);
        const int code = std::stoi(f[1]);
        const int lunarDay = std::abs(code) % 100;
        if (previousDay != 0) {
            EXPECT_TRUE(lunarDay == previousDay + 1 || lunarDay == 1) << line;
        }
        EXPECT_EQ(f[2].rfind("闰", 0) == 0, code < 0) << line;
        previousDay = lunarDay;
        if (!f[4].empty()) ++terms;
    }
    EXPECT_EQ(terms, 48);
}

// ---- almanac -------------------------------------------------------------------

// Lines written out from lunar-javascript 1.7.7's answers: 立春 2024, which
// changes the year and month pillars (and repeats the officer), and the
// calendar's first and last days.
TEST_F(OmenwiseCal, AlmanacListsOneDayALineForScripts) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"2024-02-03",
         "2024-02-04",
         {"2024-02-03\t癸卯\t乙丑\t丁酉\t山下火\t成\t勾陈\t黑道\t兔\t东\t柳\t"
          "庚子 辛丑 壬寅 癸卯 甲辰 乙巳 丙午 丁未 戊申 己酉 庚戌 辛亥\t"
          "吉 凶 吉 吉 凶 凶 吉 吉 凶 吉 凶 凶",
          "2024-02-04\t甲辰\t丙寅\t戊戌\t平地木\t成\t司命\t黄道\t龙\t北\t星\t"
          "壬子 癸丑 甲寅 乙卯 丙辰 丁巳 戊午 己未 庚申 辛酉 壬戌 癸亥\t"
          "凶 凶 吉 凶 吉 吉 凶 凶 吉 吉 凶 吉"}},
        {"1600-01-01",
         "1600-01-01",
         {"1600-01-01\t己亥\t丙子\t辛酉\t石榴木\t收\t明堂\t黄道\t兔\t东\t柳\t"
          "戊子 己丑 庚寅 辛卯 壬辰 癸巳 甲午 乙未 丙申 丁酉 戊戌 己亥\t"
          "吉 凶 吉 吉 凶 凶 吉 吉 凶 吉 凶 凶"}},
        {"2400-12-31",
         "2400-12-31",
         {"2400-12-31\t庚申\t戊子\t庚申\t石榴木\t成\t青龙\t黄道\t虎\t南\t虚\t"
          "丙子 丁丑 戊寅 己卯 庚辰 辛巳 壬午 癸未 甲申 乙酉 丙戌 丁亥\t"
          "吉 吉 凶 凶 吉 吉 凶 吉 凶 凶 吉 凶"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const Result r = Cal({"almanac", c.from, c.to});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Lines(r.out), c.lines);
    }

    // A year whole and in order: thirteen fields, twelve hours each, the day
    // pillar one on a day.
    const Result year = Cal({"almanac", "2026-01-01", "2026-12-31"});
    ASSERT_EQ(year.status, 0) << year.err;
    const std::vector<std::string> lines = Lines(year.out);
    ASSERT_EQ(lines.size(), 365u);
    std::string previousDay;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 13u) << line;
        EXPECT_EQ(std::count(f[11].begin(), f[11].end(), ' '), 11) << line;
        EXPECT_EQ(std::count(f[12].begin(), f[12].end(), ' '), 11) << line;
        EXPECT_NE(f[3], previousDay);
        previousDay = f[3];
    }
}

// ---- A month as a grid ---------------------------------------------------------

TEST_F(OmenwiseCal, MonthGridShowsTheLunarDayUnderEachDate) {
    const Result r = Cal({"2023-03"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "               2023年3月 卯兔年\n"
              "  日     一     二     三     四     五     六\n"
              "                        1      2      3      4\n"
              "                     初十   十一   十二   十三\n"
              "   5      6      7      8      9     10     11\n"
              "十四   惊蛰   十六   妇女节 十八   十九   二十\n"
              "  12     13     14     15     16     17     18\n"
              "廿一   廿二   廿三   廿四   廿五   廿六   廿七\n"
              "  19     20     21     22     23     24     25\n"
              "廿八   廿九   春分   闰二   初二   初三   初四\n"
              "  26     27     28     29     30     31\n"
              "初五   初六   初七   初八   初九   初十\n");
}

// The text under a date, read from the grid by its column: what wins where a
// day has several things to show.
TEST_F(OmenwiseCal, MonthGridShowsTheWindowsChoiceForEachDay) {
    struct Case {
        const char* month;
        int day;
        const char* text;
    };
    const Case cases[] = {
        {"2023-03", 22, "闰二"},    // a leap month's first day: its name
        {"2034-01", 20, "大寒"},    // a term over a month's first day (腊月初一)
        {"2027-02", 14, "情人节"},  // a holiday over the lunar day
        {"2027-02", 5, "除夕"},     // the eve of the new year
        {"2027-02", 6, "春节"},    {"2020-10", 1, "中秋节"},  // a festival over a holiday
        {"2026-12", 9, "冬月"},    {"2026-12", 10, "初二"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "-" << c.day);
        const Result r = Cal({c.month});
        ASSERT_EQ(r.status, 0);
        const std::vector<std::string> lines = Lines(r.out);
        bool found = false;
        for (std::size_t i = 2; i + 1 < lines.size(); i += 2) {
            for (const Token& number : Tokens(lines[i])) {
                if (number.text != std::to_string(c.day)) continue;
                found = true;
                const int cellStart = number.end - 4;
                std::string under;
                for (const Token& name : Tokens(lines[i + 1]))
                    if (name.begin == cellStart) under = name.text;
                EXPECT_EQ(under, c.text);
            }
        }
        EXPECT_TRUE(found);
    }
}

// In a terminal every column lines up: the dates end under the weekday
// names, the lunar texts (two or three double-width characters) start at
// their cell, and nothing runs wider than the grid.
TEST_F(OmenwiseCal, MonthGridLinesUpInATerminal) {
    for (const char* month : {"1901-01", "2023-03", "2027-02", "2034-01", "2020-10", "2026-12",
                              "2050-12", "2015-02", "2025-10"}) {
        SCOPED_TRACE(month);
        const Result r = Cal({month});
        ASSERT_EQ(r.status, 0);
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_GE(lines.size(), 2u + 2 * 4);
        ASSERT_EQ(lines.size() % 2, 0u);
        const std::vector<Token> weekdays = Tokens(lines[1]);
        ASSERT_EQ(weekdays.size(), 7u);
        for (int c = 0; c < 7; ++c) EXPECT_EQ(weekdays[c].end, 7 * c + 4) << c;
        int expectedDay = 1;
        for (std::size_t i = 2; i < lines.size(); i += 2) {
            const std::vector<Token> numbers = Tokens(lines[i]);
            const std::vector<Token> names = Tokens(lines[i + 1]);
            ASSERT_EQ(numbers.size(), names.size()) << lines[i];
            for (std::size_t k = 0; k < numbers.size(); ++k) {
                EXPECT_EQ(numbers[k].text, std::to_string(expectedDay++));
                EXPECT_EQ((numbers[k].end - 4) % 7, 0) << "date " << numbers[k].text;
                EXPECT_EQ(names[k].begin, numbers[k].end - 4) << names[k].text;
                EXPECT_LE(names[k].end - names[k].begin, 6) << names[k].text;
            }
            for (const std::string* line : {&lines[i], &lines[i + 1]})
                EXPECT_LE(Tokens(*line).back().end, 7 * 6 + 6) << *line;
        }
    }
}

TEST_F(OmenwiseCal, AYearIsItsTwelveMonths) {
    const Result year = Cal({"2027"});
    ASSERT_EQ(year.status, 0);
    std::string months;
    for (int m = 1; m <= 12; ++m) {
        const Result month = Cal({"2027-" + std::to_string(m)});
        ASSERT_EQ(month.status, 0);
        months += (m > 1 ? "\n" : "") + month.out;
    }
    EXPECT_EQ(year.out, months);
}

TEST_F(OmenwiseCal, WithoutArgumentsItShowsThisMonth) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int y = 0, m = 0, d = 0;
        DateCn::CivilOf(static_cast<DateCn::DayNumber>(DateCn::Today()), y, m, d);
        if (y < DateCn::CalendarFirstYear || y > DateCn::CalendarLastYear) {
            GTEST_SKIP() << "this machine's clock lies outside the calendar";
        }
        const Result now = Cal({});
        const Result month = Cal({std::to_string(y) + "-" + std::to_string(m)});
        if (now.out != month.out && attempt == 0) continue;  // midnight at the month's end
        EXPECT_EQ(now.status, 0);
        EXPECT_EQ(now.out, month.out);
        // Piped, not a terminal: no escape sequences to mark today.
        EXPECT_EQ(now.out.find('\x1b'), std::string::npos);
        return;
    }
}

// ---- Uncertain days -------------------------------------------------------------

// A day marked ? in `days` says what may be a day off in `day`, and its date
// carries the mark in the month grid, explained under it.
TEST_F(OmenwiseCal, AnUncertainDayIsMarkedInEveryWord) {
    const Result days = Cal({"days", "1901-01-01", "2050-12-31"});
    ASSERT_EQ(days.status, 0);
    std::vector<std::vector<std::string>> marked;
    for (const std::string& line : Lines(days.out))
        if (const auto f = Fields(line); f[5] == "?") marked.push_back(f);
    if (marked.empty() && !EngineHasInstants()) GTEST_SKIP() << "this engine marks no day";
    ASSERT_FALSE(marked.empty());
    // The first day marked for its month start and the first for its term.
    for (const bool term : {false, true}) {
        const auto it = std::find_if(marked.begin(), marked.end(), [&](const auto& f) {
            return DoubtOf(f[0]) & (term ? DateCn::DoubtSolarTerm : DateCn::DoubtMonthStart);
        });
        if (it == marked.end()) continue;
        const std::vector<std::string>& f = *it;
        SCOPED_TRACE(f[0]);
        const std::string says =
            term ? (f[4].empty() ? "节气" : f[4]) + "的日期可能相差一日" : "?农历日期";
        const Result day = Cal({"day", f[0]});
        EXPECT_NE(day.out.find(says), std::string::npos) << day.out;

        const Result month = Cal({f[0].substr(0, 7)});
        const std::vector<std::string> lines = Lines(month.out);
        const std::string date = std::to_string(std::stoi(f[0].substr(8))) + "?";
        bool found = false;
        for (std::size_t i = 2; i + 1 < lines.size(); i += 2)
            for (const Token& t : Tokens(lines[i])) found |= t.text == date;
        EXPECT_TRUE(found) << month.out;
        EXPECT_EQ(lines.back().rfind("?", 0), 0u) << month.out;
        EXPECT_NE(lines.back().find("可能相差一日"), std::string::npos) << month.out;
    }
}

// ---- Misuse ------------------------------------------------------------------

TEST_F(OmenwiseCal, MisuseIsOneLineOnStandardErrorAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* says;  // part of the message
    };
    const Case cases[] = {
        {{"1599-12"}, "1599-12: year outside 1600-2400"},
        {{"2401"}, "2401: year outside 1600-2400"},
        {{"day", "1599-12-31"}, "year outside 1600-2400"},
        {{"days", "2400-12-31", "2401-01-01"}, "2401-01-01: year outside 1600-2400"},
        {{"terms", "1599"}, "year outside 1600-2400"},
        {{"new-moons", "2401"}, "year outside 1600-2400"},
        {{"2026-13"}, "no such month"},
        {{"2026-1x"}, "not a month"},
        {{"day", "2026-02-29"}, "no such date"},
        {{"day", "1900-02-29"}, "no such date"},
        {{"day", "2026-04-31"}, "no such date"},
        {{"day", "26-01-01"}, "not a date"},
        {{"day", "2026-001-01"}, "not a date"},
        {{"day", "2026-01-01-"}, "not a date"},
        {{"day", "2026/01/01"}, "not a date"},
        {{"day", "today"}, "not a date"},
        {{"terms", "20x6"}, "not a year"},
        {{"days", "2026-02-01", "2026-01-31"}, "2026-02-01 is after 2026-01-31"},
        {{"days", "2026-01-01"}, "days takes 2 arguments"},
        {{"almanac", "2026-01-01"}, "almanac takes 2 arguments"},
        {{"almanac", "2026-02-01", "2026-01-31"}, "2026-02-01 is after 2026-01-31"},
        {{"almanac", "1599-12-31", "1600-01-01"}, "year outside 1600-2400"},
        {{"day", "2026-01-01", "2026-01-02"}, "day takes at most 1 argument"},
        {{"2026-01", "2026-02"}, "no further arguments"},
        {{"frob"}, "unknown word 'frob'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--help", "day"}, "--help takes no arguments"},
        {{""}, "empty argument"},
        {{"export-ics", "--from", "1599"}, "1599: year outside 1600-2400"},
        {{"export-ics", "--to=2401"}, "2401: year outside 1600-2400"},
        {{"export-ics", "--from", "20x6"}, "'20x6' is not a year"},
        {{"export-ics", "--from", "2030", "--to", "2029"}, "--from 2030 is after --to 2029"},
        {{"export-ics", "--to", "1700"}, ") is after --to 1700"},
        {{"export-ics", "--from"}, "--from needs a year"},
        {{"export-ics", "--anniversaries="}, "--anniversaries needs a file"},
        {{"export-ics", "--from", "2027", "--from", "2028"}, "--from given twice"},
        {{"export-ics", "--festivals=yes"}, "--festivals takes no value"},
        {{"export-ics", "--frob"}, "unknown option '--frob'"},
        {{"export-ics", "2027"}, "takes options only, not '2027'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Result r = Cal(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.err.rfind("omenwise-cal: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(OmenwiseCal, HelpAndVersionSucceed) {
    const Result help = Cal({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: omenwise-cal", 0), 0u);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(Cal({"-h"}).out, help.out);

    const Result version = Cal({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "omenwise-cal " OMENWISE_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// A full disk must not pass for a printed calendar.
TEST_F(OmenwiseCal, AnOutputThatCannotBeWrittenFails) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    const Result r = Cal({"days", "2000-01-01", "2000-12-31"}, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("write error"), std::string::npos) << r.err;
}

// ---- export-ics ----------------------------------------------------------------

// An event of an export as libical reads it.
struct Event {
    std::string start;  // YYYY-MM-DD
    std::string summary;
    std::string category;
    bool rule = false;
    int alarms = 0;
    bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* out) {
    *out << "{" << e.start << " " << e.summary << " [" << e.category << "]"
         << (e.rule ? " RRULE" : "") << (e.alarms ? " VALARM" : "") << "}";
}

// The events of an iCalendar text, read back by libical; a text libical
// cannot read, or reads with errors, fails the test.
std::vector<Event> ReadBack(const std::string& ics) {
    std::vector<Event> events;
    icalcomponent* root = icalparser_parse_string(ics.c_str());
    icalerror_clear_errno();
    if (root == nullptr) {
        ADD_FAILURE() << "libical cannot read it";
        return events;
    }
    EXPECT_EQ(icalcomponent_isa(root), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(icalcomponent_count_errors(root), 0) << ics;
    for (icalcomponent* e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        Event event;
        const icaltimetype start = icalcomponent_get_dtstart(e);
        EXPECT_TRUE(start.is_date) << "an all-day event";
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", start.year, start.month, start.day);
        event.start = date;
        event.summary = icalcomponent_get_summary(e);
        if (icalproperty* c = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY))
            event.category = icalproperty_get_categories(c);
        event.rule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY) != nullptr;
        event.alarms = icalcomponent_count_components(e, ICAL_VALARM_COMPONENT);
        events.push_back(event);
    }
    icalcomponent_free(root);
    return events;
}

std::vector<Event> InCategory(const std::vector<Event>& events, const std::string& category) {
    std::vector<Event> found;
    for (const Event& e : events)
        if (e.category == category) found.push_back(e);
    return found;
}

// Three anniversaries as the program keeps them: a lunar birthday, 29
// February kept on 1 March, and a lunar 冬月十六 without a year of origin,
// the lunar date of the calendar's first and last days.
const char kAnniversaries[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Omenwise//Omenwise//ZH\r\n"
    "BEGIN:VEVENT\r\nUID:grandma@test\r\nDTSTAMP:20260101T000000Z\r\n"
    "DTSTART;VALUE=DATE:19460409\r\nSUMMARY:奶奶生日\r\n"
    "RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8;SKIP=BACKWARD\r\n"
    "X-OMENWISE-KIND:BIRTHDAY\r\nX-OMENWISE-ORIGIN-YEAR:1946\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:wedding@test\r\nDTSTAMP:20260101T000000Z\r\n"
    "DTSTART;VALUE=DATE:20160229\r\nSUMMARY:结婚纪念日\r\n"
    "RRULE:RSCALE=GREGORIAN;FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;SKIP=FORWARD\r\n"
    "X-OMENWISE-KIND:OTHER\r\nX-OMENWISE-ORIGIN-YEAR:2016\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:winter@test\r\nDTSTAMP:20260101T000000Z\r\n"
    "DTSTART;VALUE=DATE:16000101\r\nSUMMARY:冬月十六\r\n"
    "RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=11;BYMONTHDAY=16;SKIP=BACKWARD\r\n"
    "X-OMENWISE-KIND:OTHER\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

class ExportIcs : public OmenwiseCal {
protected:
    void SetUp() override {
        char name[] = "/tmp/omenwise-cal-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        // The user's data folder, empty unless a test puts a file there: the
        // real user's file is never read.
        data = dir + "/data";
        std::filesystem::create_directories(data + "/omenwise");
        file = dir + "/anniversaries.ics";
        std::ofstream(file, std::ios::binary) << kAnniversaries;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Result Export(std::vector<std::string> args) const {
        args.insert(args.begin(), "export-ics");
        return Cal(args, nullptr, {"XDG_DATA_HOME=" + data});
    }

    std::string dir, data, file;
};

TEST_F(ExportIcs, EachOptionAddsWhatItSaysAndLibicalReadsItBack) {
    const Event grandma27{"2027-04-14", "奶奶生日（农历三月初八）· 81 周岁 · 虚岁 82", "纪念日"};
    const Event grandma28{"2028-04-02", "奶奶生日（农历三月初八）· 82 周岁 · 虚岁 83", "纪念日"};
    const Event wedding27{"2027-03-01", "结婚纪念日（2月29日）· 11 周年", "纪念日"};
    const Event wedding28{"2028-02-29", "结婚纪念日（2月29日）· 12 周年", "纪念日"};
    const Event winter27{"2027-12-13", "冬月十六（农历冬月十六）", "纪念日"};
    const Event winter28{"2028-12-31", "冬月十六（农历冬月十六）", "纪念日"};
    struct Case {
        std::vector<std::string> args;
        std::vector<Event> anniversaries;  // in file order, then by date
        // Also an event for each of 2027's days with a festival, term, holiday.
        bool festivals = false, terms = false, holidays = false;
    };
    const auto withAlarm = [](Event e) {
        e.alarms = 1;
        return e;
    };
    const auto asRule = [](const char* start, const char* summary) {
        return Event{start, summary, "纪念日", true};
    };
    const Case cases[] = {
        {{"--anniversaries", file, "--from", "2027", "--to", "2028"},
         {grandma27, grandma28, wedding27, wedding28, winter27, winter28}},
        {.args = {"--from=2027", "--to=2027", "--anniversaries=" + file, "--festivals"},
         .anniversaries = {grandma27, wedding27, winter27},
         .festivals = true},
        {.args = {"--anniversaries", file, "--from", "2027", "--to", "2027", "--terms",
                  "--holidays"},
         .anniversaries = {grandma27, wedding27, winter27},
         .terms = true,
         .holidays = true},
        {{"--anniversaries", file, "--from", "2027", "--to", "2027", "--reminder"},
         {withAlarm(grandma27), withAlarm(wedding27), withAlarm(winter27)}},
        // The rules alone, from their first dates, whatever the years.
        {{"--anniversaries", file, "--from", "2027", "--to", "2027", "--rscale"},
         {asRule("1946-04-09", "奶奶生日（农历三月初八）"),
          asRule("2016-02-29", "结婚纪念日（2月29日）"),
          asRule("1600-01-01", "冬月十六（农历冬月十六）")}},
        // The calendar's first and last days, and nothing beyond them.
        {{"--anniversaries", file, "--from", "1600", "--to", "1600"},
         {{"1600-01-01", "冬月十六（农历冬月十六）", "纪念日"},
          {"1600-12-21", "冬月十六（农历冬月十六）", "纪念日"}}},
        {{"--anniversaries", file, "--from", "2400", "--to", "2400"},
         {{"2400-04-02", "奶奶生日（农历三月初八）· 454 周岁 · 虚岁 455", "纪念日"},
          {"2400-02-29", "结婚纪念日（2月29日）· 384 周年", "纪念日"},
          {"2400-12-31", "冬月十六（农历冬月十六）", "纪念日"}}},
    };
    std::size_t festivals = 0, terms = 0, holidays = 0;
    for (DateCn::DayNumber day = DateCn::DayNumberOf(2027, 1, 1);
         day <= DateCn::DayNumberOf(2027, 12, 31); ++day) {
        festivals += !DateCn::FestivalOf(day).empty();
        terms += DateCn::ChineseDayOf(day).solarTerm != 0;
        holidays += !DateCn::HolidayOf(DateCn::DayOfDate(day), day).empty();
    }
    ASSERT_EQ(terms, 24u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Result r = Export(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::vector<Event> events = ReadBack(r.out);
        EXPECT_EQ(InCategory(events, "纪念日"), c.anniversaries);
        EXPECT_EQ(InCategory(events, "节日").size(), c.festivals ? festivals : 0);
        EXPECT_EQ(InCategory(events, "节气").size(), c.terms ? terms : 0);
        EXPECT_EQ(InCategory(events, "节假日").size(), c.holidays ? holidays : 0);
    }
}

// Without options: the user's own file, this year and the next 30; no file
// yet is no anniversaries, not an error.
TEST_F(ExportIcs, ByDefaultTheUsersFileFromThisYearOn) {
    const Result none = Export({});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_TRUE(ReadBack(none.out).empty());

    std::filesystem::copy_file(file, data + "/omenwise/anniversaries.ics");
    const Result r = Export({});
    ASSERT_EQ(r.status, 0) << r.err;
    int y = 0, m = 0, d = 0;
    DateCn::CivilOf(static_cast<DateCn::DayNumber>(DateCn::Today()), y, m, d);
    std::vector<std::string> years;
    for (const Event& e : ReadBack(r.out))
        if (e.summary.rfind("奶奶生日", 0) == 0) years.push_back(e.start.substr(0, 4));
    ASSERT_EQ(years.size(), 31u);
    EXPECT_EQ(years.front(), std::to_string(y));
    EXPECT_EQ(years.back(), std::to_string(std::min(y + 30, DateCn::CalendarLastYear)));
}

// A file that is no anniversaries file: one line, status 2, nothing
// written, and the file just as it was. The program moves such a file of
// the user's aside; the command line never does, not even the user's own.
TEST_F(ExportIcs, AFileThatCannotBeReadIsAnErrorAndLeftAsItIs) {
    struct Fault {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* says;
    };
    const auto write = [](const std::string& text) {
        return [text](const std::string& path) { std::ofstream(path, std::ios::binary) << text; };
    };
    const Fault faults[] = {
        {"missing.ics", [](const std::string&) {}, "no such file"},
        {"folder.ics", [](const std::string& p) { std::filesystem::create_directory(p); },
         "a directory"},
        {"text.ics", write("奶奶生日 三月初八\n"), "not an iCalendar file"},
        {"cut.ics", write("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\n"), "not an iCalendar file"},
        {"large.ics",
         [&](const std::string& p) {
             write("BEGIN:VCALENDAR\r\n")(p);
             std::filesystem::resize_file(p, 5 * 1024 * 1024);
         },
         "too large"},
        {"fifo.ics", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"unreadable.ics",
         [&](const std::string& p) {
             write(kAnniversaries)(p);
             chmod(p.c_str(), 0);
         },
         "cannot be read"},
    };
    // Every name under the test's folder with its size and time of change:
    // a file moved, renamed, written or replaced shows in it.
    const auto snapshot = [this] {
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            struct stat st {};
            lstat(entry.path().c_str(), &st);
            entries.push_back(entry.path().string() + " " + std::to_string(st.st_size) + " " +
                              std::to_string(st.st_mtim.tv_sec) + "." +
                              std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ino));
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    const std::string own = data + "/omenwise/anniversaries.ics";
    for (const Fault& fault : faults) {
        const std::string name = fault.name;
        if (name == "unreadable.ics" && geteuid() == 0) continue;  // root reads it all the same
        // Given with --anniversaries, and as the user's own file (where a
        // missing one is no anniversaries, not an error).
        std::vector<std::string> paths = {dir + "/" + name};
        std::filesystem::remove_all(own);
        if (name != "missing.ics") paths.push_back(own);
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            fault.make(path);
            const std::vector<std::string> before = snapshot();
            const Result r = path == own ? Export({"--from", "2027"})
                                         : Export({"--anniversaries", path, "--from", "2027"});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
            EXPECT_EQ(r.err.rfind("omenwise-cal: " + path + ": ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(fault.says), std::string::npos) << r.err;
            EXPECT_EQ(snapshot(), before);
        }
    }
}

// ---- Instants ------------------------------------------------------------------

TEST(BeijingTimeText, TruncatesToTheSecondOfTheBeijingDay) {
    constexpr double kEpochJd = 2415018.5;  // 1899-12-30 00:00 UT
    constexpr double kHour = 1.0 / 24, kSecond = 1.0 / 86400;
    const auto Jd = [](int y, int m, int d) { return kEpochJd + DateCn::DayNumberOf(y, m, d); };
    struct Case {
        double jd;
        const char* text;
    };
    const Case cases[] = {
        {kEpochJd, "1899-12-30T08:00:00+08:00"},
        {kEpochJd - 8 * kHour, "1899-12-30T00:00:00+08:00"},
        // A breath before Beijing midnight stays on the day before, as its day does.
        {kEpochJd + 16 * kHour - 0.1 * kSecond, "1899-12-30T23:59:59+08:00"},
        {kEpochJd + 16 * kHour + 0.9 * kSecond, "1899-12-31T00:00:00+08:00"},
        // 2021's winter solstice, 23:59:09 in Beijing (15:59:09 UT).
        {Jd(2021, 12, 21) + 15 * kHour + (59 * 60 + 9.4) * kSecond, "2021-12-21T23:59:09+08:00"},
        {2305447.5, "1600-01-01T08:00:00+08:00"},
        {Jd(2401, 1, 1) - 8 * kHour - 0.5 * kSecond, "2400-12-31T23:59:59+08:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = cal::BeijingTimeText(c.jd);
        EXPECT_EQ(text, c.text);
        int y = 0, m = 0, d = 0;
        DateCn::CivilOf(DateCn::BeijingDayOf(c.jd), y, m, d);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
        EXPECT_EQ(text.substr(0, 10), date);
    }
}

// The terms of a year in order, each on the day `days` gives it: the listing
// and the calendar agree, but for a day the calendar marks uncertain.
TEST_F(OmenwiseCal, TermsListTheYearsTwentyFourInstants) {
    if (!EngineHasInstants()) GTEST_SKIP() << "this engine computes no instants";
    for (const char* year : {"1901", "2021", "2026", "2050"}) {
        SCOPED_TRACE(year);
        const Result r = Cal({"terms", year});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 24u);
        const Result days =
            Cal({"days", std::string(year) + "-01-01", std::string(year) + "-12-31"});
        ASSERT_EQ(days.status, 0);
        std::vector<std::vector<std::string>> termDays;
        for (const std::string& line : Lines(days.out))
            if (const auto f = Fields(line); !f[4].empty()) termDays.push_back(f);
        ASSERT_EQ(termDays.size(), 24u);
        for (std::size_t i = 0; i < 24; ++i) {
            const std::vector<std::string> f = Fields(lines[i]);
            ASSERT_EQ(f.size(), 2u) << lines[i];
            EXPECT_EQ(f[0].size(), 25u) << lines[i];
            EXPECT_EQ(f[0].substr(19), "+08:00");
            EXPECT_EQ(f[0].substr(0, 4), year);
            EXPECT_EQ(f[1], DateCn::SolarTermName(static_cast<int>(i) + 1));
            if (i > 0) {
                EXPECT_LT(lines[i - 1], lines[i]);
            }
            EXPECT_EQ(termDays[i][4], f[1]);
            if (termDays[i][5] != "?") {
                EXPECT_EQ(termDays[i][0], f[0].substr(0, 10));
            }
        }
    }
}

// Each new moon falls on a lunar month's first day.
TEST_F(OmenwiseCal, NewMoonsFallOnTheFirstDaysOfMonths) {
    if (!EngineHasInstants()) GTEST_SKIP() << "this engine computes no instants";
    for (const char* year : {"1901", "2023", "2050"}) {
        SCOPED_TRACE(year);
        const Result r = Cal({"new-moons", year});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_TRUE(lines.size() == 12 || lines.size() == 13) << r.out;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.size(), 25u) << line;
            const Result day = Cal({"days", line.substr(0, 10), line.substr(0, 10)});
            const std::vector<std::string> f = Fields(Lines(day.out).at(0));
            if (f[5] != "?") {
                EXPECT_EQ(f[3], "初一") << line;
            }
        }
    }
}

}  // namespace
