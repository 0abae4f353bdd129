/*
 * Converts coordinates between pixel grids and passes on presses that Qt's rounding gave to the
 * window. One filter object watches both the control and its window: a ParentChange on the control
 * makes it look up the window again, and a press on the window may be sent on to the control.
 */
#include "DensePixels.h"

#include <QMouseEvent>
#include <QWidget>

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>
#include <limits>

int FinerPixel(qreal Coarse, qreal Ratio) {
    // A product of 6.9999 becomes 7, while 6.99 stays 6.
    const double Fine = std::floor(Coarse * Ratio + 1.0 / 1024);
    constexpr double Lo = std::numeric_limits<int>::min();
    constexpr double Hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(Fine, Lo, Hi));
}

QRect ScaleOutwards(const QRect& Rect, qreal Ratio) {
    const QPoint TopLeft(FinerPixel(Rect.left(), Ratio), FinerPixel(Rect.top(), Ratio));
    // QRect's right and bottom are inclusive, hence the 1 added and taken off: columns 1 to 2 at
    // ratio 1.5 become 1 to 4.
    const QPoint End(static_cast<int>(std::ceil((Rect.right() + 1) * Ratio)),
                     static_cast<int>(std::ceil((Rect.bottom() + 1) * Ratio)));
    return QRect(TopLeft, End - QPoint(1, 1));
}

QPointF PressPosition(const QWidget& Widget, const QMouseEvent& Event) {
    return Event.spontaneous() ? Widget.mapFrom(Widget.window(), Event.scenePosition())
                               : Event.position();
}

TRoundedOffPresses::TRoundedOffPresses(QWidget& Control) : QObject(&Control), FControl(Control) {
    FControl.installEventFilter(this);
    Watch();
}

void TRoundedOffPresses::Watch() {
    QWidget* Window = FControl.window();
    if (Window == FWindow)
        return;
    if (FWindow)
        FWindow->removeEventFilter(this);
    FWindow = Window;
    if (FWindow != &FControl)
        FWindow->installEventFilter(this);
}

bool TRoundedOffPresses::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == &FControl) {
        if (Event->type() == QEvent::ParentChange)
            Watch();
        return false;
    }
    const QEvent::Type Type = Event->type();
    // The press sent below is not spontaneous, so it passes through here if it propagates up to
    // the window.
    if (Watched != FWindow || !Event->spontaneous() ||
        (Type != QEvent::MouseButtonPress && Type != QEvent::MouseButtonDblClick))
        return false;
    const auto* Press = static_cast<QMouseEvent*>(Event);
    const QPointF Scene = Press->scenePosition();
    // The widget whose pixel the press lies in, unrounded.
    const QPoint Pixel(static_cast<int>(std::floor(Scene.x())),
                       static_cast<int>(std::floor(Scene.y())));
    // With the control's right edge at 100, a press at 99.5 floors to 99 and finds the control.
    if (FWindow->childAt(Pixel) != &FControl || !FControl.isEnabled())
        return false;
    QMouseEvent Handed(Type, FControl.mapFrom(FWindow, Scene), Scene, Press->globalPosition(),
                       Press->button(), Press->buttons(), Press->modifiers(),
                       Press->pointingDevice());
    QCoreApplication::sendEvent(&FControl, &Handed);
    return true;
}
