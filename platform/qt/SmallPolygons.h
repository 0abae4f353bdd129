#pragma once

// Paints a small filled and outlined polygon into a bitmap's pixels itself,
// pixel for pixel as Qt's raster painter paints it.
//
// Needed for Qt's raster painter (measured with 6.4.2, on amd64): a
// polygon of three or four points, filled and outlined with a one-pixel
// pen, costs it over half a microsecond, nearly all of it in the work it
// does for every call whatever the size (the brush's set-up, the outline's
// conversion, its scan converter with allocations and a sort, and the
// outline stroker's own set-up), not in the pixels. A tree's element is two
// such polygons: 1.17 us painted by Qt, 0.34 us painted here with the same
// rules and without that set-up, for the tree (100,500)-(200,500).
//
// The pixels are those of QPainter::drawPolygon with the odd-even fill rule
// on a painter with no antialiasing, no transform, no clip, no opacity, a
// solid opaque brush and a solid opaque pen one pixel wide with square caps
// and mitre joins (the painter's fast path for thin pens), on a bitmap of
// 32-bit pixels: the fill as Qt's aliased scan converter gives it (edges in
// 26.6 fixed point, sampled at the centres of the pixels, a 16.16 stepper
// per edge, clipped to the bitmap's columns), then the outline as its
// stroker for thin pens gives it (clipped in floating point to a pixel
// around the bitmap, with its rules for the pixels where two edges meet).
// For anything else, or where the rules here would not be the same as
// Qt's, it paints nothing and says so, and the caller paints with Qt.
//
// What would let it go: a Qt whose painter costs little more than its
// pixels for a small polygon. The differential tests in
// tests/platform/GraphicsTest.cpp show whether another Qt still paints the
// same pixels.

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QtGlobal>

// Whether polygons are painted here at all: with the Qt whose rules these
// are, and with its arithmetic on 64-bit processors (its fixed-point types
// are 32 bits wide elsewhere). With any other Qt, Qt paints them until the
// tests have shown that it still paints the same pixels.
constexpr bool PaintsSmallPolygons = QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) &&
                                     QT_VERSION < QT_VERSION_CHECK(6, 5, 0) &&
                                     Q_PROCESSOR_WORDSIZE == 8;

// Fills the closed polygon through Points (Count of them) with Fill and
// outlines it with Outline, in Bitmap's pixels, as a QPainter open on
// Bitmap set up as above would. False, with Bitmap unchanged, where it
// cannot be sure of painting the same pixels: then paint with QPainter.
bool PaintSmallPolygon(QImage& Bitmap, const QPoint* Points, int Count, QRgb Fill, QRgb Outline);
