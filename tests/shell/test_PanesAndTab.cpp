// The keyboard and the promotion panes with real pages showing in them, on a
// real X server: Tab passes the panes by, and neither a click into a page
// nor a page's own script takes the keys from the main window's controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/WebPane.h"
#include "shell/Unt_Main.h"
#include "tests/shell/Links.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Fakes.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScratchHome.h"

namespace {

using shell_testing::PressOnFocus;

// Before main: the engine's settings must precede the QApplication.
QTemporaryDir* home = [] {
    platform::prepareWebEngine(platform::WebEngineSandbox::OffForTestsAsRoot);
    return testing_support::PointUserFoldersAtScratch();
}();

// A page a keyboard could walk for a while: links, a field, and a script
// that keeps asking for the focus.
QByteArray PageTitled(const char* title) {
    return QByteArray("<html><head><title>") + title +
           "</title></head><body style='margin:0; height:100vh'>"
           "<a href='/one'>one</a> <a href='/two'>two</a> <a href='/three'>three</a>"
           "<input id=field autofocus>"
           "<script>setInterval(function () { document.getElementById('field').focus(); }, "
           "100);</script></body></html>";
}

QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

TEST(PanesAndTab, TabPassesThePanesByAndNoPageTakesTheKeys) {
    ASSERT_NE(home, nullptr);
    testing_support::LoopbackHttpServer server;
    server.respond("/banner", 200, PageTitled("banner"));
    server.respond("/main", 200, PageTitled("main"));
    server.respond(
        "/Chinese/CPC/loginfo.html", 200,
        ("1>60>" + server.url("/banner") + "\r\n0>60>" + server.url("/main") + "\r\n").toUtf8());
    server.respond("/Chinese/SysInfo/logFlagfee.htm", 200, "11");

    testing_support::FakeBrowserLauncher browser;
    platform::FixedClock clock(46367.0);
    platform::CurlHttpClient listClient;
    platform::CurlHttpClient flagsClient;
    shell::Services services;
    services.browser = &browser;
    services.clock = &clock;
    services.promoServer = server.url();
    services.IdHTTP1 = &listClient;
    services.IdHTTP2 = &flagsClient;
    services.webPanes = [&browser](QWidget* parent) -> platform::WebPane* {
        return new platform::WebEnginePane(parent, &browser);
    };
    Unt_Main::TFrmmain window(services);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    ASSERT_EQ(window.MainFlag, 1);
    ASSERT_EQ(window.BannerFlag, 1);
    // The first ticks now, not a second later.
    window.Timer1Timer();
    window.Timer2Timer();
    QWebEngineView* banner = window.EmbeddedWB2->findChild<QWebEngineView*>();
    QWebEngineView* main = window.EmbeddedWB1->findChild<QWebEngineView*>();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return banner->title() == u"banner" && main->title() == u"main"; }, 60000))
        << banner->title().toStdString() << " / " << main->title().toStdString();
    // Without a window manager to look after it (as under xvfb-run), the X
    // server's focus goes to its root window while the engine is loaded.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    // Time for the pages' scripts to ask for the focus.
    QTest::qWait(500);

    window.findChild<QWidget*>(QStringLiteral("RzButton1"))->setFocus(Qt::OtherFocusReason);
    QStringList expected;
    for (int i = 1; i <= 12; ++i) expected << QStringLiteral("RzButton%1").arg(i);
    for (const auto& link : shell_testing::kLinks) expected << QString::fromLatin1(link.name);
    expected << QStringLiteral("RzButton1");
    QStringList walked{FocusName()};
    for (int i = 1; i < expected.size(); ++i) {
        PressOnFocus(Qt::Key_Tab);
        QTest::qWait(20);
        walked << FocusName();
    }
    EXPECT_EQ(walked.join(u' ').toStdString(), expected.join(u' ').toStdString());
    PressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName().toStdString(), "Label17") << "Shift+Tab passes them by too";

    // A click into a page leaves the keys where they were.
    for (QWebEngineView* view : {main, banner}) {
        SCOPED_TRACE(view->title().toStdString());
        window.findChild<QWidget*>(QStringLiteral("RzButton8"))->setFocus(Qt::OtherFocusReason);
        QWidget* content = view->focusProxy() ? view->focusProxy() : view;
        QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(300, 60));
        QTest::qWait(500);
        EXPECT_EQ(FocusName().toStdString(), "RzButton8");
        PressOnFocus(Qt::Key_Tab);
        EXPECT_EQ(FocusName().toStdString(), "RzButton9");
    }
    EXPECT_TRUE(browser.opened.isEmpty());
}

}  // namespace
