#pragma once

// The changes of a widget gathered for one repaint, shared by the paced
// repaints of X11 and Wayland.
//
// The rectangles are kept as they came, without allocating, so that a
// repaint sends each by itself as a region's rectangles are sent; past the
// last place they are merged into their bounding box (a region of many
// rectangles costs more to repaint than the pixels between).

#include <QRect>
#include <QRegion>

#include <array>
#include <cstddef>

template <std::size_t Places> class TChangedRects {
public:
    bool Empty() const { return FCount == 0; }

    void Add(const QRect& Rect) {
        if (FCount == Places) {
            for (std::size_t I = 1; I < FCount; ++I)
                FRects[0] |= FRects[I];
            FCount = 1;
        }
        FRects[FCount++] = Rect;
    }

    // As Add, but a rectangle that overlaps the last one joins it.
    void AddJoining(const QRect& Rect) {
        if (FCount > 0 && FRects[FCount - 1].intersects(Rect))
            FRects[FCount - 1] |= Rect;
        else
            Add(Rect);
    }

    // What has changed, and empty again.
    QRegion Take() {
        QRegion Changed;
        for (std::size_t I = 0; I < FCount; ++I)
            Changed += FRects[I];
        FCount = 0;
        return Changed;
    }

private:
    std::array<QRect, Places> FRects;
    std::size_t FCount = 0;
};
