// Tells assistive technology how to read a widget class of ours.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1String>
#include <QList>
#include <QObject>

#include <mutex>

class QWidget;

namespace platform {

// Registers, once per process, `Interface` (a QAccessibleInterface built from
// a `Widget*`) as what a screen reader sees of every `Widget`. Call it from
// the widget's constructor: interfaces are only asked for once a widget exists.
template <class Widget, class Interface>
void InstallAccessibleInterface() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        QAccessible::installFactory(
            [](const QString& className, QObject* object) -> QAccessibleInterface* {
                if (object && object->isWidgetType() &&
                    className == QLatin1String(Widget::staticMetaObject.className()))
                    return new Interface(static_cast<Widget*>(object));
                return nullptr;
            });
    });
}

// Leaves `widget` out of what a screen reader reads of its window: a
// decoration, or a text that says again what another object says.
// Takes effect in windows read through TopLevelAccessible.
void LeaveUnread(QWidget* widget);

// What a screen reader sees of one of the program's windows: a frame (a
// main or document window: QWidget windows are otherwise a mere "filler") or
// a dialog, whose children are its own less those left unread.
class TopLevelAccessible : public QAccessibleWidget {
public:
    TopLevelAccessible(QWidget* window, QAccessible::Role role);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> readChildren() const;
};

// A window read as a frame.
class FrameAccessible final : public TopLevelAccessible {
public:
    explicit FrameAccessible(QWidget* window) : TopLevelAccessible(window, QAccessible::Window) {}
};

// A window read as a dialog.
class DialogAccessible final : public TopLevelAccessible {
public:
    explicit DialogAccessible(QWidget* window) : TopLevelAccessible(window, QAccessible::Dialog) {}
};

}  // namespace platform
