// The web-engine module: loaded by WebEnginePane on its first navigation, so
// that only a program that shows a page links the engine.
#include <QAction>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "platform/WebView.h"
#include "platform/webengine/GuardedPage.h"

namespace {

// How often the page is asked whether it still answers, and how long an
// answer may take before the page counts as hung. A page's script that runs
// for this long has taken over its renderer; the pane gives up on it.
constexpr int kProbeIntervalMs = 1000;
constexpr qint64 kHangMs = 3000;

// Qt asks whether a dialog is to be the desktop's own (a GTK colour chooser,
// say, which no filter here could keep off the screen) as the dialog is
// built, shown and hidden, and only the application-wide attribute holds
// from its first moment to its last. It is on only while a dialog of a view
// lives, which for the colour picker is a moment: answered as it opens, it
// is deleted soon after. The program's own dialogs, a file chooser say, stay
// the desktop's.
void keepOffTheDesktopsDialogs(QWidget* dialog) {
    static int alive = 0;
    if (alive++ == 0) QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QObject::connect(dialog, &QObject::destroyed, [] {
        if (--alive == 0) QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    });
}

class OffTheRecordView final : public QWidget, public platform::WebView {
public:
    OffTheRecordView(QWidget* parent, platform::BrowserLauncher* browser)
        // A profile without a storage name is off the record: the engine
        // keeps cookies, cache and history in memory only.
        : QWidget(parent),
          browser_(browser),
          profile_(new QWebEngineProfile()),
          view_(new QWebEngineView(this)) {
        webengine::GuardedPage::lockDown(profile_);
        // Only what stays inside the pane: nothing that opens, saves or inspects.
        view_->setContextMenuPolicy(Qt::ActionsContextMenu);
        view_->installEventFilter(this);
        setPage(new webengine::GuardedPage(profile_, browser_, view_));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);

        probeTimer_.setInterval(kProbeIntervalMs);
        QObject::connect(&probeTimer_, &QTimer::timeout, this, [this] { probe(); });
        probeTimer_.start();
    }
    ~OffTheRecordView() override {
        probeTimer_.stop();
        // The view goes with the page it shows, and a page must go before its profile.
        delete view_;
        delete profile_;
    }
    QWidget* widget() override { return this; }
    void navigate(const QUrl& url) override {
        if (rendererLost_ || hung()) replacePage();
        page_->load(url);
    }

protected:
    // No page opens a window of the program's. The one the view opens for a
    // page by itself, past the page's guard, is the colour picker of an
    // <input type=color>: it is answered "cancel" before it reaches the
    // screen, as each of the view's dialogs would be.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_) {
            if (event->type() == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (!child->isWidgetType()) return false;
                // Still being built: only a QWidget yet, but already a dialog.
                auto* widget = static_cast<QWidget*>(child);
                if (widget->windowType() == Qt::Dialog) keepOffTheDesktopsDialogs(widget);
                widget->installEventFilter(this);
            }
            return false;
        }
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog) return false;
        if (event->type() == QEvent::Polish) {
            // Built, not yet shown: it is never put on the screen.
            dialog->setAttribute(Qt::WA_DontShowOnScreen);
        } else if (event->type() == QEvent::ShowToParent) {
            // The show is over: answered before anything else can see it.
            dialog->reject();
        }
        return false;
    }

private:
    void setPage(webengine::GuardedPage* page) {
        page_ = page;
        view_->setPage(page);
        const std::pair<QWebEnginePage::WebAction, const char*> kept[] = {
            {QWebEnginePage::Back, "后退"},
            {QWebEnginePage::Forward, "前进"},
            {QWebEnginePage::Reload, "刷新"},
            {QWebEnginePage::Copy, "复制"},
        };
        for (auto [action, text] : kept) {
            QAction* item = page->action(action);
            item->setText(QString::fromUtf8(text));
            view_->addAction(item);
        }
        rendererLost_ = false;
        forgetProbe();
        QObject::connect(
            page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus, int) { rendererLost_ = true; });
        // A new document answers for itself: an earlier question may have
        // gone to a renderer the page has since left.
        QObject::connect(page, &QWebEnginePage::loadStarted, this, [this] { forgetProbe(); });
        QObject::connect(page, &QWebEnginePage::urlChanged, this, [this] { forgetProbe(); });
    }

    // The engine cannot move a hung page on: the next address of the same
    // site would go to the same stuck renderer. A fresh page on the same
    // profile starts in a renderer of its own.
    // (The engine ends a stuck renderer itself once no page is left in it.)
    void replacePage() {
        webengine::GuardedPage* old = page_;
        QObject::disconnect(old, nullptr, this, nullptr);
        setPage(new webengine::GuardedPage(profile_, browser_, view_));
        delete old;
    }

    void probe() {
        if (probePending_ || !isVisible()) return;
        probePending_ = true;
        probeAge_.start();
        const quint64 id = ++probeId_;
        QPointer<OffTheRecordView> self(this);
        page_->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                             [self, id](const QVariant&) {
                                 if (self && self->probeId_ == id) self->probePending_ = false;
                             });
    }
    void forgetProbe() {
        ++probeId_;
        probePending_ = false;
    }
    bool hung() const { return probePending_ && probeAge_.elapsed() >= kHangMs; }

    platform::BrowserLauncher* browser_;
    QWebEngineProfile* profile_;
    QWebEngineView* view_;
    webengine::GuardedPage* page_ = nullptr;
    bool rendererLost_ = false;
    QTimer probeTimer_;
    QElapsedTimer probeAge_;
    quint64 probeId_ = 0;
    bool probePending_ = false;
};

}  // namespace

extern "C" Q_DECL_EXPORT platform::WebView* omen_create_web_view(
    QWidget* parent, platform::BrowserLauncher* browser) {
    return new OffTheRecordView(parent, browser);
}
