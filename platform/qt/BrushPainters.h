#pragma once

// Painters on one bitmap's pixels, each keeping the solid brush of one
// colour, so that polygons of alternating colours need no brush change.
//
// Needed for Qt's raster painter (measured with Qt 6.4.2 on x86-64): a
// painter given another brush works out its fill anew (the colour's
// conversion, the routine for it) before its next polygon, at about a
// tenth of a microsecond. A tree paints a yellow and a black
// polygon in turn, so every polygon paid it: 0.14 of the 1.67 us that
// painting an element of the tree (100,500)-(200,500) took offscreen, and
// 0.11 us of the 5.05 per element on weston. Each painter here paints
// through an image of its own over the same pixels, keeping its brush; a
// colour not kept takes the painter used longest ago. What would let it
// go: a painter whose brush change costs next to nothing
// (bench_drawing's BM_PaintTreeElements with one painter against this).

#include "SolidBrushes.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <array>
#include <cstdint>

class TBrushPainters {
public:
    // Over the pixels of Bitmap, which must stay in place while this lives,
    // each painter with Pen and without antialiasing. A null bitmap gets
    // no painters.
    TBrushPainters(QImage& Bitmap, const QPen& Pen);
    TBrushPainters(const TBrushPainters&) = delete;
    TBrushPainters& operator=(const TBrushPainters&) = delete;

    // A painter whose brush is the solid brush of the colour Key (made with
    // Qt's colour ColourOf(Key) where none is kept); null without painters.
    QPainter* For(std::uint32_t Key, QColor (*ColourOf)(std::uint32_t));

private:
    struct TKept {
        QImage Pixels; // the bitmap's own
        QPainter Painter;
        std::uint32_t Key = 0;
        bool HasKey = false;
        std::uint64_t Used = 0;
    };
    std::array<TKept, 2> FKept;
    std::uint64_t FUses = 0;
    TSolidBrushes FBrushes;
};
