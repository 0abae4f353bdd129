#pragma once

// Qt's warning that XDG_RUNTIME_DIR is not set, as Qt gives it while it
// starts, left out.
//
// Needed with Qt 6 on Linux and the other Unix systems (seen with 6.4.2): as
// the application object starts its platform, Qt looks for the file that
// tells it runs in a Flatpak sandbox, flatpak-info, in the user's runtime
// folder; where XDG_RUNTIME_DIR is not set, as for root in a console, over
// ssh or in a container, that look warns "QStandardPaths: XDG_RUNTIME_DIR
// not set, defaulting to '/tmp/runtime-root'" on every start, in the build's
// log too (the test programs start as the program does). The program keeps
// nothing in that folder, and a Wayland connection, which needs it, says so
// itself when it fails. The start (StartupMessages) leaves out this one
// warning, in Qt 6.4's words, unless the user asks Qt to end the process on
// a warning; a warning of it once Qt has started, from whatever asks for
// the folder then, goes as Qt gives it. What would let it go: a Qt whose
// look for the sandbox does not warn.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Whether a message of Qt's (its type, its category, empty for the default
// one, and its text) is that warning.
bool IsRuntimeFolderProbeWarning(QtMsgType Type, const QByteArray& Category, const QString& Text);
