#include "platform/Focus.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace platform {
namespace {

// Passes the keyboard's use on from the active window to a window it opens.
class KeyboardUseFollower final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow()) return false;
        const QWidget* opener = QApplication::activeWindow();
        if (opener && opener != window && opener->testAttribute(Qt::WA_KeyboardFocusChange))
            window->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

}  // namespace

bool ShowsFocus(const QWidget* widget) {
    return widget && widget->hasFocus() &&
           widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void NoteKeyboardUse(QWidget* widget) {
    if (!widget) return;
    QWidget* window = widget->window();
    if (window->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    widget->update();
}

void DrawFocusRing(QPainter& painter, const QRect& rect, const QColor& colour) {
    constexpr int kWidth = 2;
    const int side = rect.height() - 2 * kWidth;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), kWidth), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - kWidth, rect.width(), kWidth), colour);
    painter.fillRect(QRect(rect.left(), rect.top() + kWidth, kWidth, side), colour);
    painter.fillRect(QRect(rect.right() + 1 - kWidth, rect.top() + kWidth, kWidth, side), colour);
}

void FollowKeyboardUse(QApplication& app) {
    app.installEventFilter(new KeyboardUseFollower(&app));
}

}  // namespace platform
