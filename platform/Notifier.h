// Desktop notifications. The real one speaks the freedesktop notification
// protocol over the D-Bus session bus; tests pass a fake.
#pragma once

#include <QString>

#include <memory>

namespace platform {

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows `summary` and `body` on the desktop. Returns at once; nothing
    // happens where there is no one to show it.
    virtual void notify(const QString& summary, const QString& body) = 0;
};

// org.freedesktop.Notifications on the session bus. Notifications are sent
// in turn from a thread of the notifier's own, so neither a missing bus nor
// a service that is slow to answer ever holds up the caller.
class DesktopNotifier final : public Notifier {
public:
    // `desktopEntry` names the program's desktop entry (its id, without
    // ".desktop"), which also serves as the icon's name.
    DesktopNotifier(QString appName, QString desktopEntry);
    // Gives the notifications not yet handed over EndTimeoutMs, all of them
    // together, and drops what is left then.
    ~DesktopNotifier() override;

    void notify(const QString& summary, const QString& body) override;

    // How long one notification may take to be handed over, and how long the
    // notifier's end waits for all of them.
    static constexpr int CallTimeoutMs = 3000;
    static constexpr int EndTimeoutMs = CallTimeoutMs + 500;

private:
    struct Sender;
    QString appName_;
    QString desktopEntry_;
    std::shared_ptr<Sender> sender_;
};

}  // namespace platform
