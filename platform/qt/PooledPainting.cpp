#include "PooledPainting.h"

#include <algorithm>

void DrawPolygonInPieces(QPainter& Painter, const QPoint* Points, int Count, const QRect& Box) {
    const int PW = PolygonPiece.width();
    const int PH = PolygonPiece.height();
    if (Box.width() <= PW && Box.height() <= PH) {
        Painter.drawPolygon(Points, Count, Qt::OddEvenFill);
        return;
    }
    for (int Y = Box.top(); Y <= Box.bottom(); Y += PH)
        for (int X = Box.left(); X <= Box.right(); X += PW) {
            Painter.setClipRect(QRect(QPoint(X, Y), QSize(PW, PH)));
            Painter.drawPolygon(Points, Count, Qt::OddEvenFill);
        }
    Painter.setClipping(false);
}

void DrawImageInBands(QPainter& Painter, const QImage& Image, const QRect& Source) {
    const int IB = ImageBand;
    for (int Y = Source.top(); Y <= Source.bottom(); Y += IB) {
        const QRect Band(Source.left(), Y, Source.width(), std::min(IB, Source.bottom() + 1 - Y));
        Painter.drawImage(Band.topLeft(), Image, Band);
    }
}
