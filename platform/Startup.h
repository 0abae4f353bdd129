#pragma once

// The start of Qt, with the window system it was asked for.

#include <memory>

class QApplication;

// Starts Qt on the window system the command line and the environment ask
// for. Where none that Qt tries can start (no display, a display that
// refuses the connection, a platform that is not there) it says so in one
// line on the standard error stream, naming what Qt tried, followed by the
// reasons Qt's platforms gave, and ends the program with status 1; so it
// does, before Qt starts, for a scale factor that Qt could show no usable
// window with, once Qt has started for an X11 visual the display lacks, and
// until the event loop runs for Qt giving up on creating the first window.
// A display that takes the connection and never answers is waited for, as
// other programs of its window system wait.
std::unique_ptr<QApplication> StartQt(int& Argc, char** Argv);

// Gives the running application the names the desktop knows the program by
// and the program's window icon.
void IdentifyToDesktop();
