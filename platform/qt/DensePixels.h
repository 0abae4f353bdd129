#pragma once

// Device pixels on a dense screen, where Qt's widgets count in pixels that
// are larger (device-independent ones, a device pixel ratio above 1).
//
// Needed with Qt 6 on every platform (seen with 6.4 on X11 and Wayland at
// scale factors 1.25 to 3): a press from the window system arrives at a
// whole device pixel, but Qt rounds the position it gives the widget to
// whole device-independent pixels, which loses the device pixel; and a
// coordinate that was a whole device pixel comes back from the division by
// the ratio and the multiplication a hair off it. What would let it go: a
// Qt that gives widgets the positions it had from the window system.

#include <QPointF>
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
