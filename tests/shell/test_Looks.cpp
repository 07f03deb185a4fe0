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
#include "tests/support/Fakes.h"
#include "tests/support/Pixels.h"

namespace {

QRect availableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Centred by its frame, and wholly on the screen: a window larger than the
// available area is made smaller, so no part of it, title bar included, lies
// beyond the screen's edge.
void ExpectPlacedOnScreen(const QWidget& window) {
    const QRect area = availableArea();
    const QRect frame = window.frameGeometry();
    SCOPED_TRACE(testing::Message()
                 << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                 << frame.height() << " in " << area.width() << "x" << area.height());
    EXPECT_TRUE(area.contains(frame));
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
}

TEST(Placement, EveryCentredWindowOpensOnTheScreenByItsFrame) {
    testing_support::FakeBrowserLauncher browser;
    platform::FixedClock clock(DateCn::EncodeDate(2026, 12, 11));
    shell::Services services;
    services.browser = &browser;
    services.clock = &clock;
    Unt_Main::TFrmmain main(services);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 5000));
    {
        SCOPED_TRACE("main window");
        EXPECT_NE(main.frameGeometry(), main.geometry())
            << "the platform frames windows, so a client-area centring would show";
        ExpectPlacedOnScreen(main);
    }

    // The dialogs belong to the main window, yet open in the middle of the
    // screen, not over it; so move the main window away from the middle.
    main.move(availableArea().topLeft());
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } windows[] = {
        {"About", [&] { return new Uabout::TAbout(&browser, &main); }},
        {"Customer Service", [&] { return new Unt_servers::TFrm_servers(&main); }},
        {"calendar", [&] { return new DateWin::TFRM_Date(clock, &main); }},
        {"reading", [] { return UntOnther::ShowOmenReading(QStringLiteral("眼跳测吉凶"), 4); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.open());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5000));
        ExpectPlacedOnScreen(*window);
    }
}

TEST(Placement, TheExitDialogKeepsItsPlaceWhereTheScreenReachesIt) {
    // No hive: the dialog only reads the start page from it.
    class NoRegistry final : public platform::Registry {
    public:
        std::unique_ptr<platform::RegistryKey> openKey(const QString&) override { return nullptr; }
    } registry;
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
