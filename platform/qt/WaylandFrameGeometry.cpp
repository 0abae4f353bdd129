#include "WaylandFrameGeometry.h"

namespace {
// The caption's square buttons, right-aligned: close rightmost.
constexpr int ButtonSize = 18;
constexpr int ButtonSpacing = 5;
constexpr int ButtonsRightMargin = 8;
// The band along the caption's top that resizes, as wide as the border.
constexpr int ResizeBand = FrameMargins.left();
} // namespace

QRectF FrameButtonRect(TFramePart Button, QSize Content) {
    int Index = 0; // counted from the right
    switch (Button) {
    case TFramePart::Close:
        Index = 0;
        break;
    case TFramePart::Maximize:
        Index = 1;
        break;
    case TFramePart::Minimize:
        Index = 2;
        break;
    default:
        return {};
    }
    const int SurfaceRight = FrameMargins.left() + Content.width() + FrameMargins.right();
    const int X =
        SurfaceRight - ButtonsRightMargin - ButtonSize - Index * (ButtonSize + ButtonSpacing);
    // Centred in the title bar, on a whole pixel.
    const int Y = (FrameMargins.top() - ButtonSize) / 2;
    return QRectF(X, Y, ButtonSize, ButtonSize);
}

TFrameHit FrameHitAt(QPointF Local, QSize Content) {
    // The content covers the pixels [Left, Right) x [Top, Bottom): a point's
    // pixel is the one its coordinates fall in, so the comparisons are
    // half-open, never rounded.
    const double Left = FrameMargins.left();
    const double Top = FrameMargins.top();
    const double Right = Left + Content.width();
    const double Bottom = Top + Content.height();
    const double X = Local.x();
    const double Y = Local.y();
    if (X >= Left && X < Right && Y >= Top && Y < Bottom)
        return {TFramePart::Content, {}};

    Qt::Edges Edges;
    if (X < Left)
        Edges |= Qt::LeftEdge;
    if (X >= Right)
        Edges |= Qt::RightEdge;
    if (Y < ResizeBand)
        Edges |= Qt::TopEdge;
    if (Y >= Bottom)
        Edges |= Qt::BottomEdge;
    if (Edges)
        return {TFramePart::Border, Edges};

    for (const TFramePart Button : {TFramePart::Close, TFramePart::Maximize, TFramePart::Minimize})
        if (FrameButtonRect(Button, Content).contains(Local))
            return {Button, {}};
    return {TFramePart::Caption, {}};
}
