#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/Picture.h"

using platform::Picture;

namespace {

// 40 x 20: a red left half and a blue right half.
const QByteArray kHalves =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
    "<rect x='0' y='0' width='20' height='20' fill='#ff0000'/>"
    "<rect x='20' y='0' width='20' height='20' fill='#0000ff'/></svg>";

}  // namespace

// A vector picture is drawn ahead of its first paint at the box's size then;
// a box resized in between must still show the picture at its new size.
TEST(PictureRendering, DrawsAtTheSizeTheBoxHasWhenPainted) {
    QTemporaryDir dir;
    const QString path = dir.filePath("halves.svg");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kHalves);
    }
    const struct {
        const char* what;
        Picture::Mode mode;
        QSize before, after;  // the box when the source is set, and when painted
        int redUpTo;          // columns [0, redUpTo) are red, then blue up to twice that
    } cases[] = {
        {"stretched, unchanged", Picture::Mode::Stretch, {80, 20}, {80, 20}, 40},
        {"stretched, then widened", Picture::Mode::Stretch, {40, 20}, {120, 20}, 60},
        {"stretched, then narrowed", Picture::Mode::Stretch, {120, 20}, {60, 20}, 30},
        {"own size in a larger box", Picture::Mode::Natural, {60, 30}, {100, 30}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(200, 50);
        auto* picture = new Picture(&window);
        picture->resize(c.before);
        picture->setSource(path, c.mode);
        picture->resize(c.after);
        const QImage shot = picture->grab().toImage();
        ASSERT_EQ(shot.size(), c.after * shot.devicePixelRatio());
        const int y = 10;
        EXPECT_EQ(shot.pixelColor(1, y), QColor(0xff, 0, 0));
        EXPECT_EQ(shot.pixelColor(c.redUpTo - 2, y), QColor(0xff, 0, 0));
        EXPECT_EQ(shot.pixelColor(c.redUpTo + 1, y), QColor(0, 0, 0xff));
        EXPECT_EQ(shot.pixelColor(2 * c.redUpTo - 2, y), QColor(0, 0, 0xff));
    }
}
