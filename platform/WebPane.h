// A web-browser pane inside a window: shows one page at a time, loaded in the
// background. The program uses WebEnginePane; tests use a recording fake.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

class BrowserLauncher;
class WebView;

class WebPane : public QWidget {
    Q_OBJECT
public:
    explicit WebPane(QWidget* parent = nullptr);

    // Starts loading `url` and returns at once.
    virtual void navigate(const QString& url) = 0;
    // The browser's own Visible property: false takes its page out of sight.
    virtual void setVisibleProperty(bool visible);
    // Moves the pane within its parent, keeping its left edge.
    virtual void setTop(int top);
};

// Creates a pane as a child of `parent`; the parent owns it.
using WebPaneFactory = std::function<WebPane*(QWidget* parent)>;

// The real pane on Qt WebEngine. Until the first navigation it is a plain
// white widget: the browser engine is loaded only then, from its own module,
// so a program whose panes never show a page never pays for the engine. Each
// pane browses off the record: no cookies, cache or history reach the disk.
// Its pages are untrusted: they get no dialogs, permissions, downloads or
// windows of their own, and never the keyboard's focus (Tab passes the pane
// by; a click into a page leaves the keys with the control that had them); a
// window a user's click asks for opens through `browser` (null: nowhere),
// which must outlive the pane. Without the engine's sandbox, or without the
// module, the pane hides on its first navigation.
class WebEnginePane final : public WebPane {
    Q_OBJECT
public:
    explicit WebEnginePane(QWidget* parent = nullptr, BrowserLauncher* browser = nullptr);
    void navigate(const QString& url) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ensureView();
    void keepFocusOut(QObject* object);
    BrowserLauncher* browser_;
    WebView* view_ = nullptr;
    bool loadFailed_ = false;
};

// A pane that never shows anything, for windows built without a factory.
class BlankWebPane final : public WebPane {
    Q_OBJECT
public:
    using WebPane::WebPane;
    void navigate(const QString&) override {}
};

// Whether a pane may show pages with the engine running without its
// sandbox. Chromium will not run as root with its sandbox; a program run as
// root, or told to go without the sandbox (QTWEBENGINE_DISABLE_SANDBOX, or
// --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS), would render untrusted pages
// unsandboxed, so it keeps its panes hidden. Only tests and the screenshot
// tool, which show pages of their own from loopback as root as CI runs them,
// may turn the sandbox off.
enum class WebEngineSandbox { Required, OffForTestsAsRoot };

// Must run before the QApplication is created: the engine needs shared
// OpenGL contexts when it is loaded late, and shader caches on disk are
// turned off.
void prepareWebEngine(WebEngineSandbox sandbox = WebEngineSandbox::Required);

}  // namespace platform
