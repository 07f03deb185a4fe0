// Fakes for the platform seams, shared by the window suites.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "platform/BrowserLauncher.h"
#include "platform/ErrorHandler.h"
#include "platform/Notifier.h"
#include "platform/Registry.h"

namespace testing_support {

// Records every address instead of starting a browser.
class FakeBrowserLauncher final : public platform::BrowserLauncher {
public:
    bool open(const QString& address) override {
        opened.append(address);
        return succeed;
    }
    QStringList opened;
    bool succeed = true;
};

// Records every error the general error handler would show, for the life of
// the object, instead of opening a message box.
class RecordingErrorReporter final : public platform::ErrorReporter {
public:
    RecordingErrorReporter() { platform::setErrorReporter(this); }
    ~RecordingErrorReporter() override { platform::setErrorReporter(nullptr); }
    void show(const QString& message) override { messages.append(message); }
    QStringList messages;
};

// Records every notification instead of showing it.
class FakeNotifier final : public platform::Notifier {
public:
    void notify(const QString& summary, const QString& body) override {
        shown.append({summary, body});
    }
    QList<QPair<QString, QString>> shown;
};

// A hive without keys, for windows that only read from it: every read finds
// nothing.
class NoRegistry final : public platform::Registry {
public:
    std::unique_ptr<platform::RegistryKey> openKey(const QString&) override { return nullptr; }
};

}  // namespace testing_support
