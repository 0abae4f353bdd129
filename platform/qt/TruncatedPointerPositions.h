#pragma once

// Pointer positions that a Wayland compositor sends a step short of the
// whole pixel they were made at.
//
// Wayland carries positions in 256ths of a surface's unit, and libwayland
// 1.23 (Debian 13's) makes a compositor's position one of those by
// truncation, where 1.21 (Debian 12's) rounded it. A compositor that reaches
// a whole pixel through floating point may come out a hair below it, and
// the truncation makes that a whole step below: sway 1.10 (wlroots 0.18)
// takes an absolute pointer's position as a share of the output and
// multiplies it back, and a press it had at the paper's device pixel 60
// came to the program as 59.996, in pixel 59. Any Qt release (Qt passes the
// position on as it came). What would let it go: compositors that send a
// press at a whole pixel as that pixel.

#include <QtGlobal>

class QWidget;

// The step of the pointer positions the window system gives Widget's
// window, in device pixels, where it may send one a step short: on Wayland
// a 256th of the surface's unit (the window's own device pixel ratio, not
// Qt's scale factor); elsewhere 0.
qreal ShortPositionStep(const QWidget& Widget);

// The device pixel a press at Coarse device-independent pixels lies in,
// Ratio device pixels each (as FinerPixel says), where the position may be
// up to Step device pixels short: within that of the next whole pixel, it
// is taken as that pixel.
int PressPixel(qreal Coarse, qreal Ratio, qreal Step);
