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

// The caption's height above the content, and the border around the rest.
inline constexpr QMargins FrameMargins(3, 30, 3, 3);

// What the point Local of the surface (in its logical pixels, the frame's
// top left corner at 0,0) falls on, for a content of the size Content.
TFrameHit FrameHitAt(QPointF Local, QSize Content);

// The caption's buttons, in the surface's coordinates.
QRectF FrameButtonRect(TFramePart Button, QSize Content);
