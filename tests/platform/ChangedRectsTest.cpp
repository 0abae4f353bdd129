// The changes gathered for a paced repaint: none is lost when they outgrow
// their places, and a change overlapping the last joins it.

#include "qt/ChangedRects.h"

#include <QRect>
#include <QRegion>

#include <gtest/gtest.h>

TEST(ChangedRects, NoChangeIsLostPastTheLastPlace) {
    TChangedRects<4> Changes;
    EXPECT_TRUE(Changes.Empty());
    QRegion Expected;
    for (int I = 0; I < 11; ++I) {
        const QRect Rect(I * 20, (I % 3) * 50, 5, 5); // none touching another
        Changes.Add(Rect);
        Expected += Rect;
    }
    const QRegion Changed = Changes.Take();
    EXPECT_EQ(Expected.subtracted(Changed), QRegion());
    EXPECT_EQ(Changed.subtracted(Expected.boundingRect()), QRegion());
    EXPECT_LE(Changed.rectCount(), 4);
    EXPECT_TRUE(Changes.Empty());
    EXPECT_EQ(Changes.Take(), QRegion());
}

TEST(ChangedRects, OverlappingChangeJoinsTheLastOne) {
    struct TCase {
        QRect Second;
        bool Joins; // into the two's bounding box
    };
    const QRect First(10, 10, 10, 10);
    for (const TCase& Case :
         {TCase{QRect(15, 15, 10, 10), true}, TCase{QRect(19, 0, 1, 11), true},
          TCase{QRect(20, 20, 5, 5), false}, TCase{QRect(40, 0, 5, 50), false}}) {
        TChangedRects<4> Changes;
        Changes.AddJoining(First);
        Changes.AddJoining(Case.Second);
        const QRegion Expected =
            Case.Joins ? QRegion(First | Case.Second) : QRegion(First) + Case.Second;
        EXPECT_EQ(Changes.Take(), Expected) << Case.Second.x();
    }
}
