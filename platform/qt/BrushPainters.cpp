/*
 * Wraps the bitmap's memory in one image and painter per slot, then hands out slots by colour,
 * giving up the least recently used when a colour has none.
 */
#include "BrushPainters.h"

#include <algorithm>

TBrushPainters::TBrushPainters(QImage& Bitmap, const QPen& Pen) {
    if (Bitmap.isNull())
        return;
    for (TKept& Kept : FKept) {
        // bits() first detaches Bitmap from any image sharing its data, so the painters write to
        // its own pixels.
        Kept.Pixels = QImage(Bitmap.bits(), Bitmap.width(), Bitmap.height(), Bitmap.bytesPerLine(),
                             Bitmap.format());
        Kept.Painter.begin(&Kept.Pixels);
        Kept.Painter.setRenderHint(QPainter::Antialiasing, false);
        Kept.Painter.setPen(Pen);
    }
}

QPainter* TBrushPainters::For(std::uint32_t Key, QColor (*ColourOf)(std::uint32_t)) {
    if (!FKept[0].Painter.isActive())
        return nullptr;
    auto Found = std::find_if(FKept.begin(), FKept.end(),
                              [&](const TKept& Kept) { return Kept.HasKey && Kept.Key == Key; });
    if (Found == FKept.end()) {
        // Unfilled slots still have Used 0 and go first; after keys 1, 2, 1 the counts are 3 and
        // 2, so key 3 replaces 2.
        Found = std::min_element(FKept.begin(), FKept.end(),
                                 [](const TKept& A, const TKept& B) { return A.Used < B.Used; });
        Found->Key = Key;
        Found->HasKey = true;
        Found->Painter.setBrush(FBrushes.Brush(Key, ColourOf));
    }
    Found->Used = ++FUses;
    return &Found->Painter;
}
