#pragma once

// The pixel format of a bitmap that is painted with one-pixel outlines.
//
// Needed for Qt's raster painter on x86-64 (measured with Qt 6.4.2 and
// 6.8.2): in the two formats it paints fastest otherwise, RGB32 and
// ARGB32_Premultiplied, each pixel of an aliased one-pixel outline is a run
// of its own that goes through Qt's AVX2 fill routine, and a third of the
// outline's time is spent on the two instructions where that routine and
// Qt's SSE code meet (perf: the fill's first vector move and the
// conversion in QColor::alphaF). In 8-bit RGB the same pixels go another
// way: the tree's elements (a square and a triangle each, filled and
// outlined) cost 1.9 instead of 2.4 us with Qt 6.4 and 2.5 instead of 3.0
// us with Qt 6.8, with the same pixels, and the repaint's conversion to the
// window's format costs 90 instead of 76 us for the whole 800 x 600 paper.
// The format holds every colour of 8 bits a channel exactly, as RGB32 does.
// What would let it go: a Qt whose outlines in RGB32 cost no more than in
// other formats (bench_drawing's BM_PaintTreeElements with RGB32 here).

#include <QImage>

inline constexpr QImage::Format OutlinedBitmapFormat = QImage::Format_RGB888;
