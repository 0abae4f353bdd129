#pragma once

// The plain clients' painting, without Qt: an element's two polygons filled
// and outlined into a 32-bit image in memory, the same work as the
// program's canvas does: a polygon fills the pixels whose centres lie inside
// it (alternate rule), and its one-pixel outline covers each side's line,
// both ends included. The lines follow Bresenham's rule, which picks another
// neighbour than Qt's now and then on a slanted side (about 4 % of a tree's
// painted pixels differ).

#include "Element.h"
#include "Types.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

class TFloorImage {
public:
    TFloorImage(int Width, int Height)
        : FWidth(Width), FHeight(Height), FPixels(static_cast<std::size_t>(Width) * Height, White) {
    }

    static constexpr std::uint32_t White = 0xFFFFFF;
    static constexpr std::uint32_t Yellow = 0xFFFF00;
    static constexpr std::uint32_t Black = 0x000000;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    std::uint32_t* Row(int Y) { return FPixels.data() + static_cast<std::size_t>(Y) * FWidth; }
    const std::uint32_t* Row(int Y) const {
        return FPixels.data() + static_cast<std::size_t>(Y) * FWidth;
    }
    void Clear() { std::fill(FPixels.begin(), FPixels.end(), White); }

    // The element's box on the image, outline included, as Left, Top,
    // Right, Bottom (Right and Bottom just outside); empty (all 0) when it
    // lies wholly off the image.
    TRect Box(TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) const {
        const TRect Box{std::max(std::min({A.X, B.X, C.X, D.X, E.X}) - 1, 0),
                        std::max(std::min({A.Y, B.Y, C.Y, D.Y, E.Y}) - 1, 0),
                        std::min(std::max({A.X, B.X, C.X, D.X, E.X}) + 2, FWidth),
                        std::min(std::max({A.Y, B.Y, C.Y, D.Y, E.Y}) + 2, FHeight)};
        return Box.Left < Box.Right && Box.Top < Box.Bottom ? Box : TRect{};
    }

    // Paints the element; returns its box.
    TRect Paint(TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        const TRect Box = this->Box(A, B, C, D, E);
        if (Box.Left == Box.Right)
            return Box;
        PaintElement([&](std::initializer_list<TPoint> Points,
                         TColor Colour) { Polygon(Points, Colour == clYellow ? Yellow : Black); },
                     A, B, C, D, E);
        return Box;
    }

private:
    void Polygon(std::initializer_list<TPoint> Points, std::uint32_t Colour) {
        const TPoint* P = Points.begin();
        const int N = static_cast<int>(Points.size());
        int Top = P[0].Y, Bottom = P[0].Y;
        for (int I = 1; I < N; ++I) {
            Top = std::min(Top, P[I].Y);
            Bottom = std::max(Bottom, P[I].Y);
        }
        // The fill: on each row, the spans between crossings at the pixel
        // centres' height.
        for (int Y = std::max(Top, 0); Y <= std::min(Bottom, FHeight - 1); ++Y) {
            const double Centre = Y + 0.5;
            double Crossings[4];
            int Count = 0;
            for (int I = 0; I < N && Count < 4; ++I) {
                const TPoint U = P[I], V = P[(I + 1) % N];
                if (U.Y == V.Y || Centre < std::min(U.Y, V.Y) || Centre >= std::max(U.Y, V.Y))
                    continue;
                Crossings[Count++] = U.X + (Centre - U.Y) * (V.X - U.X) / (V.Y - U.Y);
            }
            for (int I = 1; I < Count; ++I) // at most four crossings
                for (int J = I; J > 0 && Crossings[J - 1] > Crossings[J]; --J)
                    std::swap(Crossings[J - 1], Crossings[J]);
            std::uint32_t* Line = Row(Y);
            for (int I = 0; I + 1 < Count; I += 2) {
                const int From = std::max(0, static_cast<int>(std::ceil(Crossings[I] - 0.5)));
                const int To =
                    std::min(FWidth, static_cast<int>(std::ceil(Crossings[I + 1] - 0.5)));
                std::fill(Line + std::min(From, FWidth),
                          Line + std::max(To, std::min(From, FWidth)), Colour);
            }
        }
        for (int I = 0; I < N; ++I)
            Line(P[I], P[(I + 1) % N]);
    }

    // A one-pixel black line from U to V, both ends included (Bresenham).
    void Line(TPoint U, TPoint V) {
        const int DX = std::abs(V.X - U.X), DY = -std::abs(V.Y - U.Y);
        const int SX = U.X < V.X ? 1 : -1, SY = U.Y < V.Y ? 1 : -1;
        int Error = DX + DY;
        for (int X = U.X, Y = U.Y;;) {
            if (X >= 0 && X < FWidth && Y >= 0 && Y < FHeight)
                Row(Y)[X] = Black;
            if (X == V.X && Y == V.Y)
                break;
            const int E2 = 2 * Error;
            if (E2 >= DY) {
                Error += DY;
                X += SX;
            }
            if (E2 <= DX) {
                Error += DX;
                Y += SY;
            }
        }
    }

    int FWidth;
    int FHeight;
    std::vector<std::uint32_t> FPixels;
};

// Prints a round's figures, nanoseconds per element: the loop (from Start to
// Looped) and until the window system had the picture (to Shown).
inline void PrintRound(long Elements, std::chrono::steady_clock::time_point Start,
                       std::chrono::steady_clock::time_point Looped,
                       std::chrono::steady_clock::time_point Shown) {
    const auto PerElement = [&](std::chrono::steady_clock::duration D) {
        return std::chrono::duration<double, std::nano>(D).count() / static_cast<double>(Elements);
    };
    std::printf("loop %.1f screen %.1f\n", PerElement(Looped - Start), PerElement(Shown - Start));
    std::fflush(stdout);
}

// The pace of a plain client, as the program's benchmark prints its own:
// the time per element divided by the pause, and the time per element.
inline void PrintPace(int Pause, long Elements, std::chrono::steady_clock::duration Took) {
    const double PerElement =
        std::chrono::duration<double, std::milli>(Took).count() / static_cast<double>(Elements);
    std::printf("pace_%d %.4f\nelement_%d %.4f\n", Pause, PerElement / Pause, Pause, PerElement);
    std::fflush(stdout);
}
