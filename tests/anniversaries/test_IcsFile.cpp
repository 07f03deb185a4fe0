// The anniversaries file's text: the rules as RFC 7529 writes them, rules
// another program wrote, and everything else another program put in the
// file kept through our changes.
#include <gtest/gtest.h>

#include "tests/anniversaries/Printers.h"

#include "anniversaries/IcsDocument.h"

namespace {

using anniversaries::Anniversary;
using anniversaries::Calendar;
using anniversaries::IcsDocument;
using anniversaries::Missing;

const QDateTime kNow(QDate(2026, 12, 12), QTime(8, 0), Qt::UTC);

Anniversary lunar(int month, bool leap, int day, Missing missing = Missing::Backward) {
    Anniversary a;
    a.uid = QStringLiteral("x@test");
    a.name = QStringLiteral("奶奶生日");
    a.month = month;
    a.leap = leap;
    a.day = day;
    a.missing = missing;
    a.originYear = 1946;
    a.firstYear = 1946;  // what reading DTSTART gives
    return a;
}

Anniversary gregorian(int month, int day, Missing missing = Missing::Backward) {
    Anniversary a = lunar(month, false, day, missing);
    a.calendar = Calendar::Gregorian;
    a.originYear = 2000;
    a.firstYear = 2000;
    return a;
}

QList<QByteArray> linesOf(const QByteArray& ics) {
    QList<QByteArray> lines = ics.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

TEST(AnniversaryFile, WritesEachRuleExactlyAsRfc7529Does) {
    const struct {
        Anniversary a;
        const char* line;
    } cases[] = {
        {lunar(4, true, 10), "RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=4L;BYMONTHDAY=10;SKIP=BACKWARD"},
        {lunar(3, false, 8), "RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8;SKIP=BACKWARD"},
        {lunar(12, false, 30, Missing::Forward),
         "RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=30;SKIP=FORWARD"},
        {gregorian(2, 29, Missing::Forward),
         "RRULE:RSCALE=GREGORIAN;FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;SKIP=FORWARD"},
        {gregorian(5, 1), "RRULE:FREQ=YEARLY"},
    };
    for (const auto& c : cases) {
        IcsDocument document;
        ASSERT_TRUE(document.put(c.a, kNow));
        const QByteArray written = document.serialize();
        EXPECT_TRUE(linesOf(written).contains(QByteArray(c.line))) << written.toStdString();
        // Read back, the rule is the same anniversary again.
        const std::optional<IcsDocument> read = IcsDocument::parse(written);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->anniversaries().size(), 1u);
        EXPECT_EQ(read->anniversaries().front(), c.a) << c.line;
    }
}

TEST(AnniversaryFile, FirstDateIsTheOccurrenceInTheOriginYear) {
    IcsDocument document;
    Anniversary a = lunar(12, false, 13);
    a.originYear = 1945;  // 腊月十三 of the lunar year 1945 is in January 1946
    ASSERT_TRUE(document.put(a, kNow));
    EXPECT_TRUE(linesOf(document.serialize()).contains("DTSTART;VALUE=DATE:19460115"));
}

TEST(AnniversaryFile, ReadsYearlyRulesOtherProgramsWriteAndNothingElse) {
    const struct {
        const char* rule;
        bool ours;
        Calendar calendar = Calendar::Lunar;
        int month = 0;
        bool leap = false;
        int day = 0;
        Missing missing = Missing::Backward;
    } cases[] = {
        // Parts in any order and case; OMIT (the default) reads as the day before.
        {"bymonthday=8;freq=yearly;rscale=chinese;bymonth=3", true, Calendar::Lunar, 3, false, 8,
         Missing::Backward},
        {"RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=6L;BYMONTHDAY=30;SKIP=FORWARD", true, Calendar::Lunar,
         6, true, 30, Missing::Forward},
        // A plain yearly rule takes its date from DTSTART (here 7 May).
        {"FREQ=YEARLY", true, Calendar::Gregorian, 5, false, 7, Missing::Backward},
        {"FREQ=YEARLY;INTERVAL=1;BYMONTH=9;BYMONTHDAY=10", true, Calendar::Gregorian, 9, false, 10,
         Missing::Backward},
        {"FREQ=YEARLY;INTERVAL=2", false},
        {"FREQ=YEARLY;COUNT=3", false},
        {"FREQ=YEARLY;UNTIL=20300101", false},
        {"FREQ=MONTHLY;BYMONTHDAY=8", false},
        {"FREQ=YEARLY;BYMONTH=5;BYDAY=2SU", false},
        {"FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1", false},
        {"RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=13;BYMONTHDAY=1", false},
        {"RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=31", false},
        {"RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=1", false},
        {"RSCALE=HEBREW;FREQ=YEARLY;BYMONTH=5L;BYMONTHDAY=8", false},
        {"FREQ=YEARLY;BYMONTH=2L;BYMONTHDAY=1", false},
        {"FREQ=YEARLY;SKIP=SIDEWAYS", false},
    };
    for (const auto& c : cases) {
        Anniversary a;
        const bool ours = anniversaries::ReadRule(QString::fromLatin1(c.rule), 5, 7, a);
        ASSERT_EQ(ours, c.ours) << c.rule;
        if (!ours) continue;
        EXPECT_EQ(a.calendar, c.calendar) << c.rule;
        EXPECT_EQ(a.month, c.month) << c.rule;
        EXPECT_EQ(a.leap, c.leap) << c.rule;
        EXPECT_EQ(a.day, c.day) << c.rule;
        EXPECT_EQ(a.missing, c.missing) << c.rule;
    }
}

// Written by another program: a colour and properties of its own on our
// event, a reminder, a to-do, an event that is no anniversary, and a
// calendar-wide name.
const char kForeign[] =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Another Program//EN\r\n"
    "X-WR-CALNAME:家里\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:grandma@elsewhere\r\n"
    "DTSTAMP:20240101T000000Z\r\n"
    "DTSTART;VALUE=DATE:20240416\r\n"
    "SUMMARY:奶奶生日\r\n"
    "RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8\r\n"
    "COLOR:crimson\r\n"
    "X-ANOTHER-FLAG;X-WHY=because:yes\r\n"
    "BEGIN:VALARM\r\n"
    "ACTION:DISPLAY\r\n"
    "DESCRIPTION:别忘了\r\n"
    "TRIGGER:-P2D\r\n"
    "END:VALARM\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:meeting@elsewhere\r\n"
    "DTSTAMP:20240101T000000Z\r\n"
    "DTSTART:20240301T090000Z\r\n"
    "SUMMARY:开会\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VTODO\r\n"
    "UID:todo@elsewhere\r\n"
    "DTSTAMP:20240101T000000Z\r\n"
    "SUMMARY:买蛋糕\r\n"
    "END:VTODO\r\n"
    "END:VCALENDAR\r\n";

TEST(AnniversaryFile, WhatAnotherProgramWroteStaysThroughOurChanges) {
    std::optional<IcsDocument> document = IcsDocument::parse(kForeign);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->anniversaries().size(), 1u);
    // Beside it, one event that is none of ours.
    EXPECT_EQ(document->serialize().count("BEGIN:VEVENT"), 2);

