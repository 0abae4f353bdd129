#include "WaylandFrameGeometry.h"

#include <gtest/gtest.h>

namespace {

// Points of the surface of an 800 x 600 content, in the surface's pixels.
// At factor 1 the content's top left pixel is at (4, 28) of the surface and
// its bottom right one at (803, 627); at factor 2 they are at (8, 56) and
// (1607, 1255), at factor 1.5 at (6, 42) and (1205, 941).
struct TCase {
    const char* Name;
    qreal Factor;
    QPointF Local;
    TFramePart Part;
    // Stays empty for every part but a border; a corner combines two edges.
    Qt::Edges Edges = {};
};

const TCase Cases[] = {
    {"content top left pixel", 1, {4, 28}, TFramePart::Content},
    {"content top right pixel", 1, {803, 28}, TFramePart::Content},
    {"content bottom left pixel", 1, {4, 627}, TFramePart::Content},
    {"content bottom right pixel", 1, {803.99, 627.99}, TFramePart::Content},
    {"content top row under the buttons", 1, {790, 28}, TFramePart::Content},
    {"border left of the content", 1, {3.99, 300}, TFramePart::Border, Qt::LeftEdge},
    {"border right of the content", 1, {804, 300}, TFramePart::Border, Qt::RightEdge},
    {"border below the content", 1, {400, 628}, TFramePart::Border, Qt::BottomEdge},
    {"caption above the content", 1, {400, 27.99}, TFramePart::Caption},
    {"caption's top band", 1, {400, 3}, TFramePart::Border, Qt::TopEdge},
    {"border beside the caption", 1, {1, 15}, TFramePart::Border, Qt::LeftEdge},
    {"top left corner", 1, {1, 1}, TFramePart::Border, Qt::TopEdge | Qt::LeftEdge},
    {"top right corner", 1, {806, 1}, TFramePart::Border, Qt::TopEdge | Qt::RightEdge},
    {"bottom left corner", 1, {1, 630}, TFramePart::Border, Qt::BottomEdge | Qt::LeftEdge},
    {"bottom right corner", 1, {806, 630}, TFramePart::Border, Qt::BottomEdge | Qt::RightEdge},
    {"close button", 1, {794, 14}, TFramePart::Close},
    {"maximize button", 1, {770, 14}, TFramePart::Maximize},
    {"minimize button", 1, {746, 14}, TFramePart::Minimize},
    {"caption left of the buttons", 1, {730, 14}, TFramePart::Caption},

    // Qt hands the frame the surface's pixels, twice as many as the
    // window's size counts: the right half of the content is the content.
    {"2: content top left pixel", 2, {8, 56}, TFramePart::Content},
    {"2: content's middle", 2, {1200, 600}, TFramePart::Content},
    {"2: content bottom right pixel", 2, {1607.5, 1255.5}, TFramePart::Content},
    {"2: content last column", 2, {1607, 300}, TFramePart::Content},
    {"2: content last row", 2, {400, 1255}, TFramePart::Content},
    {"2: border left of the content", 2, {7.5, 300}, TFramePart::Border, Qt::LeftEdge},
    {"2: border right of the content", 2, {1608, 300}, TFramePart::Border, Qt::RightEdge},
    {"2: border below the content", 2, {400, 1256}, TFramePart::Border, Qt::BottomEdge},
    {"2: caption above the content", 2, {400, 55}, TFramePart::Caption},
    {"2: caption's top band", 2, {400, 7}, TFramePart::Border, Qt::TopEdge},
    {"2: close button", 2, {1588, 28}, TFramePart::Close},
    {"2: minimize button", 2, {1492, 28}, TFramePart::Minimize},
    {"2: caption left of the buttons", 2, {1460, 28}, TFramePart::Caption},

    {"1.5: content top left pixel", 1.5, {6, 42}, TFramePart::Content},
    {"1.5: content bottom right pixel", 1.5, {1205.9, 941.9}, TFramePart::Content},
    {"1.5: border left of the content", 1.5, {5.9, 300}, TFramePart::Border, Qt::LeftEdge},
    {"1.5: border right of the content", 1.5, {1206, 300}, TFramePart::Border, Qt::RightEdge},
    {"1.5: border below the content", 1.5, {400, 942}, TFramePart::Border, Qt::BottomEdge},
    {"1.5: caption above the content", 1.5, {400, 41.9}, TFramePart::Caption},
    {"1.5: close button", 1.5, {1191, 21}, TFramePart::Close},
    {"1.5: maximize button", 1.5, {1155, 21}, TFramePart::Maximize},
};

TEST(WaylandFrameGeometry, EveryContentPixelIsTheContents) {
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TFrameHit Hit = FrameHitAt(C.Local, QSize(800, 600), C.Factor);
        EXPECT_EQ(Hit.Part, C.Part);
        EXPECT_EQ(Hit.Edges, C.Edges);
    }
}

// The margins are whole pixels in both units at the factors of quarters,
// and twice as wide in the surface's pixels at factor 2.
TEST(WaylandFrameGeometry, MarginsScaleWithTheFactor) {
    EXPECT_EQ(SurfaceMargins(1), FrameMargins);
    EXPECT_EQ(SurfaceMargins(2), QMargins(8, 56, 8, 8));
    EXPECT_EQ(SurfaceMargins(1.5), QMargins(6, 42, 6, 6));
    EXPECT_EQ(SurfaceMargins(1.25), QMargins(5, 35, 5, 5));
}

// The buttons stay at the right end when the window is wider (maximised).
TEST(WaylandFrameGeometry, ButtonsFollowTheRightEdge) {
    const QSize Wide(1274, 961);
    EXPECT_EQ(FrameHitAt({1268, 14}, Wide, 1).Part, TFramePart::Close);
    EXPECT_EQ(FrameHitAt({794, 14}, Wide, 1).Part, TFramePart::Caption);
    EXPECT_EQ(FrameButtonRect(TFramePart::Close, Wide).right(), 1282 - 4);
}

} // namespace
