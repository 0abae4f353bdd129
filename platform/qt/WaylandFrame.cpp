/*
 * Checks by a trial load that the program's frame plugin works before pointing Qt at it; a failure
 * leaves Qt's search path and the environment untouched.
 */
#include "WaylandFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPluginLoader>

#include <cstdio>

void UseProgramWaylandFrame(const std::string& Program) {
#ifdef ORVANE_WAYLAND_FRAME_FOLDER
    // Also matches names such as "wayland-egl"; before the application object exists the name is
    // empty and this returns.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // Folds any "..": /opt/a/bin with ../lib/p gives /opt/a/lib/p.
    const QString Folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                                           QStringLiteral(ORVANE_WAYLAND_FRAME_FOLDER));
    // Qt looks in this subfolder of each library path, so Folder alone is added below.
    const QString File =
        Folder + QStringLiteral("/wayland-decoration-client/" ORVANE_WAYLAND_FRAME_FILE);
    // Loaded here, and kept: Qt's own search finds the same library loaded.
    // Qt passes over a plugin it cannot load without a word.
    QPluginLoader Plugin(File);
    QString Wrong;
    if (!QFileInfo(File).isFile())
        Wrong = QStringLiteral("is missing");
    else if (!Plugin.load())
        Wrong = QStringLiteral("cannot be loaded (%1)").arg(Plugin.errorString().simplified());
    if (!Wrong.isEmpty()) {
        std::fprintf(stderr,
                     "%s: the program's Wayland frame %s %s; Qt's own frame takes presses on the "
                     "window's outermost pixels\n",
                     Program.c_str(), qPrintable(QDir::toNativeSeparators(File)),
                     qPrintable(Wrong));
        std::fflush(stderr);
        return;
    }
    QCoreApplication::addLibraryPath(Folder);
    // A variable set but empty counts as set, and stays.
    if (!qEnvironmentVariableIsSet(FrameChoiceVariable))
        qputenv(FrameChoiceVariable, WaylandFrameKey);
#else
    static_cast<void>(Program);
#endif
}
