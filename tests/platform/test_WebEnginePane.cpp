// The real web pane under a real X server (xvfb): a page from a loopback
// server loads into it, and the engine writes nothing to the user's folders.
#include <gtest/gtest.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/WebPane.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScratchHome.h"

namespace {

// Before main: the engine's settings must precede the QApplication, and the
// user's folders point into a folder of our own, to see what gets written.
QTemporaryDir* home = [] {
    platform::prepareWebEngine(platform::WebEngineSandbox::OffForTestsAsRoot);
    return testing_support::PointUserFoldersAtScratch();
}();

TEST(WebEnginePane, ShowsALoopbackPageOffTheRecord) {
    testing_support::LoopbackHttpServer server;
    server.respond("/page", 200,
                   "<html><head><title>Loopback page</title></head><body>hello</body></html>");
    {
        QWidget host;
        host.resize(640, 480);
        auto* pane = new platform::WebEnginePane(&host);
        pane->setGeometry(2, 2, 612, 410);
        host.show();
        // A plain widget until the first page: the engine is not loaded yet.
        EXPECT_EQ(pane->findChild<QWebEngineView*>(), nullptr);

        pane->navigate(server.url("/page"));
        auto* view = pane->findChild<QWebEngineView*>();
        ASSERT_NE(view, nullptr);
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        ASSERT_TRUE(loaded.wait(60000));
        EXPECT_TRUE(loaded.first().first().toBool());
        EXPECT_EQ(view->title(), QStringLiteral("Loopback page"));
        EXPECT_TRUE(view->page()->profile()->isOffTheRecord());
        EXPECT_EQ(view->size(), pane->size());

        pane->setVisibleProperty(false);
        pane->setTop(-1000);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(pane->geometry(), QRect(2, -1000, 612, 410));
    }
    const QStringList written = testing_support::FilesUnder(home->path());
    EXPECT_TRUE(written.isEmpty()) << written.join(u'\n').toStdString();
}

// A page's context menu holds nothing that opens, saves or inspects: only
// moving about the pane's history and copying.
TEST(WebEnginePane, ContextMenuOffersOnlyBackForwardReloadAndCopy) {
    testing_support::LoopbackHttpServer server;
    server.respond("/page", 200,
                   "<html><head><title>menu</title></head><body style='height:100vh'>"
                   "<a href='/elsewhere'><img src='/picture.png' width=400 height=300></a>"
                   "</body></html>");
    QWidget host;
    host.resize(640, 480);
    auto* pane = new platform::WebEnginePane(&host);
    pane->setGeometry(2, 2, 612, 410);
    host.show();
    pane->navigate(server.url("/page"));
    auto* view = pane->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->title() == u"menu"; }, 60000));

    // The menu runs a loop of its own: read it and close it from a timer.
    QStringList offered;
    QTimer reader;
    reader.setInterval(20);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (action->isVisible() && !action->isSeparator()) offered.append(action->text());
            menu->close();
        }
    });
    reader.start();
    // Over a link and a picture: where a browser offers the most.
    for (int i = 0; i < 40 && offered.isEmpty(); ++i) {
        QTest::mouseClick(view->focusProxy(), Qt::RightButton, {}, QPoint(100, 100));
        QTest::qWait(250);
    }
    EXPECT_EQ(offered.join(u' ').toStdString(), "后退 前进 刷新 复制");
}

}  // namespace
