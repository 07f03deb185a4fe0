#include "platform/HoverButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include "platform/Focus.h"

namespace platform {

HoverButton::HoverButton(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_Hover);
}

void HoverButton::setColors(const QColor& frame, const QColor& face, const QColor& hotFace) {
    frame_ = frame;
    face_ = face;
    hotFace_ = hotFace;
    update();
}

void HoverButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QPushButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void HoverButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, hot_ ? hotFace_ : face_);
    p.setPen(hot_ ? frame_.lighter(140) : frame_);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (hot_) p.drawRect(r.adjusted(1, 1, -2, -2));

    QRect text = r;
    if (isDown()) text.translate(1, 1);
    // Through the style, which draws bold captions as legibly as it can.
    QPalette pal = palette();
    pal.setCurrentColorGroup(isEnabled() ? QPalette::Active : QPalette::Disabled);
    p.setFont(font());
    style()->drawItemText(&p, text, Qt::AlignCenter | Qt::TextShowMnemonic, pal, isEnabled(),
                          this->text(), QPalette::ButtonText);

    // Inside the frame, in the caption's colour: the caption keeps its room.
    if (ShowsFocus(this))
        DrawFocusRing(p, r.adjusted(1, 1, -1, -1), palette().color(QPalette::ButtonText));
}

void HoverButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button, as Space does, as on the desktop the
    // windows were designed on; QPushButton takes it only in dialogs.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace platform
