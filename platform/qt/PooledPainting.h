#pragma once

// Painting in pieces small enough that Qt's raster painter does it on the
// painting thread rather than handing it to its thread pool.
//
// Needed for Qt's raster painter (measured with Qt 6.4.2 and 6.8.2 on
// x86-64, alike): where one call gives it about a hundred runs of pixels or
// more at once (a fill or an image of a hundred rows, a polygon's outline
// of fifty rows), it splits the runs among the threads of its pool and
// waits for them. For the few such calls of a drawing that costs more
// than all its other painting: the pool's threads sleep between them, the
// painting thread waits until they have woken and done, and what they
// wrote lies in the caches of other cores, where the next fill of the
// paper must fetch it (that fill took 250 instead of 35 us after a repaint
// of the whole paper). A tree of 1,254 elements sends 9 of its polygons
// and each whole-paper repaint there. A polygon larger than a piece is
// painted once for each piece of its box, clipped to it, and an image one
// band of rows at a time: the same pixels, each call too few runs for the
// pool. What would let it go: a painter that keeps work this small on its
// own thread (bench_drawing's tree on weston with pieces as large as the
// paper, against these).

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>

// A polygon's piece: a box of this size is painted in one go. Found by
// counting the calls of the pool for the tree's polygons at every angle: a
// polygon's outline went there from 50 rows, a fill from 96 rows or 96
// columns.
inline constexpr QSize PolygonPiece{64, 32};
// The rows of an image drawn in one go: it went to the pool from 96.
inline constexpr int ImageBand = 64;

// Paints the closed polygon Points (Count of them) with the painter's pen
// and brush, alternate rule; Box is what it may touch, within the painter's
// device. The painter must have no clip of its own, and has none after.
void DrawPolygonInPieces(QPainter& Painter, const QPoint* Points, int Count, const QRect& Box);

// Draws the part Source of Image at the same place of the painter's device,
// unscaled.
void DrawImageInBands(QPainter& Painter, const QImage& Image, const QRect& Source);
