// Where the program looks for its web-engine module, and what a user gets
// when it is missing: hidden panes and one line naming the paths tried.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "platform/WebEngineModule.h"
#include "platform/WebPane.h"

namespace {

TEST(WebEngineModule, IsLookedUpInTheInstalledLayoutRelativeToTheProgramThenBesideIt) {
    const struct {
        const char* programDir;
        const char* installed;
        const char* beside;
    } cases[] = {
        {"/usr/bin", "/usr/" OMENWISE_TEST_MODULE_DIR "/omen_webengine.so",
         "/usr/bin/omen_webengine.so"},
        {"/opt/ow/bin/", "/opt/ow/" OMENWISE_TEST_MODULE_DIR "/omen_webengine.so",
         "/opt/ow/bin/omen_webengine.so"},
        // A path with a space and a Chinese folder name, as a user's copy may have.
        {"/home/u/我的 程序/bin",
         "/home/u/我的 程序/" OMENWISE_TEST_MODULE_DIR "/omen_webengine.so",
         "/home/u/我的 程序/bin/omen_webengine.so"},
    };
    for (const auto& c : cases) {
        const QStringList got =
            platform::webEngineModuleCandidates(QString::fromUtf8(c.programDir));
        EXPECT_EQ(got, QStringList({QString::fromUtf8(c.installed), QString::fromUtf8(c.beside)}))
            << c.programDir;
    }
}

QStringList warnings;

TEST(WebEngineModule, MissingModuleHidesEveryPaneWithOneLineNamingThePaths) {
    // This suite runs where neither place holds the module.
    for (const QString& path :
         platform::webEngineModuleCandidates(QCoreApplication::applicationDirPath()))
        ASSERT_FALSE(QFileInfo::exists(path)) << path.toStdString();

    QWidget host;
    auto* banner = new platform::WebEnginePane(&host);
    auto* main = new platform::WebEnginePane(&host);
    host.show();
    ASSERT_TRUE(banner->isVisible());

    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    banner->navigate(QStringLiteral("http://127.0.0.1:1/a"));
    main->navigate(QStringLiteral("http://127.0.0.1:1/b"));
    banner->navigate(QStringLiteral("http://127.0.0.1:1/c"));
    qInstallMessageHandler(previous);

    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(main->isVisible());
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    for (const QString& path :
         platform::webEngineModuleCandidates(QCoreApplication::applicationDirPath()))
        EXPECT_TRUE(warnings.first().contains(path)) << warnings.first().toStdString();
}

}  // namespace
