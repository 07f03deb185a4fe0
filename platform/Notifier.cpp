#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

struct DesktopNotifier::Sending {
    std::mutex mutex;
    std::vector<std::pair<std::thread, std::future<void>>> threads;
};

DesktopNotifier::DesktopNotifier(QString appName, QString desktopEntry)
    : appName_(std::move(appName)),
      desktopEntry_(std::move(desktopEntry)),
      sending_(std::make_unique<Sending>()) {}

DesktopNotifier::~DesktopNotifier() {
    std::lock_guard lock(sending_->mutex);
    for (auto& [thread, done] : sending_->threads) {
        // A bus that never answers must not hold up the end of the program;
        // such a thread is left to the process's exit.
        if (done.wait_for(std::chrono::milliseconds(CallTimeoutMs + 500)) == std::future_status::ready)
            thread.join();
        else
            thread.detach();
    }
}

void DesktopNotifier::notify(const QString& summary, const QString& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), desktopEntry_);
    call << appName_ << uint(0) << desktopEntry_ << summary << body << QStringList() << hints
         << int(-1);

    std::packaged_task<void()> task([call] {
        // Connecting is the part that can hang (a bus address left over from
        // a session that is gone): it happens here, never on the caller's thread.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        bus.call(call, QDBus::Block, CallTimeoutMs);
    });
    std::future<void> done = task.get_future();
    std::lock_guard lock(sending_->mutex);
    sending_->threads.emplace_back(std::thread(std::move(task)), std::move(done));
}

}  // namespace platform
