#include "calendar/UpDown.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

#include "platform/Accessible.h"
#include "platform/ErrorHandler.h"
#include "platform/Focus.h"

namespace calendar {
namespace {
const QColor kFocusColour(0x00, 0x00, 0x80);
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 80;

class UpDownAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown* upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(upDown()->position());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return upDown()->position(); }
    // Goes there arrow by arrow, so the window follows as it does for clicks.
    void setCurrentValue(const QVariant& value) override {
        const int wanted = std::clamp(value.toInt(), upDown()->minimum(), upDown()->maximum());
        while (upDown()->position() != wanted)
            upDown()->step(wanted > upDown()->position() ? UpDown::Button::Up
                                                         : UpDown::Button::Down);
    }
    QVariant maximumValue() const override { return upDown()->maximum(); }
    QVariant minimumValue() const override { return upDown()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == increaseAction())
            upDown()->step(UpDown::Button::Up);
        else if (action == decreaseAction())
            upDown()->step(UpDown::Button::Down);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    UpDown* upDown() const { return static_cast<UpDown*>(widget()); }
};

void reportValue(UpDown* upDown) {
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(upDown, upDown->position());
    QAccessible::updateAccessibility(&event);
}

}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    platform::InstallAccessibleInterface<UpDown, UpDownAccessible>();
    // By Tab only: a click on an arrow leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    repeat_.setInterval(kFirstRepeatMs);
    connect(&repeat_, &QTimer::timeout, this, platform::Guard([this] {
        repeat_.setInterval(kRepeatMs);
        step(pressedButton_);
    }));
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    update();
}

void UpDown::setPosition(int position) {
    const int next = std::clamp(position, minimum_, maximum_);
    if (next == position_) return;
    position_ = next;
    update();
    reportValue(this);
}

void UpDown::step(Button button) {
    const int next = std::clamp(position_ + (button == Button::Up ? 1 : -1), minimum_, maximum_);
    if (next == position_) return;
    position_ = next;
    update();
    reportValue(this);
    emit clicked(button);
}

QRect UpDown::buttonRect(Button button) const {
    const int half = height() / 2;
    return button == Button::Up ? QRect(0, 0, width(), half)
                                : QRect(0, half, width(), height() - half);
}

void UpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (Button button : {Button::Up, Button::Down}) {
        const bool down = pressed_ && pressedButton_ == button;
        QStyleOptionButton panel;
        panel.initFrom(this);
        panel.rect = buttonRect(button);
        panel.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &panel, &painter, this);

        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = panel.rect.adjusted(3, 2, -3, -2).translated(down ? 1 : 0, down ? 1 : 0);
        const bool atLimit = button == Button::Up ? position_ >= maximum_ : position_ <= minimum_;
        if (atLimit) arrow.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(
            button == Button::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
            &arrow, &painter, this);
    }
    // On its own edge: nothing around the spinner is covered.
    if (platform::ShowsFocus(this)) platform::DrawFocusRing(painter, rect(), kFocusColour);
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    pressedButton_ =
        buttonRect(Button::Up).contains(event->position().toPoint()) ? Button::Up : Button::Down;
    update();
    repeat_.setInterval(kFirstRepeatMs);
    repeat_.start();
    step(pressedButton_);
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Up) {
            step(Button::Up);
            return;
        }
        if (event->key() == Qt::Key_Down) {
            step(Button::Down);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    stopRepeat();
}

void UpDown::hideEvent(QHideEvent* event) {
    stopRepeat();
    QWidget::hideEvent(event);
}

void UpDown::stopRepeat() {
    repeat_.stop();
    if (pressed_) {
        pressed_ = false;
        update();
    }
}

}  // namespace calendar
