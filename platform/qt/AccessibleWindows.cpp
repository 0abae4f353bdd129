#include "AccessibleWindows.h"

#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

namespace {
QString WindowClass;

// Qt asks with the name of each class of the object in turn, the most
// derived first.
QAccessibleInterface* WindowAccessible(const QString& Key, QObject* Object) {
    if (Key != WindowClass || !Object->isWidgetType())
        return nullptr;
    auto* Widget = static_cast<QWidget*>(Object);
    return Widget->isWindow() ? new QAccessibleWidget(Widget, QAccessible::Window) : nullptr;
}
} // namespace

void AccessibleAsWindows(const char* ClassName) {
    if (!WindowClass.isEmpty())
        return;
    WindowClass = QString::fromLatin1(ClassName);
    QAccessible::installFactory(WindowAccessible);
}
