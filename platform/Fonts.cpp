#include "platform/Fonts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace platform {
namespace {

// AR PL UMing carries hand-tuned bitmaps for 11 to 16 pixels. Drawn from its
// outlines at those sizes, smoothed one-pixel strokes come out at half their
// colour (a 12 px #004000 lunar day peaks at #2F632F, #5353FF at #7373FF);
// the bitmaps are one pixel wide and fully coloured, the way a Song face is
// meant to look at these sizes. Outside the strikes, e.g. at twice the scale,
// the outlines stay smoothed. Only this family is touched.
constexpr char kMingFamily[] = "AR PL UMing CN";
constexpr int kFirstBitmapPixels = 11;
constexpr int kLastBitmapPixels = 16;

// Fontconfig's rule for the strikes: bitmaps, not smoothed outlines. Its
// bounds lie half a pixel outside them, so that the end sizes match whatever
// rounding a requested size went through.
QByteArray mingBitmapsRule() {
    return QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family"><string>%1</string></test>
    <test name="pixelsize" compare="more_eq"><double>%2</double></test>
    <test name="pixelsize" compare="less_eq"><double>%3</double></test>
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>
)")
        .arg(QLatin1String(kMingFamily))
        .arg(kFirstBitmapPixels - 0.5)
        .arg(kLastBitmapPixels + 0.5)
        .toUtf8();
}

void installRenderingSettings() {
    // Once per process: the rule would otherwise be stacked again on every call.
    static const bool loaded = [] {
        FcConfig* config = FcConfigGetCurrent();
        const QByteArray rule = mingBitmapsRule();
        return config && FcConfigParseAndLoadFromMemory(
                             config, reinterpret_cast<const FcChar8*>(rule.constData()), FcFalse);
    }();
    (void)loaded;  // without fontconfig's rule the text is only fainter
}

}  // namespace

void InstallFontSubstitutions() {
    struct Mapping {
        const char* family;
        QStringList substitutes;
    };
    // Later entries are fallbacks where the first is not installed. The Latin
    // faces are chosen by their advance widths against the design boxes (see
    // README): Liberation Sans has Arial's metrics; no free face has those of
    // "Arial Black", and DejaVu Sans Condensed Bold comes nearest (digits 6 %
    // narrower) while keeping every year and day number inside its box.
    const Mapping mappings[] = {
        {"宋体", {"AR PL UMing CN", "WenQuanYi Zen Hei"}},
        {"楷体_GB2312", {"AR PL UKai CN", "AR PL UMing CN"}},
        {"隶书", {"AR PL UKai CN", "AR PL UMing CN"}},
        {"黑体", {"WenQuanYi Zen Hei", "AR PL UMing CN"}},
        {"Arial", {"Liberation Sans", "DejaVu Sans", "WenQuanYi Zen Hei"}},
        {"Arial Black",
         {"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans", "WenQuanYi Zen Hei"}},
    };
    for (const Mapping& m : mappings) {
        QFont::removeSubstitutions(QString::fromUtf8(m.family));
        QFont::insertSubstitutions(QString::fromUtf8(m.family), m.substitutes);
    }
    installRenderingSettings();
}

bool DrawnFromBitmaps(const QFontInfo& font) {
    return font.family() == QLatin1String(kMingFamily) && font.pixelSize() >= kFirstBitmapPixels &&
           font.pixelSize() <= kLastBitmapPixels;
}

QFont PixelFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace platform
