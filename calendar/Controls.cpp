#include "calendar/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include "platform/Accessible.h"
#include "platform/Focus.h"

namespace calendar {

Shape::Shape(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(fill_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int bottom = height() - 1;
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawLine(0, bottom - 1, width() - 1, bottom - 1);
    painter.setPen(Qt::white);
    painter.drawLine(0, bottom, width() - 1, bottom);
}

}  // namespace calendar

namespace calendar {
namespace {

const QColor kFocusColour(0x00, 0x00, 0x80);

class DayAccessible;

class DayGridAccessible final : public QAccessibleWidget {
public:
    explicit DayGridAccessible(DayGrid* grid) : QAccessibleWidget(grid, QAccessible::List) {}
    ~DayGridAccessible() override {
        for (QAccessible::Id id : ids_)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    DayGrid* grid() const { return static_cast<DayGrid*>(widget()); }

    int childCount() const override { return grid()->dayCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = grid()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < grid()->dayCount(); ++i)
            if (grid()->dayRect(i).contains(local)) return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (!grid()->hasFocus()) return nullptr;
        return grid()->current() >= 0 ? child(grid()->current()) : nullptr;
    }

private:
    // One interface per index, kept for the grid's life: a screen reader
    // holds on to the objects it has seen.
    mutable std::vector<QAccessible::Id> ids_;
};

class DayAccessible final : public QAccessibleInterface {
public:
    DayAccessible(DayGrid* grid, int index) : grid_(grid), index_(index) {}

    bool isValid() const override { return grid_ && index_ < grid_->dayCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid() || !grid_->nameOf) return QString();
        return grid_->nameOf(index_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = grid_->dayRect(index_);
        return QRect(grid_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        const bool current = index_ == grid_->current();
        s.selected = current;
        s.focused = current && grid_->hasFocus();
        s.invisible = !grid_->isVisible();
        return s;
    }
    int index() const { return index_; }

private:
    QPointer<DayGrid> grid_;
    int index_;
};

QAccessibleInterface* DayGridAccessible::child(int index) const {
    if (index < 0 || index >= grid()->dayCount()) return nullptr;
    if (ids_.size() <= static_cast<std::size_t>(index)) ids_.resize(index + 1, 0);
    QAccessible::Id& id = ids_[index];
    if (!id) id = QAccessible::registerAccessibleInterface(new DayAccessible(grid(), index));
    return QAccessible::accessibleInterface(id);
}

int DayGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->role() != QAccessible::ListItem) return -1;
    for (std::size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] && QAccessible::accessibleInterface(ids_[i]) == child)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

DayGrid::DayGrid(QWidget* parent) : QWidget(parent) {
    platform::InstallAccessibleInterface<DayGrid, DayGridAccessible>();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
}

void DayGrid::setDays(std::vector<QRect> rects, int current) {
    rects_ = std::move(rects);
    current_ = current >= 0 && current < dayCount() ? current : -1;
    update();
    if (!QAccessible::isActive()) return;
    // The items keep their objects from month to month; their names change.
    QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this);
    if (!self) return;
    for (int i = 0; i < dayCount(); ++i) {
        if (QAccessibleInterface* day = self->child(i)) {
            QAccessibleEvent event(day, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    announceCurrent();
}

void DayGrid::setMarks(std::vector<int> marked) {
    if (marked == marks_) return;
    marks_ = std::move(marked);
    update();
}

QPolygon DayGrid::markIn(const QRect& day) {
    // Seven pixels along the top and the right edge: in the corner the day
    // number, centred in its box, never reaches.
    constexpr int side = 7;
    const QPoint corner = day.topRight();
    return QPolygon({corner, corner - QPoint(side, 0), corner + QPoint(0, side)});
}

void DayGrid::setCurrent(int current) {
    if (current < 0 || current >= dayCount() || current == current_) return;
    current_ = current;
    update();
    announceCurrent();
}

void DayGrid::announceCurrent() {
    if (!QAccessible::isActive() || !hasFocus() || current_ < 0) return;
    QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface* day = self ? self->child(current_) : nullptr;
    if (!day) return;
    QAccessibleEvent selection(day, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    QAccessibleEvent focus(day, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void DayGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(markColour());
    for (int index : marks_)
        if (index >= 0 && index < dayCount()) painter.drawPolygon(markIn(dayRect(index)));
    if (current_ < 0 || !platform::ShowsFocus(this)) return;
    // Over the outline of the day's marker and one pixel beyond it: the ring
    // leaves the day's texts alone and keeps clear of the next day's. Drawn
    // after the marks, so a marked day's ring stays whole.
    platform::DrawFocusRing(painter, dayRect(current_).adjusted(-1, 0, 2, 3), kFocusColour);
}

void DayGrid::keyPressEvent(QKeyEvent* event) {
    if (keyHandler && keyHandler(*event)) {
        event->accept();
        // The day moves by keys: show where they act, as after a Tab.
        platform::NoteKeyboardUse(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DayGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    announceCurrent();
}

void DayGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace calendar
