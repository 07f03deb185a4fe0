#include "platform/WebPane.h"

#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPalette>
#include <QUrl>
#include <QVBoxLayout>

#include <unistd.h>

#include "platform/WebEngineModule.h"
#include "platform/WebView.h"

namespace platform {

WebPane::WebPane(QWidget* parent) : QWidget(parent) {}

void WebPane::setVisibleProperty(bool visible) {
    setVisible(visible);
}

void WebPane::setTop(int top) {
    move(x(), top);
}

namespace {

// What prepareWebEngine() was told: whether tests may show pages without
// the engine's sandbox.
bool sandboxOffAllowed = false;

// True when the engine, once loaded, would render without its sandbox.
bool engineUnsandboxed() {
    return geteuid() == 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
               .split(u' ', Qt::SkipEmptyParts)
               .contains(QStringLiteral("--no-sandbox"));
}

// One line for the whole run: the result is kept, so every pane after the
// first stays hidden without asking again.
CreateWebViewFunction loadModule() {
    const QStringList candidates =
        webEngineModuleCandidates(QCoreApplication::applicationDirPath());
    QStringList present;
    for (const QString& path : candidates)
        if (QFileInfo::exists(path)) present.append(path);
    // Without the sandbox the module is not even loaded.
    if (!present.isEmpty() && engineUnsandboxed() && !sandboxOffAllowed) {
        qWarning(
            "web panes: the web engine would run without its sandbox (as root, or told so by "
            "QTWEBENGINE_DISABLE_SANDBOX or --no-sandbox); promotion panes stay hidden");
        return nullptr;
    }
    QStringList errors;
    for (const QString& path : present) {
        QLibrary module(path);
        // Loaded for the rest of the run: views made by it may live that long.
        if (auto create =
                reinterpret_cast<CreateWebViewFunction>(module.resolve(kCreateWebViewSymbol)))
            return create;
        errors.append(module.errorString());
    }
    qWarning(
        "web panes: the web-engine module could not be loaded, promotion panes stay hidden "
        "(tried %s)%s",
        qPrintable(candidates.join(QStringLiteral(", "))),
        qPrintable(errors.isEmpty() ? QString()
                                    : QStringLiteral(": ") + errors.join(QStringLiteral("; "))));
    return nullptr;
}

}  // namespace

WebEnginePane::WebEnginePane(QWidget* parent, BrowserLauncher* browser)
    : WebPane(parent), browser_(browser) {
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    keepFocusOut(this);
    // A page that takes the focus by itself, or by a click, hands it back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now || !isAncestorOf(now)) return;
        if (old && !isAncestorOf(old))
            old->setFocus(Qt::OtherFocusReason);
        else
            now->clearFocus();
    });
}

// Tab passes the pane by: neither the pane nor anything the engine puts in
// it, now or later, takes the focus. A page is an advertisement that
// changes every few seconds, and untrusted: the keyboard's keys are not its.
void WebEnginePane::keepFocusOut(QObject* object) {
    if (!object->isWidgetType()) return;
    static_cast<QWidget*>(object)->setFocusPolicy(Qt::NoFocus);
    object->installEventFilter(this);
    for (QObject* child : object->children()) keepFocusOut(child);
}

bool WebEnginePane::eventFilter(QObject* watched, QEvent* event) {
    // A child's own constructor may set a focus policy: look again once it
    // is built.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
        keepFocusOut(static_cast<QChildEvent*>(event)->child());
    return WebPane::eventFilter(watched, event);
}

bool WebEnginePane::ensureView() {
    if (view_) return true;
    if (loadFailed_) return false;
    static const CreateWebViewFunction create = loadModule();
    if (!create) {
        loadFailed_ = true;
        return false;
    }
    view_ = create(this, browser_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_->widget());
    return true;
}

void WebEnginePane::navigate(const QString& url) {
    if (ensureView()) {
        view_->navigate(QUrl(url));
    } else {
        // Without the engine the pane is only a white sheet over the
        // pictures: out of sight, as when there is no promotion at all.
        setVisible(false);
    }
}

void prepareWebEngine(WebEngineSandbox mode) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The program keeps no files: not even the shader caches that the
    // engine's compositor and the OpenGL driver would leave in the user's cache.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    if (!qEnvironmentVariableIsSet("MESA_SHADER_CACHE_DISABLE"))
        qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    sandboxOffAllowed = mode == WebEngineSandbox::OffForTestsAsRoot;
    // Chromium will not start as root with its sandbox at all.
    if (sandboxOffAllowed && geteuid() == 0 &&
        !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace platform
