// The main window's two promotion panes: the start-up downloads of the list
// and the flags, and the rotation of pages in each pane. The main window
// derives from PromotionPanes, so these members are the window's own.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "platform/HttpClient.h"
#include "platform/WebPane.h"
#include "shell/Services.h"

class QPlainTextEdit;
class QTimer;
class QWidget;

namespace shell {

class PromotionPanes {
public:
    // Where each pane goes when it is taken out of sight for the run: wholly
    // above its panel, uncovering the picture under it.
    static constexpr int kBannerHiddenTop = -200;
    static constexpr int kMainHiddenTop = -1000;

    // A field of a list line: 0 the pane kind, 1 the seconds, 2 the address.
    QString ListField(int k, int i) const;

    void Timer1Timer();  // banner pane
    void Timer2Timer();  // main pane

    qint32 BannerPos = 0;
    qint32 MainPos = 0;
    qint32 LastLine = 0;
    qint32 MainFlag = 0;
    qint32 BannerFlag = 0;

    platform::WebPane* EmbeddedWB2 = nullptr;  // banner pane
    platform::WebPane* EmbeddedWB1 = nullptr;  // main pane
    QPlainTextEdit* Memo1 = nullptr;           // the list, never shown
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    // Takes the promotion server and its clients, and starts the start-up
    // downloads on a worker thread, so that they run while the window builds
    // its controls; startPromotion() takes their results. Call first thing
    // in the window's creation: the time budget runs from here. With
    // Services::promoInBackground false, startPromotion() makes the same
    // requests itself, and their budget runs from there.
    void beginDownloads(const Services& services);
    // Builds the panes over the two pictures, Memo1 and the two timers, which
    // start ticking at once. Call while building the window's controls.
    void buildPromotion(QWidget* window, QWidget* bannerPanel, QWidget* mainArea,
                        const Services& services);
    // The start-up downloads and the hiding of panes with nothing to show;
    // part of the window's creation, before it is first shown. Waits for the
    // downloads begun by beginDownloads() no longer than their time budget
    // (and a moment to hand over): whatever has not arrived by then has
    // failed. Reports nothing.
    void startPromotion();

    // Joins a worker still downloading, also one that outlived the wait in
    // startPromotion(): it uses the window's HTTP clients.
    ~PromotionPanes();

private:
    // What the three downloads brought, as plain data: the worker thread
    // makes it and touches nothing else.
    struct Downloads {
        bool listArrived = false;
        QByteArray list;
        bool ok = false;  // all three arrived with their digits
        qint32 mainFlag = 0;
        qint32 bannerFlag = 0;
    };
    static Downloads download(platform::HttpClient* listClient, platform::HttpClient* flagsClient,
                              const QString& server, platform::Deadline deadline);
    platform::Deadline deadlineFromNow() const;

    struct Pane;
    void tick(const Pane& pane);
    // The interval a line's seconds field asks for, in milliseconds, or -1 when
    // the field is not a whole number of seconds.
    static int intervalOf(const QString& seconds);
    // The address a pane navigates to for a list line's address field, or
    // empty text when the line's address is not a web page.
    static QString webAddressOf(const QString& address);
    void hide(platform::WebPane* pane, int hiddenTop);

    QString server_;
    platform::HttpClient* IdHTTP1 = nullptr;  // the list
    platform::HttpClient* IdHTTP2 = nullptr;  // the flags
    std::chrono::milliseconds budget_{5000};
    QStringList lines_;  // Memo1's lines
    bool listBlank_ = true;
    std::optional<platform::Deadline> deadline_;  // set once the budget runs
    std::thread worker_;
    std::future<Downloads> pending_;  // the worker's result
};

}  // namespace shell
