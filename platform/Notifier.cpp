#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

// Shared by the notifier and its thread, so that a thread the notifier had
// to leave behind still has it.
struct DesktopNotifier::Sender {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QDBusMessage> queue;
    bool ending = false;     // the notifier is going: send what is queued, then stop
    bool abandoned = false;  // its deadline has passed: start nothing more
    bool finished = false;
    std::thread thread;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return !queue.empty() || ending; });
            if (abandoned || queue.empty()) break;
            const QDBusMessage call = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            // Connecting is the part that can hang (a bus address left over
            // from a session that is gone): it happens here, never on the
            // caller's thread.
            QDBusConnection bus = QDBusConnection::sessionBus();
            if (bus.isConnected()) bus.call(call, QDBus::Block, CallTimeoutMs);
            lock.lock();
        }
        finished = true;
        changed.notify_all();
    }
};

DesktopNotifier::DesktopNotifier(QString appName, QString desktopEntry)
    : appName_(std::move(appName)),
      desktopEntry_(std::move(desktopEntry)),
      sender_(std::make_shared<Sender>()) {}

DesktopNotifier::~DesktopNotifier() {
    std::unique_lock lock(sender_->mutex);
    if (!sender_->thread.joinable()) return;
    sender_->ending = true;
    sender_->changed.notify_all();
    // One deadline for everything still to send: a bus that never answers
    // must not hold up the end of the program once per notification.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(EndTimeoutMs);
    const bool done =
        sender_->changed.wait_until(lock, deadline, [this] { return sender_->finished; });
    // Past it, the call in progress is left to end by itself (the process's
    // exit, at the latest) and no other is begun.
    if (!done) sender_->abandoned = true;
    lock.unlock();
    if (done)
        sender_->thread.join();
    else
        sender_->thread.detach();
}

void DesktopNotifier::notify(const QString& summary, const QString& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), desktopEntry_);
    call << appName_ << uint(0) << desktopEntry_ << summary << body << QStringList() << hints
         << int(-1);

    std::lock_guard lock(sender_->mutex);
    sender_->queue.push_back(std::move(call));
    if (!sender_->thread.joinable())
        sender_->thread = std::thread([sender = sender_] { sender->run(); });
    sender_->changed.notify_all();
}

}  // namespace platform
