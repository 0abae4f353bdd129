#pragma once

// Device pixels on a dense screen, where Qt's widgets count in pixels that
// are larger (device-independent ones, a device pixel ratio above 1).
//
// Needed with Qt 6 on every platform (seen with 6.4 on X11 and Wayland at
// scale factors 1.25 to 3): a press from the window system arrives at a
// whole device pixel, but Qt rounds the position it gives the widget to
// whole device-independent pixels, which loses the device pixel; and a
// coordinate that was a whole device pixel comes back from the division by
// the ratio and the multiplication a hair off it. Qt also picks the widget
// a press goes to by that rounded position: at a ratio of 2 a press on a
// control's last device column or row, half a pixel before its right or
// bottom edge, rounds to the pixel beyond it, and where no other widget
// lies there (the window's own edge) the window itself takes the press.
// What would let it go: a Qt that gives widgets the positions it had from
// the window system, and picks them by it.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QtGlobal>

class QMouseEvent;
class QWidget;

// The pixel of the finer grid that holds a coordinate of the coarser one,
// Ratio times finer (device pixels from device-independent ones, say).
// Within a thousandth of a pixel of a whole one, it is taken as that pixel.
int FinerPixel(qreal Coarse, qreal Ratio);

// A rectangle moved to a grid Ratio times finer (or coarser, for a ratio
// below 1), rounded outwards so that it covers all of the original.
QRect ScaleOutwards(const QRect& Rect, qreal Ratio);

// Where a press on Widget was, in its device-independent pixels, unrounded:
// from the position in the window, for a press from the window system.
QPointF PressPosition(const QWidget& Widget, const QMouseEvent& Event);

// Hands the control it is made for the presses its window takes for itself
// although they lie on one of the control's device pixels (see above), at
// their unrounded position (a press sent, not from the window system, whose
// position PressPosition takes as it is). A child of the control; follows
// it to another window.
class TRoundedOffPresses : public QObject {
public:
    explicit TRoundedOffPresses(QWidget& Control);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Watch();

    QWidget& FControl;
    QPointer<QWidget> FWindow;
};
