// The desktop notifier against a notification service on a session bus of
// the test's own (dbus-run-session): a small stand-in that records what it
// is asked to show, so no notification ever reaches a real desktop.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Notifier.h"

namespace {

class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString appName, icon, summary, body;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Shown> shown;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        Q_UNUSED(replacesId);
        Q_UNUSED(actions);
        shown.append({appName, icon, summary, body, hints, timeout});
        return uint(shown.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

// The service sits on a connection of its own, as a real one would.
class DesktopNotifier : public testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus: run under dbus-run-session";
    }
    bool startService() {
        serviceBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-service")));
        return serviceBus->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                          QDBusConnection::ExportAllSlots) &&
               serviceBus->registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    void TearDown() override {
        if (!serviceBus) return;
        serviceBus->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        serviceBus->unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-service"));
    }

    FakeNotificationService service;
    std::unique_ptr<QDBusConnection> serviceBus;
};

TEST_F(DesktopNotifier, TheServiceShowsWhatWasSentWithTheProgramsName) {
    ASSERT_TRUE(startService());
    platform::DesktopNotifier notifier(QStringLiteral("Omenwise"),
                                       QStringLiteral("example.omenwise.Omenwise"));
    notifier.notify(QStringLiteral("今天：奶奶生日"), QStringLiteral("农历三月初八 · 80 周岁"));
    // The service answers on this thread only once the test lets events
    // run: had notify() waited for it, it would not have returned by now.
    EXPECT_TRUE(service.shown.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(service.shown.size(), 1, 10000);
    const FakeNotificationService::Shown& shown = service.shown.front();
    EXPECT_EQ(shown.appName, QStringLiteral("Omenwise"));
    EXPECT_EQ(shown.icon, QStringLiteral("example.omenwise.Omenwise"));
    EXPECT_EQ(shown.summary, QStringLiteral("今天：奶奶生日"));
    EXPECT_EQ(shown.body, QStringLiteral("农历三月初八 · 80 周岁"));
    EXPECT_EQ(shown.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("example.omenwise.Omenwise"));
    EXPECT_EQ(shown.timeout, -1);
}

TEST_F(DesktopNotifier, WithoutAServiceNothingHappensAndNothingWaits) {
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.Notifications")));
    {
        platform::DesktopNotifier notifier(QStringLiteral("Omenwise"), QStringLiteral("x"));
        notifier.notify(QStringLiteral("a"), QStringLiteral("b"));
    }  // its end waits for the refused call, and is done
    SUCCEED();
}

// A bus that takes the connection and never says a word, as one left over
// from a session that is gone can: connecting to it hangs. Notifications
// queued for it may hold up the program's end once, never once each.
// The bus is chosen when first used, so this runs in a process of its own.
[[noreturn]] void EndNotifyingOverASilentBus() {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("bus")));
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 16) != 0) {
        std::fprintf(stderr, "no socket to be the bus: %s\n", std::strerror(errno));
        std::_Exit(3);
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);

    constexpr int kNotifications = 5;
    QElapsedTimer ending;
    {
        platform::DesktopNotifier notifier(QStringLiteral("Omenwise"), QStringLiteral("x"));
        for (int i = 0; i < kNotifications; ++i)
            notifier.notify(QStringLiteral("今天：%1").arg(i), QStringLiteral("b"));
        ending.start();
    }
    const qint64 ms = ending.elapsed();
    const bool reached = ::accept(server, nullptr, nullptr) >= 0;  // the notifier came to this bus
    std::fprintf(stderr, "the notifier ended after %lld ms%s\n", static_cast<long long>(ms),
                 reached ? "" : ", and never came to the silent bus");
    dir.remove();
    // Its thread is still connecting: end here rather than wait for it.
    std::_Exit(!reached ? 2 : ms < 2 * platform::DesktopNotifier::EndTimeoutMs ? 0 : 1);
}

TEST(DesktopNotifierDeathTest, ASilentBusHoldsUpTheEndOnceNotOncePerNotification) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndNotifyingOverASilentBus(), testing::ExitedWithCode(0), "");
}

}  // namespace

#include "test_DesktopNotifier.moc"
