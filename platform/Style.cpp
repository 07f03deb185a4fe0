#include "platform/Style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

#include "platform/Focus.h"
#include "platform/Fonts.h"

namespace platform {
namespace {

// The Ming face has no bold: a bold caption gets its glyphs thickened by one
// pixel, and from the 12-pixel bitmaps that closes every one-pixel gap
// between strokes, so 喷嚏, 眼跳 or 测 become blots. This thickens each
// stroke by one pixel to the right only where the new pixel leaves every
// gap open, the one to the next stroke along the row and the one between
// strokes above and below it; the caption stays nearly as heavy, and every
// stroke apart.
QImage StrokesKeptApart(const QImage& regular) {
    QImage bold = regular;
    auto inked = [&regular](int x, int y) {
        return x >= 0 && y >= 0 && x < regular.width() && y < regular.height() &&
               qAlpha(regular.pixel(x, y)) > 127;
    };
    for (int y = 0; y < regular.height(); ++y)
        for (int x = 0; x + 1 < regular.width(); ++x)
            if (inked(x, y) && !inked(x + 1, y) && !inked(x + 2, y) &&
                !(inked(x + 1, y - 1) && inked(x + 1, y + 1)))
                bold.setPixel(x + 1, y, qRgba(0, 0, 0, 255));
    return bold;
}

// `option` as the base style sees it when the ring stands in for its own
// marks of the focus.
template <typename Option>
Option Unfocused(const Option& option) {
    Option unfocused = option;
    unfocused.state &= ~QStyle::State_HasFocus;
    return unfocused;
}

class ProgramStyle final : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* base) : QProxyStyle(base) {}

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override {
        const QFont font = painter->font();
        const bool boldFromBitmaps = font.bold() && enabled && !text.isEmpty() &&
                                     painter->device()->devicePixelRatio() == 1 &&
                                     painter->transform().type() <= QTransform::TxTranslate &&
                                     DrawnFromBitmaps(painter->fontInfo());
        if (!boldFromBitmaps) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
            return;
        }
        // The caption in the regular weight, its glyphs spaced as the bold
        // face's are, so it takes the room its box was measured for.
        QFont regular = font;
        regular.setBold(false);
        const QString shown = QString(text).remove(u'&');
        const int extra = QFontMetrics(font).horizontalAdvance(shown) -
                          QFontMetrics(regular).horizontalAdvance(shown);
        regular.setLetterSpacing(QFont::AbsoluteSpacing,
                                 qRound(double(extra) / std::max<qsizetype>(shown.size(), 1)));
        const QRect box = rect.adjusted(-2, -2, 2, 2);
        QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter maskPainter(&mask);
            maskPainter.setFont(regular);
            maskPainter.setPen(Qt::black);
            QPalette black = palette;
            if (textRole != QPalette::NoRole) black.setColor(textRole, Qt::black);
            QProxyStyle::drawItemText(&maskPainter, rect.translated(-box.topLeft()), flags, black,
                                      enabled, text, textRole);
        }
        QImage ink(box.size(), QImage::Format_ARGB32_Premultiplied);
        ink.fill(textRole == QPalette::NoRole ? painter->pen().color() : palette.color(textRole));
        {
            QPainter inkPainter(&ink);
            inkPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            inkPainter.drawImage(0, 0, StrokesKeptApart(mask));
        }
        painter->drawImage(box.topLeft(), ink);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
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
                if (showsFocus(option) && qobject_cast<const QAbstractScrollArea*>(widget))
                    DrawFocusRing(*painter, option->rect,
                                  option->palette.color(QPalette::WindowText));
                return;
            default:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    // Some styles mark a focused combo or spin box by tinting its border or
    // filling its text's background, some with a focus frame inside it as
    // well: it gets the ring alone, on the border, which its text never
    // covers.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* combo =
            control == CC_ComboBox ? qstyleoption_cast<const QStyleOptionComboBox*>(option)
                                   : nullptr;
        const auto* spin =
            control == CC_SpinBox ? qstyleoption_cast<const QStyleOptionSpinBox*>(option)
                                  : nullptr;
        if (!showsFocus(option) || (!combo && !spin)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        if (combo) {
            const QStyleOptionComboBox unfocused = Unfocused(*combo);
            QProxyStyle::drawComplexControl(control, &unfocused, painter, widget);
        } else {
            const QStyleOptionSpinBox unfocused = Unfocused(*spin);
            QProxyStyle::drawComplexControl(control, &unfocused, painter, widget);
        }
        DrawFocusRing(*painter, option->rect, option->palette.color(QPalette::WindowText));
    }

    // A focused push button gets the ring alone too, just inside its border,
    // clear of the caption and its mnemonic's underline: some styles tint
    // the border, as they mark the default button, some draw a focus frame
    // around the caption. A combo box's text is drawn as on the unfocused
    // box it was drawn into above.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button =
            element == CE_PushButton ? qstyleoption_cast<const QStyleOptionButton*>(option)
                                     : nullptr;
        const auto* combo = element == CE_ComboBoxLabel
                                ? qstyleoption_cast<const QStyleOptionComboBox*>(option)
                                : nullptr;
        if (!showsFocus(option) || (!button && !combo)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        if (combo) {
            const QStyleOptionComboBox unfocused = Unfocused(*combo);
            QProxyStyle::drawControl(element, &unfocused, painter, widget);
            return;
        }
        const QStyleOptionButton unfocused = Unfocused(*button);
        QProxyStyle::drawControl(element, &unfocused, painter, widget);
        DrawFocusRing(*painter, option->rect.adjusted(2, 2, -2, -2),
                      option->palette.color(QPalette::ButtonText));
    }

private:
    // The control has the focus and the keyboard is in use in its window.
    static bool showsFocus(const QStyleOption* option) {
        return (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    }
};

}  // namespace

void InstallProgramStyle(QApplication& app) {
    QStyle* base = QStyleFactory::create(app.style()->name());
    app.setStyle(new ProgramStyle(base));
}

}  // namespace platform
