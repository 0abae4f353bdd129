#pragma once

// The trees the benchmarks grow, and how many elements each has.

#include "Growth.h"

#include <cstdint>

// Nearly all of it on the 800 x 600 paper: 948 elements.
inline constexpr TPoint TreeA{100, 500};
inline constexpr TPoint TreeB{200, 500};
// Corner to corner, most of it off the paper: 132262 elements.
inline constexpr TPoint DiagonalA{0, 0};
inline constexpr TPoint DiagonalB{799, 599};

inline std::int64_t CountElements(TPoint A, TPoint B) {
    std::int64_t Count = 0;
    GrowTree(A, B, [&](TPoint, TPoint, TPoint, TPoint, TPoint) { ++Count; });
    return Count;
}
