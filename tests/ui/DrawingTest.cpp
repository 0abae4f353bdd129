#include "Growth.h"
#include "Main.h"
#include "ThreadStack.h"

#include "EventLoop.h"
#include "ModalBoxes.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr QRgb Black = qRgb(0, 0, 0);

// The paper as it must look: white, then the given painting, done with the
// platform's canvas as the program does it, in Qt's plain 32-bit format (the
// paper's bitmap has a format of its own, qt/SlowOutlines.h: its pixels must
// be these all the same).
QImage Expected(const std::function<void(TCanvas&)>& Paint) {
    QImage Image(800, 600, QImage::Format_RGB32);
    Image.fill(Qt::white);
    {
        TCanvas Canvas(Image, {});
        Paint(Canvas);
    }
    return Image;
}

// Equal pictures, or where the first difference is.
testing::AssertionResult SamePicture(const QImage& Actual, const QImage& Wanted) {
    if (Actual.size() != Wanted.size())
        return testing::AssertionFailure() << "sizes differ";
    for (int Y = 0; Y < Actual.height(); ++Y)
        for (int X = 0; X < Actual.width(); ++X)
            if (Actual.pixel(X, Y) != Wanted.pixel(X, Y))
                return testing::AssertionFailure()
                       << "first difference at (" << X << "," << Y << "): " << std::hex
                       << Actual.pixel(X, Y) << " instead of " << Wanted.pixel(X, Y);
    return testing::AssertionSuccess();
}

// Paints the elements First to First + Count - 1 of the tree on A-B.
void PaintTree(TCanvas& Canvas, TPoint A, TPoint B, int First = 0, int Count = 1 << 30) {
    int Index = 0;
    GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        const int This = Index++;
        if (This < First || This >= First + Count)
            return;
        PaintElement(Canvas, A, B, C, D, E);
    });
}

