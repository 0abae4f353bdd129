#include "WaylandFramePacing.h"

#include <QEvent>
#include <QGuiApplication>

TWaylandFramePacing::TWaylandFramePacing(QWidget& Widget)
    : QObject(&Widget), FWidget(Widget),
      FPaced(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {}

void TWaylandFramePacing::Update(const QRect& Rect) {
    QWindow* Window = FPaced ? FWidget.window()->windowHandle() : nullptr;
    if (!Window) {
        FWidget.update(Rect);
        return;
    }
    if (Window != FWindow) {
        if (FWindow)
            FWindow->removeEventFilter(this);
        FWindow = Window;
        Window->installEventFilter(this);
    }
    FPending.Add(Rect);
    Window->requestUpdate(); // returns at once while a request is pending
}

bool TWaylandFramePacing::eventFilter(QObject* Watched, QEvent* Event) {
    // Qt's widgets ask for an update request of their window only as it is
    // created: one while the widget has changes is its own, and Qt's answer
    // to it would repaint the whole window.
    if (Event->type() == QEvent::UpdateRequest && Watched == FWindow && !FPending.Empty()) {
        FWidget.repaint(FPending.Take());
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}
