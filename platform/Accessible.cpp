#include "platform/Accessible.h"

#include <QWidget>

namespace platform {
namespace {

constexpr char kUnread[] = "omenwise_unread";

}  // namespace

void LeaveUnread(QWidget* widget) {
    if (widget) widget->setProperty(kUnread, true);
}

TopLevelAccessible::TopLevelAccessible(QWidget* window, QAccessible::Role role)
    : QAccessibleWidget(window, role) {}

QList<QWidget*> TopLevelAccessible::readChildren() const {
    // As Qt's own list of a widget's accessible children, less those left unread.
    QList<QWidget*> children;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || child->property(kUnread).toBool()) continue;
        children.append(child);
    }
    return children;
}

int TopLevelAccessible::childCount() const {
    return int(readChildren().size());
}

QAccessibleInterface* TopLevelAccessible::child(int index) const {
    const QList<QWidget*> children = readChildren();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int TopLevelAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
    return int(readChildren().indexOf(static_cast<QWidget*>(child->object())));
}

}  // namespace platform
