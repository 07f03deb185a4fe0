// The almanac window: what its page says of a day, the hour it marks as now,
// keyboard and screen reader, and how the calendar opens it and keeps it on
// the selected day.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <memory>

#include "calendar/AlmanacWin.h"
#include "calendar/Controls.h"
#include "calendar/DateWin.h"
#include "engine/DateCn.h"
#include "platform/Clock.h"
#include "tests/support/Fakes.h"

namespace {

using AlmanacWin::TFRM_Almanac;
using DateCn::EncodeDate;
using DateCn::TDateTime;

QStringList Lines(const TFRM_Almanac& almanac) {
    return almanac.pageText().split(QLatin1Char('\n'));
}

TDateTime At(int y, int m, int d, double hours = 0) {
    return EncodeDate(y, m, d) + hours / 24.0;
}

class AlmanacWindow : public testing::Test {
protected:
    TFRM_Almanac& open(TDateTime day) {
        almanac = std::make_unique<TFRM_Almanac>(clock);
        almanac->ShowDay(day);
        return *almanac;
    }

    platform::FixedClock clock{At(2026, 12, 11, 14.33)};
    std::unique_ptr<TFRM_Almanac> almanac;
};

// ---- The page ---------------------------------------------------------------------

// Each line as the page prints it (and copies it), for days of different kinds.
TEST_F(AlmanacWindow, ThePageGivesWhatAPrintedAlmanacGives) {
    const struct {
        TDateTime day;
        std::vector<const char*> lines;
    } days[] = {
        {At(2024, 2, 4),  // 立春: the year and month pillars change, the lunar year not yet
         {"2024年2月4日　星期日", "农历癸卯年（兔年）腊月廿五　立春", "甲辰年　丙寅月　戊戌日",
          "年柱以立春为界，月柱以节为界", "纳音\t平地木", "建除\t成日", "值神\t司命　黄道日",
          "冲煞\t冲龙　煞北", "星宿\t星日马", "彭祖百忌\t戊不受田田主不祥　戌不吃犬作怪上床",
          "宜\t入学 安抚边境 般移 筑堤防 开市 施恩封拜 举正直 庆赐 赏贺 宴会 行幸 遣使 "
          "上官赴任 临政亲民 结婚姻 纳采问名 嫁娶 求医疗病",
          "忌\t无", "时辰\t时间\t干支\t值神\t吉凶", "子时\t23—1点\t壬子\t天牢\t凶",
          "丑时\t1—3点\t癸丑\t玄武\t凶", "寅时\t3—5点\t甲寅\t司命\t吉"}},
        {At(2023, 3, 22),  // a leap month's first day
         {"2023年3月22日　星期三", "农历癸卯年（兔年）闰二月初一", "癸卯年　乙卯月　己卯日"}},
        {At(2023, 1, 22),  // the lunar new year before 立春
         {"2023年1月22日　星期日", "农历癸卯年（兔年）正月初一　春节", "壬寅年　癸丑月　庚辰日"}},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.lines.front());
        const QStringList lines = Lines(open(d.day));
        for (std::size_t i = 0; i < d.lines.size(); ++i) {
            ASSERT_LT(i, static_cast<std::size_t>(lines.size()));
            EXPECT_EQ(lines[static_cast<qsizetype>(i)], QString::fromUtf8(d.lines[i]));
        }
        EXPECT_EQ(almanac->shownDay(), d.day);
    }
    // Twelve hours, 子 to 亥, and the source of 宜 and 忌 named on the page.
    const QStringList lines = Lines(open(At(2024, 2, 4)));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^.时\t"))).size(), 12);
    EXPECT_TRUE(lines.last().contains(QStringLiteral("《钦定协纪辨方书》")));
    EXPECT_EQ(almanac->windowTitle(), QStringLiteral("黄历 2024年2月4日"));
}

TEST_F(AlmanacWindow, ADayOutsideTheCalendarsYearsIsSaidSo) {
    for (TDateTime day : {At(DateCn::CalendarLastYear + 1, 1, 1),
                          At(DateCn::CalendarFirstYear - 1, 12, 31)}) {
        const QStringList lines = Lines(open(day));
        ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("排不出黄历")));
    }
}

