// Bold captions at the desktop's own scale, on a real X server: the main
// window's buttons and links are bold, and every stroke that stands apart
// in the regular weight stays apart in the bold one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <cstdio>
#include <functional>

#include "platform/Clock.h"
#include "shell/Unt_Main.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Fakes.h"
#include "tests/support/Pixels.h"

namespace {

struct Ink {
    int runs = 0;    // stretches of ink along every row and every column
    int pixels = 0;  // how much ink in all
};

// The ink of `colour` in `image`: its pixels, and the strokes they make,
// counted as the stretches of ink along each row and each column. Strokes
// that run together count as one.
Ink InkOf(const QImage& image, const QColor& colour) {
    auto inked = [&](int x, int y) {
        return testing_support::ColourDistance(image.pixelColor(x, y), colour) < 150;
    };
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            ink.pixels += inked(x, y);
            ink.runs += inked(x, y) && (x == 0 || !inked(x - 1, y));
            ink.runs += inked(x, y) && (y == 0 || !inked(x, y - 1));
        }
    return ink;
}

// `text` in the regular weight of `font`, as `flags` place it in `box`.
QImage Regular(QFont font, const QSize& box, int flags, const QString& text, const QColor& colour) {
    font.setBold(false);
    QImage image(box, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(QPoint(), box), flags, text);
    return image;
}

using BoldCaptions = shell_testing::MainWindowTest;

TEST_F(BoldCaptions, KeepEveryStrokeApartAtTheDesktopsScale) {
    ASSERT_EQ(qApp->devicePixelRatio(), 1.0);
    const Unt_Main::TFrmmain& window = *Frmmain;

    struct Caption {
        QWidget* control;
        QString text;
        QColor colour;
        QRect box;  // where the caption is drawn, in the control
        int flags;
    };
    std::vector<Caption> captions;
    for (auto* button : window.findChildren<QPushButton*>()) {
        // Inside the frame: the caption only.
        captions.push_back({button, button->text(), button->palette().color(QPalette::ButtonText),
                            button->rect().adjusted(2, 2, -2, -2), Qt::AlignCenter});
    }
    for (auto* link : window.findChildren<QLabel*>()) {
        if (link->focusPolicy() == Qt::NoFocus) continue;  // not a link
        captions.push_back({link, link->text(), link->palette().color(QPalette::WindowText),
                            link->rect(), int(link->alignment())});
    }
    ASSERT_EQ(captions.size(), 12u + 17u);

    Ink bold, regular;
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_TRUE(c.control->font().bold());
        const QImage shown = c.control->grab().toImage().copy(c.box);
        const QImage plain =
            Regular(c.control->font(), c.control->size(), c.flags, c.text, c.colour).copy(c.box);
        const Ink b = InkOf(shown, c.colour);
        const Ink r = InkOf(plain, c.colour);
        EXPECT_GE(b.runs, r.runs) << "strokes ran together";
        EXPECT_GE(b.pixels * 10, r.pixels * 13)
            << "not bold: " << b.pixels << " against " << r.pixels;
        bold.runs += b.runs;
        bold.pixels += b.pixels;
        regular.runs += r.runs;
        regular.pixels += r.pixels;
    }
    std::printf("bold captions against regular: strokes %.2f, ink %.2f\n",
                double(bold.runs) / regular.runs, double(bold.pixels) / regular.pixels);
}

}  // namespace
