// The boundary between the program and the web-engine module
// (omen_webengine), which the program loads on first use.
#pragma once

#include <QUrl>

class QWidget;

namespace platform {

class BrowserLauncher;

// What a pane may show or go to: an http or https address with a host. The
// program picks the list's pages by it, the module every later navigation.
inline bool IsWebPageAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

class WebView {
public:
    virtual ~WebView() = default;
    virtual QWidget* widget() = 0;
    virtual void navigate(const QUrl& url) = 0;
};

// The module's one entry point: a view as a child of `parent`, which owns it.
// A page's new windows open in the user's browser through `browser` (null:
// they are dropped), which must outlive the view.
using CreateWebViewFunction = WebView* (*)(QWidget* parent, BrowserLauncher* browser);
inline constexpr char kCreateWebViewSymbol[] = "omen_create_web_view";

}  // namespace platform
