#include "platform/Picture.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QThreadPool>

#include <chrono>

#include "platform/Accessible.h"

namespace platform {
namespace {

bool isSvg(const QString& path) {
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(Picture* picture) : QAccessibleWidget(picture) {}

    QAccessible::Role role() const override {
        return isLink() ? QAccessible::Link : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description && isLink() &&
            widget()->accessibleDescription().isEmpty())
            return picture()->linkAddress();
        // A decorative picture says nothing, not even its tooltip.
        if (!isLink() && (t == QAccessible::Name || t == QAccessible::Description))
            return QString();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        if (!isLink()) return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (isLink() && action == pressAction()) {
            emit picture()->clicked();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    Picture* picture() const { return static_cast<Picture*>(widget()); }
    bool isLink() const { return !picture()->linkAddress().isEmpty(); }
};

// One thread draws every vector picture, one after another: on a machine of
// few cores more of them would only take turns with the thread that builds
// the window. It is done and gone before the application object takes Qt
// down with it, not left to the end of the process.
QThreadPool* renderPool = nullptr;

QThreadPool* renderer() {
    if (!renderPool) {
        renderPool = new QThreadPool;
        renderPool->setMaxThreadCount(1);
        qAddPostRoutine([] {
            delete renderPool;  // waits for the pictures still being drawn
            renderPool = nullptr;
        });
    }
    return renderPool;
}

}  // namespace

Picture::Picture(QWidget* parent) : QWidget(parent) {
    platform::InstallAccessibleInterface<Picture, PictureAccessible>();
}

Picture::~Picture() = default;

void Picture::setSource(const QString& path, Mode mode) {
    rendering_ = {};
    rendered_ = QImage();
    source_ = path;
    mode_ = mode;
    naturalSize_ = QSize();
    svg_.reset();
    if (isSvg(path)) {
        // The job holds copies only, so a box that goes away before its
        // picture is drawn leaves nothing behind for the job to touch.
        auto job = std::make_shared<std::packaged_task<Rendered()>>(
            [path, mode, box = size(), ratio = devicePixelRatioF()] {
                return render(path, mode, box, ratio);
            });
        rendering_ = job->get_future();
        renderer()->start([job] { (*job)(); });
    }
    update();
}

void Picture::fillParent(const QMargins& insets) {
    QWidget* parent = parentWidget();
    if (!parent) return;
    fillInsets_ = insets;
    if (!fillsParent_) parent->installEventFilter(this);
    fillsParent_ = true;
    setGeometry(parent->rect() - insets);
}

bool Picture::eventFilter(QObject* watched, QEvent* event) {
    if (fillsParent_ && event->type() == QEvent::Resize && watched == parentWidget())
        setGeometry(parentWidget()->rect() - fillInsets_);
    return QWidget::eventFilter(watched, event);
}

// Runs on a worker thread: its renderer and painter are its own.
Picture::Rendered Picture::render(const QString& path, Mode mode, QSize box, qreal ratio) {
    Rendered done;
    QSvgRenderer svg(path);
    done.naturalSize = svg.defaultSize();
    const QSize size = mode == Mode::Stretch ? box : done.naturalSize;
    if (!svg.isValid() || size.isEmpty()) return done;
    done.image = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    done.image.setDevicePixelRatio(ratio);
    done.image.fill(Qt::transparent);
    QPainter p(&done.image);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return done;
}

// Takes the worker's picture once it is there; a worker that is not done
// within a bound leaves the picture to be drawn directly.
void Picture::takeRendered() const {
    if (!rendering_.valid() ||
        rendering_.wait_for(std::chrono::seconds(2)) != std::future_status::ready)
        return;
    Rendered done = rendering_.get();
    rendered_ = done.image;
    if (!naturalSize_.isValid()) naturalSize_ = done.naturalSize;
}

QSize Picture::naturalSize() const {
    if (source_.isEmpty()) return {};
    takeRendered();
    if (!naturalSize_.isValid())
        naturalSize_ =
            isSvg(source_) ? QSvgRenderer(source_).defaultSize() : QImageReader(source_).size();
    return naturalSize_;
}

// Vector pictures are drawn once, at their size in the window, beside the
// window's building; a box whose size or pixel ratio has changed since draws
// straight onto the window instead. Raster pictures are loaded and scaled
// once, and shared through the pixmap cache between boxes that show the same
// picture at the same size.
QPixmap Picture::scaledRaster(const QSize& size) const {
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("platform::Picture|%1|%2x%3@%4")
                            .arg(source_)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = QPixmap(source_);
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (!pixmap.isNull() && pixmap.size() != pixels)
        pixmap = pixmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void Picture::paintEvent(QPaintEvent*) {
    if (source_.isEmpty()) return;
    const QSize wanted = mode_ == Mode::Stretch ? size() : naturalSize();
    if (wanted.isEmpty()) return;
    QPainter p(this);
    if (isSvg(source_)) {
        takeRendered();
        if (!rendered_.isNull() && rendered_.deviceIndependentSize() == QSizeF(wanted) &&
            rendered_.devicePixelRatio() == devicePixelRatioF()) {
            p.drawImage(0, 0, rendered_);
            return;
        }
        rendered_ = QImage();  // drawn for a size this box no longer has
        if (!svg_) svg_ = std::make_unique<QSvgRenderer>(source_);
        svg_->render(&p, QRectF(QPointF(0, 0), QSizeF(wanted)));
    } else {
        p.drawPixmap(0, 0, scaledRaster(wanted));
    }
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace platform
