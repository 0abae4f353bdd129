#pragma once

// Refuses a scale factor that Qt could show no window with, before Qt starts.
//
// Needed for Qt 6.4 on every platform: Qt takes QT_SCALE_FACTOR as it
// stands, so that a negative factor crashes in the backing store, and 0,
// nan, inf or a huge factor give no window and a program that idles for
// ever (a plain Qt program does the same). The largest factor a screen could
// want is far below the limit of 16. Not limited to Qt 6.4 at run time: a
// factor refused here is one no Qt could show a window with. What would let
// it go: a Qt that checks the factor itself.

#include <string>

// Says in one line why, and ends the program with status 1, where
// QT_SCALE_FACTOR is set to anything but a number above 0 and at most 16.
void RefuseUnusableScaleFactor(const std::string& Program);
