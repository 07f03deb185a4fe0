// Anniversaries where the user meets them: added from a day of the calendar
// by keyboard alone, marked in the grid and named to a screen reader; the
// 纪念日 window; the form that explains instead of refusing; the export.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

#include "anniversaries/AnniversaryStore.h"
#include "calendar/AnniversaryEditor.h"
#include "calendar/AnniversaryExport.h"
#include "calendar/AnniversaryList.h"
#include "calendar/Controls.h"
#include "calendar/DateWin.h"
#include "platform/Clock.h"
#include "tests/support/Fakes.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using anniversaries::Anniversary;

// Answers, in turn, each popup menu or modal window that comes up, inside
// its own event loop, the way a user meets them. One left open past the
// bound is closed and the test fails, so a missing answer never hangs it.
class Driver {
public:
    using Step = std::function<void(QWidget&)>;
    explicit Driver(std::deque<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
        clock_.start();
    }
    bool done() const { return steps_.empty(); }

private:
    void poll() {
        QWidget* up = QApplication::activePopupWidget();
        if (!up) up = QApplication::activeModalWidget();
        if (!up || up == last_) {
            if (up && clock_.elapsed() > 10000) {
                ADD_FAILURE() << "still open: " << up->metaObject()->className();
                up->close();
            }
            return;
        }
        // The calendar itself is modal too; only what opens over it is ours.
        if (qobject_cast<DateWin::TFRM_Date*>(up)) return;
        last_ = up;
        clock_.restart();
        if (steps_.empty()) {
            ADD_FAILURE() << "not expected: " << up->metaObject()->className();
            up->close();
            return;
        }
        // From an event of its own: a step that opens the next window runs
        // that window's loop, and this timer must go on polling meanwhile.
        QTimer::singleShot(0, up, [step = std::move(steps_.front()), up] { step(*up); });
        steps_.pop_front();
    }
    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer clock_;
    QPointer<QWidget> last_;
};

class Anniversaries : public testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("anniversaries.ics")); }

    QTemporaryDir dir;
    anniversaries::AnniversaryStore store{path()};
    platform::FixedClock clock{DateCn::EncodeDate(2027, 4, 10)};
    testing_support::RecordingErrorReporter errors;
};

TEST_F(Anniversaries, AddedFromADayByKeyboardItIsMarkedAndNamedInTheGrid) {
    store.load();
    DateWin::TFRM_Date window(clock);
    window.setAnniversaries(&store);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
    auto* grid = window.findChild<calendar::DayGrid*>(QStringLiteral("DayGrid"));
    ASSERT_TRUE(grid->hasFocus());

    // 2027-04-14 is 三月初八: four days on, its menu, its first entry, a name.
    for (int i = 0; i < 4; ++i) QTest::keyClick(grid, Qt::Key_Right);
    const int april14 = 13;  // its index among the month's days
    QLabel* lunarCell = DateWin::LunarLabels[18];  // April 2027 begins on a Thursday
    const QString lunarText = lunarCell->text();
    const QColor lunarColour = lunarCell->palette().color(QPalette::WindowText);
    ASSERT_EQ(lunarText, QStringLiteral("初八"));

    QStringList entries;
    auto driver = std::make_unique<Driver>(std::deque<Driver::Step>{
        [&](QWidget& menu) {
            for (QAction* a : static_cast<QMenu&>(menu).actions())
                if (!a->isSeparator()) entries << a->text();
            QTest::keyClick(&menu, Qt::Key_Down);
            QTest::keyClick(&menu, Qt::Key_Return);
        },
        [&](QWidget& editor) {
            // Chinese is typed through an input method, which commits words.
            QInputMethodEvent typed;
            typed.setCommitString(QStringLiteral("奶奶生日"));
            QApplication::sendEvent(editor.focusWidget(), &typed);
            QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
        },
    });
    QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(driver->done());
    driver.reset();
    EXPECT_EQ(entries, QStringList({"添加纪念日(&A)…", "纪念日(&J)…", "查看黄历(&H)"}));
    EXPECT_TRUE(window.isVisible()) << "the calendar stays open under its own form";

    ASSERT_EQ(store.list().size(), 1u);
    const Anniversary& kept = store.list().front();
    EXPECT_EQ(kept.name, QStringLiteral("奶奶生日"));
    EXPECT_EQ(kept.calendar, anniversaries::Calendar::Lunar);
    EXPECT_EQ(kept.month, 3);
    EXPECT_EQ(kept.day, 8);
    EXPECT_FALSE(kept.leap);

    // The mark, and only the mark: the cell keeps its text and colour.
    EXPECT_EQ(grid->marks(), std::vector<int>{april14});
    EXPECT_EQ(lunarCell->text(), lunarText);
    EXPECT_EQ(lunarCell->palette().color(QPalette::WindowText), lunarColour);
    EXPECT_TRUE(lunarCell->toolTip().contains(QStringLiteral("纪念日：奶奶生日"))) << lunarCell->toolTip().toStdString();
    const QImage picture = window.grab().toImage();
    const QPoint corner = grid->mapTo(&window, grid->dayRect(april14).topRight()) + QPoint(-2, 1);
    EXPECT_EQ(picture.pixelColor(corner * picture.devicePixelRatio()), calendar::DayGrid::markColour());

    // A screen reader hears it with the day.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* day = list->child(april14);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->text(QAccessible::Name),
              QStringLiteral("2027年4月14日 星期三 农历三月初八 纪念日：奶奶生日"));

    // The Menu key (a context-menu event from the keyboard) on the same day
    // now offers to edit it too.
    QStringList again;
    Driver menuKey({[&](QWidget& menu) {
        for (QAction* a : static_cast<QMenu&>(menu).actions())
            if (!a->isSeparator()) again << a->text();
        menu.close();
    }});
    ASSERT_EQ(window.focusWidget(), grid) << "the focus came back to the day";
    QContextMenuEvent menuKeyEvent(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                   grid->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(grid, &menuKeyEvent);
    EXPECT_TRUE(menuKey.done());
    EXPECT_EQ(again,
              QStringList({"添加纪念日(&A)…", "修改“奶奶生日”…", "纪念日(&J)…", "查看黄历(&H)"}));
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(u'\n').toStdString();
}

