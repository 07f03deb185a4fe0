#include "platform/Placement.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

int centredStart(int frameLength, int areaStart, int areaLength) {
    if (frameLength >= areaLength) return areaStart;
    return areaStart + (areaLength - frameLength) / 2;
}

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeByFrame(QWidget* window) {
    const QRect available = availableArea(window);
    if (available.isEmpty()) return;
    const QRect frame = window->frameGeometry();
    const QPoint frameTopLeft = CentredFramePosition(frame.size(), available);
    // move() places the frame's top-left corner of a top-level window.
    window->move(frameTopLeft);
}

// Waits for the window manager's frame and places the window once more by it.
class FrameWatcher final : public QObject {
public:
    FrameWatcher(QWidget* window, QWindow* handle)
        : QObject(handle), window_(window), handle_(handle), placedAt_(window->pos()) {
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != handle_ || event->type() != QEvent::Expose || !handle_->isExposed())
            return false;
        // Framed or not, the first exposure is the last chance: later the
        // window may have been moved by hand.
        if (window_ && handle_->frameMargins() != QMargins() && window_->pos() == placedAt_)
            placeByFrame(window_);
        deleteLater();
        handle_->removeEventFilter(this);
        return false;
    }

private:
    QPointer<QWidget> window_;
    QWindow* handle_;
    QPoint placedAt_;
};

}  // namespace

QPoint CentredFramePosition(const QSize& frame, const QRect& available) {
    return {centredStart(frame.width(), available.x(), available.width()),
            centredStart(frame.height(), available.y(), available.height())};
}

QPoint KeptInside(const QRect& frame, const QRect& available) {
    QPoint at = frame.topLeft();
    at.setX(std::max(available.left(), std::min(at.x(), available.right() + 1 - frame.width())));
    at.setY(std::max(available.top(), std::min(at.y(), available.bottom() + 1 - frame.height())));
    return at;
}

namespace {

void keepInside(QWidget* window) {
    const QRect available = availableArea(window);
    if (available.isEmpty()) return;
    // Shifted by the difference: while a window is being shown, pos() and
    // the frame's corner need not agree yet.
    const QRect frame = window->frameGeometry();
    const QPoint at = KeptInside(frame, available);
    if (at != frame.topLeft()) window->move(window->pos() + (at - frame.topLeft()));
}

// Checks once more when the window is shown, with the frame it then has.
class ShowWatcher final : public QObject {
public:
    explicit ShowWatcher(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            keepInside(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void KeepOnScreen(QWidget* window) {
    if (!window) return;
    keepInside(window);
    if (!window->isVisible()) new ShowWatcher(window);
}

void CentreOnScreen(QWidget* window) {
    if (!window) return;
    placeByFrame(window);
    QWindow* handle = window->windowHandle();
    if (handle && handle->frameMargins() == QMargins() && !handle->isExposed())
        new FrameWatcher(window, handle);
}

}  // namespace platform
