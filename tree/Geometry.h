#pragma once

// The geometry of one element of the tree: a square standing on a base A-B
// and a right isosceles triangle on the square's top side.
//
//         E
//       .   .
//      D-----C
//      |     |
//      A-----B
//
// All point arithmetic is 32-bit and wraps on overflow (two's complement),
// instead of being undefined; points derived from a base on any screen never
// come near the limits.

#include "Types.h"

#include <cstdint>

// The three points that BuildElement adds to a base A-B, in the order C, D, E.
struct TElementTop {
    TPoint C;
    TPoint D;
    TPoint E;
};

namespace Detail {
// Two's complement wrap of a 64-bit intermediate into 32 bits (defined since C++20).
constexpr std::int32_t Wrap(std::int64_t Value) {
    return static_cast<std::int32_t>(Value);
}
} // namespace Detail

// The vector from A to B.
constexpr TPoint VectorBetween(TPoint A, TPoint B) {
    return {Detail::Wrap(std::int64_t{B.X} - A.X), Detail::Wrap(std::int64_t{B.Y} - A.Y)};
}

// The squared length of A-B. It is taken in 64 bits, so that a base of any
// length within the 32-bit vector range is exact and never overflows.
constexpr std::uint64_t SquaredLength(TPoint A, TPoint B) {
    const TPoint D = VectorBetween(A, B);
    const std::int64_t X = D.X;
    const std::int64_t Y = D.Y;
    return static_cast<std::uint64_t>(X * X) + static_cast<std::uint64_t>(Y * Y);
}

// The length of A-B rounded to the nearest integer. A square root of an
// integer is never halfway between two integers, so no tie can arise.
std::int64_t RoundedLength(TPoint A, TPoint B);

// The corners C (over B) and D (over A) of the square on the base A-B, and
// the apex E of the triangle on D-C. The square lies to the left of the
// direction of travel from A to B, which on a Y-down screen is above a base
// drawn left to right.
constexpr TElementTop BuildElement(TPoint A, TPoint B) {
    using Detail::Wrap;
    const TPoint V = VectorBetween(A, B);
    const TPoint N{V.Y, Wrap(-std::int64_t{V.X})}; // V turned a quarter to the left
    const TPoint C{Wrap(std::int64_t{B.X} + N.X), Wrap(std::int64_t{B.Y} + N.Y)};
    const TPoint D{Wrap(std::int64_t{A.X} + N.X), Wrap(std::int64_t{A.Y} + N.Y)};
    // E is the midpoint of D and C + N. The halving truncates toward zero
    // (C++ integer division does), not downwards: the two differ for odd
    // negative sums, and so for every tree that reaches beyond the paper's
    // left or top edge.
    const std::int32_t SumX = Wrap(std::int64_t{D.X} + C.X + N.X);
    const std::int32_t SumY = Wrap(std::int64_t{D.Y} + C.Y + N.Y);
    return {C, D, {SumX / 2, SumY / 2}};
}
