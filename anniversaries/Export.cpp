#include "anniversaries/Export.h"

#include <algorithm>

#include "anniversaries/IcalSupport.h"
#include "anniversaries/IcsDocument.h"
#include "anniversaries/Occurrences.h"
#include "anniversaries/Texts.h"

namespace anniversaries {
namespace {

QString fromEngine(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What every event we write says of itself: its title, its category, and
// that it takes no time, so it never shows the user as busy.
void describe(icalcomponent* event, const QString& summary, const char* category) {
    icalcomponent_add_property(event, icalproperty_new_summary(summary.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_categories(category));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
}

// An all-day event of its own day: DTEND the next day, as phones want it.
icalcomponent* dayEvent(const QString& uid, DayNumber day, const QString& summary,
                        const char* category, const QDateTime& now) {
    icalcomponent* event = ical::NewDayEvent(uid, day, now);
    icalcomponent_add_property(event, icalproperty_new_dtend(ical::DateOf(day + 1)));
    describe(event, summary, category);
    return event;
}

// One occurrence's UID: the anniversary's with the year before the "@", the
// same in every export.
QString occurrenceUid(const Anniversary& a, int year) {
    const qsizetype at = a.uid.lastIndexOf(u'@');
    if (at < 0) return a.uid + QStringLiteral("-%1").arg(year);
    return a.uid.left(at) + QStringLiteral("-%1").arg(year) + a.uid.mid(at);
}

// At 09:00 the day before: an all-day event begins at midnight, and a
// reminder at midnight wakes nobody in time.
void addReminder(icalcomponent* event, const QString& text) {
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(text.toUtf8().constData()));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_string("-PT15H");
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(event, alarm);
}

QString dateLabel(const Anniversary& a) {
    return a.calendar == Calendar::Lunar ? QStringLiteral("农历") + DateText(a) : DateText(a);
}

void addAnniversaries(icalcomponent* calendar, const std::vector<Anniversary>& list,
                      const ExportOptions& options, const QDateTime& now) {
    const DayNumber first = DateCn::DayNumberOf(options.fromYear, 1, 1);
    const DayNumber last = DateCn::DayNumberOf(options.toYear, 12, 31);
    for (const Anniversary& a : list) {
        if (options.rscale) {
            const std::optional<Occurrence> start = FirstOccurrence(a);
            if (!start) continue;
            icalcomponent* event = ical::NewDayEvent(a.uid, start->day, now);
            icalcomponent_add_property(event, ical::NewRule(RuleText(a)));
            const QString summary = CleanName(a.name) + QStringLiteral("（") + dateLabel(a) +
                                    QStringLiteral("）");
            describe(event, summary, "纪念日");
            if (options.reminder) addReminder(event, summary);
            icalcomponent_add_component(calendar, event);
            continue;
        }
        for (const Occurrence& o : OccurrencesBetween(a, first, last)) {
            const QString summary = OccurrenceSummary(a, o);
            icalcomponent* event = dayEvent(occurrenceUid(a, o.year), o.day, summary, "纪念日", now);
            if (options.reminder) addReminder(event, summary);
            icalcomponent_add_component(calendar, event);
        }
    }
}

// The engine's own days: festivals by the lunar year and date they belong
// to, terms by number, holidays by date, so their UIDs never change.
void addCalendarDays(icalcomponent* calendar, const ExportOptions& options, const QDateTime& now) {
    const DayNumber first = DateCn::DayNumberOf(options.fromYear, 1, 1);
    const DayNumber last = DateCn::DayNumberOf(options.toYear, 12, 31);
    for (DayNumber day = first; day <= last; ++day) {
        const DateCn::ChineseDay chinese = DateCn::ChineseDayOf(day);
        int year = 0, month = 0, dayOfMonth = 0;
        DateCn::CivilOf(day, year, month, dayOfMonth);
        if (options.festivals) {
            if (const std::string_view festival = DateCn::FestivalOf(chinese, day); !festival.empty()) {
                const QString uid = QStringLiteral("festival-%1-%2@omenwise.example")
                                        .arg(chinese.lunarYear)
                                        .arg(std::abs(chinese.code), 4, 10, QLatin1Char('0'));
                icalcomponent_add_component(
                    calendar, dayEvent(uid, day, fromEngine(festival), "节日", now));
            }
        }
        if (options.terms && chinese.solarTerm != 0) {
            const QString uid = QStringLiteral("term-%1-%2@omenwise.example")
                                    .arg(year)
                                    .arg(chinese.solarTerm, 2, 10, QLatin1Char('0'));
            icalcomponent_add_component(
                calendar,
                dayEvent(uid, day, fromEngine(DateCn::SolarTermName(chinese.solarTerm)), "节气", now));
        }
        if (options.holidays) {
            const std::string_view holiday = DateCn::HolidayOf(dayOfMonth, day);
            if (!holiday.empty()) {
                const QString uid = QStringLiteral("holiday-%1-%2%3@omenwise.example")
                                        .arg(year)
                                        .arg(month, 2, 10, QLatin1Char('0'))
                                        .arg(dayOfMonth, 2, 10, QLatin1Char('0'));
                icalcomponent_add_component(calendar,
                                            dayEvent(uid, day, fromEngine(holiday), "节假日", now));
            }
        }
    }
}

}  // namespace

ExportOptions DefaultExportOptions(int thisYear) {
    constexpr int first = DateCn::CalendarFirstYear, last = DateCn::CalendarLastYear;
    ExportOptions options;
    options.fromYear = std::clamp(thisYear, first, last);
    options.toYear = std::clamp(thisYear + 30, first, last);
    return options;
}

QString ExportProblem(const ExportOptions& options) {
    constexpr int first = DateCn::CalendarFirstYear, last = DateCn::CalendarLastYear;
    const auto inRange = [](int year) { return year >= first && year <= last; };
    if (!inRange(options.fromYear) || !inRange(options.toYear))
        return QStringLiteral("年份应在 %1 到 %2 之间。").arg(first).arg(last);
    if (options.fromYear > options.toYear)
        return QStringLiteral("起始年 %1 在结束年 %2 之后。").arg(options.fromYear).arg(options.toYear);
    if (!options.anniversaries && !options.festivals && !options.terms && !options.holidays)
        return QStringLiteral("没有选择要导出的内容。");
    return QString();
}

QString OccurrenceSummary(const Anniversary& a, const Occurrence& occurrence) {
    QString date = dateLabel(a);
    // In a year without its day, say which day it is kept on instead.
    if (a.calendar == Calendar::Lunar) {
        const QString kept = LunarDayText(occurrence.day);
        if (!kept.isEmpty() && kept != date) date += QStringLiteral("，今年是") + kept.mid(2);
    }
    QString summary = CleanName(a.name) + QStringLiteral("（") + date + QStringLiteral("）");
    // The full-width bracket brings its own space.
    if (const QString age = AgeText(a, occurrence.year); !age.isEmpty())
        summary += QStringLiteral("· ") + age;
    return summary;
}

QByteArray ExportIcs(const std::vector<Anniversary>& list, const ExportOptions& options,
                     const QDateTime& now) {
    ical::ComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent* root = calendar.get();
    icalcomponent_add_property(root, icalproperty_new_version("2.0"));
    icalcomponent_add_property(root, icalproperty_new_prodid("-//Omenwise//Omenwise//ZH"));
    icalcomponent_add_property(root, icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(root, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    ical::SetXProperty(root, "X-WR-CALNAME", QStringLiteral("Omenwise 纪念日"));
    if (options.anniversaries) addAnniversaries(root, list, options, now);
    if (options.festivals || options.terms || options.holidays) addCalendarDays(root, options, now);
    return ical::Serialize(root);
}

}  // namespace anniversaries
