#include "platform/Style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "platform/Focus.h"

namespace platform {
namespace {

class ProgramStyle final : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const bool showsFocus =
            (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
        switch (element) {
            case PE_FrameFocusRect:
                // The style's own frame is a faint tint or a dotted line;
                // the ring lies on the frame's rectangle and a pixel out.
                if (option->state & State_KeyboardFocusChange)
                    DrawFocusRing(*painter, option->rect.adjusted(-1, -1, 1, 1),
                                  option->palette.color(QPalette::WindowText));
                return;
            case PE_Frame:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
                // A text box has no focus frame of its own: the ring goes on
                // its border, which its text never covers.
                if (showsFocus && qobject_cast<const QAbstractScrollArea*>(widget))
                    DrawFocusRing(*painter, option->rect,
                                  option->palette.color(QPalette::WindowText));
                return;
            default:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        // Some styles mark a focused push button only by tinting its border,
        // as they mark the default button. The ring goes just inside the
        // border, clear of the caption and its mnemonic's underline.
        if (element == CE_PushButton && (option->state & State_HasFocus) &&
            (option->state & State_KeyboardFocusChange))
            DrawFocusRing(*painter, option->rect.adjusted(2, 2, -2, -2),
                          option->palette.color(QPalette::ButtonText));
    }
};

}  // namespace

void InstallProgramStyle(QApplication& app) {
    QStyle* base = QStyleFactory::create(app.style()->name());
    app.setStyle(new ProgramStyle(base));
}

}  // namespace platform