TEST_F(Anniversaries, TheListIsInTheOrderOfTheNextDatesAndWorkedByKeys) {
    store.load();
    for (const auto& [name, month, day] : {std::tuple{"春天", 3, 1}, {"夏天", 5, 1}, {"冬天", 11, 1}}) {
        Anniversary a;
        a.name = QString::fromUtf8(name);
        a.kind = anniversaries::Kind::Other;
        a.calendar = anniversaries::Calendar::Gregorian;
        a.month = month;
        a.day = day;
        ASSERT_TRUE(store.add(a));
    }
    calendar::AnniversaryList window(store, clock);
    auto* list = window.findChild<QListWidget*>(QStringLiteral("List"));
    ASSERT_EQ(list->count(), 3);
    // From 2027-04-10: 夏天 on 5-1, 冬天 on 11-1, 春天 next year.
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("还有 21 天 · 2027年5月1日 星期六")))
        << list->item(0)->text().toStdString();
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("夏天")));
    EXPECT_TRUE(list->item(1)->text().endsWith(QStringLiteral("冬天")));
    EXPECT_TRUE(list->item(2)->text().contains(QStringLiteral("2028年3月1日")));

    // Delete asks, and removes what was asked about.
    QStringList asked;
    window.confirm = [&](const QString& question) {
        asked << question;
        return true;
    };
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(asked, QStringList{QStringLiteral("删除纪念日“冬天”（11月1日）？")});
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(store.list().size(), 2u);

    // Enter edits the current one, Insert adds: both open the form.
    QStringList titles;
    Driver driver({[&](QWidget& form) {
                       titles << form.windowTitle();
                       static_cast<QDialog&>(form).reject();
                   },
                   [&](QWidget& form) {
                       titles << form.windowTitle();
                       static_cast<QDialog&>(form).reject();
                   }});
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Insert);
    EXPECT_EQ(titles, QStringList({"修改纪念日", "添加纪念日"}));

    for (const char* name : {"List", "Add", "Edit", "Remove", "Export", "Close"})
        EXPECT_FALSE(window.findChild<QWidget*>(QString::fromLatin1(name))->accessibleName().isEmpty())
            << name;
}

TEST_F(Anniversaries, TheFormExplainsWhatWillHappenAndKeepsWhatCannotBeSaved) {
    int saved = 0;
    const auto save = [&](Anniversary&, QString&) {
        ++saved;
        return true;
    };
    Anniversary leapFour;
    leapFour.name = QStringLiteral("姥姥生日");
    leapFour.month = 4;
    leapFour.leap = true;
    leapFour.day = 10;
    leapFour.originYear = 2021;  // a year without a leap fourth month
    calendar::AnniversaryEditor form(leapFour, clock.today(), save);
    EXPECT_TRUE(form.message().contains(QStringLiteral("2021年没有闰四月：那一年记在四月初十。")))
        << form.message().toStdString();
    EXPECT_TRUE(form.message().contains(QStringLiteral("下一次：")));
    form.accept();
    EXPECT_EQ(saved, 1) << "explained, not refused";

    // A name pasted from somewhere, 2,000 characters long: said, and kept.
    const QString longName(2000, QChar(u'长'));
    calendar::AnniversaryEditor tooLong(Anniversary{}, clock.today(), save);
    auto* name = tooLong.findChild<QLineEdit*>(QStringLiteral("Name"));
    name->setText(longName);
    tooLong.accept();
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(tooLong.message().contains(QStringLiteral("名称太长：最多 100 个字，现在有 2000 个")))
        << tooLong.message().toStdString();
    EXPECT_EQ(name->text(), longName);

    // Control characters become spaces; a store that fails leaves the form open.
    calendar::AnniversaryEditor failing(Anniversary{}, clock.today(), [](Anniversary& a, QString& error) {
        EXPECT_EQ(a.name, QStringLiteral("奶奶 生日"));
        error = QStringLiteral("磁盘满了。");
        return false;
    });
    failing.findChild<QLineEdit*>(QStringLiteral("Name"))->setText(QStringLiteral("奶奶\t生日\n"));
    failing.show();
    failing.accept();
    EXPECT_TRUE(failing.isVisible());
    EXPECT_TRUE(failing.message().startsWith(QStringLiteral("磁盘满了。")));

    for (const char* control : {"Name", "Kind", "Calendar", "Month", "Leap", "Day", "HasOrigin",
                                "OriginYear", "Missing", "Message"})
        EXPECT_FALSE(form.findChild<QWidget*>(QString::fromLatin1(control))->accessibleName().isEmpty())
            << control;
}

