#include "platform/ClickLabel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "platform/Accessible.h"
#include "platform/Focus.h"

namespace platform {
namespace {

class ClickLabelAccessible final : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* label)
        : QAccessibleWidget(label, roleOf(label->kind())) {}

    QString text(QAccessible::Text t) const override {
        const ClickLabel* l = label();
        switch (t) {
            case QAccessible::Name:
                return l->accessibleName().isEmpty() ? l->text() : l->accessibleName();
            case QAccessible::Description:
                if (!l->accessibleDescription().isEmpty()) return l->accessibleDescription();
                return l->kind() == ClickLabel::Kind::Link ? l->address() : l->toolTip();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::Role role() const override { return roleOf(label()->kind()); }

    QStringList actionNames() const override {
        if (label()->kind() == ClickLabel::Kind::Plain) return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && label()->kind() != ClickLabel::Kind::Plain) {
            emit label()->clicked();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    static QAccessible::Role roleOf(ClickLabel::Kind kind) {
        switch (kind) {
            case ClickLabel::Kind::Link:
                return QAccessible::Link;
            case ClickLabel::Kind::Button:
                return QAccessible::Button;
            case ClickLabel::Kind::Plain:
                break;
        }
        return QAccessible::StaticText;
    }
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
};

}  // namespace

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
    platform::InstallAccessibleInterface<ClickLabel, ClickLabelAccessible>();
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::setTextColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QColor ClickLabel::textColor() const {
    return palette().color(QPalette::WindowText);
}

void ClickLabel::setKind(Kind kind) {
    kind_ = kind;
    // By Tab only: a click with the mouse leaves the focus where it was.
    setFocusPolicy(kind == Kind::Plain ? Qt::NoFocus : Qt::TabFocus);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) leftDown_ = true;
    event->accept();
    emit pressed();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !leftDown_) return;
    leftDown_ = false;
    if (rect().contains(event->position().toPoint())) emit clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                           event->key() == Qt::Key_Space;
    if (kind_ != Kind::Plain && activates && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    if (kind_ == Kind::Plain || !ShowsFocus(this)) {
        QLabel::paintEvent(event);
        return;
    }
    // Focused, the label turns to its text's colour and the text to white:
    // a dotted frame on a box as tight as the glyphs is hard to find, and
    // an inverted label stands out from whatever it sits on, in the colour
    // that already marks it. Nothing around it moves or is painted over.
    QPainter painter(this);
    painter.fillRect(rect(), textColor());
    QPalette inverted = palette();
    inverted.setColor(QPalette::WindowText, Qt::white);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), inverted,
                          isEnabled(), text(), QPalette::WindowText);
}

}  // namespace platform
