// The program's command line, read before the application object exists:
// --help and --version need no display, and a start without one should say
// so rather than end in the platform plugin's abort.
#pragma once

#include <string>

namespace shell {

struct CommandLine {
    enum class Action { Run, Help, Version, Misuse };
    Action action = Action::Run;
    // Misuse: what was wrong, for one line on standard error.
    std::string problem;
    // Run: the command line names the platform or the display itself
    // (-platform, -display), which then decides whether there is one.
    bool namesDisplay = false;
};

// Reads the arguments. Besides its own -h/--help and -V/--version the
// program takes the options every Qt program does (-platform, -display,
// -style, -session…, also written with two dashes), and nothing else.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// What --help prints.
std::string Usage();
// What --version prints.
std::string Version();

// Why the program cannot show a window here, or empty text when it may try:
// no platform named (QT_QPA_PLATFORM, -platform) and no display to reach
// (DISPLAY, WAYLAND_DISPLAY, -display).
std::string MissingDisplay(const CommandLine& command);

// Watches the start of the window system's platform, from its construction
// until started(): a platform that cannot start (an X display that does not
// answer, say) then ends the process with one line on standard error and
// status 1, instead of Qt's abort with its advice to reinstall. Qt's other
// messages of that moment, from any thread, are passed on once the platform
// has started.
class PlatformStart {
public:
    PlatformStart();
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    // The application object exists: the watch ends.
    void started();
};

}  // namespace shell
