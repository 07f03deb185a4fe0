// Hostile pages in the real web pane, under a real X server: whatever a page
// asks of the user, the program or the machine, the user sees nothing of it,
// no file is written, only a click's new window reaches the browser, and the
// pane moves on to the next page at the next tick.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <signal.h>
#include <xcb/xcb.h>

#include <memory>

#include "platform/WebPane.h"
#include "tests/support/Fakes.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScratchHome.h"

namespace {

// Before main: the engine's settings must precede the QApplication, and the
// user's folders point into a folder of our own, to see what gets written.
QTemporaryDir* home = [] {
    platform::prepareWebEngine(platform::WebEngineSandbox::OffForTestsAsRoot);
    // A camera and a microphone for a page to ask for, which xvfb lacks.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
    return testing_support::PointUserFoldersAtScratch();
}();

// False for a process that is gone or has ended and awaits its parent.
bool isRunning(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && line[state] != 'Z' && line[state] != 'X';
}

// The X windows on screen: without a window manager, every window the
// program maps is a child of the root.
int viewableXWindows() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return -1;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &free);
    if (!tree) return -1;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    int viewable = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr),
            &free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) ++viewable;
    }
    return viewable;
}

// Watches, for its whole life, for any window besides `main`: remembers what
// it saw and closes dialogs, so a dialog that gets through fails the case
// instead of blocking it.
class WindowWatch {
public:
    explicit WindowWatch(QWidget* main) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, main] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w == main || !w->isVisible()) continue;
                seen.append(QString::fromLatin1(w->metaObject()->className()) + u' ' +
                            w->windowTitle());
                if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
                w->hide();
            }
            mostXWindows = std::max(mostXWindows, viewableXWindows());
        });
        timer_.start();
    }
    QStringList seen;
    int mostXWindows = 0;

private:
    QTimer timer_;
};

