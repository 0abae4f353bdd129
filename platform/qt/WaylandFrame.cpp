/*
 * When Qt runs on Wayland and the build names a frame folder, this adds that folder to Qt's plugin
 * search path, or reports it missing.
 */
#include "WaylandFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

void UseProgramWaylandFrame(const std::string& Program) {
#ifdef ORVANE_WAYLAND_FRAME_FOLDER
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    const QString Folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                                           QStringLiteral(ORVANE_WAYLAND_FRAME_FOLDER));
    // Qt looks for decorations in this subfolder of each library path, so the subfolder is checked
    // but its parent is added.
    if (!QDir(Folder + QStringLiteral("/wayland-decoration-client")).exists()) {
        std::fprintf(stderr,
                     "%s: the program's Wayland frame is not in %s; Qt's own frame takes "
                     "presses on the window's outermost pixels\n",
                     Program.c_str(), qPrintable(QDir::toNativeSeparators(Folder)));
        std::fflush(stderr);
        return;
    }
    QCoreApplication::addLibraryPath(Folder);
#else
    static_cast<void>(Program);
#endif
}
