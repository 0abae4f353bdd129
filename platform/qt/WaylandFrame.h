#pragma once

// The window frame on Wayland where the compositor leaves it to the
// program: the program's own frame plugin of Qt's Wayland client
// (WaylandFramePlugin.cpp) in place of Qt's.
//
// Needed for Qt 6.4's Wayland client (seen with 6.4.2 under mutter and
// weston, which draw no frames of their own; not under KWin and sway, which
// do). Qt's own frame takes the content's first column and row for its
// border (a press there moves or resizes the window), and Qt hands the
// content only a rectangle three pixels short of its right and bottom edges
// (a press there is dropped): presses on the paper's outermost pixels never
// reach it. The program's frame, a plain one of its own, moves, resizes,
// maximises and closes the window as a frame does and gives every pixel of
// the content to the content, at every scale factor. Qt still asks the compositor
// for its own frame (xdg-decoration) and draws one only where it says no;
// only then is the program's frame used. It is taken from Qt's private
// interface of the very Qt Wayland release it was built for, so the
// program needs that release. A user's choice of a frame
// (QT_WAYLAND_DECORATION) is left to Qt. What would let it go: a Qt whose
// own frame gives the whole content to the content.
//
// The plugin lives in the program's own folder of plugins (FrameFolder,
// relative to the program's), out of Qt's, so that no other program takes
// it; Qt's Wayland platform takes the first frame it finds, and that folder
// is searched first.

#include <string>

// After Qt has started: on Wayland, makes the program's frame the one Qt
// takes. Says on the error stream, naming Program, when the plugin is not
// where it belongs.
void UseProgramWaylandFrame(const std::string& Program);
