#include "SmallPolygons.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Coordinates and bitmap sizes up to this, in pixels: within it Qt's
// painter takes the paths followed here (its outline is clipped only far
// beyond it) and no fixed-point sum comes near its limit.
constexpr int Limit = 1 << 14;

// ---------------------------------------------------------------------------
// The fill: Qt's aliased scan converter. The polygon's edges come in 26.6
// fixed point; each edge that spans the centre of a pixel row becomes a
// line stepped in 16.16 from row to row, its position at a row being where
// it crosses the row's centre, truncated. Edges beyond the bitmap's left
// or right are replaced by vertical lines on that side, so that rows keep
// their crossings. With the odd-even rule a row is filled between the
// first and second crossing, the third and fourth, and so on, each span
// from the pixel whose left side is at or right of the one crossing to the
// pixel before the next.

using TFixed = std::int64_t; // 16.16, as Qt's on 64-bit processors

constexpr TFixed FixedOne = 65536;
constexpr TFixed IntToFixed(int I) {
    return TFixed(I) * (1 << 16);
}
constexpr TFixed Pos26Dot6ToFixed(int I) {
    return TFixed(I) * (1 << 10);
}
constexpr int FixedToInt(TFixed I) {
    return static_cast<int>(I >> 16);
}
constexpr TFixed FixedMultiply(TFixed X, TFixed Y) {
    return static_cast<TFixed>((static_cast<long long>(X) * static_cast<long long>(Y)) >> 16);
}

struct TVector {
    int X, Y; // 26.6
};

class TScanConverter {
public:
    // Rows Top to Bottom, columns Left to Right, of the bitmap's area.
    TScanConverter(int Top, int Bottom, int Left, int Right)
        : FTop(Top), FBottom(Bottom), FLeft(IntToFixed(Left)), FRight(IntToFixed(Right + 1)) {}

    void MergeLine(TVector A, TVector B);
    // Fills the rows' spans with Colour.
    void Fill(uint* Pixels, qsizetype PixelsPerLine, int Width, uint Colour) const;

private:
    struct TLine {
        TFixed X;     // at row Top
        TFixed Delta; // per row
        int Top, Bottom;
    };

    bool Clip(TFixed& X, int& Top, int& Bottom, TFixed Slope, TFixed Edge);
    void Add(TLine Line) { FLines[FCount++] = Line; }

    const int FTop, FBottom;
    const TFixed FLeft, FRight;
    // An edge makes at most three lines (its part inside and a vertical on
    // each side); the program's polygons have at most four edges.
    std::array<TLine, 12> FLines{};
    int FCount = 0;
};

// Clips the line at X (at row Top, Slope per row) to the vertical Edge,
// either side of the area. True when nothing of it is left to add.
bool TScanConverter::Clip(TFixed& X, int& Top, int& Bottom, TFixed Slope, TFixed Edge) {
    const bool Right = Edge == FRight;

    if (X == Edge) {
        if ((Slope > 0) ^ Right)
            return false;
        Add({Edge, 0, Top, Bottom});
        return true;
    }

    const TFixed Last = X + Slope * (Bottom - Top);

    if (Last == Edge) {
        if ((Slope < 0) ^ Right)
            return false;
        Add({Edge, 0, Top, Bottom});
        return true;
    }

    if ((Last < Edge) ^ (X < Edge)) {
        // Crosses the edge: the rows beyond it become a vertical on it.
        const auto DeltaY = static_cast<TFixed>(static_cast<double>(Edge - X) /
                                                (static_cast<double>(Slope) * (1. / 65536.)));
        if ((X < Edge) ^ Right) {
            // The top part lies beyond.
            const int Height = FixedToInt(DeltaY + 1);
            const int Middle = Top + Height;
            Add({Edge, 0, Top, Middle});
            if (Middle == Bottom)
                return true;
            X += Slope * (Height + 1);
            Top = Middle + 1;
        } else {
            // The bottom part lies beyond.
            const int Height = FixedToInt(DeltaY);
            const int Middle = Top + Height;
            if (Middle != Bottom) {
                Add({Edge, 0, Middle + 1, Bottom});
                Bottom = Middle;
            }
        }
        return false;
    }
    if ((X < Edge) ^ Right) {
        // Wholly beyond.
        Add({Edge, 0, Top, Bottom});
        return true;
    }
    return false;
}

