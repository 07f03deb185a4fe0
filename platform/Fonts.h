// The windows name the font families of their original platform. This maps
// each to an installed family, so "宋体" renders as a Ming face and so on, and
// sets how the Ming face is rasterised at the small sizes the windows use.
#pragma once

#include <QFont>
#include <QFontInfo>
#include <QString>

namespace platform {

// Installs the substitutions and the rendering settings for the whole
// application; call once at start-up, after the QApplication exists and
// before the first window is built.
void InstallFontSubstitutions();

// A font of `family` at `pixelSize` pixels (character height at 96 dpi).
QFont PixelFont(const QString& family, int pixelSize, bool bold = false);

// True when text in `font`, drawn unscaled, comes from the Ming face's
// hand-made bitmaps rather than from its outlines.
bool DrawnFromBitmaps(const QFontInfo& font);

}  // namespace platform
