// An anniversary the user keeps: a birthday or any other day that comes back
// every year, on a lunar date (奶奶生日, 三月初八) or a Gregorian one.
#pragma once

#include <QString>
#include <QStringList>

namespace anniversaries {

enum class Calendar { Lunar, Gregorian };

// Birthdays count years of age (周岁, and 虚岁 for lunar ones); anything else
// counts years since it began (周年).
enum class Kind { Birthday, Other };

// Where the day goes in a year that lacks it: a 三十 in a 29-day month, or
// 29 February outside a leap year. Backward is the last day of the month
// (RFC 7529's SKIP=BACKWARD), Forward the day after it (SKIP=FORWARD).
enum class Missing { Backward, Forward };

struct Anniversary {
    QString uid;  // empty until the store gives it one
    QString name;
    Kind kind = Kind::Birthday;
    Calendar calendar = Calendar::Lunar;
    int month = 1;      // 1..12
    bool leap = false;  // a leap month; lunar only
    int day = 1;        // 1..30 lunar, 1..31 Gregorian
    // The year it began (a birth year), 0 when not known. For a lunar date
    // it is the lunar year, the one whose 正月初一 falls in that Gregorian year.
    int originYear = 0;
    // The year of the first date written to the file when there is no
    // origin year: the year it was added.
    int firstYear = 0;
    Missing missing = Missing::Backward;

    bool operator==(const Anniversary&) const = default;
};

// The earliest origin year: the calendar's first year, or for a lunar date
// the year before, whose lunar year is in progress on its first day.
int FirstOriginYear(Calendar calendar);

// The longest name we accept from the user, in characters.
inline constexpr int MaxNameLength = 100;

// The name as kept: control characters (tabs and line breaks pasted in with
// it, escapes) become spaces and the ends are trimmed.
QString CleanName(const QString& name);

// What is wrong with `a`, one plain sentence each; empty when it can be kept.
QStringList Problems(const Anniversary& a);

// What will happen in years where the day does not exist as given (a leap
// month that year has not, a 三十 in a short month, 29 February), for the
// user to read before saving; empty when nothing needs saying.
QStringList Notes(const Anniversary& a);

// "三月初八", "闰四月初十"; for a Gregorian date "5月1日".
QString DateText(const Anniversary& a);
// "三月初八" for a lunar month and day; "" for numbers out of range.
QString LunarDateText(int month, bool leap, int day);

// The age or count of years for an occurrence in `year` (the lunar year for
// lunar dates): "80 周岁 · 虚岁 81", "10 周年"; "" without an origin year or
// before the first anniversary.
QString AgeText(const Anniversary& a, int year);

}  // namespace anniversaries