void TScanConverter::MergeLine(TVector A, TVector B) {
    if (A.Y > B.Y)
        std::swap(A, B);

    // The rows whose centres the edge spans.
    int Top = std::max(FTop, (A.Y + 32) >> 6);
    int Bottom = std::min(FBottom, (B.Y - 32) >> 6);
    if (Top > Bottom)
        return;

    const TFixed AX = FixedOne / 2 + Pos26Dot6ToFixed(A.X);
    if (B.X == A.X) {
        Add({std::max(FLeft, std::min(FRight, AX)), 0, Top, Bottom});
        return;
    }
    const double Slope = (B.X - A.X) / static_cast<double>(B.Y - A.Y);
    const auto SlopeFixed = static_cast<TFixed>(Slope * 65536.);
    TFixed X =
        AX + FixedMultiply(SlopeFixed, IntToFixed(Top) + FixedOne / 2 - Pos26Dot6ToFixed(A.Y));

    if (Clip(X, Top, Bottom, SlopeFixed, FLeft))
        return;
    if (Clip(X, Top, Bottom, SlopeFixed, FRight))
        return;
    Add({X, SlopeFixed, Top, Bottom});
}

void TScanConverter::Fill(uint* Pixels, qsizetype PixelsPerLine, int Width, uint Colour) const {
    if (FCount == 0)
        return;
    int First = FLines[0].Top;
    for (int I = 1; I < FCount; ++I)
        First = std::min(First, FLines[I].Top);

    std::array<int, 12> Crossings;
    for (int Y = First; Y <= FBottom; ++Y) {
        int Count = 0;
        for (int I = 0; I < FCount; ++I) {
            const TLine& Line = FLines[I];
            // A line is taken from its top row through its bottom one; one
            // whose bottom is above its top (clipping can make one) is
            // never taken off again.
            if (Y < Line.Top || (Y > Line.Bottom && Line.Bottom >= Line.Top))
                continue;
            const int X = FixedToInt(Line.X + (Y - Line.Top) * Line.Delta);
            int J = Count++;
            for (; J > 0 && X < Crossings[J - 1]; --J)
                Crossings[J] = Crossings[J - 1];
            Crossings[J] = X;
        }
        uint* Row = Pixels + Y * PixelsPerLine;
        for (int I = 0; I + 1 < Count; I += 2) {
            // Within the bitmap's columns by the clipping above; bounded all
            // the same, so that no rounding can write beyond a row.
            const int From = std::clamp(Crossings[I], 0, Width);
            const int To = std::clamp(Crossings[I + 1], 0, Width);
            std::fill(Row + From, Row + To, Colour);
        }
    }
}

// ---------------------------------------------------------------------------
// The outline: Qt's stroker for thin aliased pens. Each edge is clipped in
// floating point to a pixel around the bitmap, converted to 26.6, and
// stepped along its major axis in 16.16 from pixel centre to pixel centre.
// Where two edges meet, the pixel they share is painted once, a pixel the
// corner would leave out is added, and an edge that turns back on the one
// before gets half a pixel more at that end; the edge that closes the
// polygon is worked out first so that the first edge knows how it meets it.

using TDot16 = std::int64_t; // 16.16, as Qt's on 64-bit processors

constexpr int To26Dot6(double X) {
    return static_cast<int>(X * 64.);
}
constexpr TDot16 Dot16Div(int X, int Y) {
    return TDot16(X) * (1 << 16) / Y;
}

enum TDirection {
    NoDirection = 0,
    TopToBottom = 0x1,
    BottomToTop = 0x2,
    LeftToRight = 0x4,
    RightToLeft = 0x8,
    VerticalMask = 0x3,
    HorizontalMask = 0xc
};

enum TCaps { NoCaps = 0, CapBegin = 0x1, CapEnd = 0x2 };

int SwapCaps(int Caps) {
    return ((Caps & CapBegin) << 1) | ((Caps & CapEnd) >> 1);
}

// Half a pixel more at the ends with a cap.
void CapAdjust(int Caps, int& Major1, int& Major2, TDot16& Minor, TDot16 MinorStep) {
    if (Caps & CapBegin) {
        Major1 -= 32;
        Minor -= MinorStep >> 1;
    }
    if (Caps & CapEnd)
        Major2 += 32;
}

struct TPixel {
    int X, Y;
    bool operator==(const TPixel&) const = default;
};

