#include "platform/Placement.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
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

// The screen `window` is on now, by the centre of its frame.
QScreen* screenOf(const QWidget* window) {
    if (QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center()))
        return screen;
    return window->screen();
}

// The screen a new `window` opens on (see Placement.h).
QScreen* screenFor(const QWidget* window) {
    if (const QWidget* parent = window->parentWidget()) return screenOf(parent->window());
    const QWidget* active = QApplication::activeWindow();
    if (active && active != window) return screenOf(active);
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) return screen;
    return QGuiApplication::primaryScreen();
}

// The frame's margins as far as they are known: none before the window
// manager has framed the window.
QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

void placeByFrame(QWidget* window, QScreen* screen) {
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (available.isEmpty()) return;
    // A window that can be resized gives up what the screen lacks, rather
    // than reaching past its edge onto whatever lies beyond.
    const QMargins margins = frameMargins(window);
    const QSize room = available.size().shrunkBy(margins);
    if (window->minimumSize() != window->maximumSize() &&
        (window->width() > room.width() || window->height() > room.height()))
        window->resize(window->size().boundedTo(room));
    const QPoint frameTopLeft = CentredFramePosition(window->frameGeometry().size(), available);
    // move() places the frame's top-left corner of a top-level window.
    window->move(frameTopLeft);
}

// Waits for the window manager's frame and places the window once more by it,
// on the screen it was placed on.
class FrameWatcher final : public QObject {
public:
    FrameWatcher(QWidget* window, QWindow* handle, QScreen* screen)
        : QObject(handle),
          window_(window),
          handle_(handle),
          screen_(screen),
          placedAt_(window->pos()) {
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != handle_ || event->type() != QEvent::Expose || !handle_->isExposed())
            return false;
        // Framed or not, the first exposure is the last chance: later the
        // window may have been moved by hand.
        if (window_ && screen_ && handle_->frameMargins() != QMargins() &&
            window_->pos() == placedAt_)
            placeByFrame(window_, screen_);
        deleteLater();
        handle_->removeEventFilter(this);
        return false;
    }

private:
    QPointer<QWidget> window_;
    QWindow* handle_;
    QPointer<QScreen> screen_;
    QPoint placedAt_;
};

// Before its native window exists a window can still be given its screen,
// for that screen's scale; later, moving it there is all it takes.
void settleOn(QWidget* window, QScreen* screen) {
    if (!window->testAttribute(Qt::WA_WState_Created)) window->setScreen(screen);
}

void keepInside(QWidget* window, const QScreen* screen) {
    // Shifted by the difference: while a window is being shown, pos() and
    // the frame's corner need not agree yet.
    const QRect frame = window->frameGeometry();
    const QPoint at = KeptInside(frame, screen->availableGeometry());
    if (at != frame.topLeft()) window->move(window->pos() + (at - frame.topLeft()));
}

// Checks once more when the window is shown, with the frame it then has.
class ShowWatcher final : public QObject {
public:
    ShowWatcher(QWidget* window, QScreen* screen) : QObject(window), screen_(screen) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            if (screen_) keepInside(static_cast<QWidget*>(watched), screen_);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QScreen> screen_;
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

void moveOnto(QWidget* window, const QPoint* designed) {
    if (!window) return;
    QScreen* screen = screenFor(window);
    if (!screen) return;
    settleOn(window, screen);
    if (designed) window->move(screen->geometry().topLeft() + *designed);
    keepInside(window, screen);
    if (!window->isVisible()) new ShowWatcher(window, screen);
}

}  // namespace

void PlaceOnScreen(QWidget* window, const QPoint& designed) {
    moveOnto(window, &designed);
}

void KeepOnScreen(QWidget* window) {
    moveOnto(window, nullptr);
}

void CentreOnScreen(QWidget* window) {
    if (!window) return;
    QScreen* screen = screenFor(window);
    if (!screen) return;
    settleOn(window, screen);
    placeByFrame(window, screen);
    QWindow* handle = window->windowHandle();
    if (handle && handle->frameMargins() == QMargins() && !handle->isExposed())
        new FrameWatcher(window, handle, screen);
}

}  // namespace platform
