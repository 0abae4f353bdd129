#pragma once

// Turns Qt's giving up while the program's first windows are created into
// one line of the program's own and the status 1, as for a start that
// fails.
//
// Needed with Qt 6 (seen with 6.4): some platforms start but have nothing
// to show a window on, and Qt ends the process with qFatal, an abort and a
// core, when the first window is created: linuxfb without a framebuffer
// ("Cannot create window: no screens available"), or a platform whose
// screen goes away. Lasts from the end of the start until the event loop
// first runs, by when the main window has been shown; later fatal messages
// are Qt's as before. What would let it go: a Qt that reports a window it
// cannot create rather than ending the process.

#include <string>

// From here until the event loop first runs, a fatal message of Qt's is
// said in one line, "Program: cannot open the window: ...", and the process
// ends with status 1. Needs the application object.
void WatchWindowCreation(std::string Program);
