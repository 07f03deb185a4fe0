#include <gtest/gtest.h>

#include "platform/Placement.h"

TEST(CentredFramePosition, CentresWhatFitsAndStartsWhatDoesNotAtTheAreasEdge) {
    // The available area of a screen with a 30-pixel panel on top.
    const QRect area(0, 30, 1280, 994);
    const struct {
        const char* what;
        QSize frame;
        QPoint expected;
    } cases[] = {
        {"fits both ways", {804, 634}, {238, 210}},
        {"odd remainder rounds up and left", {803, 633}, {238, 210}},
        {"exactly as large", {1280, 994}, {0, 30}},
        {"too wide only", {1584, 634}, {0, 210}},
        {"too tall only", {804, 1132}, {238, 30}},
        {"too large both ways", {1584, 1132}, {0, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::CentredFramePosition(c.frame, area), c.expected);
    }
    EXPECT_EQ(platform::CentredFramePosition({100, 100}, QRect(1280, 0, 1024, 768)),
              QPoint(1742, 334))
        << "a second screen's area starts where it lies on the desktop";
}

TEST(KeptInside, MovesAFrameOnlyAsFarAsItSticksOut) {
    // Half of 1280 x 1024 at twice the scale, with a panel at the bottom.
    const QRect area(0, 0, 640, 490);
    const struct {
        const char* what;
        QRect frame;
        QPoint expected;
    } cases[] = {
        {"inside stays", {500, 303, 100, 100}, {500, 303}},
        {"past the right edge", {500, 303, 240, 105}, {400, 303}},
        {"past the bottom edge", {100, 450, 240, 105}, {100, 385}},
        {"past both", {500, 450, 240, 105}, {400, 385}},
        {"above and left of the area", {-20, -5, 240, 105}, {0, 0}},
        {"larger than the area", {10, 10, 700, 500}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::KeptInside(c.frame, area), c.expected);
    }
}
