// The plain controls the calendar window is drawn with: a filled rectangle
// and an etched line; and the invisible stand-in that gives the day cells a
// keyboard focus and a voice.
#pragma once

#include <QColor>
#include <QPolygon>
#include <QWidget>

#include <functional>
#include <vector>

namespace calendar {

// A rectangle filled with `fill` and outlined in one pixel of black.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QColor fill, QWidget* parent = nullptr);
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

// An etched horizontal line along the bottom edge; draws nothing else.
class Bevel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Lies over the day marker, under the cells' texts, and lets the mouse
// through. It holds the keyboard focus for the grid and hands its keys to
// `keyHandler`; it draws only the marks, and a ring around the current day
// while it shows the focus. To
// assistive technology it is a list whose items are the days on show, the
// current one selected, and focused while the grid has the focus.
class DayGrid : public QWidget {
    Q_OBJECT
public:
    explicit DayGrid(QWidget* parent = nullptr);

    // A day's spoken name, by its index among the days on show; asked only
    // while assistive technology listens.
    std::function<QString(int index)> nameOf;
    // True when the key was used.
    std::function<bool(const QKeyEvent& event)> keyHandler;

    // The days on show, as rectangles in this widget, and the current one
    // (-1 for none). Tells a listening screen reader what changed.
    void setDays(std::vector<QRect> rects, int current);
    void setCurrent(int current);
    // The days (indexes) that carry a mark: a small corner triangle over
    // the cell, which leaves the cell's own text and colours alone.
    void setMarks(std::vector<int> marked);
    const std::vector<int>& marks() const { return marks_; }

    int dayCount() const { return static_cast<int>(rects_.size()); }
    int current() const { return current_; }
    QRect dayRect(int index) const { return rects_.at(static_cast<std::size_t>(index)); }

    // Where a mark goes in a day's rectangle.
    static QPolygon markIn(const QRect& day);
    static QColor markColour() { return QColor(0xD8, 0x1B, 0x60); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void announceCurrent();

    std::vector<QRect> rects_;
    std::vector<int> marks_;
    int current_ = -1;
};

}  // namespace calendar
