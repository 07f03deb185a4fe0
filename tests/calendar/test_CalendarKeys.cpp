// The calendar by keyboard and through a screen reader: keys move the marked
// day as clicks and spinners do, the spinners take Tab, and every day cell
// says which day it is.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "calendar/DateWin.h"
#include "calendar/UpDown.h"
#include "engine/DateCn.h"
#include "platform/Clock.h"
#include "tests/support/Fakes.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using DateCn::EncodeDate;
using DateWin::TDateTime;
using DateWin::TFRM_Date;

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
const Key Left{Qt::Key_Left}, Right{Qt::Key_Right}, Up{Qt::Key_Up}, Down{Qt::Key_Down},
    PageUp{Qt::Key_PageUp}, PageDown{Qt::Key_PageDown}, Home{Qt::Key_Home},
    CtrlPageUp{Qt::Key_PageUp, Qt::ControlModifier},
    CtrlPageDown{Qt::Key_PageDown, Qt::ControlModifier};

struct Ymd {
    int year, month, day;
    TDateTime date() const { return EncodeDate(year, month, day); }
};

std::ostream& operator<<(std::ostream& out, const Ymd& d) {
    return out << d.year << '-' << d.month << '-' << d.day;
}

class CalendarKeys : public testing::Test {
protected:
    TFRM_Date& open(Ymd today) {
        clock.set(today.date());
        window = std::make_unique<TFRM_Date>(clock);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000));
        return *window;
    }
    QWidget* grid() const { return window->findChild<QWidget*>(QStringLiteral("DayGrid")); }
    QLabel* label(const char* name) const {
        return window->findChild<QLabel*>(QString::fromLatin1(name));
    }
    calendar::UpDown* spinner(const char* name) const {
        return window->findChild<calendar::UpDown*>(QString::fromLatin1(name));
    }
    void press(const Key& k) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k.key, k.modifiers);
    }

    // What clicking `d` after drawing its month shows: marker on its cell,
    // its star sign, its month and year, spinners on them.
    void expectDrawnAndMarked(const Ymd& d) {
        SCOPED_TRACE(testing::Message() << "marked " << d);
        EXPECT_EQ(window->selectedDate(), d.date());
        const int k = DateCn::DayOfWeek(EncodeDate(d.year, d.month, 1)) + d.day - 1;
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Shape2"))->pos(),
                  DateWin::DayLabels[k]->pos() + QPoint(-1, 1));
        EXPECT_EQ(DateWin::DayLabels[k]->text(), QString::number(d.day));
        EXPECT_EQ(label("Label1")->text(), QString::number(d.year));
        EXPECT_EQ(label("Label17")->text(), QString::number(d.month));
        EXPECT_EQ(label("Label22")->text(),
                  QString::fromUtf8(DateCn::StarSignForDay(d.day, d.date()).data()));
        EXPECT_EQ(spinner("UpDown1")->position(), std::clamp(d.year, 1600, 2400));
        EXPECT_EQ(spinner("UpDown2")->position(), d.month);
    }

    testing_support::RecordingErrorReporter errors;
    platform::FixedClock clock{0};
    std::unique_ptr<TFRM_Date> window;
};

