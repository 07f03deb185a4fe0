// The program on a command line, as a user meets it: the real binary, run
// without a display, and the reading of its arguments.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <thread>
#include <vector>

#include "shell/CommandLine.h"

namespace {

using Action = shell::CommandLine::Action;

TEST(CommandLine, TakesItsOwnOptionsAndQtsAndNothingElse) {
    const struct {
        std::vector<const char*> args;
        Action action;
        bool namesDisplay;
        const char* problem;
    } cases[] = {
        {{}, Action::Run, false, ""},
        {{"--help"}, Action::Help, false, ""},
        {{"-h", "--bogus"}, Action::Help, false, ""},
        {{"-V"}, Action::Version, false, ""},
        {{"-style", "fusion", "--version"}, Action::Version, false, ""},
        {{"-platform", "offscreen"}, Action::Run, true, ""},
        {{"--display", ":1", "-reverse"}, Action::Run, true, ""},
        {{"-style=fusion", "-session", "1234"}, Action::Run, false, ""},
        {{"-name", "x", "-nograb", "-visual", "0x21"}, Action::Run, false, ""},
        {{"--title", "x", "-icon", "omenwise"}, Action::Run, false, ""},
        {{"-stylesheet=a.qss", "-qmljsdebugger=port:1"}, Action::Run, false, ""},
        {{"-qmljsdebugger", "port:1"}, Action::Run, false, ""},
        {{"-platform=offscreen"}, Action::Misuse, false, "unknown option '-platform=offscreen'"},
        {{"--name=x"}, Action::Misuse, false, "unknown option '--name=x'"},
        {{"--frobnicate"}, Action::Misuse, false, "unknown option '--frobnicate'"},
        {{"-reverse=yes"}, Action::Misuse, false, "unknown option '-reverse=yes'"},
        {{"-display"}, Action::Misuse, false, "option '-display' needs a value"},
        {{"2026-12"}, Action::Misuse, false, "unexpected argument '2026-12'"},
        {{"-"}, Action::Misuse, false, "unexpected argument '-'"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"omenwise"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const char* arg : argv) shown += std::string(arg) + ' ';
        SCOPED_TRACE(shown);
        const shell::CommandLine command = shell::ReadCommandLine(int(argv.size()), argv.data());
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.namesDisplay, c.namesDisplay);
        EXPECT_EQ(command.problem, c.problem);
    }
}

// Qt may log from threads of its own while the platform starts, and as the
// watch ends: each message is passed on once, whether it was held or came
// after, and the one that replays the held ones never races one that adds.
// The race is narrow, so the watch ends many times over.
TEST(PlatformStart, PassesOnEveryMessageOfEveryThreadOnce) {
    static std::atomic<int> passedOn;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { ++passedOn; });
    constexpr int kRounds = 200;
    constexpr int kMessages = 1000;
    for (int round = 0; round < kRounds; ++round) {
        passedOn = 0;
        std::atomic<int> sent = 0;
        {
            shell::PlatformStart starting;
            std::thread other([&sent] {
                for (int i = 0; i < kMessages; ++i) {
                    qInfo("message %d", i);
                    ++sent;
                }
            });
            // About half of them held; the watch ends while the rest come.
            QElapsedTimer waited;
            waited.start();
            while (sent < kMessages / 2 && waited.elapsed() < 10000) std::this_thread::yield();
            starting.started();
            other.join();
        }
        if (passedOn != kMessages) {
            ADD_FAILURE() << "round " << round << ": " << passedOn << " of " << kMessages;
            break;
        }
    }
    qInstallMessageHandler(before);
}

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program in an environment without any display, plus `extra`.
Outcome RunProgram(const QStringList& args, const QStringList& extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    for (const QString& setting : extra)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(OMENWISE_PROGRAM), args);
    Outcome outcome;
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        ADD_FAILURE() << "the program did not end within 30 s";
        return outcome;
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal, as by abort()";
    outcome.status = program.exitCode();
    outcome.out = QString::fromUtf8(program.readAllStandardOutput());
    outcome.err = QString::fromUtf8(program.readAllStandardError());
    return outcome;
}

TEST(CommandLine, WithoutADisplayTheProgramAnswersAndEndsCleanly) {
    const struct {
        const char* what;
        QStringList args;
        QStringList env;
        int status;
        const char* out;  // the whole output, or its first line with "…"
        const char* err;  // in the one line on standard error, or "" for none
    } cases[] = {
        {"help", {"--help"}, {}, 0, "Usage: omenwise [OPTION]...…", ""},
        {"version", {"--version"}, {}, 0, "omenwise " OMENWISE_VERSION "\n", ""},
        {"an unknown option", {"--frobnicate"}, {}, 2, "", "unknown option '--frobnicate'"},
        {"an argument", {"today"}, {}, 2, "", "unexpected argument 'today'"},
        {"a value after '=' that Qt would not read",
         {"-platform=offscreen"},
         {},
         2,
         "",
         "unknown option '-platform=offscreen'"},
        {"no display at all", {}, {}, 1, "", "no display"},
        {"a display nobody answers on",
         {},
         {"DISPLAY=:7919"},
         1,
         "",
         "could not connect to display :7919"},
        {"a display named on the command line that nobody answers on",
         {"-display", ":7919"},
         {},
         1,
         "",
         "could not connect to display :7919"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome got = RunProgram(c.args, c.env);
        EXPECT_EQ(got.status, c.status) << got.err.toStdString();
        const QString out = QString::fromUtf8(c.out);
        if (out.endsWith(u'…'))
            EXPECT_TRUE(got.out.startsWith(out.chopped(1) + u'\n')) << got.out.toStdString();
        else
            EXPECT_EQ(got.out, out);
        if (*c.err) {
            EXPECT_TRUE(got.err.startsWith(u"omenwise: ")) << got.err.toStdString();
            EXPECT_EQ(got.err.count(u'\n'), 1) << got.err.toStdString();
            EXPECT_TRUE(got.err.contains(QString::fromUtf8(c.err))) << got.err.toStdString();
            EXPECT_FALSE(got.err.contains(u"Reinstalling")) << got.err.toStdString();
        } else {
            EXPECT_EQ(got.err, QString()) << got.err.toStdString();
        }
    }
}

}  // namespace
