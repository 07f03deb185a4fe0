// Renders every window of the program to PNG files, without a display:
//   screenshots [--scale=N] OUTPUT_DIR [NAME...]
// With names, only those windows are rendered. --scale=2 renders them as a
// desktop scaled to twice the size shows them, at twice the pixels.
#include <QDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/ErrorHandler.h"
#include "platform/WebPane.h"
#include "shell/Startup.h"
#include "tools/screenshots/Renderers.h"

int main(int argc, char** argv) {
    // The pictures must not depend on the machine's display or its scaling.
    // The screen holds every window at twice the scale too: on a smaller one
    // the resizable main window would shrink to fit it.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OMENWISE_SCREENSHOT_SCREEN);
    QByteArray scale = "1";
    if (argc > 1 && qstrncmp(argv[1], "--scale=", 8) == 0) {
        scale = QByteArray(argv[1] + 8);
        --argc;
        std::copy(argv + 2, argv + argc + 2, argv + 1);
    }
    // The factor must be known before the application exists.
    if (scale.toDouble() <= 0) {
        std::fprintf(stderr, "screenshots: bad scale %s\n", scale.constData());
        return 2;
    }
    qputenv("QT_SCALE_FACTOR", scale);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The promotion demo shows only the repository's own pages, from
    // loopback; as root, as CI runs it, the engine can have no sandbox.
    platform::prepareWebEngine(platform::WebEngineSandbox::OffForTestsAsRoot);
    platform::Application app(argc, argv);
    shell::InitApplication(app);

    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        err << "usage: screenshots [--scale=N] OUTPUT_DIR [NAME...]\n";
        return 2;
    }
    const QDir out(args.front());
    if (!QDir().mkpath(out.path())) {
        err << "screenshots: cannot create " << out.path() << "\n";
        return 1;
    }
    const QStringList only = args.mid(1);

    screenshots::NoBrowser browser;
    platform::FixedClock clock(46367.0 + 14.33 / 24);  // 11 December 2026, 14:20 (未时)
    screenshots::Context context;
    context.services.browser = &browser;
    context.services.clock = &clock;

    int failures = 0;
    for (const auto& renderer : screenshots::renderers()) {
        if (!only.isEmpty() && !only.contains(renderer.name)) continue;
        QWidget* window = renderer.make(context);
        window->show();
        QCoreApplication::processEvents();
        const QString file = out.filePath(renderer.name + ".png");
        if (window->grab().save(file)) {
            QTextStream(stdout) << file << "\n";
        } else {
            err << "screenshots: cannot write " << file << "\n";
            ++failures;
        }
        delete window;
    }
    return failures == 0 ? 0 : 1;
}
