// Untrusted pages are never rendered by an engine without its sandbox. This
// suite runs where the web-engine module is found, as the program does, so
// that only the missing sandbox can be what keeps the pages away.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

#include "platform/WebEngineModule.h"
#include "platform/WebPane.h"

namespace {

// As root (as CI runs) the engine has no sandbox anyway; as anyone else it
// is told to go without one, as a user could tell it.
const bool unsandboxed = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

QStringList warnings;

TEST(WebEngineSandbox, WithoutItThePanesStayHiddenAndTheEngineIsNeverLoaded) {
    ASSERT_TRUE(unsandboxed);
    const QStringList candidates =
        platform::webEngineModuleCandidates(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(std::any_of(candidates.begin(), candidates.end(), [](const QString& path) {
        return QFileInfo::exists(path);
    })) << "the module is where the program finds it";

    QWidget host;
    auto* banner = new platform::WebEnginePane(&host);
    auto* main = new platform::WebEnginePane(&host);
    host.show();
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    banner->navigate(QStringLiteral("http://127.0.0.1:1/a"));
    main->navigate(QStringLiteral("http://127.0.0.1:1/b"));
    qInstallMessageHandler(previous);

    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(banner->findChildren<QWidget*>().size(), 0) << "no view was made";
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.first().contains(u"without its sandbox"))
        << warnings.first().toStdString();
}

}  // namespace
