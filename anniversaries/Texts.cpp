#include "anniversaries/Texts.h"

namespace anniversaries {
namespace {

QString fromEngine(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString GregorianDateText(DayNumber day) {
    int year = 0, month = 0, dayOfMonth = 0;
    DateCn::CivilOf(day, year, month, dayOfMonth);
    return QStringLiteral("%1年%2月%3日").arg(year).arg(month).arg(dayOfMonth);
}

QString DayText(DayNumber day) {
    return GregorianDateText(day) + QLatin1Char(' ') + fromEngine(DateCn::WeekdayName(day));
}

QString CalendarRangeText() {
    return GregorianDateText(FirstCalendarDay()) + QStringLiteral("到") +
           GregorianDateText(LastCalendarDay());
}

QString LunarDayText(DayNumber day) {
    const DateCn::ChineseDay chinese = DateCn::ChineseDayOf(day);
    if (chinese.code == 0) return QString();
    return QStringLiteral("农历") + fromEngine(DateCn::FullMonthNameOf(chinese)) +
           fromEngine(DateCn::DayNameOf(chinese));
}

QString NoNextDateText() {
    return QStringLiteral("日历只到") + GregorianDateText(LastCalendarDay()) +
           QStringLiteral("，算不到下一次");
}

QString CountdownText(DayNumber day, DayNumber today) {
    if (day == today) return QStringLiteral("今天");
    if (day == today + 1) return QStringLiteral("明天");
    if (day < today) return QStringLiteral("已过 %1 天").arg(today - day);
    return QStringLiteral("还有 %1 天").arg(day - today);
}

QString NameWithAge(const Anniversary& a, int year) {
    const QString name = CleanName(a.name);
    const QString age = AgeText(a, year);
    return age.isEmpty() ? name : name + QStringLiteral(" · ") + age;
}

QString ListLine(const Anniversary& a, const Occurrence& next, DayNumber today) {
    QString line = CountdownText(next.day, today) + QStringLiteral(" · ") + DayText(next.day);
    if (const QString lunar = LunarDayText(next.day); !lunar.isEmpty())
        line += QStringLiteral(" · ") + lunar;
    return line + QStringLiteral(" · ") + NameWithAge(a, next.year);
}

}  // namespace anniversaries