// Today's page marks the hour it is now, and moves the mark on with the
// clock; the 23:00 hour is already the next day's 子.
TEST_F(AlmanacWindow, TodaysPageMarksTheHourItIsNow) {
    const struct {
        double hours;       // on 11 December 2026
        TDateTime shown;
        const char* marked;  // the line marked, or the note, or nothing
    } rows[] = {
        {14.33, At(2026, 12, 11), "未时\t13—15点\t辛未\t玄武\t凶　现在"},
        {15.0, At(2026, 12, 11), "申时\t15—17点\t壬申\t司命\t吉　现在"},
        {0.5, At(2026, 12, 11), "子时\t23—1点\t甲子\t天刑\t凶　现在"},
        {23.5, At(2026, 12, 11), "现在已是次日的子时"},
        {23.5, At(2026, 12, 12), "子时\t23—1点\t丙子\t青龙\t吉　现在"},
        {14.33, At(2026, 12, 10), nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.hours);
        clock.set(At(2026, 12, 11, r.hours));
        const QStringList marked = Lines(open(r.shown)).filter(QStringLiteral("现在"));
        if (r.marked) {
            EXPECT_EQ(marked, QStringList{QString::fromUtf8(r.marked)});
        } else {
            EXPECT_TRUE(marked.isEmpty()) << marked.join(QLatin1Char('|')).toStdString();
        }
    }

    // Left open, the page follows the clock.
    clock.set(At(2026, 12, 11, 14.9));
    open(At(2026, 12, 11));
    auto* timer = almanac->findChild<QTimer*>(QStringLiteral("HourTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->interval(), 60'000);
    clock.set(At(2026, 12, 11, 15.01));
    almanac->HourTimerTimer();
    EXPECT_EQ(Lines(*almanac).filter(QStringLiteral("现在")),
              QStringList{QStringLiteral("申时\t15—17点\t壬申\t司命\t吉　现在")});
    clock.set(At(2026, 12, 11, 9.0));  // set back
    almanac->HourTimerTimer();
    EXPECT_TRUE(Lines(*almanac).filter(QStringLiteral("现在")).first().startsWith(QStringLiteral("巳时")));
}

// ---- Keyboard and screen reader -------------------------------------------------------

TEST_F(AlmanacWindow, IsReadSelectedAndCopiedWithTheKeyboard) {
    open(At(2024, 2, 4)).show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(almanac.get(), 5000));
    auto* page = almanac->findChild<QTextBrowser*>(QStringLiteral("AlmanacPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), page);
    EXPECT_TRUE(page->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(page);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("2024年2月4日的黄历"));

    // A line down and two lines selected, then everything: what is copied is
    // what the page shows, affairs whole and without invisible characters.
    QApplication::clipboard()->clear();
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Home);
    QTest::keyClick(page, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(page, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("农历癸卯年（兔年）腊月廿五　立春\n甲辰年　丙寅月　戊戌日"));
    QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), almanac->pageText());
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("宜\t入学 安抚边境")));

    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(almanac->isVisible());
}

// ---- Opened from the calendar -------------------------------------------------------------

class AlmanacFromCalendar : public testing::Test {
protected:
    DateWin::TFRM_Date& openCalendar(int y, int m, int d) {
        clock.set(At(y, m, d, 10.0));
        calendar = std::make_unique<DateWin::TFRM_Date>(clock);
        calendar->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(calendar.get(), 5000));
        return *calendar;
    }
    calendar::DayGrid* grid() const {
        return calendar->findChild<calendar::DayGrid*>(QStringLiteral("DayGrid"));
    }
    QLabel* cell(const char* name) const {
        return calendar->findChild<QLabel*>(QString::fromLatin1(name));
    }
    // Runs `open` and answers the menu it pops up: the texts of its entries
    // come back, and the entry `choose` is triggered.
    QStringList answerMenu(const std::function<void()>& open, const QString& choose) {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                texts.append(action->text());
                if (action->text() == choose) menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        open();
        return texts;
    }

    testing_support::RecordingErrorReporter errors;
    platform::FixedClock clock{0};
    std::unique_ptr<DateWin::TFRM_Date> calendar;
};

