#include "anniversaries/Anniversary.h"

#include "anniversaries/Occurrences.h"
#include "anniversaries/Texts.h"
#include "engine/ChineseCalendar.h"

namespace anniversaries {
namespace {

QString fromEngine(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isControl(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format ||
           category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

// Whether lunar year `year` has day `day` of that month.
bool hasLunarDay(int year, int month, bool leap, int day) {
    DateCn::DayNumber ignored = 0;
    return DateCn::DayOfLunarDate(year, month, leap, day, ignored);
}

}  // namespace

QString CleanName(const QString& name) {
    QString cleaned = name;
    for (QChar& c : cleaned)
        if (isControl(c)) c = QLatin1Char(' ');
    return cleaned.trimmed();
}

int FirstOriginYear(Calendar calendar) {
    return DateCn::CalendarFirstYear - (calendar == Calendar::Lunar ? 1 : 0);
}

QStringList Problems(const Anniversary& a) {
    QStringList problems;
    const QString name = CleanName(a.name);
    if (name.isEmpty()) problems << QStringLiteral("请填写名称。");
    // Counted as a person counts them: one per character, not per UTF-16 unit.
    const qsizetype length = name.toUcs4().size();
    if (length > MaxNameLength)
        problems << QStringLiteral("名称太长：最多 %1 个字，现在有 %2 个。")
                        .arg(MaxNameLength)
                        .arg(length);
    const qsizetype beforeDate = problems.size();
    if (a.month < 1 || a.month > 12) {
        problems << QStringLiteral("没有 %1 月：月份应在 1 到 12 之间。").arg(a.month);
    } else if (a.calendar == Calendar::Lunar) {
        if (a.day < 1 || a.day > 30)
            problems << QStringLiteral("农历没有 %1 日：日应在初一到三十（1 到 30）之间。").arg(a.day);
    } else {
        const int longest = DateCn::GregorianMonthDays[1][a.month - 1];
        if (a.day < 1 || a.day > longest)
            problems << QStringLiteral("公历 %1 月没有 %2 日：日应在 1 到 %3 之间。")
                            .arg(a.month)
                            .arg(a.day)
                            .arg(longest);
    }
    if (a.calendar == Calendar::Gregorian && a.leap) problems << QStringLiteral("公历没有闰月。");
    if (a.originYear == 0) return problems;
    if (a.originYear < FirstOriginYear(a.calendar) || a.originYear > DateCn::CalendarLastYear) {
        problems << QStringLiteral("起始年应在 %1 到 %2 年之间。")
                        .arg(DateCn::CalendarFirstYear)
                        .arg(DateCn::CalendarLastYear);
    } else if (problems.size() == beforeDate && !DayIn(a, a.originYear)) {
        // Only the lunar years the calendar begins and ends in lack days.
        const bool before = a.originYear < DateCn::CalendarFirstYear;
        problems << QStringLiteral("农历%1年的%2在%3%4，超出了日历的范围（%5）。")
                        .arg(a.originYear)
                        .arg(DateText(a),
                             GregorianDateText(before ? FirstCalendarDay() : LastCalendarDay()),
                             before ? QStringLiteral("之前") : QStringLiteral("之后"),
                             CalendarRangeText());
    }
    return problems;
}

QStringList Notes(const Anniversary& a) {
    QStringList notes;
    if (!Problems(a).isEmpty()) return notes;
    const bool tomorrow = a.missing == Missing::Forward;
    if (a.calendar == Calendar::Lunar) {
        const QString ordinary = LunarDateText(a.month, false, a.day);
        if (a.leap) {
            const QString leapMonth = fromEngine(DateCn::FullMonthName(a.month, true));
            if (a.originYear != 0 && !hasLunarDay(a.originYear, a.month, true, 1))
                notes << QStringLiteral("%1年没有%2：那一年记在%3。")
                             .arg(a.originYear)
                             .arg(leapMonth, ordinary);
            notes << QStringLiteral("%1不是每年都有：没有%1的年份，按习俗记在%2。")
                         .arg(leapMonth, ordinary);
        }
        if (a.day == 30) {
            if (a.originYear != 0) {
                // The month it falls in that year: the ordinary one when the leap one is missing.
                const bool leap = a.leap && hasLunarDay(a.originYear, a.month, true, 1);
                if (hasLunarDay(a.originYear, a.month, leap, 1) &&
                    !hasLunarDay(a.originYear, a.month, leap, 30))
                    notes << QStringLiteral("%1年的%2只有 29 天，没有三十。")
                                 .arg(a.originYear)
                                 .arg(fromEngine(DateCn::FullMonthName(a.month, leap)));
            }
            notes << (tomorrow ? QStringLiteral("农历小月只有 29 天：那样的年份记在廿九的次日（下个月初一）。")
                               : QStringLiteral("农历小月只有 29 天：那样的年份记在廿九。"));
        }
    } else if (a.month == 2 && a.day == 29) {
        if (a.originYear != 0 && !DateCn::IsLeapYear(a.originYear))
            notes << QStringLiteral("%1年不是闰年，没有 2 月 29 日。").arg(a.originYear);
        notes << (tomorrow ? QStringLiteral("不是闰年的年份没有 2 月 29 日：那样的年份记在 3 月 1 日。")
                           : QStringLiteral("不是闰年的年份没有 2 月 29 日：那样的年份记在 2 月 28 日。"));
    } else if (a.originYear != 0 && a.day > DateCn::DaysInMonth(a.originYear, a.month)) {
        notes << QStringLiteral("%1年 %2 月没有 %3 日。").arg(a.originYear).arg(a.month).arg(a.day);
    }
    return notes;
}

QString LunarDateText(int month, bool leap, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 30) return QString();
    DateCn::ChineseDay d;
    d.code = leap ? -(month * 100 + day) : month * 100 + day;
    return fromEngine(DateCn::FullMonthNameOf(d)) + fromEngine(DateCn::DayNameOf(d));
}

QString DateText(const Anniversary& a) {
    if (a.calendar == Calendar::Lunar) return LunarDateText(a.month, a.leap, a.day);
    return QStringLiteral("%1月%2日").arg(a.month).arg(a.day);
}

QString AgeText(const Anniversary& a, int year) {
    if (a.originYear == 0 || year <= a.originYear) return QString();
    const int years = year - a.originYear;
    if (a.kind == Kind::Other) return QStringLiteral("%1 周年").arg(years);
    // 虚岁 counts the lunar years lived in: one at birth, one more at each 春节.
    if (a.calendar == Calendar::Lunar)
        return QStringLiteral("%1 周岁 · 虚岁 %2").arg(years).arg(years + 1);
    return QStringLiteral("%1 周岁").arg(years);
}

}  // namespace anniversaries
