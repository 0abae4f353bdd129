#pragma once

// What an element of the tree looks like, wherever it is painted: on the
// paper, in the tests' pictures, in the benchmarks and in the icons.

#include "Types.h"

#include <initializer_list>

// Paints the element A, B, C, D, E with Fill(Points, Colour), a call that
// fills and outlines a closed polygon: its square A-B-C-D yellow, then on
// it its triangle D-C-E black.
template <class TFill>
void PaintElement(TFill&& Fill, TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
    Fill(std::initializer_list<TPoint>{A, B, C, D}, clYellow);
    Fill(std::initializer_list<TPoint>{D, C, E}, clBlack);
}
