// The canvas's polygons, painted by its own painter where it can, against
// the same polygons painted by Qt's painter set up as the canvas sets up its
// own: every pixel must be the same.

#include "Graphics.h"
#include "Element.h"
#include "Growth.h"
#include "qt/SmallPolygons.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Qt's painter as the canvas sets it up, on its own bitmap.
class TReference {
public:
    explicit TReference(QImage& Bitmap) : FPainter(&Bitmap) {
        FPainter.setRenderHint(QPainter::Antialiasing, false);
        FPainter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    }
    void Polygon(const std::vector<QPoint>& Points, QRgb Fill) {
        FPainter.setBrush(QColor::fromRgb(Fill));
        FPainter.drawPolygon(Points.data(), static_cast<int>(Points.size()), Qt::OddEvenFill);
    }

private:
    QPainter FPainter;
};

std::string Describe(const std::vector<QPoint>& Points) {
    std::ostringstream Out;
    for (const QPoint& P : Points)
        Out << "(" << P.x() << "," << P.y() << ")";
    return Out.str();
}

// Equal pixels, or where the first difference is.
testing::AssertionResult SamePixels(const QImage& Actual, const QImage& Wanted) {
    for (int Y = 0; Y < Actual.height(); ++Y) {
        const auto* A = reinterpret_cast<const QRgb*>(Actual.constScanLine(Y));
        const auto* W = reinterpret_cast<const QRgb*>(Wanted.constScanLine(Y));
        for (int X = 0; X < Actual.width(); ++X)
            if (A[X] != W[X])
                return testing::AssertionFailure()
                       << "first difference at (" << X << "," << Y << "): " << std::hex << A[X]
                       << " instead of " << W[X];
    }
    return testing::AssertionSuccess();
}

QImage Paper(int Width, int Height, QImage::Format Format = QImage::Format_RGB32) {
    QImage Image(Width, Height, Format);
    Image.fill(Qt::white);
    return Image;
}

// Every element of the tree on A-B, painted by the canvas and by Qt; the
// elements wholly off the bitmap are left out of Qt's painting, where they
// change nothing, to keep the large trees quick.
void ExpectSameTree(TPoint A, TPoint B, int Width = 800, int Height = 600) {
    QImage Ours = Paper(Width, Height), Qts = Paper(Width, Height);
    TCanvas Canvas(Ours, {});
    TReference Reference(Qts);
    int Element = 0;
    GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        ++Element;
        PaintElement(
            [&](std::initializer_list<TPoint> Points, TColor Colour) {
                std::vector<QPoint> Qt;
                QRect Bounds;
                for (const TPoint& P : Points) {
                    Qt.emplace_back(P.X, P.Y);
                    Bounds |= QRect(P.X - 1, P.Y - 1, 3, 3);
                }
                Canvas.Brush.Color = Colour;
                Canvas.Polygon(Points);
                if (Bounds.intersects(Ours.rect()))
                    Reference.Polygon(Qt, ColorToQColor(Colour).rgb());
            },
            A, B, C, D, E);
    });
    EXPECT_TRUE(SamePixels(Ours, Qts)) << "tree (" << A.X << "," << A.Y << ")-(" << B.X << ","
                                       << B.Y << "), " << Element << " elements";
}

TEST(CanvasPolygonTest, TreesArePaintedAsQtPaintsThem) {
    const struct {
        TPoint A, B;
    } Trees[] = {
        {{100, 500}, {200, 500}}, // nearly all on the paper
        {{0, 0}, {799, 599}},     // corner to corner, mostly off it
        {{350, 60}, {450, 60}},   // off the top
        {{60, 250}, {60, 350}},   // off the left
        {{740, 350}, {740, 250}}, // off the right
        {{450, 540}, {350, 540}}, // off the bottom, growing downwards
        {{400, 300}, {404, 300}}, // a base of a few pixels
        {{400, 300}, {401, 301}}, // the smallest diagonal base
        {{250, 450}, {550, 450}}, // large: off every side
        {{123, 457}, {331, 389}}, // at an odd angle
    };
    for (const auto& Tree : Trees)
        ExpectSameTree(Tree.A, Tree.B);
    // A paper as large as a dense screen's.
    ExpectSameTree({1500, 2000}, {2300, 2000}, 3840, 2160);
}

struct THandCase {
    const char* Name;
    std::vector<QPoint> Points;
};

