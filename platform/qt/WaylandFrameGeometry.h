#pragma once

// The parts of the window frame that the program draws on Wayland where the
// compositor draws none (see WaylandFrame.h): where each lies, and which
// part a point of the window's surface falls on.
//
// The surface holds the frame's margins around the content: a caption
// above, a thin border on the other sides. A point is the content's exactly
// when it lies on one of the content's pixels, its first and last column
// and row included; fractional points (a scaled screen) count for the
// pixel they lie in.
//
// Two units: Qt's Wayland client hands the frame positions on the surface,
// and takes its margins, in the surface's own pixels (Qt's "native" ones),
// while the window's size is in its device-independent pixels, Factor
// (Qt's scale factor: QT_SCALE_FACTOR times the screen's own) times larger.
// Measured with Qt 6.4.2 on weston: at QT_SCALE_FACTOR=2 a press on the
// paper's last column comes at x = 1603 of a surface whose content is
// 800 x 600 device-independent pixels; at an output scale of 2 (factor 1)
// both units are the same and the compositor's buffer scale does the rest.

#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QSize>

enum class TFramePart { Content, Caption, Close, Maximize, Minimize, Border };

struct TFrameHit {
    TFramePart Part = TFramePart::Content;
    // The edges a press on a border resizes: one, or two at a corner.
    Qt::Edges Edges;
};

// The caption's height above the content and the border around the rest,
// in device-independent pixels. Multiples of 4, so that at every factor that
// is a whole number of quarters they are whole pixels of the surface too:
// Qt sizes the content from the surface less the margins, and margins of a
// half pixel (3 at factor 2, as measured) leave the content a pixel larger
// than the window asked for, with an odd number of surface pixels.
inline constexpr QMargins FrameMargins(4, 28, 4, 4);

// The margins in the surface's pixels at scale factor Factor: the above,
// Factor times larger, rounded.
QMargins SurfaceMargins(qreal Factor);

// What the point Local of the surface (in its pixels, the frame's top left
// corner at 0,0) falls on, for a content of Content device-independent
// pixels at scale factor Factor.
TFrameHit FrameHitAt(QPointF Local, QSize Content, qreal Factor);

// The caption's buttons, in the surface's device-independent pixels.
QRectF FrameButtonRect(TFramePart Button, QSize Content);
