#pragma once

// Drawing on a bitmap: the canvas with its brush and pen.

#include "Types.h"
#include "qt/BrushPainters.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgba64>

#include <functional>
#include <initializer_list>
#include <memory>

// The program fills every shape: a solid brush is the only style.
enum TBrushStyle { bsSolid };

struct TBrush {
    TBrushStyle Style = bsSolid;
    TColor Color = clWhite;
};

// The Qt colour of a TColor; the system colour, the window's, comes from the
// palette.
QColor ColorToQColor(TColor Color);

// Draws on a bitmap in its pixels. Every drawing call only changes the bitmap
// and reports the rectangle it touched to Changed, so that the owner can
// repaint just that; nothing is shown synchronously. Drawing beyond the
// bitmap is clipped away. Outlines are drawn with the canvas's pen: one
// pixel wide, black, solid, in copy mode.
class TCanvas {
public:
    using TChangedEvent = std::function<void(const QRect& Touched)>;

    TCanvas(QImage& Bitmap, TChangedEvent Changed);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush Brush;

    // The closed polygon through Points, filled with the brush (alternate
    // rule) and outlined with the pen.
    void Polygon(std::initializer_list<TPoint> Points);
    // Fills Rect with the brush; no outline. Where the bitmap already has
    // the brush's colour there (as after a fill of the whole bitmap with it,
    // outside what was drawn since), it is left as it is and not reported.
    void FillRect(const TRect& Rect);
    // The part of the canvas that can be drawn on: the whole bitmap.
    TRect ClipRect() const;

private:
    void Touch(QRect Rect);

    QImage& FBitmap;
    // Outside FMixed every pixel of the bitmap has the colour FPlain (an
    // opaque one). At first nothing is known: FMixed is the whole bitmap.
    QRect FMixed;
    QRgba64 FPlain{};
    // Kept open for the bitmap's lifetime: opening a painter per element
    // would cost more than painting the element. FPainter fills; the
    // polygons are painted by those of FPolygons, each with its own brush.
    QPainter FPainter;
    std::unique_ptr<TBrushPainters> FPolygons;
    TChangedEvent FChanged;
};
