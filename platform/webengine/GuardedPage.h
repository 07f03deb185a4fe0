// A page for untrusted content: whatever a page asks of the program, the
// user or the machine is answered "no" without a word, except a new window
// that follows the user's click, which opens in the user's own browser.
#pragma once

#include <QWebEnginePage>

namespace platform {
class BrowserLauncher;
}

namespace webengine {

class GuardedPage final : public QWebEnginePage {
    Q_OBJECT
public:
    // `browser` (may be null: new windows are then dropped) must outlive the page.
    GuardedPage(QWebEngineProfile* profile, platform::BrowserLauncher* browser,
                QObject* parent = nullptr);

    // The settings every page of an untrusted profile gets.
    static void lockDown(QWebEngineProfile* profile);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    platform::BrowserLauncher* browser_;
};

}  // namespace webengine
