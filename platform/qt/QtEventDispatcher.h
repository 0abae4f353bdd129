#pragma once

// Which event dispatcher Qt's main loop runs on: Qt's own rather than
// GLib's, unless the user has chosen.
//
// Needed for Qt 6 on Linux and the other Unix systems where Qt is built with
// GLib (Debian's 6.4.2 is). The program lets the events through after every
// element it paints, and a pass of GLib's main context (its prepare, poll
// and check, each under its mutexes) costs several times what Qt's own
// dispatcher takes for the same pass: for the diagonal tree, whose elements
// mostly fall off the paper, most of the drawing's time. The program needs
// nothing of GLib's loop. Qt's only switch is the variable QT_NO_GLIB, read
// once, as the application object makes its dispatcher, and taken set to
// anything but the empty text, 0 too, for Qt's own. Where the user has not
// chosen, the variable is set for the start; 0 is taken for the choice of
// GLib's and cleared for the start; afterwards the environment is as the
// user had it, so that no process started on the program's behalf inherits
// the choice. What would let it go: a GLib whose pass costs about what
// Qt's own does.

#include "StartVariable.h"

class TQtEventDispatcher : public TStartVariable {
public:
    // Chooses for Qt's start; the destructor puts the environment back.
    TQtEventDispatcher() : TStartVariable("QT_NO_GLIB") {}
};