    Anniversary grandma = document->anniversaries().front();
    EXPECT_EQ(grandma.name, QStringLiteral("奶奶生日"));
    grandma.name = QStringLiteral("奶奶八十大寿");
    grandma.originYear = 1946;
    ASSERT_TRUE(document->put(grandma, kNow));
    Anniversary added = lunar(8, false, 15);
    added.uid = QStringLiteral("new@test");
    added.name = QStringLiteral("中秋团圆");
    ASSERT_TRUE(document->put(added, kNow));

    const QList<QByteArray> lines = linesOf(document->serialize());
    for (const char* kept : {"PRODID:-//Another Program//EN", "X-WR-CALNAME:家里", "COLOR:crimson",
                             "X-ANOTHER-FLAG;X-WHY=because:yes", "DESCRIPTION:别忘了",
                             "TRIGGER:-P2D", "UID:meeting@elsewhere", "SUMMARY:开会",
                             "BEGIN:VTODO", "SUMMARY:买蛋糕", "SUMMARY:奶奶八十大寿",
                             "X-OMENWISE-ORIGIN-YEAR:1946", "UID:new@test"})
        EXPECT_TRUE(lines.contains(QByteArray(kept))) << kept;
    EXPECT_FALSE(lines.contains("SUMMARY:奶奶生日"));

    ASSERT_TRUE(document->remove(QStringLiteral("new@test")));
    EXPECT_FALSE(document->remove(QStringLiteral("new@test")));
    EXPECT_EQ(document->anniversaries().size(), 1u);
    EXPECT_TRUE(linesOf(document->serialize()).contains("BEGIN:VTODO"));
}

TEST(AnniversaryFile, TextThatIsNoCalendarIsRefused) {
    for (const QByteArray& bytes :
         {QByteArray("hello\n"), QByteArray("BEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\n"),
          QByteArray("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\nBEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"),
          QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n\0END:VCALENDAR\r\n", 40),
          QByteArray("\x01\x02\xff\xfe")})
        EXPECT_FALSE(IcsDocument::parse(bytes)) << bytes.toStdString();
    // A byte-order mark is no reason to refuse.
    EXPECT_TRUE(IcsDocument::parse("\xef\xbb\xbf" "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n"));
}

}  // namespace
