// The export for other calendar programs: one dated event per occurrence
// with UIDs that stay put, or the rules alone; festivals, terms and holidays
// for the same years.
#include <gtest/gtest.h>

#include "tests/anniversaries/Printers.h"

#include <QRegularExpression>
#include <QSet>

#include "anniversaries/Export.h"
#include "anniversaries/IcsDocument.h"
#include "anniversaries/Occurrences.h"

namespace {

using anniversaries::Anniversary;
using anniversaries::ExportIcs;
using anniversaries::ExportOptions;

const QDateTime kNow(QDate(2026, 12, 12), QTime(8, 0), Qt::UTC);

std::vector<Anniversary> family() {
    Anniversary grandma;
    grandma.uid = QStringLiteral("grandma@test");
    grandma.name = QStringLiteral("奶奶生日");
    grandma.month = 3;
    grandma.day = 8;
    grandma.originYear = 1946;
    Anniversary wedding;
    wedding.uid = QStringLiteral("wedding@test");
    wedding.name = QStringLiteral("结婚纪念日");
    wedding.kind = anniversaries::Kind::Other;
    wedding.calendar = anniversaries::Calendar::Gregorian;
    wedding.month = 2;
    wedding.day = 29;
    wedding.originYear = 2016;
    wedding.missing = anniversaries::Missing::Forward;
    return {grandma, wedding};
}

ExportOptions years(int from, int to) {
    ExportOptions options;
    options.fromYear = from;
    options.toYear = to;
    return options;
}

QStringList values(const QByteArray& ics, const char* property) {
    QStringList found;
    const QRegularExpression line(QStringLiteral("^%1[;:][^\\r\\n]*?:?([^:\\r\\n]*)\\r$")
                                      .arg(QString::fromLatin1(property)),
                                  QRegularExpression::MultilineOption);
    for (const auto& m : line.globalMatch(QString::fromUtf8(ics))) found << m.captured(1);
    return found;
}

TEST(Export, OneDatedEventPerOccurrenceNamingTheLunarDateAndTheAge) {
    const QByteArray ics = ExportIcs(family(), years(2026, 2028), kNow);
    const QString text = QString::fromUtf8(ics);
    // 三月初八: 2026-04-24, 2027-04-14, 2028-04-03; 29 February, forward: 3/1, 3/1, 2/29.
    EXPECT_EQ(values(ics, "DTSTART"),
              QStringList({"20260424", "20270414", "20280402", "20260301", "20270301", "20280229"}));
    EXPECT_EQ(values(ics, "DTEND"),
              QStringList({"20260425", "20270415", "20280403", "20260302", "20270302", "20280301"}));
    EXPECT_TRUE(text.contains(QStringLiteral("SUMMARY:奶奶生日（农历三月初八）· 81 周岁 · 虚岁 82")));
    EXPECT_TRUE(text.contains(QStringLiteral("SUMMARY:结婚纪念日（2月29日）· 12 周年")));

    // A year without the day says where it is kept instead.
    Anniversary last;
    last.uid = QStringLiteral("last@test");
    last.name = QStringLiteral("爷爷忌日");
    last.month = 12;
    last.day = 30;
    const auto summaryIn = [&last](int year) {
        return anniversaries::OccurrenceSummary(last, {anniversaries::DayIn(last, year).value(), year});
    };
    EXPECT_EQ(summaryIn(2026), QStringLiteral("爷爷忌日（农历腊月三十，今年是腊月廿九）"));
    EXPECT_EQ(summaryIn(2022), QStringLiteral("爷爷忌日（农历腊月三十）"));  // 2023-01-21
    EXPECT_FALSE(text.contains(QStringLiteral("RRULE")));
    EXPECT_FALSE(text.contains(QStringLiteral("VALARM")));

    // Every reader: one calendar, no parse errors from libical either.
    const std::optional<anniversaries::IcsDocument> read = anniversaries::IcsDocument::parse(ics);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->serialize().count("BEGIN:VEVENT"), 6);
    EXPECT_TRUE(read->anniversaries().empty()) << "dated events, not rules";
    EXPECT_FALSE(read->serialize().contains("X-LIC-ERROR"));
}