// Where the calendar ends (2400-12-31) the form, the list and the export
// say so instead of showing nothing or a day no window can show.
TEST_F(Anniversaries, WhereTheCalendarEndsEachWindowSaysSo) {
    const auto save = [](Anniversary&, QString&) { return true; };
    Anniversary labaLate;
    labaLate.name = QStringLiteral("腊八");
    labaLate.month = 12;
    labaLate.day = 8;
    labaLate.originYear = 2400;  // its 腊八 is in January 2401
    calendar::AnniversaryEditor beyond(labaLate, clock.today(), save);
    EXPECT_TRUE(
        beyond.message().contains(QStringLiteral("农历2400年的腊月初八在2400年12月31日之后，超出了"
                                                 "日历的范围（1600年1月1日到2400年12月31日）。")))
        << beyond.message().toStdString();

    labaLate.originYear = 0;
    labaLate.firstYear = 2399;
    const DateCn::TDateTime lastDays = DateCn::EncodeDate(2400, 12, 20);
    calendar::AnniversaryEditor noNext(labaLate, lastDays, save);
    EXPECT_TRUE(noNext.message().contains(QStringLiteral("日历只到2400年12月31日，算不到下一次。")))
        << noNext.message().toStdString();

    store.load();
    ASSERT_TRUE(store.add(labaLate)) << store.error().toStdString();
    platform::FixedClock lateClock{lastDays};
    calendar::AnniversaryList list(store, lateClock);
    EXPECT_EQ(list.findChild<QListWidget*>(QStringLiteral("List"))->item(0)->text(),
              QStringLiteral("腊八 · 腊月初八 · 日历只到2400年12月31日，算不到下一次"));

    // A day of January 1600 before 春节 is of the lunar year 1599, and the
    // form offers that year, not the calendar's first.
    calendar::AnniversaryEditor early(calendar::AnniversaryOnDay(DateCn::EncodeDate(1600, 1, 5)),
                                      clock.today(), save);
    early.findChild<QCheckBox*>(QStringLiteral("HasOrigin"))->setChecked(true);
    EXPECT_EQ(early.anniversary().originYear, 1599);
    EXPECT_EQ(anniversaries::Problems(early.anniversary()),
              QStringList{QStringLiteral("请填写名称。")});

    calendar::AnniversaryExport exportForm({}, 2027);
    EXPECT_EQ(exportForm.findChild<QLabel*>(QStringLiteral("Message"))->text(),
              QStringLiteral("日历的范围：1600年1月1日到2400年12月31日。"));
    EXPECT_EQ(exportForm.findChild<QSpinBox*>(QStringLiteral("ToYear"))->maximum(), 2400);
}

TEST_F(Anniversaries, ExportWritesTheFileAndAsksBeforeReplacingOne) {
    Anniversary a;
    a.uid = QStringLiteral("grandma@test");
    a.name = QStringLiteral("奶奶生日");
    a.month = 3;
    a.day = 8;
    calendar::AnniversaryExport form({a}, 2027);
    const QString target = dir.filePath(QStringLiteral("纪念日.ics"));
    form.findChild<QLineEdit*>(QStringLiteral("Path"))->setText(target);
    form.findChild<QSpinBox*>(QStringLiteral("ToYear"))->setValue(2029);
    form.accept();
    EXPECT_EQ(form.result(), QStringLiteral("已导出 3 个日历事件到 %1。").arg(target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    EXPECT_TRUE(first.contains("SUMMARY:奶奶生日（农历三月初八）"));

    calendar::AnniversaryExport again({}, 2027);
    again.findChild<QLineEdit*>(QStringLiteral("Path"))->setText(target);
    again.confirm = [](const QString&) { return false; };
    again.accept();
    EXPECT_TRUE(again.result().isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first) << "kept when the user says no";
}

}  // namespace
