#include "WaylandFramePacing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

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
    Changed();
    Window->requestUpdate(); // returns at once while a request is pending
}

void TWaylandFramePacing::Repaint() {
    FSinceRepaint.start();
    FWidget.repaint(FPending.Take());
}

bool TWaylandFramePacing::eventFilter(QObject* Watched, QEvent* Event) {
    // Qt's widgets ask for an update request of their window only as it is
    // created: one while the widget has changes is its own, and Qt's answer
    // to it would repaint the whole window.
    if (Event->type() == QEvent::UpdateRequest && Watched == FWindow && !FPending.Empty()) {
        Repaint();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

// Before a pass of a drawing, after a pause: a frame's time after the last
// repaint the compositor has shown it and asked for the next, but Qt would
// say so only in the pass after this one (see PacedRepaints.h).
void TWaylandFramePacing::RepaintIfDue() {
    if (FPending.Empty() || !FWindow || !PausedSinceChange())
        return;
    if (FFrameNs == 0) {
        const QScreen* Screen = FWindow->screen();
        const qreal Rate = Screen && Screen->refreshRate() > 1 ? Screen->refreshRate() : 60;
        FFrameNs = static_cast<qint64>(1e9 / Rate);
    }
    if (!FSinceRepaint.isValid() || FSinceRepaint.nsecsElapsed() >= FFrameNs)
        Repaint();
}