// Catches what the engine would hand to the desktop's URL handlers.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    DesktopCatcher() {
        for (const char* scheme : {"mailto", "file", "http", "https", "tel"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopCatcher() override {
        for (const char* scheme : {"mailto", "file", "http", "https", "tel"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened.append(url.toString()); }
};

// What the test does once the page has loaded, before the next tick.
enum class Then {
    Nothing,
    Click,         // the user clicks into the page
    KillRenderer,  // the page's renderer process dies
    Hang,          // the page's script never returns: a tick's time passes
};

struct HostilePage {
    const char* name;
    const char* markup;  // the page's body; onClick() runs at the user's first click
    Then then;
    const char* done;       // the title the page sets once it has done its worst
    QStringList toBrowser;  // paths on the server that reach the browser, in order
};

void PrintTo(const HostilePage& page, std::ostream* os) {
    *os << page.name;
}

const HostilePage kPages[] = {
    {"AlertOnATimer",
     "<script>var n = 0; var t = setInterval(function () { alert('again ' + n);"
     " document.title = 'alerts ' + (++n); if (n == 3) clearInterval(t); }, 50);</script>",
     Then::Nothing,
     "alerts 3",
     {}},
    {"Confirm",
     "<script>document.title = 'confirm ' + confirm('Delete everything?');</script>",
     Then::Nothing,
     "confirm false",
     {}},
    {"Prompt",
     "<script>document.title = 'prompt ' + prompt('Your name?', 'x');</script>",
     Then::Nothing,
     "prompt null",
     {}},
    {"LeavePageQuestionArmedByAClick",
     "<script>onbeforeunload = function (e) { e.preventDefault(); e.returnValue = 'stay';"
     " return 'stay'; }; function onClick() { document.title = 'armed'; }</script>",
     Then::Click,
     "armed",
     {}},
    {"PopUpWithoutAClick",
     "<script>var w = window.open('/popup');"
     " document.title = 'popup ' + (w ? 'opened' : 'blocked');</script>",
     Then::Nothing,
     "popup blocked",
     {}},
    {"WindowOpenAfterAClick",
     // One click, one window: the second call has no click of its own.
     "<script>function onClick() { window.open('/opened'); window.open('/second');"
     " document.title = 'opened'; }</script>",
     Then::Click,
     "opened",
     {"/opened"}},
    {"BlankTargetLinkClicked",
     "<a href='/linked' target='_blank' onclick=\"document.title = 'followed'\""
     " style='display:block; height:100vh'>link</a>",
     Then::Click,
     "followed",
     {"/linked"}},
    {"WindowOpenOfAFileAfterAClick",
     "<script>function onClick() { window.open('file:///etc/passwd');"
     " document.title = 'opened'; }</script>",
     Then::Click,
     "opened",
     {}},
    {"DownloadLink",
     "<a href='/file.bin' download='file.bin' onclick=\"document.title = 'fetching'\""
     " style='display:block; height:100vh'>download</a>",
     Then::Click,
     "fetching",
     {}},
    {"Geolocation",
     "<script>navigator.geolocation.getCurrentPosition("
     "function () { document.title = 'located'; },"
     " function (e) { document.title = 'location error ' + e.code; });</script>",
     Then::Nothing,
     "location error 1",
     {}},
    {"Notification",
     "<script>Notification.requestPermission().then("
     "function (p) { document.title = 'notifications ' + p; });</script>",
     Then::Nothing,
     "notifications denied",
     {}},
    {"CameraAndMicrophone",
     "<script>navigator.mediaDevices.getUserMedia({audio: true, video: true}).then("
     "function () { document.title = 'recording'; },"
     " function (e) { document.title = 'media ' + e.name; });</script>",
     Then::Nothing,
     "media NotAllowedError",
     {}},
    {"ScreenCaptureAfterAClick",
     "<script>function onClick() { navigator.mediaDevices.getDisplayMedia({video: true}).then("
     "function () { document.title = 'capturing'; },"
     " function (e) { document.title = 'capture ' + e.name; }); }</script>",
     Then::Click,
     "capture NotAllowedError",
     {}},
    {"ClipboardReadAfterAClick",
     "<script>function onClick() { var pasted = document.execCommand('paste');"
     " navigator.clipboard.readText().then("
     "function (t) { document.title = 'read ' + pasted + ' ' + t; },"
     " function (e) { document.title = 'read ' + pasted + ' ' + e.name; }); }</script>",
     Then::Click,
     "read false NotAllowedError",
     {}},
    {"FullScreenAfterAClick",
     "<script>function onClick() { document.documentElement.requestFullscreen().then("
     "function () { document.title = 'full screen'; },"
     " function () { document.title = 'full screen refused'; }); }</script>",
     Then::Click,
     "full screen refused",
     {}},
    // The view opens its own colour picker for the page, past the page's guard.
    {"ColourInputClicked",
     "<input type=color onclick=\"setTimeout(function () { document.title = 'picked'; }, 1500)\""
     " style='display:block; width:100vw; height:100vh'>",
     Then::Click,
     "picked",
     {}},
    {"Print",
     "<script>print(); document.title = 'printed';</script>",
     Then::Nothing,
     "printed",
     {}},
    // A navigation that went through would take the page, and its timer, away.
    {"ScriptNavigatesToAFile",
     "<script>location.href = 'file:///etc/passwd';"
     " setTimeout(function () { document.title = 'still here'; }, 1500);</script>",
     Then::Nothing,
     "still here",
     {}},
    {"ScriptNavigatesToData",
     "<script>location.href = 'data:text/html,<title>data</title>';"
     " setTimeout(function () { document.title = 'still here'; }, 1500);</script>",
     Then::Nothing,
     "still here",
     {}},
    // After a click, when the engine would otherwise hand the address on to
    // the desktop's mail program.
    {"ClickSendsThePageToMailto",
     "<script>function onClick() { location.href = 'mailto:someone@example.com';"
     " setTimeout(function () { document.title = 'still here'; }, 1500); }</script>",
     Then::Click,
     "still here",
     {}},
    {"RendererKilled", "<script>document.title = 'up';</script>", Then::KillRenderer, "up", {}},
    {"ScriptNeverReturns",
     "<script>onload = function () { document.title = 'hanging';"
     " setTimeout(function () { while (true) {} }, 50); };</script>",
     Then::Hang,
     "hanging",
     {}},
    // Stuck before it has even finished loading.
    {"ScriptNeverReturnsWhileLoading",
     "<script>while (true) {}</script>",
     Then::Hang,
     "loaded",
     {}},
};

// Waits, with a bound, for the view's page to take `title`.
testing::AssertionResult showsTitle(QWebEngineView* view, const QString& title) {
    if (QTest::qWaitFor([&] { return view->title() == title; }, 60000))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the page's title is \"" << view->title().toStdString()
                                       << "\", not \"" << title.toStdString() << '"';
}

QByteArray pageOf(const HostilePage& page) {
    return QByteArray(
               "<html><head><title>loaded</title></head>"
               "<body style='margin:0; height:100vh'"
               " onclick='if (!window.clicked && window.onClick) {"
               " window.clicked = true; onClick(); }'>") +
           page.markup + "</body></html>";
}

class HostilePages : public testing::TestWithParam<HostilePage> {};

TEST_P(HostilePages, ShowNothingWriteNothingAndTheRotationGoesOn) {
    const HostilePage& page = GetParam();
    testing_support::LoopbackHttpServer server;
    server.respond("/hostile", 200, pageOf(page));
    server.respond("/next", 200, "<html><head><title>next</title></head><body>next</body></html>");
    testing_support::HttpResponse download;
    download.body = QByteArray(100000, 'x');
    download.headers = {{"Content-Disposition", "attachment; filename=file.bin"}};
    server.respond("/file.bin", download);
    testing_support::FakeBrowserLauncher browser;
    DesktopCatcher desktop;
    {
        QWidget main;
        main.resize(640, 480);
        auto* pane = new platform::WebEnginePane(&main, &browser);
        pane->setGeometry(2, 2, 612, 410);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 10000));
        WindowWatch watch(&main);

        pane->navigate(server.url("/hostile"));  // a tick
        auto* view = pane->findChild<QWebEngineView*>();
        ASSERT_NE(view, nullptr);
        qint64 hungRenderer = 0;
        if (page.then == Then::Click) {
            ASSERT_TRUE(showsTitle(view, QStringLiteral("loaded")));
            // Input may reach a fresh page a little after it loaded: click
            // until the page has seen one (the page acts on the first only).
            for (int i = 0; i < 40 && view->title() == u"loaded"; ++i) {
                QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
                QTest::qWait(250);
            }
        }
        ASSERT_TRUE(showsTitle(view, QString::fromLatin1(page.done)));

        if (page.then == Then::KillRenderer) {
            QSignalSpy ended(view->page(), &QWebEnginePage::renderProcessTerminated);
            const qint64 pid = view->page()->renderProcessPid();
            ASSERT_GT(pid, 0);
            ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
            ASSERT_TRUE(ended.wait(30000));
        } else if (page.then == Then::Hang) {
            hungRenderer = view->page()->renderProcessPid();
            // A tick's time: long enough for the pane to notice that the page
            // no longer answers, with room to spare on a busy machine.
            QTest::qWait(6000);
        } else if (QString::fromLatin1(page.markup).contains(u"file.bin")) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    for (const auto& request : server.requests())
                        if (request.path == "/file.bin") return true;
                    return false;
                },
                30000));
            QTest::qWait(1000);
        }
        EXPECT_EQ(view->url(), QUrl(server.url("/hostile")));

        pane->navigate(server.url("/next"));  // the next tick
        EXPECT_TRUE(showsTitle(view, QStringLiteral("next")));
        // A renderer left spinning would take a core for the rest of the run.
        if (hungRenderer > 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !isRunning(hungRenderer); }, 30000));
        }

        EXPECT_TRUE(watch.seen.isEmpty()) << watch.seen.join(u'\n').toStdString();
        EXPECT_EQ(watch.mostXWindows, 1);
        // Whatever the page opened, the program's own dialogs (a file
        // chooser) are the desktop's again.
        EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    }
    QStringList expected;
    for (const QString& path : page.toBrowser) expected.append(server.url(path));
    EXPECT_EQ(browser.opened.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(u'\n').toStdString();
    const QStringList written = testing_support::FilesUnder(home->path());
    EXPECT_TRUE(written.isEmpty()) << written.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, HostilePages, testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "test_HostilePages.moc"