// A line is stepped along its major axis, the one it spans more of: a
// pixel's Major coordinate is on that axis, its Minor one (16.16 while
// stepping) on the other.
template <bool Vertical> struct TAxis {
    static TPixel Pixel(int Major, TDot16 Minor) {
        const int MinorPixel = static_cast<int>(Minor >> 16);
        return Vertical ? TPixel{MinorPixel, Major} : TPixel{Major, MinorPixel};
    }
    static int& Major(TPixel& P) { return Vertical ? P.Y : P.X; }
    static int& Minor(TPixel& P) { return Vertical ? P.X : P.Y; }
    static constexpr int Forward = Vertical ? TopToBottom : LeftToRight;
    static constexpr int Backward = Vertical ? BottomToTop : RightToLeft;
    static constexpr int Mask = Vertical ? VerticalMask : HorizontalMask;
};

class TStroker {
public:
    TStroker(uint* Pixels, qsizetype PixelsPerLine, int Width, int Height, uint Colour)
        : FPixels(Pixels), FPixelsPerLine(PixelsPerLine), FWidth(Width), FHeight(Height),
          FColour(Colour), FXMax(Width + 1), FYMax(Height + 1) {}

    // The closed polygon through Points.
    void DrawClosed(const QPoint* Points, int Count);

private:
    bool ClipAxis(double& A1, double& B1, double& A2, double& B2, double Min, double Max);
    bool ClipLine(double& X1, double& Y1, double& X2, double& Y2);
    void CalculateLastPoint(double X1, double Y1, double X2, double Y2);
    template <bool Vertical> void LastAlong(int Major1, int Major2, int Minor1, int Minor2);
    bool DrawLine(double X1, double Y1, double X2, double Y2, int Caps);
    template <bool Vertical>
    bool DrawAlong(int Major1, int Major2, int Minor1, int Minor2, int Caps, bool DidDraw);
    void Plot(TPixel P) {
        if (P.X >= 0 && P.X < FWidth && P.Y >= 0 && P.Y < FHeight)
            FPixels[P.X + FPixelsPerLine * P.Y] = FColour;
    }

    uint* const FPixels;
    const qsizetype FPixelsPerLine;
    const int FWidth, FHeight;
    const uint FColour;
    // The lines' clipping bounds: a pixel around the bitmap.
    const double FXMin = -1, FXMax, FYMin = -1, FYMax;

    TPixel FLastPixel{INT_MIN, INT_MIN};
    int FLastDir = NoDirection;
    bool FLastAxisAligned = false;
};

// Clips the line to Min to Max in its coordinates A, moving its other
// coordinates B along; true when nothing of it is left.
bool TStroker::ClipAxis(double& A1, double& B1, double& A2, double& B2, double Min, double Max) {
    if (A1 < Min) {
        if (A2 <= Min)
            return true;
        B1 += (B2 - B1) / (A2 - A1) * (Min - A1);
        A1 = Min;
    } else if (A1 > Max) {
        if (A2 >= Max)
            return true;
        B1 += (B2 - B1) / (A2 - A1) * (Max - A1);
        A1 = Max;
    }
    // A line that ends beyond joins the next one nowhere.
    if (A2 < Min) {
        FLastPixel.X = INT_MIN;
        B2 += (B2 - B1) / (A2 - A1) * (Min - A2);
        A2 = Min;
    } else if (A2 > Max) {
        FLastPixel.X = INT_MIN;
        B2 += (B2 - B1) / (A2 - A1) * (Max - A2);
        A2 = Max;
    }
    return false;
}

// Clips the line to the bounds, in x and then in y; true when nothing of it
// is left.
bool TStroker::ClipLine(double& X1, double& Y1, double& X2, double& Y2) {
    if (ClipAxis(X1, Y1, X2, Y2, FXMin, FXMax) || ClipAxis(Y1, X1, Y2, X2, FYMin, FYMax)) {
        FLastPixel.X = INT_MIN;
        return true;
    }
    return false;
}

// The last pixel and direction of the line, as drawing it would leave them.
void TStroker::CalculateLastPoint(double RX1, double RY1, double RX2, double RY2) {
    FLastPixel = {INT_MIN, INT_MIN};
    if (ClipLine(RX1, RY1, RX2, RY2))
        return;

    const int X1 = To26Dot6(RX1), Y1 = To26Dot6(RY1);
    const int X2 = To26Dot6(RX2), Y2 = To26Dot6(RY2);
    const int DX = std::abs(X2 - X1), DY = std::abs(Y2 - Y1);
    if (DX < DY)
        LastAlong<true>(Y1, Y2, X1, X2);
    else if (DX)
        LastAlong<false>(X1, X2, Y1, Y2);
}

