#include "Startup.h"

#include "qt/QtEventDispatcher.h"
#include "qt/ScaleFactorCheck.h"
#include "qt/StartupMessages.h"
#include "qt/WaylandFrame.h"
#include "qt/WindowCreationFailures.h"
#include "qt/X11Transfer.h"
#include "qt/X11VisualCheck.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <cstdlib>
#include <optional>
#include <string>

std::unique_ptr<QApplication> StartQt(int& Argc, char** Argv) {
    std::string Program = Argc > 0 && Argv[0] ? Argv[0] : "orvane_tree";
    Program = Program.substr(Program.find_last_of("/\\") + 1);
    // Named as on the command line, without Windows' extension.
    if (Program.size() > 4 && QByteArray::fromStdString(Program.substr(Program.size() - 4))
                                      .compare(".exe", Qt::CaseInsensitive) == 0)
        Program.resize(Program.size() - 4);
    RefuseUnusableScaleFactors(Program);
    const std::optional<unsigned> Visual = RequestedX11Visual(Argc, Argv);
    std::unique_ptr<QApplication> App;
    HoldWindowCreationMessages(Program);
    {
        const TX11Transfer Transfer;
        const TQtEventDispatcher Dispatcher;
        const TStartupMessages Messages(Program);
        App = std::make_unique<QApplication>(Argc, Argv);
    }
    if (!X11VisualIsThere(Program, Visual)) {
        EndWindowCreationWatch();
        App.reset();
        std::exit(1);
    }
    WatchWindowCreation();
    // On Wayland the program's own frame; where the user names no frame,
    // QT_WAYLAND_DECORATION names it for the whole run (qt/WaylandFrame.h).
    UseProgramWaylandFrame(Program);
    return App;
}

void IdentifyToDesktop() {
    // The names the desktop knows the program by: its desktop entry (the
    // Wayland app id, and how docks find the entry), and the class of its
    // X11 windows, which the entry names too.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral(ORVANE_APP_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    // The window's icon: of the images the program has built in under
    // :/mainicon/SIZExSIZE, those window systems show a window's icon at
    // (title bars, taskbars and switchers, up to twice the normal scale).
    // Larger pictures come from the desktop entry's theme icons; decoded and
    // sent to the X server at every start, they would cost more than the
    // rest of the window's icon many times over.
    constexpr int LargestWindowIcon = 64;
    // Each is read as the PNG it is, the reader told not to look further: a
    // reader left to find out what a file holds loads every image plugin Qt
    // has (GIF, ICO, JPEG and its library) to ask them, 3 % of the start.
    QIcon Icon;
    for (QDirIterator It(":/mainicon", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
         It.hasNext();) {
        const QString File = It.next();
        if (File.section('/', 2, 2).section('x', 0, 0).toInt() > LargestWindowIcon)
            continue;
        QImageReader Reader(File, "png");
        Reader.setAutoDetectImageFormat(false);
        if (const QImage Image = Reader.read(); !Image.isNull())
            Icon.addPixmap(QPixmap::fromImage(Image));
    }
    if (!Icon.isNull())
        QApplication::setWindowIcon(Icon);
}