// Polygons on a small bitmap, one at a time on a clean one.
TEST(CanvasPolygonTest, HandCasesArePaintedAsQtPaintsThem) {
    const THandCase Cases[] = {
        {"a point", {{5, 5}, {5, 5}, {5, 5}}},
        {"a point, four times", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
        {"two equal points", {{3, 4}, {3, 4}, {9, 8}}},
        {"last equals first", {{3, 4}, {12, 4}, {3, 4}}},
        {"closed quad", {{3, 4}, {12, 4}, {12, 9}, {3, 4}}},
        {"collinear", {{2, 2}, {8, 5}, {14, 8}}},
        {"collinear, back on itself", {{2, 2}, {14, 8}, {8, 5}}},
        {"horizontal line", {{2, 6}, {20, 6}, {11, 6}}},
        {"vertical line", {{6, 2}, {6, 20}, {6, 11}}},
        {"one pixel square", {{5, 5}, {6, 5}, {6, 6}, {5, 6}}},
        {"one pixel triangle", {{5, 5}, {6, 5}, {5, 6}}},
        {"zero-area quad", {{4, 4}, {10, 10}, {4, 4}, {10, 10}}},
        {"axis-aligned square", {{4, 4}, {14, 4}, {14, 14}, {4, 14}}},
        {"axis-aligned, anticlockwise", {{4, 4}, {4, 14}, {14, 14}, {14, 4}}},
        {"axis-aligned, from another corner", {{14, 14}, {4, 14}, {4, 4}, {14, 4}}},
        {"rectangle across the bitmap", {{-5, -5}, {40, -5}, {40, 30}, {-5, 30}}},
        {"rectangle on the edges", {{0, 0}, {31, 0}, {31, 23}, {0, 23}}},
        {"rectangle beyond the edges by one", {{-1, -1}, {32, -1}, {32, 24}, {-1, 24}}},
        {"diamond", {{10, 2}, {18, 10}, {10, 18}, {2, 10}}},
        {"across the left", {{-6, 3}, {5, 8}, {-2, 20}}},
        {"across the right", {{26, 3}, {40, 9}, {28, 19}}},
        {"across the top", {{4, -7}, {20, -2}, {12, 9}}},
        {"across the bottom", {{4, 30}, {20, 18}, {12, 28}}},
        {"across the top left corner", {{-4, -4}, {6, -2}, {-1, 7}}},
        {"across the top right corner", {{28, -3}, {36, 4}, {30, 5}}},
        {"across the bottom left corner", {{-3, 20}, {5, 27}, {-1, 29}}},
        {"across the bottom right corner", {{29, 19}, {35, 27}, {26, 26}}},
        {"touching the bitmap from outside", {{-10, 5}, {-1, 5}, {-1, 15}}},
        {"just off the bitmap", {{-10, 5}, {-2, 5}, {-2, 15}}},
        {"steep edges beyond both sides", {{-40, 0}, {70, 1}, {-40, 2}}},
        {"flat edges beyond top and bottom", {{10, -50}, {11, 80}, {12, -50}}},
        {"wholly off", {{100, 100}, {110, 100}, {105, 110}}},
        {"negative", {{-100, -100}, {-80, -100}, {-90, -80}}},
        {"bow tie", {{3, 3}, {20, 15}, {20, 3}, {3, 15}}},
        {"bow tie across the bitmap", {{-8, -6}, {40, 30}, {40, -6}, {-8, 30}}},
        {"quad folded back", {{3, 3}, {20, 3}, {5, 10}, {18, 12}}},
        {"turning back beyond the top", {{6, 1}, {-3, -3}, {3, 0}, {-1, -11}}},
        {"at the bound", {{-16384, -16384}, {16384, 5}, {5, 16384}}},
        {"beyond the bound", {{-20000, 2}, {30, 3}, {12, 20000}}},
        {"very large", {{-2000000000, 10}, {2000000000, 12}, {16, 2000000000}}},
        {"large, wholly off", {{100000, 100000}, {200000, 100000}, {150000, 200000}}},
    };
    for (const THandCase& Case : Cases) {
        QImage Ours = Paper(32, 24), Qts = Paper(32, 24);
        {
            TCanvas Canvas(Ours, {});
            Canvas.Brush.Color = clYellow;
            const auto& P = Case.Points;
            if (P.size() == 3)
                Canvas.Polygon({{P[0].x(), P[0].y()}, {P[1].x(), P[1].y()}, {P[2].x(), P[2].y()}});
            else
                Canvas.Polygon({{P[0].x(), P[0].y()},
                                {P[1].x(), P[1].y()},
                                {P[2].x(), P[2].y()},
                                {P[3].x(), P[3].y()}});
        }
        TReference(Qts).Polygon(Case.Points, qRgb(255, 255, 0));
        EXPECT_TRUE(SamePixels(Ours, Qts)) << Case.Name << ": " << Describe(Case.Points);
    }
}

// Thousands of random polygons near and across bitmaps of a few sizes and
// both formats, painted over one another; the pixels compared after each.
TEST(CanvasPolygonTest, RandomPolygonsArePaintedAsQtPaintsThem) {
    if (!PaintsSmallPolygons)
        GTEST_SKIP() << "this Qt paints the canvas's polygons itself";
    std::mt19937 Random(20241225);
    const struct {
        int Width, Height;
        QImage::Format Format;
    } Bitmaps[] = {
        {61, 47, QImage::Format_RGB32},
        {40, 40, QImage::Format_ARGB32_Premultiplied},
        {7, 5, QImage::Format_RGB32},
    };
    for (const auto& B : Bitmaps) {
        QImage Ours = Paper(B.Width, B.Height, B.Format), Qts = Paper(B.Width, B.Height, B.Format);
        TReference Reference(Qts);
        for (int I = 0; I < 8000; ++I) {
            // Mostly near the bitmap; some small, some with long edges.
            const int Spread = std::vector<int>{3, 12, 40, 400, 5000}[Random() % 5];
            std::uniform_int_distribution<int> CentreX(-10, B.Width + 10);
            std::uniform_int_distribution<int> CentreY(-10, B.Height + 10);
            std::uniform_int_distribution<int> Offset(-Spread, Spread);
            const int X = CentreX(Random), Y = CentreY(Random);
            std::vector<QPoint> Points(3 + Random() % 2);
            for (QPoint& P : Points)
                P = {X + Offset(Random), Y + Offset(Random)};
            const QRgb Fill = 0xff000000u | (Random() & 0xffffffu);

            ASSERT_TRUE(PaintSmallPolygon(Ours, Points.data(), static_cast<int>(Points.size()),
                                          Fill, qRgb(0, 0, 0)));
            Reference.Polygon(Points, Fill);
            ASSERT_TRUE(SamePixels(Ours, Qts))
                << B.Width << "x" << B.Height << ", polygon " << I << ": " << Describe(Points);
        }
    }
}

// Where the painter could not be sure of Qt's pixels it leaves the bitmap
// alone and says so; the canvas then paints with Qt.
TEST(CanvasPolygonTest, OwnPainterDeclinesWhatItCannotMatch) {
    if (!PaintsSmallPolygons)
        GTEST_SKIP() << "this Qt paints the canvas's polygons itself";
    const QPoint Triangle[] = {{2, 2}, {12, 3}, {6, 10}, {3, 9}, {1, 5}};
    const QRgb Yellow = qRgb(255, 255, 0), Black = qRgb(0, 0, 0);
    QImage Bitmap = Paper(16, 16);

    EXPECT_TRUE(PaintSmallPolygon(Bitmap, Triangle, 3, Yellow, Black));
    EXPECT_TRUE(PaintSmallPolygon(Bitmap, Triangle, 4, Yellow, Black));
    {
        // As the canvas has it: with a painter open on the bitmap.
        QPainter Open(&Bitmap);
        EXPECT_TRUE(PaintSmallPolygon(Bitmap, Triangle, 3, Yellow, Black));
    }

    const QImage Before = Bitmap.copy();
    EXPECT_FALSE(PaintSmallPolygon(Bitmap, Triangle, 5, Yellow, Black));
    EXPECT_FALSE(PaintSmallPolygon(Bitmap, Triangle, 2, Yellow, Black));
    EXPECT_FALSE(PaintSmallPolygon(Bitmap, Triangle, 3, qRgba(255, 255, 0, 128), Black));
    const QPoint Far[] = {{2, 2}, {20000, 3}, {6, 10}};
    EXPECT_FALSE(PaintSmallPolygon(Bitmap, Far, 3, Yellow, Black));
    {
        // Shared with a copy: writing would change the copy too.
        const QImage Shared = Bitmap;
        EXPECT_FALSE(PaintSmallPolygon(Bitmap, Triangle, 3, Yellow, Black));
        EXPECT_EQ(Shared.constBits(), Bitmap.constBits());
    }
    EXPECT_EQ(Bitmap, Before);

    QImage Other = Paper(16, 16, QImage::Format_RGB888);
    EXPECT_FALSE(PaintSmallPolygon(Other, Triangle, 3, Yellow, Black));
    QImage Dense = Paper(16, 16);
    Dense.setDevicePixelRatio(2);
    EXPECT_FALSE(PaintSmallPolygon(Dense, Triangle, 3, Yellow, Black));
}

} // namespace
