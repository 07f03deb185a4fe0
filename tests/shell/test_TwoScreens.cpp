// Where windows open on a desktop of two screens, the second one left of the
// primary (see two-screens.json; the offscreen platform adds its screens in
// the order of their names, and the first is the primary). A window opens
// on its parent's screen, the main window on the screen under the pointer,
// and no window reaches over onto the other screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

#include "calendar/DateWin.h"
#include "platform/Clock.h"
#include "readings/UntOnther.h"
#include "shell/EndMsg.h"
#include "shell/Uabout.h"
#include "shell/Unt_Main.h"
#include "shell/Unt_servers.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Fakes.h"

namespace {

using shell_testing::CentredOn;

QScreen* Primary() {
    return QGuiApplication::primaryScreen();
}

QScreen* Left() {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != Primary()) return screen;
    return nullptr;
}

class TwoScreens : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ASSERT_EQ(Primary()->geometry(), QRect(1280, 0, 1280, 1024));
        ASSERT_EQ(Left()->geometry(), QRect(0, 0, 1280, 1024));
        services.browser = &browser;
        services.clock = &clock;
        QCursor::setPos(Primary()->geometry().center());
    }

    std::unique_ptr<Unt_Main::TFrmmain> openMain() {
        auto main = std::make_unique<Unt_Main::TFrmmain>(services);
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get(), 5000));
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get(), 5000));
        return main;
    }

    testing_support::FakeBrowserLauncher browser;
    platform::FixedClock clock{DateCn::EncodeDate(2026, 12, 11)};
    shell::Services services;
};

TEST_F(TwoScreens, TheMainWindowOpensOnTheScreenUnderThePointer) {
    for (QScreen* screen : {Primary(), Left()}) {
        SCOPED_TRACE(screen->name().toStdString());
        QCursor::setPos(screen->geometry().center() + QPoint(100, 100));
        const auto main = openMain();
        EXPECT_TRUE(CentredOn(*main, screen));
    }
}

TEST_F(TwoScreens, WindowsOfAMainWindowOnThePrimaryOpenOnThePrimary) {
    const auto main = openMain();
    ASSERT_TRUE(CentredOn(*main, Primary()));
    // The pointer elsewhere: a window follows its parent, not the pointer.
    QCursor::setPos(Left()->geometry().center());
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } windows[] = {
        {"About", [&] { return new Uabout::TAbout(&browser, main.get()); }},
        {"Customer Service", [&] { return new Unt_servers::TFrm_servers(main.get()); }},
        {"calendar", [&] { return new DateWin::TFRM_Date(clock, main.get()); }},
        {"reading", [] { return UntOnther::ShowOmenReading(QStringLiteral("眼跳测吉凶"), 4); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 5000));
        std::unique_ptr<QWidget> window(w.open());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5000));
        EXPECT_TRUE(CentredOn(*window, Primary()));
    }
}

TEST_F(TwoScreens, TheAlmanacOpensBesideItsCalendarOnTheCalendarsScreen) {
    QCursor::setPos(Left()->geometry().center());
    const auto main = openMain();
    ASSERT_TRUE(CentredOn(*main, Left()));
    DateWin::TFRM_Date calendar(clock, main.get());
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar, 5000));
    const QRect area = Left()->availableGeometry();
    const struct {
        const char* where;
        QPoint at;
    } places[] = {
        {"room beside it", area.topLeft() + QPoint(100, 100)},
        // Beside it the almanac would lie on the primary screen.
        {"at the screen's right edge",
         QPoint(area.right() + 1 - calendar.frameGeometry().width(), area.top() + 100)},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        calendar.move(place.at);
        calendar.OpenAlmanac(clock.today());
        QWidget* almanac = calendar.almanac();
        ASSERT_NE(almanac, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(almanac, 5000));
        EXPECT_TRUE(area.contains(almanac->frameGeometry()));
        if (place.at.x() < area.center().x()) {
            EXPECT_GT(almanac->frameGeometry().left(), calendar.frameGeometry().right());
        }
        almanac->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TwoScreens, TheExitDialogTakesItsPlaceOnTheMainWindowsScreen) {
    testing_support::NoRegistry registry;
    for (QScreen* screen : {Primary(), Left()}) {
        SCOPED_TRACE(screen->name().toStdString());
        QCursor::setPos(screen->geometry().center());
        const auto main = openMain();
        ASSERT_TRUE(CentredOn(*main, screen));
        EndMsg::TFrmMsG dialog(registry);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 5000));
        EXPECT_EQ(dialog.pos(), screen->geometry().topLeft() + QPoint(500, 303));
        EXPECT_TRUE(screen->availableGeometry().contains(dialog.frameGeometry()));
    }
}

}  // namespace
