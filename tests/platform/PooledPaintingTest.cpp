// Painting in pieces gives the pixels of painting in one go: polygons larger
// than a piece, at the bitmap's edges and beyond them, and images of more
// rows than a band.

#include "qt/PooledPainting.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A white bitmap as the paper's canvas paints on: a one-pixel black pen.
QImage Blank(QImage::Format Format) {
    QImage Image(300, 200, Format);
    Image.fill(Qt::white);
    return Image;
}

void SetUpPainter(QPainter& Painter) {
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    Painter.setBrush(QColor(255, 255, 0));
}

// What the polygon may touch: its box and the pen's pixel around it, on the
// bitmap.
QRect Box(const std::vector<QPoint>& Points, const QRect& Bitmap) {
    auto [Left, Right] = std::minmax_element(Points.begin(), Points.end(),
                                             [](QPoint A, QPoint B) { return A.x() < B.x(); });
    auto [Top, Bottom] = std::minmax_element(Points.begin(), Points.end(),
                                             [](QPoint A, QPoint B) { return A.y() < B.y(); });
    return QRect(QPoint(Left->x(), Top->y()), QPoint(Right->x(), Bottom->y()))
               .adjusted(-1, -1, 1, 1) &
           Bitmap;
}

} // namespace

TEST(PooledPainting, PolygonInPiecesHasThePixelsOfOnePolygon) {
    const std::vector<std::vector<QPoint>> Polygons = {
        {{20, 20}, {180, 20}, {180, 180}, {20, 180}},     // a square of many pieces
        {{150, 5}, {290, 100}, {150, 195}, {10, 100}},    // turned by 45 degrees
        {{40, 30}, {47, 190}, {33, 100}},                 // narrow and tall: one column of pieces
        {{10, 10}, {290, 190}, {290, 10}, {10, 190}},     // crossing itself
        {{-50, -40}, {350, 60}, {120, 260}},              // beyond every edge of the bitmap
        {{250, 150}, {299, 150}, {299, 199}, {250, 199}}, // in the last row and column
        {{100, 60},
         {100 + PolygonPiece.width() - 2, 60}, // exactly one piece, the pen included
         {100 + PolygonPiece.width() - 2, 60 + PolygonPiece.height() - 2},
         {100, 60 + PolygonPiece.height() - 2}},
    };
    for (const QImage::Format Format : {QImage::Format_RGB888, QImage::Format_RGB32})
        for (const std::vector<QPoint>& Points : Polygons) {
            // Then a corner painted, which a clip left behind would lose.
            QImage Whole = Blank(Format), Pieces = Blank(Format);
            {
                QPainter Painter(&Whole);
                SetUpPainter(Painter);
                Painter.drawPolygon(Points.data(), static_cast<int>(Points.size()),
                                    Qt::OddEvenFill);
                Painter.fillRect(QRect(0, 0, 3, 3), Qt::red);
            }
            {
                QPainter Painter(&Pieces);
                SetUpPainter(Painter);
                DrawPolygonInPieces(Painter, Points.data(), static_cast<int>(Points.size()),
                                    Box(Points, Pieces.rect()));
                EXPECT_FALSE(Painter.hasClipping());
                Painter.fillRect(QRect(0, 0, 3, 3), Qt::red);
            }
            EXPECT_TRUE(Pieces == Whole) << "polygon from (" << Points[0].x() << ","
                                         << Points[0].y() << "), format " << Format;
        }
}

TEST(PooledPainting, ImageInBandsHasThePixelsOfOneImage) {
    QImage Source(300, 200, QImage::Format_RGB888);
    for (int Y = 0; Y < Source.height(); ++Y)
        for (int X = 0; X < Source.width(); ++X)
            Source.setPixel(X, Y, qRgb(X % 256, Y, (X * 7 + Y * 3) % 256));
    for (const QRect& Part : {Source.rect(), QRect(13, 7, 250, ImageBand * 2 + 5),
                              QRect(0, 199, 300, 1), QRect(299, 0, 1, 200)}) {
        QImage Whole(300, 200, QImage::Format_RGB32), Bands(300, 200, QImage::Format_RGB32);
        Whole.fill(Qt::gray);
        Bands.fill(Qt::gray);
        {
            QPainter Painter(&Whole);
            Painter.drawImage(Part.topLeft(), Source, Part);
        }
        {
            QPainter Painter(&Bands);
            DrawImageInBands(Painter, Source, Part);
        }
        EXPECT_TRUE(Bands == Whole) << "part " << Part.x() << "," << Part.y() << " " << Part.width()
                                    << "x" << Part.height();
    }
}
