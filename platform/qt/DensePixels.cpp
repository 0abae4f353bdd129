/*
 * Converts coordinates and rectangles between pixel grids, and recovers the unrounded position of
 * a press.
 */
#include "DensePixels.h"

#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

int FinerPixel(qreal Coarse, qreal Ratio) {
    // 2.4 * 1.25 may come out just under 3; the small addition makes floor give 3, not 2.
    const double Fine = std::floor(Coarse * Ratio + 1.0 / 1024);
    constexpr double Lo = std::numeric_limits<int>::min();
    constexpr double Hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(Fine, Lo, Hi));
}

QRect ScaleOutwards(const QRect& Rect, qreal Ratio) {
    const QPoint TopLeft(FinerPixel(Rect.left(), Ratio), FinerPixel(Rect.top(), Ratio));
    // QRect's right is inclusive: pixel 1 alone at ratio 1.5 spans 1.5 to 3, so End is 3 and the
    // result covers pixels 1 and 2.
    const QPoint End(static_cast<int>(std::ceil((Rect.right() + 1) * Ratio)),
                     static_cast<int>(std::ceil((Rect.bottom() + 1) * Ratio)));
    return QRect(TopLeft, End - QPoint(1, 1));
}

QPointF PressPosition(const QWidget& Widget, const QMouseEvent& Event) {
    return Event.spontaneous() ? Widget.mapFrom(Widget.window(), Event.scenePosition())
                               : Event.position();
}
