#pragma once

// The growth of a whole tree over one base: the element over the base, then
// the tree on the triangle's leg E-C, then the tree on its leg D-E.

#include "Geometry.h"

#include <concepts>

// A base whose rounded length is below this grows nothing.
inline constexpr std::int64_t MinBaseLength = 4;

// An element handler takes the five points A, B, C, D, E of one element.
template <class H>
concept ElementHandler = std::invocable<H&, TPoint, TPoint, TPoint, TPoint, TPoint>;

namespace Detail {
// RoundedLength(A, B) >= M exactly when sqrt(S) > M - 1/2, that is, for an
// integer S, when S > M*M - M. The growth tests the squared length against
// this bound and takes no square root per element.
inline constexpr std::uint64_t MaxSquaredLengthBelowMin =
    static_cast<std::uint64_t>(MinBaseLength * (MinBaseLength - 1));
} // namespace Detail

// Grows the tree whose first square stands on the base A-B and hands every
// element to Handler, depth first: an element before its sub-trees, the
// sub-tree on E-C (the B side) before the one on D-E (the A side). Every call
// works on its own copies of its points, so a growth started from inside the
// handler leaves the outer one unaffected. An exception from the handler
// leaves every level at once; nothing else is handed out.
template <ElementHandler Handler> void GrowTree(TPoint A, TPoint B, Handler&& Handle) {
    if (SquaredLength(A, B) <= Detail::MaxSquaredLengthBelowMin)
        return;
    const auto [C, D, E] = BuildElement(A, B);
    Handle(A, B, C, D, E);
    GrowTree(E, C, Handle);
    GrowTree(D, E, Handle);
}
