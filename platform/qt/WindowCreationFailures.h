#pragma once

// Turns Qt's giving up while the program's first windows are created into
// one message of the program's own and the status 1, as for a start that
// fails.
//
// Needed with Qt 6 (seen with 6.4): some platforms start but have nothing
// to show a window on, and Qt ends the process with qFatal, an abort and a
// core, when the first window is created: linuxfb without a framebuffer
// ("Cannot create window: no screens available"), or a platform whose
// screen goes away. Before that Qt has said, as warnings, why the screen is
// missing ("Failed to open framebuffer /dev/fb0 (No such file or
// directory)") and, twice more, that it is ("linuxfb: Failed to initialize
// screen", "no screens available, assuming 24-bit color"). So Qt's
// messages are held from the start until the event loop first runs, by
// when the main window has been shown; then they are passed on as they
// came. When Qt gives up first, the program says so in one line, followed
// by those of Qt's held messages that add to it; those that only repeat it
// are left out. Later fatal messages are Qt's as before. Where the user
// asks Qt to end the process on a warning or a critical message
// (QT_FATAL_WARNINGS, QT_FATAL_CRITICALS), such messages are passed on as
// they come. What would let it go: a Qt that reports a window it cannot
// create rather than ending the process.
//
// Qt's messages are read in the words of Qt 6.4; where a release words
// them otherwise, its messages all follow the program's line.

#include "StartupMessages.h"

#include <QString>

#include <string>
#include <vector>

// What the program says when Qt gives up on its window with the fatal
// message Fatal, on the platform named Platform, after the messages Held:
// its line, then those of the messages that add to it, one a line, as Qt
// would have put them.
std::string WindowFailureText(const std::string& Program, const QString& Platform,
                              const QString& Fatal, const std::vector<TQtMessage>& Held);

// From here on Qt's messages are held; before Qt starts, so that what the
// start holds (StartupMessages.h) is passed on to here.
void HoldWindowCreationMessages(std::string Program);

// Once the event loop runs, the messages held are passed on and Qt's
// messages go as before. Needs the application object.
void WatchWindowCreation();

// For a start that ends otherwise: passes on what is held now, and lets
// Qt's messages go as before.
void EndWindowCreationWatch();
