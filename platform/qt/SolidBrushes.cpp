/*
 * Looks a colour's key up in a few fixed slots, remaking one on a miss.
 */
#include "SolidBrushes.h"

#include <algorithm>

const QBrush& TSolidBrushes::Brush(std::uint32_t Key, QColor (*ColourOf)(std::uint32_t)) {
    auto Found = std::find_if(FMade.begin(), FMade.end(),
                              [&](const TMade& Made) { return Made.Key == Key; });
    if (Found == FMade.end()) {
        Found = std::min_element(FMade.begin(), FMade.end(),
                                 [](const TMade& A, const TMade& B) { return A.Used < B.Used; });
        Found->Key = Key;
        Found->Made = QBrush(ColourOf(Key));
    }
    Found->Used = ++FUses;
    // The reference is into the slot: a later miss may give it another colour.
    return Found->Made;
}