TEST_F(AlmanacFromCalendar, EnterOpensItOnTheMarkedDayAndItFollowsTheSelection) {
    openCalendar(2026, 12, 11);
    EXPECT_EQ(calendar->almanac(), nullptr);
    QTest::keyClick(grid(), Qt::Key_Enter);
    QPointer<TFRM_Almanac> almanac = calendar->almanac();
    ASSERT_FALSE(almanac.isNull());
    EXPECT_TRUE(almanac->isVisible());
    EXPECT_EQ(almanac->shownDay(), At(2026, 12, 11));
    // It takes the focus and leaves the calendar open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == almanac.data(); }, 5000));
    EXPECT_TRUE(calendar->isVisible());

    const struct {
        std::function<void()> act;
        TDateTime day;
    } steps[] = {
        {[&] { QTest::keyClick(grid(), Qt::Key_Right); }, At(2026, 12, 12)},
        {[&] { QTest::keyClick(grid(), Qt::Key_PageDown); }, At(2027, 1, 12)},
        {[&] { QTest::mouseClick(cell("DayLabel10"), Qt::LeftButton); }, At(2027, 1, 5)},
        {[&] { calendar->StaticText1Click(); }, At(2026, 12, 11)},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(almanac->shownDay(), step.day);
        EXPECT_EQ(calendar->almanac(), almanac.data()) << "one almanac window";
    }
    // Enter again brings the same window forward.
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(calendar->almanac(), almanac.data());

    calendar->close();
    EXPECT_FALSE(almanac && almanac->isVisible()) << "it closes with the calendar";
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(AlmanacFromCalendar, ADoubleClickOrTheDaysMenuOpensIt) {
    openCalendar(2027, 1, 1);  // 2027 begins on a Friday: cell 10 is the 5th
    QTest::mouseDClick(cell("LunarLabel10"), Qt::LeftButton);
    ASSERT_NE(calendar->almanac(), nullptr);
    EXPECT_EQ(calendar->almanac()->shownDay(), At(2027, 1, 5));
    calendar->almanac()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(calendar->almanac(), nullptr);

    // The right button on a day selects it and offers its menu.
    QLabel* day = cell("DayLabel20");
    const QPoint inside = day->rect().center();
    const QStringList entries = answerMenu(
        [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, inside, day->mapToGlobal(inside));
            QApplication::sendEvent(day, &event);
        },
        QStringLiteral("查看黄历(&H)"));
    EXPECT_TRUE(entries.contains(QStringLiteral("查看黄历(&H)")));
    EXPECT_EQ(calendar->selectedDate(), At(2027, 1, 15));
    ASSERT_NE(calendar->almanac(), nullptr);
    EXPECT_EQ(calendar->almanac()->shownDay(), At(2027, 1, 15));
    calendar->almanac()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The menu key on the grid: the marked day's menu.
    QTest::keyClick(grid(), Qt::Key_Right);
    answerMenu(
        [&] {
            const QPoint centre = grid()->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, grid()->mapToGlobal(centre));
            QApplication::sendEvent(grid(), &event);
        },
        QStringLiteral("查看黄历(&H)"));
    ASSERT_NE(calendar->almanac(), nullptr);
    EXPECT_EQ(calendar->almanac()->shownDay(), At(2027, 1, 16));

    // Anywhere but on a day: no menu.
    bool popped = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popped = true;
            popup->close();
        }
    });
    QLabel* year = cell("Label19");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), year->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(year, &event);
    QCoreApplication::processEvents();
    EXPECT_FALSE(popped);
    EXPECT_TRUE(errors.messages.isEmpty());
}

// A clock outside the calendar's years: the almanac opens and says so.
TEST_F(AlmanacFromCalendar, TodayOutsideTheYearsOpensAnAlmanacThatSaysSo) {
    openCalendar(DateCn::CalendarLastYear + 1, 3, 1);
    QTest::keyClick(grid(), Qt::Key_Home);
    QTest::keyClick(grid(), Qt::Key_Enter);
    ASSERT_NE(calendar->almanac(), nullptr);
    EXPECT_TRUE(calendar->almanac()->pageText().contains(QStringLiteral("排不出黄历")));
}

}  // namespace