template <bool Vertical> void TStroker::LastAlong(int Major1, int Major2, int Minor1, int Minor2) {
    using A = TAxis<Vertical>;
    bool Swapped = false;
    if (Major1 > Major2) {
        Swapped = true;
        std::swap(Major1, Major2);
        std::swap(Minor1, Minor2);
    }
    const TDot16 Step = Dot16Div(Minor2 - Minor1, Major2 - Major1);
    TDot16 Minor = TDot16(Minor1) * (1 << 10);
    const int Major = (Major1 + 32) >> 6;
    const int MajorEnd = (Major2 + 32) >> 6;
    const int Round = Step > 0 ? 32 : 0;
    if (Major == MajorEnd)
        return;
    Minor += ((Major * (1 << 6)) + Round - Major1) * Step >> 6;
    if (Swapped) {
        FLastPixel = A::Pixel(Major, Minor);
        FLastDir = A::Backward;
    } else {
        FLastPixel = A::Pixel(MajorEnd - 1, Minor + (MajorEnd - Major - 1) * Step);
        FLastDir = A::Forward;
    }
    FLastAxisAligned = std::abs(Step) < (1 << 14);
}

// Draws the line, joined to the one drawn before it; true unless it is
// shorter than a pixel and drew nothing (Qt then starts the next line
// where this one started).
bool TStroker::DrawLine(double RX1, double RY1, double RX2, double RY2, int Caps) {
    const bool DidDraw = std::abs(RX2 - RX1) + std::abs(RY2 - RY1) >= 1.0;

    if (ClipLine(RX1, RY1, RX2, RY2))
        return true;

    const int X1 = To26Dot6(RX1), Y1 = To26Dot6(RY1);
    const int X2 = To26Dot6(RX2), Y2 = To26Dot6(RY2);
    const int DX = std::abs(X2 - X1), DY = std::abs(Y2 - Y1);
    if (DX < DY)
        return DrawAlong<true>(Y1, Y2, X1, X2, Caps, DidDraw);
    if (!DX)
        return true;
    return DrawAlong<false>(X1, X2, Y1, Y2, Caps, DidDraw);
}

// A pixel for each step along the major axis.
template <bool Vertical>
bool TStroker::DrawAlong(int Major1, int Major2, int Minor1, int Minor2, int Caps, bool DidDraw) {
    using A = TAxis<Vertical>;
    TPixel Last = FLastPixel;

    int Dir = A::Forward;
    bool Swapped = false;
    if (Major1 > Major2) {
        Swapped = true;
        std::swap(Major1, Major2);
        std::swap(Minor1, Minor2);
        Caps = SwapCaps(Caps);
        Dir = A::Backward;
    }
    const TDot16 Step = Dot16Div(Minor2 - Minor1, Major2 - Major1);
    TDot16 Minor = TDot16(Minor1) * (1 << 10);

    // A line that turns back on the one before gets a cap where they meet.
    if ((FLastDir ^ A::Mask) == Dir)
        Caps |= Swapped ? CapEnd : CapBegin;

    CapAdjust(Caps, Major1, Major2, Minor, Step);

    int Major = (Major1 + 32) >> 6;
    int MajorEnd = (Major2 + 32) >> 6;
    const int Round = Step > 0 ? 32 : 0;

    // Where the cap rounded away from the pixel the line before ended on,
    // start on it after all.
    if ((Caps & CapBegin) && A::Major(FLastPixel) == Major + 1)
        Major++;

    if (Major != MajorEnd) {
        Minor += ((Major * (1 << 6)) + Round - Major1) * Step >> 6;

        TPixel First = A::Pixel(Major, Minor);
        Last = A::Pixel(MajorEnd - 1, Minor + (MajorEnd - Major - 1) * Step);
        if (Swapped)
            std::swap(First, Last);

        const bool AxisAligned = std::abs(Step) < (1 << 14);
        if (FLastPixel.X > INT_MIN) {
            if (First == FLastPixel) {
                // The pixel is the line before's last: not twice.
                if (Swapped) {
                    --MajorEnd;
                } else {
                    ++Major;
                    Minor += Step;
                }
            } else if (FLastDir != Dir && (((AxisAligned && FLastAxisAligned) &&
                                            FLastPixel.X != First.X && FLastPixel.Y != First.Y) ||
                                           (std::abs(FLastPixel.X - First.X) > 1 ||
                                            std::abs(FLastPixel.Y - First.Y) > 1))) {
                // The corner would leave a pixel out: one more.
                if (Swapped) {
                    ++MajorEnd;
                } else {
                    --Major;
                    Minor -= Step;
                }
            } else if (FLastDir == Dir && ((std::abs(FLastPixel.X - First.X) <= 1 &&
                                            std::abs(FLastPixel.Y - First.Y) > 1))) {
                // Qt's test here is in x and y whichever the major axis.
                Minor += Step >> 1;
                A::Minor(Last) =
                    Swapped ? static_cast<int>(Minor >> 16)
                            : static_cast<int>((Minor + (MajorEnd - Major - 1) * Step) >> 16);
            }
        }
        FLastDir = Dir;
        FLastAxisAligned = AxisAligned;

        do {
            Plot(A::Pixel(Major, Minor));
            Minor += Step;
        } while (++Major < MajorEnd);
        DidDraw = true;
    }
    FLastPixel = Last;
    return DidDraw;
}

