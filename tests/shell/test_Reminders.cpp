// At start the program reminds of today's and tomorrow's anniversaries, and
// of nothing else.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/Clock.h"
#include "shell/Reminders.h"
#include "tests/support/Fakes.h"

namespace {

using anniversaries::Anniversary;

Anniversary make(const char* name, anniversaries::Calendar calendar, int month, int day,
                 int origin = 0) {
    Anniversary a;
    a.uid = QString::fromUtf8(name);
    a.name = QString::fromUtf8(name);
    a.calendar = calendar;
    a.month = month;
    a.day = day;
    a.originYear = origin;
    return a;
}

TEST(Reminders, TodaysAndTomorrowsAnniversariesAreNamedWithTheirDatesAndAges) {
    const std::vector<Anniversary> list = {
        make("奶奶生日", anniversaries::Calendar::Lunar, 3, 8, 1946),     // 2027-04-14
        make("妈妈生日", anniversaries::Calendar::Gregorian, 4, 15),      // tomorrow
        make("爷爷忌日", anniversaries::Calendar::Gregorian, 4, 16),      // the day after: no
        make("结婚纪念日", anniversaries::Calendar::Gregorian, 4, 13),    // yesterday: no
    };
    const std::vector<shell::Reminder> reminders =
        shell::RemindersFor(list, DateCn::DayNumberOf(2027, 4, 14));
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[0].summary, QStringLiteral("今天：奶奶生日"));
    EXPECT_EQ(reminders[0].body,
              QStringLiteral("农历三月初八 · 2027年4月14日 星期三 · 81 周岁 · 虚岁 82"));
    EXPECT_EQ(reminders[1].summary, QStringLiteral("明天：妈妈生日"));
    EXPECT_EQ(reminders[1].body, QStringLiteral("农历三月初九 · 2027年4月15日 星期四"));

    // Today's come first wherever they stand in the list.
    const std::vector<shell::Reminder> reversed =
        shell::RemindersFor({list[1], list[0]}, DateCn::DayNumberOf(2027, 4, 14));
    ASSERT_EQ(reversed.size(), 2u);
    EXPECT_EQ(reversed[0].summary, QStringLiteral("今天：奶奶生日"));
    EXPECT_EQ(reversed[1].summary, QStringLiteral("明天：妈妈生日"));
}

TEST(Reminders, AtStartTheFileIsReadAndEachReminderNotified) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anniversaries.ics"));
    {
        anniversaries::AnniversaryStore store(path);
        store.load();
        Anniversary a = make("奶奶生日", anniversaries::Calendar::Lunar, 3, 8, 1946);
        a.uid.clear();
        ASSERT_TRUE(store.add(a));
    }
    anniversaries::AnniversaryStore store(path);
    platform::FixedClock clock(DateCn::DayNumberOf(2027, 4, 13));
    testing_support::FakeNotifier notifier;
    testing_support::RecordingErrorReporter errors;
    shell::RemindOfAnniversaries(store, clock, notifier);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].first, QStringLiteral("明天：奶奶生日"));
    EXPECT_TRUE(errors.messages.isEmpty());

    // A file that is no calendar: said once, and no reminder.
    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a calendar");
    garbage.close();
    notifier.shown.clear();
    shell::RemindOfAnniversaries(store, clock, notifier);
    EXPECT_TRUE(notifier.shown.isEmpty());
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("改名保存为")));
}

}  // namespace
