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
};

class TStroker {
public:
    TStroker(uint* Pixels, qsizetype PixelsPerLine, int Width, int Height, uint Colour)
        : FPixels(Pixels), FPixelsPerLine(PixelsPerLine), FWidth(Width), FHeight(Height),
          FColour(Colour), FXMax(Width + 1), FYMax(Height + 1) {}

    // The closed polygon through Points.
    void DrawClosed(const QPoint* Points, int Count);

private:
    bool ClipLine(double& X1, double& Y1, double& X2, double& Y2);
    void CalculateLastPoint(double X1, double Y1, double X2, double Y2);
    bool DrawLine(double X1, double Y1, double X2, double Y2, int Caps);
    void Plot(int X, int Y) {
        if (X >= 0 && X < FWidth && Y >= 0 && Y < FHeight)
            FPixels[X + FPixelsPerLine * Y] = FColour;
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

// Clips the line to the bounds; true when nothing of it is left.
bool TStroker::ClipLine(double& X1, double& Y1, double& X2, double& Y2) {
    if (X1 < FXMin) {
        if (X2 <= FXMin)
            goto Clipped;
        Y1 += (Y2 - Y1) / (X2 - X1) * (FXMin - X1);
        X1 = FXMin;
    } else if (X1 > FXMax) {
        if (X2 >= FXMax)
            goto Clipped;
        Y1 += (Y2 - Y1) / (X2 - X1) * (FXMax - X1);
        X1 = FXMax;
    }
    if (X2 < FXMin) {
        FLastPixel.X = INT_MIN;
        Y2 += (Y2 - Y1) / (X2 - X1) * (FXMin - X2);
        X2 = FXMin;
    } else if (X2 > FXMax) {
        FLastPixel.X = INT_MIN;
        Y2 += (Y2 - Y1) / (X2 - X1) * (FXMax - X2);
        X2 = FXMax;
    }

    if (Y1 < FYMin) {
        if (Y2 <= FYMin)
            goto Clipped;
        X1 += (X2 - X1) / (Y2 - Y1) * (FYMin - Y1);
        Y1 = FYMin;
    } else if (Y1 > FYMax) {
        if (Y2 >= FYMax)
            goto Clipped;
        X1 += (X2 - X1) / (Y2 - Y1) * (FYMax - Y1);
        Y1 = FYMax;
    }
    if (Y2 < FYMin) {
        FLastPixel.X = INT_MIN;
        X2 += (X2 - X1) / (Y2 - Y1) * (FYMin - Y2);
        Y2 = FYMin;
    } else if (Y2 > FYMax) {
        FLastPixel.X = INT_MIN;
        X2 += (X2 - X1) / (Y2 - Y1) * (FYMax - Y2);
        Y2 = FYMax;
    }
    return false;

Clipped:
    FLastPixel.X = INT_MIN;
    return true;
}

// The last pixel and direction of the line, as drawing it would leave them.
void TStroker::CalculateLastPoint(double RX1, double RY1, double RX2, double RY2) {
    FLastPixel = {INT_MIN, INT_MIN};
    if (ClipLine(RX1, RY1, RX2, RY2))
        return;

    int X1 = To26Dot6(RX1);
    int Y1 = To26Dot6(RY1);
    int X2 = To26Dot6(RX2);
    int Y2 = To26Dot6(RY2);
    const int DX = std::abs(X2 - X1);
    const int DY = std::abs(Y2 - Y1);

    if (DX < DY) {
        bool Swapped = false;
        if (Y1 > Y2) {
            Swapped = true;
            std::swap(Y1, Y2);
            std::swap(X1, X2);
        }
        const TDot16 XStep = Dot16Div(X2 - X1, Y2 - Y1);
        TDot16 X = TDot16(X1) * (1 << 10);
        const int Y = (Y1 + 32) >> 6;
        const int YS = (Y2 + 32) >> 6;
        const int Round = XStep > 0 ? 32 : 0;
        if (Y != YS) {
            X += ((Y * (1 << 6)) + Round - Y1) * XStep >> 6;
            if (Swapped) {
                FLastPixel = {static_cast<int>(X >> 16), Y};
                FLastDir = BottomToTop;
            } else {
                FLastPixel = {static_cast<int>((X + (YS - Y - 1) * XStep) >> 16), YS - 1};
                FLastDir = TopToBottom;
            }
            FLastAxisAligned = std::abs(XStep) < (1 << 14);
        }
    } else {
        if (!DX)
            return;
        bool Swapped = false;
        if (X1 > X2) {
            Swapped = true;
            std::swap(X1, X2);
            std::swap(Y1, Y2);
        }
        const TDot16 YStep = Dot16Div(Y2 - Y1, X2 - X1);
        TDot16 Y = TDot16(Y1) * (1 << 10);
        const int X = (X1 + 32) >> 6;
        const int XS = (X2 + 32) >> 6;
        const int Round = YStep > 0 ? 32 : 0;
        if (X != XS) {
            Y += ((X * (1 << 6)) + Round - X1) * YStep >> 6;
            if (Swapped) {
                FLastPixel = {X, static_cast<int>(Y >> 16)};
                FLastDir = RightToLeft;
            } else {
                FLastPixel = {XS - 1, static_cast<int>((Y + (XS - X - 1) * YStep) >> 16)};
                FLastDir = LeftToRight;
            }
            FLastAxisAligned = std::abs(YStep) < (1 << 14);
        }
    }
}

// Draws the line, joined to the one drawn before it; true unless it is
// shorter than a pixel and drew nothing (Qt then starts the next line
// where this one started).
bool TStroker::DrawLine(double RX1, double RY1, double RX2, double RY2, int Caps) {
    bool DidDraw = std::abs(RX2 - RX1) + std::abs(RY2 - RY1) >= 1.0;

    if (ClipLine(RX1, RY1, RX2, RY2))
        return true;

    int X1 = To26Dot6(RX1);
    int Y1 = To26Dot6(RY1);
    int X2 = To26Dot6(RX2);
    int Y2 = To26Dot6(RY2);
    const int DX = std::abs(X2 - X1);
    const int DY = std::abs(Y2 - Y1);

    TPixel Last = FLastPixel;

    if (DX < DY) {
        // Mostly vertical: a pixel per row.
        int Dir = TopToBottom;
        bool Swapped = false;
        if (Y1 > Y2) {
            Swapped = true;
            std::swap(Y1, Y2);
            std::swap(X1, X2);
            Caps = SwapCaps(Caps);
            Dir = BottomToTop;
        }
        const TDot16 XStep = Dot16Div(X2 - X1, Y2 - Y1);
        TDot16 X = TDot16(X1) * (1 << 10);

        if ((FLastDir ^ VerticalMask) == Dir)
            Caps |= Swapped ? CapEnd : CapBegin;

        CapAdjust(Caps, Y1, Y2, X, XStep);

        int Y = (Y1 + 32) >> 6;
        int YS = (Y2 + 32) >> 6;
        const int Round = XStep > 0 ? 32 : 0;

        // Where the cap rounded away from the pixel the line before ended
        // on, start on it after all.
        if ((Caps & CapBegin) && FLastPixel.Y == Y + 1)
            Y++;

        if (Y != YS) {
            X += ((Y * (1 << 6)) + Round - Y1) * XStep >> 6;

            TPixel First{static_cast<int>(X >> 16), Y};
            Last = {static_cast<int>((X + (YS - Y - 1) * XStep) >> 16), YS - 1};
            if (Swapped)
                std::swap(First, Last);

            const bool AxisAligned = std::abs(XStep) < (1 << 14);
            if (FLastPixel.X > INT_MIN) {
                if (First.X == FLastPixel.X && First.Y == FLastPixel.Y) {
                    // The pixel is the line before's last: not twice.
                    if (Swapped) {
                        --YS;
                    } else {
                        ++Y;
                        X += XStep;
                    }
                } else if (FLastDir != Dir &&
                           (((AxisAligned && FLastAxisAligned) && FLastPixel.X != First.X &&
                             FLastPixel.Y != First.Y) ||
                            (std::abs(FLastPixel.X - First.X) > 1 ||
                             std::abs(FLastPixel.Y - First.Y) > 1))) {
                    // The corner would leave a pixel out: one more.
                    if (Swapped) {
                        ++YS;
                    } else {
                        --Y;
                        X -= XStep;
                    }
                } else if (FLastDir == Dir && ((std::abs(FLastPixel.X - First.X) <= 1 &&
                                                std::abs(FLastPixel.Y - First.Y) > 1))) {
                    X += XStep >> 1;
                    if (Swapped)
                        Last.X = static_cast<int>(X >> 16);
                    else
                        Last.X = static_cast<int>((X + (YS - Y - 1) * XStep) >> 16);
                }
            }
            FLastDir = Dir;
            FLastAxisAligned = AxisAligned;

            do {
                Plot(static_cast<int>(X >> 16), Y);
                X += XStep;
            } while (++Y < YS);
            DidDraw = true;
        }
    } else {
        // Mostly horizontal: a pixel per column.
        if (!DX)
            return true;

        int Dir = LeftToRight;
        bool Swapped = false;
        if (X1 > X2) {
            Swapped = true;
            std::swap(X1, X2);
            std::swap(Y1, Y2);
            Caps = SwapCaps(Caps);
            Dir = RightToLeft;
        }
        const TDot16 YStep = Dot16Div(Y2 - Y1, X2 - X1);
        TDot16 Y = TDot16(Y1) * (1 << 10);

        if ((FLastDir ^ HorizontalMask) == Dir)
            Caps |= Swapped ? CapEnd : CapBegin;

        CapAdjust(Caps, X1, X2, Y, YStep);

        int X = (X1 + 32) >> 6;
        int XS = (X2 + 32) >> 6;
        const int Round = YStep > 0 ? 32 : 0;

        if ((Caps & CapBegin) && FLastPixel.X == X + 1)
            X++;

        if (X != XS) {
            Y += ((X * (1 << 6)) + Round - X1) * YStep >> 6;

            TPixel First{X, static_cast<int>(Y >> 16)};
            Last = {XS - 1, static_cast<int>((Y + (XS - X - 1) * YStep) >> 16)};
            if (Swapped)
                std::swap(First, Last);

            const bool AxisAligned = std::abs(YStep) < (1 << 14);
            if (FLastPixel.X > INT_MIN) {
                if (First.X == FLastPixel.X && First.Y == FLastPixel.Y) {
                    if (Swapped) {
                        --XS;
                    } else {
                        ++X;
                        Y += YStep;
                    }
                } else if (FLastDir != Dir &&
                           (((AxisAligned && FLastAxisAligned) && FLastPixel.X != First.X &&
                             FLastPixel.Y != First.Y) ||
                            (std::abs(FLastPixel.X - First.X) > 1 ||
                             std::abs(FLastPixel.Y - First.Y) > 1))) {
                    if (Swapped) {
                        ++XS;
                    } else {
                        --X;
                        Y -= YStep;
                    }
                } else if (FLastDir == Dir && ((std::abs(FLastPixel.X - First.X) <= 1 &&
                                                std::abs(FLastPixel.Y - First.Y) > 1))) {
                    Y += YStep >> 1;
                    if (Swapped)
                        Last.Y = static_cast<int>(Y >> 16);
                    else
                        Last.Y = static_cast<int>((Y + (XS - X - 1) * YStep) >> 16);
                }
            }
            FLastDir = Dir;
            FLastAxisAligned = AxisAligned;

            do {
                Plot(X, static_cast<int>(Y >> 16));
                Y += YStep;
            } while (++X < XS);
            DidDraw = true;
        }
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
    // The painter open on the bitmap paints into its pixels as they are: a
    // bitmap shared with a copy would be made a copy of its own by asking
    // for writable pixels, and the painter would no longer paint into it.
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
