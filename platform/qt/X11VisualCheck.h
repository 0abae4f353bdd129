#pragma once

// Refuses an X11 visual asked for with -visual that the display's screen
// does not have, before Qt creates a window with it.
//
// Needed for Qt 6.4's X11 platform: it takes the number after -visual as it
// stands, and where the screen has no visual of that number, the creation
// of the first window uses the visual it did not find
// (QXcbVirtualDesktop::surfaceFormatFor) and the process dies of SIGSEGV.
// Checked against the visuals the X server lists for the screen, on Qt's
// own connection, once Qt has started and before any window exists. Not
// limited to Qt 6.4 at run time: a visual the screen lacks is one no window
// can be made with. What would let it go: a Qt that checks the visual.

#include <optional>
#include <string>

// The visual the command line asks Qt's X11 platform for, read as Qt 6.4
// reads it (a number in C's notation, after -visual or --visual; none where
// it is not one, or is Qt's own "none", 0xffffffff). To be read before Qt
// takes its options out of the command line.
std::optional<unsigned> RequestedX11Visual(int Argc, const char* const* Argv);

// Where Qt runs on X11 and the screen its windows go on has no such visual:
// says so in one line, and returns false.
bool X11VisualIsThere(const std::string& Program, std::optional<unsigned> Visual);
