#pragma once

// Refuses, before Qt starts, a scale factor with which Qt could show no
// usable window.
//
// Needed for Qt 6.4 on every platform: Qt takes QT_SCALE_FACTOR and each
// factor of QT_SCREEN_SCALE_FACTORS as it stands, so that a negative factor
// crashes in the backing store, a tiny one overflows Qt's integer geometry
// (a window of one pixel at 0.001, none at all below it), and 0, nan, inf or
// a huge factor give no window and a program that idles for ever (a plain Qt
// program does the same). Not limited to Qt 6.4 at run time: a factor
// refused here is one no Qt could show a usable window with. What would let
// it go: a Qt that checks the factors itself.
//
// The bounds, from what Qt can show, for a window of 800 x 600 with a font
// 11 pixels high:
// - at most 16: the window is then 12800 x 9600 pixels, larger than any
//   screen, and its pixels take 470 MiB. A screen's own factor multiplies
//   the one asked for (up to 2 on the dense screens of today); at 16 x 2 the
//   window still fits the 32767 pixels a side that X11 can address (passed
//   at 41) and the 2 GiB that 32-bit byte counts of the window systems'
//   shared buffers allow (passed above 33). Above that, Qt's buffers fail or
//   the window is cut.
// - at least 0.25: the window is then 200 x 150 pixels with text under 3
//   pixels high on a screen of factor 1, and even on a dense screen of
//   factor 2 the text would be under 6; below that nothing in it can be
//   read, and the paper's smallest squares are less than a pixel.
// The factors that QT_SCREEN_SCALE_FACTORS sets take the place of the
// screens' own, and QT_SCALE_FACTOR multiplies them: each such product is
// held to the same bounds.

#include <QString>

#include <optional>
#include <string>

inline constexpr double LeastScaleFactor = 0.25;
inline constexpr double GreatestScaleFactor = 16;

// What is wrong with the factors the environment asks Qt to scale by, given
// the values of QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS (none where
// unset), in one line without the program's name; empty where nothing is.
// QT_SCREEN_SCALE_FACTORS is read as Qt 6.4 reads it: factors separated by
// ";", each alone (for the screens in order) or after a screen's name and
// "=". Empty entries are skipped, as Qt skips them.
std::string ScaleFactorProblem(const std::optional<QString>& ScaleFactor,
                               const std::optional<QString>& ScreenFactors);

// Says the problem in one line, and ends the program with status 1, where
// the environment asks for a factor outside the bounds above.
void RefuseUnusableScaleFactors(const std::string& Program);