TEST(Export, UidsStayTheSameFromOneExportToTheNext) {
    ExportOptions options = years(2026, 2056);
    options.festivals = options.terms = options.holidays = true;
    const QByteArray first = ExportIcs(family(), options, kNow);
    const QByteArray second = ExportIcs(family(), options, kNow.addDays(40));
    const QStringList uids = values(first, "UID");
    EXPECT_EQ(uids, values(second, "UID"));
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), uids.size()) << "every UID once";
    EXPECT_NE(values(first, "DTSTAMP"), values(second, "DTSTAMP"));

    // Moving a birthday to another day moves its events; their UIDs stay.
    std::vector<Anniversary> moved = family();
    moved[0].day = 9;
    EXPECT_EQ(values(ExportIcs(moved, options, kNow), "UID"), uids);
}

TEST(Export, RulesInsteadOfOccurrencesNeverBoth) {
    ExportOptions options = years(2026, 2056);
    options.rscale = true;
    options.reminder = true;
    const QByteArray ics = ExportIcs(family(), options, kNow);
    EXPECT_EQ(values(ics, "RRULE"),
              QStringList({"RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8;SKIP=BACKWARD",
                           "RSCALE=GREGORIAN;FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;SKIP=FORWARD"}));
    EXPECT_EQ(values(ics, "UID"), QStringList({"grandma@test", "wedding@test"}));
    EXPECT_EQ(values(ics, "DTSTART"), QStringList({"19460409", "20160229"}));
    EXPECT_EQ(values(ics, "TRIGGER"), QStringList({"-PT15H", "-PT15H"}));
}

TEST(Export, FestivalsTermsAndHolidaysOfTheSameYears) {
    ExportOptions options = years(2024, 2024);
    options.anniversaries = false;
    options.festivals = options.terms = options.holidays = true;
    const QString text = QString::fromUtf8(ExportIcs(family(), options, kNow));
    EXPECT_EQ(text.count(QStringLiteral("CATEGORIES:节气")), 24);
    EXPECT_EQ(text.count(QStringLiteral("CATEGORIES:纪念日")), 0);
    // 2024: 春节 2-10, 除夕 2-9, 腊八 1-18 and again 2025-01-07 is next year's.
    for (const char* event : {"DTSTART;VALUE=DATE:20240210\r\nDTEND;VALUE=DATE:20240211\r\nSUMMARY:春节",
                              "DTSTART;VALUE=DATE:20240209\r\nDTEND;VALUE=DATE:20240210\r\nSUMMARY:除夕",
                              "DTSTART;VALUE=DATE:20240404\r\nDTEND;VALUE=DATE:20240405\r\nSUMMARY:清明",
                              "DTSTART;VALUE=DATE:20240501\r\nDTEND;VALUE=DATE:20240502\r\nSUMMARY:劳动节"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(event))) << event;
}

TEST(Export, OptionsOutsideTheEnginesYearsAreRefused) {
    const struct {
        ExportOptions options;
        bool ok;
    } cases[] = {
        {years(1600, 2400), true},
        {years(1599, 2030), false},
        {years(2030, 2401), false},
        {years(2030, 2029), false},
        {[] {
             ExportOptions o = years(2030, 2031);
             o.anniversaries = false;
             return o;
         }(),
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(anniversaries::ExportProblem(c.options).isEmpty(), c.ok)
            << c.options.fromYear << "-" << c.options.toYear;
    const ExportOptions defaults = anniversaries::DefaultExportOptions(2026);
    EXPECT_EQ(defaults.fromYear, 2026);
    EXPECT_EQ(defaults.toYear, 2056);
    EXPECT_EQ(anniversaries::DefaultExportOptions(2380).toYear, 2400);
}

}  // namespace
