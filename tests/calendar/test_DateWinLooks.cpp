// How the calendar's texts come out in the fonts they really get: inside their
// design boxes, not over each other, and small coloured text fully coloured.
// Runs at the desktop's scale and at twice that (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include <cmath>
#include <map>
#include <memory>

#include "calendar/DateWin.h"
#include "engine/ChineseCalendar.h"
#include "engine/DateCn.h"
#include "platform/Clock.h"
#include "tests/support/Pixels.h"

namespace {

using DateWin::TFRM_Date;

class CalendarLooks : public testing::Test {
protected:
    TFRM_Date& open(int year, int month, int day) {
        clock.set(DateCn::EncodeDate(year, month, day));
        window = std::make_unique<TFRM_Date>(clock);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5000));
        return *window;
    }
    QLabel* label(const char* name) const {
        auto* found = window->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    platform::FixedClock clock{0};
    std::unique_ptr<TFRM_Date> window;
};

// The ink of `label`'s text in window coordinates, as its alignment puts it.
QRect InkInWindow(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const QRect line = QStyle::alignedRect(
        Qt::LeftToRight, label.alignment(),
        QSize(metrics.horizontalAdvance(label.text()), metrics.height()), label.contentsRect());
    const QRect ink = metrics.tightBoundingRect(label.text());
    return ink.translated(line.left() + label.x(), line.top() + metrics.ascent() + label.y());
}

TEST_F(CalendarLooks, TheMonthNumberEndsBeforeTheMonthCharacter) {
    for (const int month : {10, 11, 12}) {
        SCOPED_TRACE(month);
        open(2026, month, 1);
        const QLabel* number = label("Label17");
        ASSERT_EQ(number->text(), QString::number(month));
        EXPECT_LT(InkInWindow(*number).right(), label("Label18")->x())
            << "drawn in " << QFontInfo(number->font()).family().toStdString();
    }
}

TEST_F(CalendarLooks, TextsFitTheirDesignBoxes) {
    // The boxes are whole pixels at 96 dpi, where the Ming face draws its
    // bitmaps; scaled up, its outlines overhang a 12-pixel box by half a
    // pixel, which no whole-pixel measure can tell from a real overflow.
    if (qEnvironmentVariableIntValue("QT_SCALE_FACTOR") > 1)
        GTEST_SKIP() << "measured at the design's own scale";
    // 2028 is the widest year of four different digits; December 2027 has a
    // 28 in the last row and a two-digit month.
    open(2027, 12, 28);
    const struct {
        const char* name;
        QSize box;
        int slack;
    } designed[] = {
        {"Label1", {76, 41}, 0},
        {"Label20", {313, 72}, 0},
        {"Label16", {313, 134}, 0},
        {"Label17", {36, 37}, 0},
        {"Label18", {15, 14}, 0},
        {"Label2", {36, 12}, 0},
        {"Label22", {69, 23}, 0},
        // A 35-pixel bold face in a 35-pixel box: every Chinese face Debian
        // has draws some animals a row taller than that (the Kai face least,
        // 36), so a row of the pale animal may be cut.
        {"Label21", {78, 35}, 1},
    };
    for (const auto& d : designed) {
        const QLabel* l = label(d.name);
        SCOPED_TRACE(testing::Message() << d.name << " \"" << l->text().toStdString() << "\" in "
                                        << QFontInfo(l->font()).family().toStdString());
        const QRect ink = QFontMetrics(l->font()).tightBoundingRect(l->text());
        EXPECT_LE(ink.width(), d.box.width());
        EXPECT_LE(ink.height(), d.box.height() + d.slack);
    }
    // The year and the month number are sized to their text: their whole line
    // fits the design box, so the neighbours stay clear.
    for (const char* name : {"Label1", "Label17"}) {
        SCOPED_TRACE(name);
        const QLabel* l = label(name);
        const QFontMetrics metrics(l->font());
        EXPECT_LE(metrics.horizontalAdvance(l->text()), name == std::string("Label1") ? 76 : 36);
        EXPECT_LE(metrics.height(), name == std::string("Label1") ? 41 : 37);
    }
    // Every year the spinner reaches fits the year's box and the watermark's.
    for (int year = DateCn::CalendarFirstYear; year <= DateCn::CalendarLastYear; ++year) {
        const QString text = QString::number(year);
        const QFontMetrics yearFont(label("Label1")->font());
        const QFontMetrics watermarkFont(label("Label20")->font());
        ASSERT_LE(yearFont.horizontalAdvance(text), 76) << year;
        ASSERT_LE(watermarkFont.tightBoundingRect(text).width(), 313) << year;
    }
    for (int k = 1; k <= 37; ++k) {
        for (const QLabel* cell : {DateWin::DayLabels[k], DateWin::LunarLabels[k]}) {
            if (cell->isHidden()) continue;
            SCOPED_TRACE(testing::Message()
                         << "cell " << k << " \"" << cell->text().toStdString() << "\"");
            const QRect ink = InkInWindow(*cell);
            EXPECT_TRUE(cell->geometry().contains(ink))
                << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        }
    }
}

// Smoothed one-pixel strokes of a 12-pixel face come out at half their
// colour; a reader sees such text as faint and washed out.
TEST_F(CalendarLooks, SmallLunarTextReachesItsColour) {
    // January 2023 has a holiday, solar terms, festivals and lunar days;
    // February 2023 the first day of a lunar month ("二月" on the 20th).
    std::map<QRgb, int> farthest;  // wanted colour -> the faintest cell's distance
    for (const int month : {1, 2}) {
        open(2023, month, 1);
        const QImage image = window->grab().toImage();
        const double scale = double(image.width()) / window->width();
        for (int k = 1; k <= 37; ++k) {
            const QLabel* cell = DateWin::LunarLabels[k];
            if (cell->isHidden()) continue;
            const QColor wanted = cell->palette().color(QPalette::WindowText);
            const QRect box =
                QRectF(QPointF(cell->geometry().topLeft()) * scale, QSizeF(cell->size()) * scale)
                    .toRect();
            int best = 3 * 255;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    best = std::min(
                        best, testing_support::ColourDistance(image.pixelColor(x, y), wanted));
            auto [it, inserted] = farthest.emplace(wanted.rgb(), best);
            if (!inserted) it->second = std::max(it->second, best);
        }
    }
    for (const QRgb wanted : {0xFF004000u, 0xFFFF0000u, 0xFFFF8000u, 0xFF5353FFu}) {
        SCOPED_TRACE(QColor(wanted).name().toStdString());
        ASSERT_TRUE(farthest.count(wanted)) << "no annotation of this colour was drawn";
        EXPECT_LE(farthest[wanted], 12) << "some cell never reaches its colour";
    }
}

}  // namespace
