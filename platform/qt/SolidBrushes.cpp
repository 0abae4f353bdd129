#include "SolidBrushes.h"

#include <algorithm>

const QBrush& TSolidBrushes::Brush(std::uint32_t Key, QColor (*ColourOf)(std::uint32_t)) {
    const auto Found = std::find_if(FMade.begin(), FMade.end(),
                                    [&](const TMade& Made) { return Made.Key == Key; });
    if (Found == FMade.end()) {
        std::rotate(FMade.begin(), FMade.end() - 1, FMade.end());
        FMade.front() = {Key, QBrush(ColourOf(Key))};
    } else {
        std::rotate(FMade.begin(), Found, Found + 1);
    }
    return FMade.front().Made;
}
