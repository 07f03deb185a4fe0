// Comparing what the windows draw, pixel by pixel.
#pragma once

#include <QColor>

#include <cstdlib>

namespace testing_support {

// How far apart two colours are: the sum of the differences of their red,
// green and blue, 0 to 765.
inline int ColourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

}  // namespace testing_support
