#pragma once

// The solid brushes a canvas paints with, made once for each colour in use.
//
// Needed for Qt's brushes (QBrush; every Qt 6, every platform): a brush made
// from a colour allocates its data anew each time, and a painter given
// another brush of the same colour does not know it is the same. A tree
// paints with two colours in turn, one brush per polygon; made afresh, that
// would be an allocation for every polygon painted. The brushes of the last
// few colours used are kept; a colour not kept takes the place of the one
// used longest ago. What would let it go: a
// painter that fills with a colour without a brush of its own.

#include <QBrush>
#include <QColor>

#include <array>
#include <cstdint>

class TSolidBrushes {
public:
    // The brush of the colour Key (the program's own value of it), made
    // with Qt's colour ColourOf(Key) where none is kept.
    const QBrush& Brush(std::uint32_t Key, QColor (*ColourOf)(std::uint32_t));

private:
    struct TMade {
        std::uint32_t Key = 0x00FFFFFF;
        QBrush Made{Qt::white};
        // When it was last asked for: the brushes stay in place, as moving
        // them would cost more than the look-up.
        std::uint64_t Used = 0;
    };
    std::array<TMade, 4> FMade;
    std::uint64_t FUses = 0;
};
