// What the user sees of the windows the shell opens: where they open on the
// screen, and the About window's e-mail link. The suite runs on a screen
// smaller than the main window, on a 1280 x 1024 one, and on that one at
// twice the scale (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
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
#include "tests/support/Pixels.h"

namespace {

QRect availableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

testing::AssertionResult CentredOnTheScreen(const QWidget& window) {
    return shell_testing::CentredOn(window, QGuiApplication::primaryScreen());
}

using CentredPlacement = shell_testing::MainWindowTest;

TEST_F(CentredPlacement, EveryCentredWindowOpensOnTheScreenByItsFrame) {
    {
        SCOPED_TRACE("main window");
        EXPECT_NE(Frmmain->frameGeometry(), Frmmain->geometry())
            << "the platform frames windows, so a client-area centring would show";
        EXPECT_TRUE(CentredOnTheScreen(*Frmmain));
    }

    // The dialogs belong to the main window, yet open in the middle of the
    // screen, not over it; so move the main window away from the middle.
    Frmmain->move(availableArea().topLeft());
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } windows[] = {
        {"About", [&] { return new Uabout::TAbout(&browser, Frmmain.get()); }},
        {"Customer Service", [&] { return new Unt_servers::TFrm_servers(Frmmain.get()); }},
        {"calendar", [&] { return new DateWin::TFRM_Date(clock, Frmmain.get()); }},
        {"reading", [] { return UntOnther::ShowOmenReading(QStringLiteral("眼跳测吉凶"), 4); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.open());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5000));
        EXPECT_TRUE(CentredOnTheScreen(*window));
    }
}

TEST(Placement, TheExitDialogKeepsItsPlaceWhereTheScreenReachesIt) {
    // No hive: the dialog only reads the start page from it.
    testing_support::NoRegistry registry;
    EndMsg::TFrmMsG dialog(registry);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 5000));
    const QRect area = availableArea();
    if (area.contains(QRect(QPoint(500, 303), dialog.frameGeometry().size()))) {
        EXPECT_EQ(dialog.pos(), QPoint(500, 303));
    } else {
        // Its whole face, with the two answer buttons, is on the screen.
        EXPECT_TRUE(area.contains(dialog.geometry()))
            << dialog.x() << "," << dialog.y() << " in " << area.width() << "x" << area.height();
    }
}

TEST(AboutLink, IsUnderlinedInsideItsBoxAndNotCut) {
    Uabout::TAbout about(nullptr);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, 5000));
    auto* link = about.findChild<QLabel*>(QStringLiteral("RzURLLabel1"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->geometry(), QRect(169, 124, 152, 13));

    const QFontMetrics metrics(link->font());
    EXPECT_LE(metrics.horizontalAdvance(link->text()), link->width())
        << "the address ends inside the window";

    // An underline is a row coloured across most of the text's width.
    const QImage image = link->grab().toImage();
    const QColor ink = link->palette().color(QPalette::WindowText);
    const int textWidth = metrics.horizontalAdvance(link->text()) * image.width() / link->width();
    int underlineRows = 0;
    for (int y = 0; y < image.height(); ++y) {
        int inked = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            inked += testing_support::ColourDistance(c, ink) < 96;
        }
        if (inked >= textWidth * 9 / 10) ++underlineRows;
    }
    EXPECT_GE(underlineRows, 1) << "no underline row inside the label's box";
}

}  // namespace
