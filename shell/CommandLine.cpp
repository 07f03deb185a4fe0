#include "shell/CommandLine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

namespace shell {
namespace {

// The options Qt takes out of the command line itself. Those with a value
// take the next argument; only -style, -stylesheet and -qmljsdebugger also
// take one after "=" (-style=fusion). Qt leaves any other spelling, such as
// -platform=offscreen, to the program, so it is refused as unknown here
// rather than taken for a platform Qt never sees.
struct QtOption {
    std::string_view name;
    bool separateValue;  // -style fusion
    bool equalsValue;    // -style=fusion
};
constexpr QtOption kQtOptions[] = {
    // QCoreApplication
    {"qmljsdebugger", true, true},
    // QGuiApplication
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},
    {"reverse", false, false},
    {"session", true, false},
    {"style", true, true},
    {"testability", false, false},
    // QGuiApplication, on X11 only
    {"geometry", true, false},
    {"icon", true, false},
    {"title", true, false},
    // the X11 platform plugin
    {"display", true, false},
    {"dograb", false, false},
    {"name", true, false},
    {"nograb", false, false},
    {"visual", true, false},
    // QApplication
    {"stylesheet", true, true},
    {"widgetcount", false, false},
};

const QtOption* qtOption(std::string_view name) {
    for (const QtOption& option : kQtOptions)
        if (option.name == name) return &option;
    return nullptr;
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
    CommandLine command;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            command.action = CommandLine::Action::Help;
            return command;
        }
        if (arg == "-V" || arg == "--version") {
            command.action = CommandLine::Action::Version;
            return command;
        }
        // Qt reads "--style" as "-style".
        std::string_view name = arg;
        if (name.size() > 1 && name[0] == '-')
            name.remove_prefix(name.size() > 2 && name[1] == '-' ? 2 : 1);
        else
            name = {};
        const std::size_t equals = name.find('=');
        const std::string_view bare = name.substr(0, equals);
        const QtOption* option = name.empty() ? nullptr : qtOption(bare);
        if (!option || (equals != std::string_view::npos && !option->equalsValue)) {
            command.action = CommandLine::Action::Misuse;
            command.problem = arg.size() > 1 && arg[0] == '-'
                                  ? "unknown option '" + std::string(arg) + "'"
                                  : "unexpected argument '" + std::string(arg) + "'";
            return command;
        }
        if (option->separateValue && equals == std::string_view::npos) {
            if (i + 1 >= argc) {
                command.action = CommandLine::Action::Misuse;
                command.problem = "option '" + std::string(arg) + "' needs a value";
                return command;
            }
            ++i;
        }
        if (bare == "platform" || bare == "display") command.namesDisplay = true;
    }
    return command;
}

std::string Usage() {
    return "Usage: omenwise [OPTION]...\n"
           "Omen readings and a perpetual Chinese lunar calendar, in a desktop window.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -V, --version  print the version and exit\n"
           "\n"
           "It also takes the options of every Qt program, such as -display and -style.\n";
}

std::string Version() {
    return "omenwise " OMENWISE_VERSION "\n";
}

std::string MissingDisplay(const CommandLine& command) {
    if (command.namesDisplay || isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") ||
        isSet("WAYLAND_DISPLAY"))
        return {};
    return "no display: Omenwise is a desktop program and needs an X11 or Wayland session "
           "(DISPLAY and WAYLAND_DISPLAY are unset)";
}

namespace {

struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
};
// Qt's threads may log while the platform starts, and after: the lock keeps
// the list whole while one thread adds and another replays it.
std::mutex heldLock;
QList<Held>* held = nullptr;
QtMessageHandler passOn = nullptr;

void passStraightOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (passOn)
        passOn(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(heldLock);
    // A thread that came here as the watch ended.
    if (!held) {
        lock.unlock();
        passStraightOn(type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        held->append({type, QByteArray(context.category), text});
        return;
    }
    // The platform's own warnings say what went wrong; its fatal message
    // adds only the advice to reinstall.
    QString why;
    for (const Held& message : *held)
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            why = message.text;
            break;
        }
    std::fprintf(stderr, "omenwise: the window system could not be reached%s%s\n",
                 why.isEmpty() ? "" : ": ", why.simplified().toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

PlatformStart::PlatformStart() {
    const std::lock_guard lock(heldLock);
    held = new QList<Held>;
    passOn = qInstallMessageHandler(holdOrEnd);
}

PlatformStart::~PlatformStart() {
    started();
}

void PlatformStart::started() {
    std::unique_ptr<QList<Held>> messages;
    {
        const std::lock_guard lock(heldLock);
        if (!held) return;
        qInstallMessageHandler(passOn);
        messages.reset(held);
        held = nullptr;
    }
    for (Held& message : *messages) {
        QMessageLogContext context;
        context.category = message.category.constData();
        passStraightOn(message.type, context, message.text);
    }
}

}  // namespace shell
