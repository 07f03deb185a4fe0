#include "platform/WebPane.h"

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

WebEnginePane::WebEnginePane(QWidget* parent, BrowserLauncher* browser)
    : WebPane(parent), browser_(browser) {
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}

namespace {

CreateWebViewFunction loadModule() {
    const QStringList candidates =
        webEngineModuleCandidates(QCoreApplication::applicationDirPath());
    QStringList errors;
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path)) continue;
        QLibrary module(path);
        // Loaded for the rest of the run: views made by it may live that long.
        if (auto create =
                reinterpret_cast<CreateWebViewFunction>(module.resolve(kCreateWebViewSymbol)))
            return create;
        errors.append(module.errorString());
    }
    // One line for the whole run: the result is kept, so every pane after
    // the first stays hidden without asking again.
    qWarning(
        "web panes: the web-engine module could not be loaded, promotion panes stay hidden "
        "(tried %s)%s",
        qPrintable(candidates.join(QStringLiteral(", "))),
        qPrintable(errors.isEmpty() ? QString()
                                    : QStringLiteral(": ") + errors.join(QStringLiteral("; "))));
    return nullptr;
}

}  // namespace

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

void prepareWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The program keeps no files: not even the shader caches that the
    // engine's compositor and the OpenGL driver would leave in the user's cache.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    if (!qEnvironmentVariableIsSet("MESA_SHADER_CACHE_DISABLE"))
        qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace platform
