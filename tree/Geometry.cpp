#include "Geometry.h"

#include <cmath>

std::int64_t RoundedLength(TPoint A, TPoint B) {
    const std::uint64_t S = SquaredLength(A, B);
    // The double root is within one of the answer for every S up to 2^63;
    // the integer checks below make it exact. R is the nearest integer to
    // sqrt(S) exactly when R*R - R < S <= R*R + R.
    auto R = static_cast<std::uint64_t>(std::llround(std::sqrt(static_cast<double>(S))));
    while (R * R + R < S)
        ++R;
    while (R > 0 && R * R - R >= S)
        --R;
    return static_cast<std::int64_t>(R);
}
