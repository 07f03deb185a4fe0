// The desktop notifier against a notification service on a session bus of
// the test's own (dbus-run-session): a small stand-in that records what it
// is asked to show, so no notification ever reaches a real desktop.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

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

}  // namespace

#include "test_DesktopNotifier.moc"
