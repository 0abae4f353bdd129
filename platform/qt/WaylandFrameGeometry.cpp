#include "WaylandFrameGeometry.h"

#include <cmath>

namespace {
// The caption's square buttons, right-aligned, close rightmost, centred in
// the caption's height.
constexpr int ButtonSize = 20;
constexpr int ButtonGap = 4;

int Scaled(int Length, qreal Factor) {
    return static_cast<int>(std::lround(Length * Factor));
}
} // namespace

QMargins SurfaceMargins(qreal Factor) {
    const QMargins M = FrameMargins;
    return {Scaled(M.left(), Factor), Scaled(M.top(), Factor), Scaled(M.right(), Factor),
            Scaled(M.bottom(), Factor)};
}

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
        SurfaceRight - FrameMargins.right() - ButtonSize - Index * (ButtonSize + ButtonGap);
    const int Y = (FrameMargins.top() - ButtonSize) / 2;
    return QRectF(X, Y, ButtonSize, ButtonSize);
}

TFrameHit FrameHitAt(QPointF Local, QSize Content, qreal Factor) {
    // In the surface's pixels: the content covers [Left, Right) x [Top,
    // Bottom), and a point's pixel is the one its coordinates fall in, so
    // the comparisons are half-open, never rounded.
    const QMargins M = SurfaceMargins(Factor);
    const double Left = M.left();
    const double Top = M.top();
    const double Right = Left + Scaled(Content.width(), Factor);
    const double Bottom = Top + Scaled(Content.height(), Factor);
    const double X = Local.x();
    const double Y = Local.y();
    if (X >= Left && X < Right && Y >= Top && Y < Bottom)
        return {TFramePart::Content, {}};

    // The band along the caption's top that resizes is as high as the
    // border is wide.
    Qt::Edges Edges;
    if (X < Left)
        Edges |= Qt::LeftEdge;
    if (X >= Right)
        Edges |= Qt::RightEdge;
    if (Y < M.left())
        Edges |= Qt::TopEdge;
    if (Y >= Bottom)
        Edges |= Qt::BottomEdge;
    if (Edges)
        return {TFramePart::Border, Edges};

    const QPointF Unscaled = Local / Factor;
    for (const TFramePart Button : {TFramePart::Close, TFramePart::Maximize, TFramePart::Minimize})
        if (FrameButtonRect(Button, Content).contains(Unscaled))
            return {Button, {}};
    return {TFramePart::Caption, {}};
}
