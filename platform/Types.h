#pragma once

// Plain value types shared by the whole program. No Qt here: the tree code
// builds on these without linking any toolkit.

#include <cstdint>

// A point or a vector in paper pixels; Y grows downwards. Points off the paper
// (negative, or beyond its size) are ordinary values.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// A colour laid out as 0x00BBGGRR. A value whose top byte is 0xFF names a
// system colour, resolved by the widget layer against the desktop's palette:
// the program names one, the face of its window.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clBtnFace = 0xFF00000F;

constexpr bool IsSystemColor(TColor Color) {
    return (Color >> 24) == 0xFF;
}

// A rectangle by its edges; Right and Bottom lie just outside it.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};
