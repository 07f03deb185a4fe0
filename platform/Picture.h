// A picture box: shows an image (SVG or raster) either stretched to the box or
// at its own size from the top left corner, clipped by the box. Emits
// clicked() on a left click.
//
// Assistive technology sees a picture as a graphic without a name, that is as
// decoration, unless it is given a link address: then it is a link, named by
// its accessible name, that a screen reader can press.
#pragma once

#include <QMargins>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <future>
#include <memory>

class QSvgRenderer;

namespace platform {

class Picture : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Stretch, Natural };

    explicit Picture(QWidget* parent = nullptr);
    ~Picture() override;

    void setSource(const QString& path, Mode mode = Mode::Stretch);
    QString source() const { return source_; }
    // The image's own size; empty when the source cannot be read.
    QSize naturalSize() const;

    void setLinkAddress(const QString& address) { linkAddress_ = address; }
    QString linkAddress() const { return linkAddress_; }

    // Keeps the box filling its parent inside `insets` (the parent's border)
    // whenever the parent is resized, as a background picture should.
    void fillParent(const QMargins& insets);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap scaledRaster(const QSize& size) const;
    // A vector picture drawn once at the size it will be shown at, made on a
    // worker thread from setSource() on, while the rest of the window is
    // built. Plain data: the worker touches nothing of the widget.
    struct Rendered {
        QImage image;  // empty when the picture cannot be drawn
        QSize naturalSize;
    };
    static Rendered render(const QString& path, Mode mode, QSize box, qreal ratio);
    void takeRendered() const;

    QString source_;
    QString linkAddress_;
    Mode mode_ = Mode::Stretch;
    QMargins fillInsets_;
    bool fillsParent_ = false;
    mutable QSize naturalSize_;                  // looked up once per source
    mutable std::unique_ptr<QSvgRenderer> svg_;  // parsed once per source
    mutable std::future<Rendered> rendering_;
    mutable QImage rendered_;
};

}  // namespace platform
