#include "shell/Startup.h"

#include <QIcon>
#include <QTimer>

#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/WebPane.h"
#include "shell/Reminders.h"

namespace shell {

void InitApplication(QApplication& app) {
    // The name alone, not a display name: Qt appends a display name to every
    // window title, and each window's caption is meant to stand as given.
    app.setApplicationName(QStringLiteral("Omenwise"));
    app.setApplicationVersion(QStringLiteral(OMENWISE_VERSION));
    // The id ties the windows to the installed desktop entry (Wayland's app
    // id, the desktop's task list); the icon then comes from the theme the
    // entry installed it into, or from our own copy when run from a build.
    QGuiApplication::setDesktopFileName(QStringLiteral(OMENWISE_APP_ID));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(OMENWISE_APP_ID),
                                                    QIcon(QStringLiteral(":/shell/omenwise.svg"))));
    platform::InstallFontSubstitutions();
}

std::unique_ptr<Program> CreateProgram(const QString& promoServer) {
    auto program = std::make_unique<Program>();
    Services services;
    services.browser = &program->browser;
    services.clock = &program->clock;
    services.registry = &program->registry;
    services.anniversaries = &program->anniversaries;
    program->notifier = std::make_unique<platform::DesktopNotifier>(
        QStringLiteral("Omenwise"), QStringLiteral(OMENWISE_APP_ID));
    services.promoServer = promoServer;
    services.IdHTTP1 = &program->IdHTTP1;
    services.IdHTTP2 = &program->IdHTTP2;
    services.webPanes = [browser = services.browser](QWidget* parent) -> platform::WebPane* {
        return new platform::WebEnginePane(parent, browser);
    };
    program->Frmmain = std::make_unique<Unt_Main::TFrmmain>(services);
    return program;
}

void StartReminders(Program& program) {
    QTimer::singleShot(0, program.Frmmain.get(), [&program] {
        platform::guarded([&program] {
            RemindOfAnniversaries(program.anniversaries, program.clock, *program.notifier);
        });
    });
}

}  // namespace shell
