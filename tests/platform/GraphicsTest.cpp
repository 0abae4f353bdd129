// The canvas's fills: a fill of the colour the bitmap already has paints and
// reports only what was drawn since; every other fill paints all it covers.
// Each step is checked against the same painting done in full by a plain
// painter, pixel for pixel.

#include "Graphics.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace {

// Right and Bottom lie just past the area filled: {150, 10, 160, 20} covers columns 150 to 159 and
// rows 10 to 19.
struct TFill {
    TRect Rect;
    TColor Colour;
};
// Side is the distance between corner points, so with its outline a square covers Side + 1 pixels
// each way: X 20 and Side 10 give columns 20 to 30.
struct TSquare {
    int X, Y, Side;
};
using TStep = std::variant<TFill, TSquare>;

struct TCase {
    const char* What;
    std::vector<TStep> Steps;
    // What the last step reports as changed.
    QRegion Reported;
};

QImage Blank() {
    // Canvas and plain painter start from equal images, so a fill wrongly left out stays green in
    // one of them and fails the comparison.
    QImage Image(200, 100, QImage::Format_RGB32);
    Image.fill(Qt::green); // what no fill of the steps paints
    return Image;
}

} // namespace

TEST(Canvas, FillPaintsWhatItChangesAndReportsThat) {
    const TRect Whole{0, 0, 200, 100};
    // The expected regions allow one pixel around a square's outline: columns 20 to 30 become 19
    // to 31, hence 13 wide. A fill ending at 25 cuts that to 19 to 24, hence 6, and the bitmap's
    // edge at 200 cuts 189 onwards to 11.
    const std::vector<TCase> Cases = {
        {"the first fill, of a new canvas", {TFill{Whole, clWhite}}, QRegion(0, 0, 200, 100)},
        {"the same colour again", {TFill{Whole, clWhite}, TFill{Whole, clWhite}}, QRegion()},
        {"the same colour after a square: only the square's box",
         {TFill{Whole, clWhite}, TSquare{20, 30, 10}, TFill{Whole, clWhite}},
         QRegion(19, 29, 13, 13)},
        {"a part of it after a square",
         {TFill{Whole, clWhite}, TSquare{20, 30, 10}, TFill{{0, 0, 25, 100}, clWhite}},
         QRegion(19, 29, 6, 13)},
        {"another colour: everything",
         {TFill{Whole, clWhite}, TSquare{20, 30, 10}, TFill{Whole, clYellow}},
         QRegion(0, 0, 200, 100)},
        {"a part in another colour, then the first colour again: that part",
         {TFill{Whole, clWhite}, TFill{{150, 10, 160, 20}, clYellow}, TFill{Whole, clWhite}},
         QRegion(150, 10, 10, 10)},
        {"beyond the bitmap: what lies on it",
         {TFill{Whole, clWhite}, TSquare{190, 90, 30}, TFill{{-50, -50, 300, 300}, clWhite}},
         QRegion(189, 89, 11, 11)},
        {"the window's colour, then white: everything",
         {TFill{Whole, clBtnFace}, TFill{Whole, clWhite}},
         QRegion(0, 0, 200, 100)},
    };
    for (const TCase& Case : Cases) {
        QImage Bitmap = Blank(), Wanted = Blank();
        QRegion Reported;
        TCanvas Canvas(Bitmap, [&](const QRect& Touched) { Reported += Touched; });
        for (const TStep& Step : Case.Steps) {
            // Emptied before each step, so that after the loop it holds the last step's reports
            // alone, joined if there were several.
            Reported = QRegion();
            QPainter Painter(&Wanted);
            if (const auto* Fill = std::get_if<TFill>(&Step)) {
                Canvas.Brush = {bsSolid, Fill->Colour};
                Canvas.FillRect(Fill->Rect);
                // A QRect built from two points includes both, hence the 1 taken off Right and
                // Bottom.
                Painter.fillRect(QRect(QPoint(Fill->Rect.Left, Fill->Rect.Top),
                                       QPoint(Fill->Rect.Right - 1, Fill->Rect.Bottom - 1)),
                                 ColorToQColor(Fill->Colour));
            } else {
                const TSquare& Square = std::get<TSquare>(Step);
                const int X = Square.X, Y = Square.Y, S = Square.Side;
                Canvas.Brush = {bsSolid, clBlack};
                Canvas.Polygon({{X, Y}, {X + S, Y}, {X + S, Y + S}, {X, Y + S}});
                // The canvas's pen is never set here, so its outline as it comes has to match this
                // one.
                Painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                Painter.setBrush(Qt::black);
                Painter.drawRect(X, Y, S, S);
            }
            Painter.end();
            // Compared after every step, since an earlier mistake could be painted over by a later
            // fill.
            EXPECT_TRUE(Bitmap == Wanted) << Case.What;
        }
        EXPECT_EQ(Reported, Case.Reported) << Case.What;
    }
}
