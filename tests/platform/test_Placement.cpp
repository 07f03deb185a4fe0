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
