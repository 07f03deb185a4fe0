// Tells assistive technology how to read a widget class of ours.
#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>

#include <mutex>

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

}  // namespace platform