// A press delivered the next time the window handles its events.
void PostPress(QWidget* Target, QPoint At) {
    const QPointF Global = Target->mapToGlobal(QPointF(At));
    QCoreApplication::postEvent(Target, new QMouseEvent(QEvent::MouseButtonPress, At, Global,
                                                        Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(Target, new QMouseEvent(QEvent::MouseButtonRelease, At, Global,
                                                        Qt::LeftButton, Qt::NoButton, {}));
}

class DrawingTest : public testing::Test {
protected:
    void SetUp() override {
        Saved = {ClickCount, BaseStart, BaseEnd};
        ClickCount = 0;
        BaseStart = BaseEnd = {};
        Application->CreateForm(frmMain);
        frmMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
        SetPause("0");
    }
    void TearDown() override {
        EXPECT_EQ(ActiveDrawings, 0);
        delete frmMain;
        frmMain = nullptr;
        std::tie(ClickCount, BaseStart, BaseEnd) = Saved;
    }

    // The click state from before the test, put back after it.
    std::tuple<int, TPoint, TPoint> Saved;

    static TImage* Paper() { return frmMain->imgPaper; }
    static const QImage& Bitmap() { return *Paper()->Bitmap(); }
    static void SetPause(const QString& Text) { frmMain->lbledtSpeed->setText(Text); }
    static void Press(int X, int Y, Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mousePress(Paper(), Button, {}, QPoint(X, Y));
        QTest::mouseRelease(Paper(), Button, {}, QPoint(X, Y));
    }
};

TEST_F(DrawingTest, FirstPressStoresStartSecondClearsAndGrowsTree) {
    Press(100, 500);
    EXPECT_EQ(ClickCount, 1);
    EXPECT_EQ(BaseStart, (TPoint{100, 500}));
    EXPECT_EQ(Paper()->Bitmap(), nullptr);

    Press(200, 500);
    EXPECT_EQ(ClickCount, 0);
    EXPECT_EQ(BaseEnd, (TPoint{200, 500}));
    ASSERT_NE(Paper()->Bitmap(), nullptr);
    EXPECT_TRUE(SamePicture(Bitmap(), Expected([](TCanvas& C) {
                                PaintTree(C, {100, 500}, {200, 500});
                            })));

    // The first element: a yellow square with a black outline under a black
    // triangle, on white paper.
    EXPECT_EQ(Bitmap().pixel(150, 450), Yellow);
    EXPECT_EQ(Bitmap().pixel(100, 450), Black);
    EXPECT_EQ(Bitmap().pixel(150, 500), Black);
    EXPECT_EQ(Bitmap().pixel(150, 380), Black);
    EXPECT_EQ(Bitmap().pixel(150, 530), White);
    EXPECT_EQ(Bitmap().pixel(790, 590), White);

    // And the window shows it.
    Application->ProcessMessages();
    const QImage Shown = Paper()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(SamePicture(Shown, Bitmap()));
}

TEST_F(DrawingTest, TwoPressesAtOnePointClearAndDrawNothing) {
    Press(100, 500);
    Press(200, 500);
    Press(300, 300);
    Press(300, 300);
    EXPECT_EQ(ClickCount, 0);
    EXPECT_TRUE(SamePicture(Bitmap(), Expected([](TCanvas&) {})));
}

TEST_F(DrawingTest, EveryButtonAndEachPressOfDoubleClickCounts) {
    Press(100, 500, Qt::RightButton);
    Press(200, 500, Qt::MiddleButton);
    EXPECT_EQ(ClickCount, 0);
    EXPECT_TRUE(SamePicture(Bitmap(), Expected([](TCanvas& C) {
                                PaintTree(C, {100, 500}, {200, 500});
                            })));

    QTest::mouseDClick(frmMain->windowHandle(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(ClickCount, 0);
    EXPECT_EQ(BaseStart, (TPoint{400, 300}));
    EXPECT_EQ(BaseEnd, (TPoint{400, 300}));
    EXPECT_TRUE(SamePicture(Bitmap(), Expected([](TCanvas&) {})));
}

// A press while a tree grows ends a base from the same start: the paper is
// cleared and the whole new tree drawn; then the interrupted tree paints its
// remaining elements over it, and the click state is 1 again.
TEST_F(DrawingTest, NestedPressDrawsNewTreeThenOuterResumes) {
    Press(100, 500);
    PostPress(Paper(), QPoint(300, 550));
    Press(200, 500);
    EXPECT_EQ(ClickCount, 1);
    EXPECT_EQ(BaseStart, (TPoint{100, 500}));
    EXPECT_EQ(BaseEnd, (TPoint{300, 550}));
    EXPECT_TRUE(SamePicture(Bitmap(), Expected([](TCanvas& C) {
                                PaintTree(C, {100, 500}, {300, 550});
                                PaintTree(C, {100, 500}, {200, 500}, 1);
                            })));
}

// Presses keep arriving while trees grow, each from inside the drawing before
// it: they nest up to the cap, at most NestingLimit deep, and the presses
// beyond change nothing. A stack of some MiB (the main thread's 8 MiB on
// Linux, 2 MiB reserved on Windows) holds most of the limit.
TEST_F(DrawingTest, NestingIsBounded) {
    constexpr int Presses = NestingLimit + 6;
    std::vector<std::size_t> Depths; // the stack left at each press
    int Deepest = 0;
    int Sent = 0;
    std::function<void()> Next = [&] {
        Deepest = std::max(Deepest, ActiveDrawings);
        if (++Sent > Presses)
            return;
        QTimer::singleShot(0, Next); // fires inside the drawing this press starts
        Depths.push_back(StackLeft());
        Press(420 + Sent, 300);
    };
    Press(400, 300);
    QTimer::singleShot(0, Next);
    Press(420, 300); // the outermost drawing
    EXPECT_EQ(ActiveDrawings, 0);
    EXPECT_LE(Deepest, NestingLimit);
    EXPECT_GE(Deepest, MaxActiveDrawings());
    EXPECT_GT(Deepest, NestingLimit / 2);
    // Each drawing sets the end before it draws: the last one that started
    // was the one at the deepest level.
    EXPECT_EQ(BaseEnd, (TPoint{420 + Deepest - 1, 300}));
    // Each of the drawings flipped the click state once, from 1, and the
    // presses beyond none: an even number of drawings leaves it at 1.
    EXPECT_EQ(ClickCount, (1 + Deepest) % 2);

    ASSERT_EQ(Depths.size(), static_cast<std::size_t>(Presses));
    ASSERT_GT(Deepest, 2);
    const std::size_t PerLevel = (Depths[0] - Depths[Deepest - 2]) / (Deepest - 2);
    RecordProperty("StackBytesPerNestingLevel", std::to_string(PerLevel));
    std::printf("stack per nesting level: %zu bytes, %d levels deep\n", PerLevel, Deepest);
}

TEST_F(DrawingTest, PauseTextIsConvertedForEveryElement) {
    struct Case {
        const char* Text;
        bool Valid;
    };
    ModalBoxCloser Closer;
    for (const Case& C :
         {Case{"   5", true}, Case{"+5", true}, Case{"$10", true}, Case{"0x10", true},
          Case{"-1", true}, Case{"$FFFFFFFF", true}, Case{"5 ", false}, Case{"1.5", false},
          Case{"", false}, Case{"x", false}}) {
        SCOPED_TRACE(C.Text);
        ClickCount = 0;
        Closer.Seen.clear();
        SetPause(C.Text);
        Press(100, 500);
        if (C.Valid) {
            // A one-element tree: one pause. A negative one waits nothing.
            Press(102, 503);
            EXPECT_EQ(ClickCount, 0);
            EXPECT_TRUE(Closer.Seen.empty());
            continue;
        }
        Press(200, 500);
        EXPECT_EQ(ClickCount, 1);
        ASSERT_EQ(Closer.Seen.size(), 1u);
        EXPECT_EQ(Closer.Seen[0].Text,
                  QString("'%1' is not a valid integer value.").arg(QString::fromUtf8(C.Text)));
        EXPECT_EQ(Closer.Seen[0].Title, Application->Title());
        EXPECT_EQ(Closer.Seen[0].Icon, QMessageBox::Critical);
        // Cleared and the first element painted, nothing more.
        EXPECT_TRUE(SamePicture(Bitmap(), Expected([](TCanvas& C) {
                                    PaintTree(C, {100, 500}, {200, 500}, 0, 1);
                                })));
    }
}

// The text is taken for every element: made invalid while the tree grows,
// set by the program or typed by the user, it stops the drawing at the next
// element.
TEST_F(DrawingTest, PauseChangedDuringDrawingTakesEffectAtNextElement) {
    const std::pair<const char*, std::function<void()>> Changes[] = {
        {"set", [] { SetPause("abc"); }}, {"typed", [] {
                                               frmMain->lbledtSpeed->selectAll();
                                               QTest::keyClicks(frmMain->lbledtSpeed, "abc");
                                           }}};
    for (const auto& [Name, Change] : Changes) {
        SCOPED_TRACE(Name);
        SetPause("0");
        ClickCount = 0;
        ModalBoxCloser Closer;
        Press(100, 500);
        QTimer::singleShot(0, Change);
        Press(200, 500);
        EXPECT_EQ(ClickCount, 1);
        ASSERT_EQ(Closer.Seen.size(), 1u);
        EXPECT_EQ(Closer.Seen[0].Text, "'abc' is not a valid integer value.");
        EXPECT_TRUE(SamePicture(Bitmap(), Expected([](TCanvas& C) {
                                    PaintTree(C, {100, 500}, {200, 500}, 0, 2);
                                })));
    }
}

// A nested press that fails lets the interrupted drawing resume, which then
// fails the same way at its next element.
TEST_F(DrawingTest, NestedFailureLetsOuterResumeAndFail) {
    ModalBoxCloser Closer;
    Press(100, 500);
    QTimer::singleShot(0, [] {
        SetPause("bad");
        Press(300, 550);
    });
    Press(200, 500);
    EXPECT_EQ(ClickCount, 1);
    ASSERT_EQ(Closer.Seen.size(), 2u);
    EXPECT_EQ(Closer.Seen[1].Text, "'bad' is not a valid integer value.");
    EXPECT_TRUE(SamePicture(Bitmap(), Expected([](TCanvas& C) {
                                PaintTree(C, {100, 500}, {300, 550}, 0, 1);
                                PaintTree(C, {100, 500}, {200, 500}, 1, 1);
                            })));
}

// A close request while a tree grows: the drawing goes on to its end in a
// window that stays shown, and the event loop ends after it.
TEST_F(DrawingTest, CloseDuringDrawingEndsProgramAfterIt) {
    Press(100, 500);
    bool Finished = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { frmMain->close(); });
        Press(200, 500);
        Finished = true;
        EXPECT_TRUE(frmMain->isVisible());
    });
    EXPECT_EQ(ExecGuarded(20000), 0);
    EXPECT_TRUE(Finished);
    EXPECT_EQ(ClickCount, 0);
    EXPECT_TRUE(SamePicture(Bitmap(), Expected([](TCanvas& C) {
                                PaintTree(C, {100, 500}, {200, 500});
                            })));
}

} // namespace
