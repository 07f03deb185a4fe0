#include <cstdio>

#include "platform/ErrorHandler.h"
#include "platform/WebPane.h"
#include "shell/CommandLine.h"
#include "shell/Startup.h"

namespace {

// Prints `text` to standard output; false when it could not be written.
bool print(const std::string& text) {
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const shell::CommandLine command = shell::ReadCommandLine(argc, argv);
    switch (command.action) {
        case shell::CommandLine::Action::Help:
            return print(shell::Usage()) ? 0 : 1;
        case shell::CommandLine::Action::Version:
            return print(shell::Version()) ? 0 : 1;
        case shell::CommandLine::Action::Misuse:
            std::fprintf(stderr, "omenwise: %s (omenwise --help lists the options)\n",
                         command.problem.c_str());
            return 2;
        case shell::CommandLine::Action::Run:
            break;
    }
    if (const std::string missing = shell::MissingDisplay(command); !missing.empty()) {
        std::fprintf(stderr, "omenwise: %s\n", missing.c_str());
        return 1;
    }

    platform::prepareWebEngine();
    shell::PlatformStart starting;
    platform::Application app(argc, argv);
    starting.started();
    shell::InitApplication(app);
    const auto program = shell::CreateProgram();
    program->Frmmain->show();
    shell::StartReminders(*program);
    return app.exec();
}