void TStroker::DrawClosed(const QPoint* Points, int Count) {
    const QPoint& Start = Points[0];
    const QPoint& End = Points[Count - 1];
    // The edge into the first point: from the last point, or from the one
    // before it where the last point repeats the first.
    const QPoint& Before = (Start == End && Count > 2) ? Points[Count - 2] : End;
    CalculateLastPoint(Before.x(), Before.y(), Start.x(), Start.y());

    QPoint From = Start;
    for (int I = 1; I < Count; ++I) {
        // Qt keeps the start of a line that drew nothing for the next line,
        // but for the first and the last line.
        if (DrawLine(From.x(), From.y(), Points[I].x(), Points[I].y(), NoCaps) || I == 1 ||
            I == Count - 1)
            From = Points[I];
    }
    DrawLine(From.x(), From.y(), Start.x(), Start.y(), NoCaps);
}

bool Within(int Coordinate) {
    return Coordinate >= -Limit && Coordinate <= Limit;
}

} // namespace

bool PaintSmallPolygon(QImage& Bitmap, const QPoint* Points, int Count, QRgb Fill, QRgb Outline) {
    if (!PaintsSmallPolygons || Count < 3 || Count > 4 || qAlpha(Fill) != 255 ||
        qAlpha(Outline) != 255)
        return false;
    const QImage::Format Format = Bitmap.format();
    if (Format != QImage::Format_RGB32 && Format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const int Width = Bitmap.width(), Height = Bitmap.height();
    if (Width <= 0 || Height <= 0 || Width > Limit || Height > Limit ||
        Bitmap.devicePixelRatio() != 1.0)
        return false;
    // The pixels are written in place, where the painter open on the bitmap
    // paints them: asking for writable pixels would give a shared bitmap
    // pixels of its own, away from the painter's, and count a change of the
    // bitmap each time. A bitmap shared with a copy is left to Qt.
    if (!Bitmap.isDetached())
        return false;
    for (int I = 0; I < Count; ++I)
        if (!Within(Points[I].x()) || !Within(Points[I].y()))
            return false;

    uint* const Pixels = reinterpret_cast<uint*>(const_cast<uchar*>(Bitmap.constBits()));
    const qsizetype PixelsPerLine = Bitmap.bytesPerLine() / 4;

    // The fill, over the rows whose centres the polygon's extent spans.
    int MinY = Points[0].y(), MaxY = MinY;
    for (int I = 1; I < Count; ++I) {
        MinY = std::min(MinY, Points[I].y());
        MaxY = std::max(MaxY, Points[I].y());
    }
    const int Top = std::max(0, (MinY * 64 + 32) >> 6);
    const int Bottom = std::min(Height - 1, (MaxY * 64 - 32) >> 6);
    if (Top <= Bottom) {
        TScanConverter Converter(Top, Bottom, 0, Width - 1);
        for (int I = 0; I < Count; ++I) {
            const QPoint& A = Points[I];
            const QPoint& B = Points[(I + 1) % Count];
            Converter.MergeLine({A.x() * 64, A.y() * 64}, {B.x() * 64, B.y() * 64});
        }
        Converter.Fill(Pixels, PixelsPerLine, Width, Fill);
    }

    // Then the outline over it.
    TStroker(Pixels, PixelsPerLine, Width, Height, Outline).DrawClosed(Points, Count);
    return true;
}
