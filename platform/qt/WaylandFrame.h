#pragma once

// The window frame on Wayland where the compositor leaves it to the
// program: the program's own frame plugin of Qt's Wayland client
// (WaylandFramePlugin.cpp) in place of Qt's.
//
// Needed for Qt 6's Wayland client (seen with 6.4.2 and 6.8.2 under mutter and
// weston, which draw no frames of their own; not under KWin and sway, which
// do). Qt's own frame takes the content's first column and row for its border
// (a press there moves or resizes the window: with 6.8.2 under weston 10 of the
// 16 edge presses of the end-to-end test), and Qt 6.4 hands the content only a
// rectangle three pixels short of its right and bottom edges (a press there is
// dropped): presses on the paper's outermost pixels never reach it. The
// program's frame, a plain one of its own, moves, resizes, maximises and closes
// the window as a frame does and gives every pixel of the content to the
// content, at every scale factor. Qt still asks the compositor for its own
// frame (xdg-decoration) and draws one only where it says no; only then is the
// program's frame used. It is taken from Qt's private interface of the very Qt
// Wayland release it was built for, so the program needs that release. What
// would let it go: a Qt whose own frame gives the whole content to the content.
//
// The plugin lives in the program's own folder of plugins (relative to the
// program's), out of Qt's, so that no other program takes it; that folder
// is searched first. Which frame Qt takes of those it finds: Qt 6.4 the
// first; Qt 6.8 under GNOME (XDG_CURRENT_DESKTOP) its own Adwaita frame,
// which takes the content's first column and row for moves and resizes as
// well; and any Qt the one QT_WAYLAND_DECORATION names. So where the user
// has not named one there, the program names its own, for its whole run:
// Qt reads the variable when it makes a window's frame, not as it starts
// (seen with 6.4.2: named after the start, it chose the main window's
// frame), and the error box gets its frame long after. A process started
// on the program's behalf (libdbus's autolaunch) sees it too; it names a
// plugin no other program has. A user's choice is left to Qt.

#include <string>

// The variable that names the frame Qt's Wayland client takes, and the
// program's frame's name there.
inline constexpr char FrameChoiceVariable[] = "QT_WAYLAND_DECORATION";
inline constexpr char WaylandFrameKey[] = "orvane-tree";

// After Qt has started, before the first window: on Wayland, makes the
// program's frame the one Qt takes. Says in one line on the error stream,
// naming Program, when the plugin is missing or cannot be loaded; Qt's own
// frame is used then.
void UseProgramWaylandFrame(const std::string& Program);
