#pragma once

// The first steps of the program, before any window: the standard streams,
// and Qt with the window system it was asked for.

#include <memory>

class QApplication;

// Opens the standard streams that are closed (on the null device), so that
// no file or connection the program opens later takes one of their numbers
// and gets written to as one. Does nothing where there are no such numbers.
void OpenStandardStreams();

// Starts Qt on the window system the command line and the environment ask
// for. Where that cannot start (no display, a display that refuses the
// connection, a platform that is not there) it says so in one line on the
// standard error stream, followed by the reasons Qt's platform gave, and
// ends the program with status 1; so it does, before Qt starts, for a
// QT_SCALE_FACTOR that Qt could show no window with. Qt's own messages from
// the start are held back until the start has worked or failed.
std::unique_ptr<QApplication> StartQt(int& Argc, char** Argv);
