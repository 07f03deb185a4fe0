// A label that reacts to the mouse, for links drawn as plain text and for
// cells that select what they show. It reports a press of any button, and a
// click: the left button pressed and released over it.
//
// As a link or a button it also takes the keyboard focus by Tab, shows the
// focus by turning to its text's colour with white text, and reports a
// click for Enter and Space; assistive technology sees it in that role, with
// its caption as name and, for a link, its address as description.
#pragma once

#include <QLabel>

namespace platform {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    enum class Kind { Plain, Link, Button };

    explicit ClickLabel(QWidget* parent = nullptr);

    // Sets the text colour (the palette's WindowText).
    void setTextColor(const QColor& color);
    QColor textColor() const;

    void setKind(Kind kind);
    Kind kind() const { return kind_; }
    // What a link opens; read by assistive technology only.
    void setAddress(const QString& address) { address_ = address; }
    QString address() const { return address_; }

signals:
    void pressed();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool leftDown_ = false;
    Kind kind_ = Kind::Plain;
    QString address_;
};

}  // namespace platform
