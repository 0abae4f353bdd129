/*
 * Checks how a point on a window's surface is assigned to the content, a border, the caption or a
 * button, given the content's size. A table of points around one fixed size is run through
 * FrameHitAt, comparing both the part and the edges. A second test uses a wider content to show
 * that the buttons' places are derived from the width, and compares a hit with the rectangle from
 * FrameButtonRect.
 */
#include "WaylandFrameGeometry.h"

#include <gtest/gtest.h>

namespace {

// Points of the surface of an 800 x 600 content, whose top left pixel is
// at (3, 30) of the surface and bottom right one at (802, 629).
struct TCase {
    const char* Name;
    QPointF Local;
    TFramePart Part;
    // Stays empty for every part but a border; a corner combines two edges.
    Qt::Edges Edges = {};
};

const TCase Cases[] = {
    {"content top left pixel", {3, 30}, TFramePart::Content},
    {"content top right pixel", {802, 30}, TFramePart::Content},
    {"content bottom left pixel", {3, 629}, TFramePart::Content},
    {"content bottom right pixel", {802.99, 629.99}, TFramePart::Content},
    {"content top row near the right", {783, 30}, TFramePart::Content},
    {"border left of the content", {2.99, 300}, TFramePart::Border, Qt::LeftEdge},
    {"border right of the content", {803, 300}, TFramePart::Border, Qt::RightEdge},
    {"border below the content", {400, 630}, TFramePart::Border, Qt::BottomEdge},
    {"caption above the content", {400, 29.99}, TFramePart::Caption},
    {"caption's top band", {400, 2}, TFramePart::Border, Qt::TopEdge},
    {"border beside the caption", {1, 15}, TFramePart::Border, Qt::LeftEdge},
    {"top left corner", {1, 1}, TFramePart::Border, Qt::TopEdge | Qt::LeftEdge},
    {"top right corner", {805, 1}, TFramePart::Border, Qt::TopEdge | Qt::RightEdge},
    {"bottom left corner", {1, 632}, TFramePart::Border, Qt::BottomEdge | Qt::LeftEdge},
    {"bottom right corner", {805, 632}, TFramePart::Border, Qt::BottomEdge | Qt::RightEdge},
    {"close button", {789, 15}, TFramePart::Close},
    {"maximize button", {766, 15}, TFramePart::Maximize},
    {"minimize button", {743, 15}, TFramePart::Minimize},
    {"caption left of the buttons", {720, 15}, TFramePart::Caption},
};

TEST(WaylandFrameGeometry, EveryContentPixelIsTheContents) {
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TFrameHit Hit = FrameHitAt(C.Local, QSize(800, 600));
        EXPECT_EQ(Hit.Part, C.Part);
        EXPECT_EQ(Hit.Edges, C.Edges);
    }
}

// The buttons stay at the right end when the window is wider (maximised).
TEST(WaylandFrameGeometry, ButtonsFollowTheRightEdge) {
    // The frame adds 3 on each side, so the surface is 1274 + 6 = 1280 wide. The close button's
    // point keeps its distance of 17 from the right end: 806 - 789 before, 1280 - 1263 here, while
    // 789 is now plain caption.
    const QSize Wide(1274, 961);
    EXPECT_EQ(FrameHitAt({1263, 15}, Wide).Part, TFramePart::Close);
    EXPECT_EQ(FrameHitAt({789, 15}, Wide).Part, TFramePart::Caption);
    EXPECT_EQ(FrameButtonRect(TFramePart::Close, Wide).right(), 1280 - 8);
}

} // namespace
