#include "platform/webengine/GuardedPage.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

#include "platform/BrowserLauncher.h"
#include "platform/WebView.h"

namespace webengine {
namespace {

// The engine asks its leave-page question through javaScriptConfirm with this
// text, run through the same translation it uses itself.
QString leavePageQuestion() {
    return QCoreApplication::translate(
        "QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

// Frames inside a page may also hold the documents the engine makes itself
// (about:blank, srcdoc) and what scripts build in memory; never files or
// the engine's own pages.
bool isSubframeAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return platform::IsWebPageAddress(url) || scheme == u"about" || scheme == u"data" ||
           scheme == u"blob";
}

}  // namespace

GuardedPage::GuardedPage(QWebEngineProfile* profile, platform::BrowserLauncher* browser,
                         QObject* parent)
    : QWebEnginePage(profile, parent), browser_(browser) {
    // A new window is never made: a click's window opens in the user's
    // browser, a pop-up nobody asked for goes nowhere. The engine already
    // holds back script windows without a click; the check here does not
    // rely on that.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                const QUrl url = request.requestedUrl();
                if (browser_ && request.isUserInitiated() && platform::IsWebPageAddress(url))
                    browser_->open(url.toString(QUrl::FullyEncoded));
            });
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this,
            [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // An empty authenticator cancels: no password dialog for a page's server.
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator, const QString&) {
                *authenticator = QAuthenticator();
            });
    // printRequested and windowCloseRequested are left unconnected: a page's
    // print() prints nothing and its window.close() closes nothing.
}

void GuardedPage::lockDown(QWebEngineProfile* profile) {
    QWebEngineSettings* settings = profile->settings();
    using S = QWebEngineSettings;
    for (auto [attribute, on] : {
             std::pair{S::JavascriptCanOpenWindows, false},
             std::pair{S::JavascriptCanAccessClipboard, false},
             std::pair{S::JavascriptCanPaste, false},
             std::pair{S::LocalContentCanAccessRemoteUrls, false},
             std::pair{S::LocalContentCanAccessFileUrls, false},
             std::pair{S::PluginsEnabled, false},
             std::pair{S::PdfViewerEnabled, false},
             std::pair{S::FullScreenSupportEnabled, false},
             std::pair{S::ScreenCaptureEnabled, false},
             std::pair{S::AllowWindowActivationFromJavaScript, false},
             std::pair{S::AllowGeolocationOnInsecureOrigins, false},
             std::pair{S::AllowRunningInsecureContent, false},
             std::pair{S::NavigateOnDropEnabled, false},
             std::pair{S::HyperlinkAuditingEnabled, false},
             std::pair{S::PlaybackRequiresUserGesture, true},
             std::pair{S::WebRTCPublicInterfacesOnly, true},
         })
        settings->setAttribute(attribute, on);
    // No address of a page's may start another program (mailto:, custom
    // schemes): only pages the pane can show itself are followed.
    settings->setUnknownUrlSchemePolicy(S::DisallowUnknownUrlSchemes);
    // Nothing a page offers for download is kept: no file is written.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

QWebEnginePage* GuardedPage::createWindow(WebWindowType) {
    return nullptr;
}

QStringList GuardedPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    return {};
}

void GuardedPage::javaScriptAlert(const QUrl&, const QString&) {}

bool GuardedPage::javaScriptConfirm(const QUrl&, const QString& msg) {
    // The leave-page question is answered "leave", so no page can hold up
    // the rotation; a page's own confirm() gets "cancel". A page that asks
    // the very words of the leave-page question is told "yes", which only
    // tells its own script what that script could assume anyway.
    return msg == leavePageQuestion();
}

bool GuardedPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
    return false;
}

void GuardedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                           const QString&) {
    // A page's console is its own business, not the program's error output.
}

bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return isMainFrame ? platform::IsWebPageAddress(url) : isSubframeAddress(url);
}

}  // namespace webengine