TEST_F(CalendarKeys, KeysMoveTheMarkedDayAcrossMonthsAndYearsWithinTheCalendar) {
    const struct Case {
        const char* what;
        Ymd today;
        std::vector<Key> keys;
        Ymd marked;
    } cases[] = {
        {"a day on", {2023, 3, 22}, {Right}, {2023, 3, 23}},
        {"a day back into the previous month", {2023, 3, 1}, {Left}, {2023, 2, 28}},
        {"a week on into the next month", {2023, 3, 29}, {Down}, {2023, 4, 5}},
        {"a week back into the previous month", {2023, 3, 5}, {Up}, {2023, 2, 26}},
        {"a day on into the next year", {2022, 12, 31}, {Right}, {2023, 1, 1}},
        {"a month back into the previous year", {2023, 1, 15}, {PageUp}, {2022, 12, 15}},
        {"the 31st into a 30-day month", {2023, 3, 31}, {PageDown}, {2023, 4, 30}},
        {"the 31st through a 30-day month and back",
         {2023, 3, 31},
         {PageDown, PageDown},
         {2023, 5, 31}},
        {"the 31st through February", {2023, 1, 31}, {PageDown}, {2023, 2, 28}},
        {"a leap day a year on", {2024, 2, 29}, {CtrlPageDown}, {2025, 2, 28}},
        {"a year back", {2023, 3, 22}, {CtrlPageUp}, {2022, 3, 22}},
        {"a day move after a month move starts from the day marked",
         {2023, 3, 31},
         {PageDown, Right},
         {2023, 5, 1}},
        {"Home returns to today",
         {2023, 3, 22},
         {Right, PageDown, CtrlPageUp, Home},
         {2023, 3, 22}},
        // Past the years of the tables, into the computed calendar.
        {"a day back before the tables", {1901, 1, 1}, {Left}, {1900, 12, 31}},
        {"a year on after the tables", {2050, 12, 31}, {CtrlPageDown}, {2051, 12, 31}},
        {"nothing before the first day",
         {1600, 1, 1},
         {Left, Up, PageUp, CtrlPageUp},
         {1600, 1, 1}},
        {"no week past the first day", {1600, 1, 6}, {Up}, {1600, 1, 6}},
        {"no year before 1600", {1600, 11, 30}, {CtrlPageUp}, {1600, 11, 30}},
        {"nothing after the last day",
         {2400, 12, 31},
         {Right, Down, PageDown, CtrlPageDown},
         {2400, 12, 31}},
        {"no week past the last day", {2400, 12, 28}, {Down}, {2400, 12, 28}},
        {"no month past the last", {2400, 12, 15}, {PageDown}, {2400, 12, 15}},
        {"up to the last day", {2400, 12, 30}, {Right}, {2400, 12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.today);
        ASSERT_EQ(QApplication::focusWidget(), grid()) << "the grid has the focus on opening";
        for (const Key& k : c.keys) press(k);
        expectDrawnAndMarked(c.marked);
    }
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
}

TEST_F(CalendarKeys, FromATodayOutsideTheCalendarKeysLeadToItsNearerEnd) {
    const struct Case {
        Ymd today;
        Key key;
        Ymd marked;
    } cases[] = {
        {{2401, 3, 5}, Right, {2400, 12, 31}},    {{2401, 3, 5}, Left, {2400, 12, 31}},
        {{2401, 3, 5}, CtrlPageUp, {2400, 3, 5}}, {{1599, 6, 1}, Left, {1600, 1, 1}},
        {{1599, 6, 1}, PageDown, {1600, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.today);
        open(c.today);
        press(c.key);
        expectDrawnAndMarked(c.marked);
        // Home goes where "今天" goes, outside the table too.
        press(Home);
        EXPECT_EQ(window->selectedDate(), c.today.date());
        EXPECT_EQ(label("Label1")->text(), QString::number(c.today.year));
    }
}

TEST_F(CalendarKeys, TabReachesTheSpinnersWhichStepWithUpAndDown) {
    open({2023, 12, 31});
    std::vector<QString> order;
    QWidget* w = grid();
    do {
        order.push_back(w->objectName());
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
    } while (w != grid());
    EXPECT_EQ(order, (std::vector<QString>{"DayGrid", "Label17", "UpDown2", "Label1", "UpDown1",
                                           "StaticText1"}));

    // Tab, Tab: the month spinner. Its up arrow stops at 12, as clicks do.
    press({Qt::Key_Tab});
    press({Qt::Key_Tab});
    ASSERT_EQ(QApplication::focusWidget(), spinner("UpDown2"));
    press(Up);
    EXPECT_EQ(label("Label17")->text(), "12");
    press(Down);
    EXPECT_EQ(label("Label17")->text(), "11");
    EXPECT_EQ(DateWin::ShownMonth, 11);
    // Where the 31st does not exist the 30th is marked, and ShownDay stays.
    EXPECT_EQ(DateWin::ShownDay, 31);

    press({Qt::Key_Tab});
    press({Qt::Key_Tab});
    ASSERT_EQ(QApplication::focusWidget(), spinner("UpDown1"));
    press(Up);
    EXPECT_EQ(label("Label1")->text(), "2024");

    // Enter on "今天" does what its click does.
    press({Qt::Key_Tab});
    ASSERT_EQ(QApplication::focusWidget(), label("StaticText1"));
    press({Qt::Key_Return});
    EXPECT_EQ(label("Label1")->text(), "2023");
    EXPECT_EQ(label("Label17")->text(), "12");

    // Enter on the year shows only the year spinner, as a click does.
    press({Qt::Key_Tab, Qt::ShiftModifier});
    press({Qt::Key_Tab, Qt::ShiftModifier});
    ASSERT_EQ(QApplication::focusWidget(), label("Label1"));
    press({Qt::Key_Space});
    EXPECT_TRUE(spinner("UpDown2")->isHidden());
    EXPECT_FALSE(spinner("UpDown1")->isHidden());

    press({Qt::Key_Escape});
    EXPECT_FALSE(window->isVisible());
}

TEST(CalendarDayName, SaysDateWeekdayLunarDateAndEveryAnnotation) {
    const struct Case {
        Ymd day;
        const char* name;
    } cases[] = {
        {{2023, 1, 22}, "2023年1月22日 星期日 农历正月初一 春节"},
        // The leap month's name gets its "月".
        {{2023, 3, 22}, "2023年3月22日 星期三 农历闰二月初一"},
        {{2023, 4, 5}, "2023年4月5日 星期三 农历闰二月十五 清明"},
        // The cell shows only the festival; the name has both.
        {{2020, 10, 1}, "2020年10月1日 星期四 农历八月十五 国庆节 中秋节"},
        // Outside the calendar: no lunar part, Gregorian holidays still.
        {{2401, 10, 1}, "2401年10月1日 星期一 国庆节"},
        {{1599, 6, 1}, "1599年6月1日 星期二 儿童节"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day);
        EXPECT_EQ(DateWin::DayName(c.day.date()), QString::fromUtf8(c.name));
    }
}

TEST_F(CalendarKeys, AScreenReaderHearsTheFocusedDayAndTheNamedControls) {
    QAccessible::setActive(true);
    open({2023, 1, 22});
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "2023年1月");
    ASSERT_EQ(list->childCount(), 31);
    for (int i = 0; i < 31; ++i) {
        QAccessibleInterface* day = list->child(i);
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->role(), QAccessible::ListItem);
        EXPECT_EQ(day->text(QAccessible::Name), DateWin::DayName(EncodeDate(2023, 1, i + 1)));
        EXPECT_EQ(list->indexOfChild(day), i);
        EXPECT_EQ(day->state().focused, i == 21) << i;
    }
    // Each day lies where its cell is drawn, so a pointer finds it.
    const QRect cell22 = list->child(21)->rect();
    EXPECT_TRUE(cell22.contains(DateWin::DayLabels[22]->mapToGlobal(QPoint(5, 5))));
    EXPECT_EQ(list->childAt(cell22.center().x(), cell22.center().y()), list->child(21));

    // A key move makes the next day the focused one; a new month renames them.
    press(Right);
    EXPECT_TRUE(list->child(22)->state().focused);
    EXPECT_FALSE(list->child(21)->state().focused);
    EXPECT_EQ(list->focusChild(), list->child(22));
    press(PageDown);
    EXPECT_EQ(list->childCount(), 28);
    EXPECT_EQ(list->focusChild()->text(QAccessible::Name), "2023年2月23日 星期四 农历二月初四");

    const struct {
        const char* control;
        QAccessible::Role role;
        const char* name;
    } controls[] = {
        {"Label1", QAccessible::Button, "2023年"},
        {"Label17", QAccessible::Button, "2月"},
        {"Label21", QAccessible::StaticText, "卯兔年"},
        {"Label22", QAccessible::StaticText, "双鱼座"},
        {"StaticText1", QAccessible::Button, "今天"},
        {"UpDown1", QAccessible::SpinBox, "年份"},
        {"UpDown2", QAccessible::SpinBox, "月份"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control);
        QObject* control = window->findChild<QWidget*>(QString::fromLatin1(c.control));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // Those and the day list are all a review reads: not the 74 cells, which
    // say again what the days say, the watermarks, the weekday rows or the
    // templates the cells are made from.
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    QStringList read;
    for (int i = 0; i < dialog->childCount(); ++i) {
        read.append(dialog->child(i)->object()->objectName());
        EXPECT_EQ(dialog->indexOfChild(dialog->child(i)), i);
    }
    read.sort();
    QStringList expected{"DayGrid", "StaticText1"};
    for (const auto& c : controls) expected.append(QString::fromLatin1(c.control));
    expected.sort();
    expected.removeDuplicates();
    EXPECT_EQ(read, expected);
    EXPECT_EQ(dialog->indexOfChild(QAccessible::queryAccessibleInterface(DateWin::DayLabels[22])),
              -1);
    // The spinners give their value, and setting it moves the window along.
    QAccessibleInterface* month = QAccessible::queryAccessibleInterface(spinner("UpDown2"));
    ASSERT_NE(month->valueInterface(), nullptr);
    EXPECT_EQ(month->valueInterface()->currentValue().toInt(), 2);
    EXPECT_EQ(month->text(QAccessible::Value), "2");
    month->valueInterface()->setCurrentValue(5);
    EXPECT_EQ(label("Label17")->text(), "5");
    QAccessible::setActive(false);
}

}  // namespace
