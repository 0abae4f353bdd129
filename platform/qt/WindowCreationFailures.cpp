#include "WindowCreationFailures.h"

#include "StandardStreams.h"

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <cstdlib>

namespace {

// What the watch needs while it lasts, for Qt's message handler, which is
// a plain function.
struct TWatch {
    std::string Program;
    QtMessageHandler PassOn = nullptr;
};
TWatch Watch;

void Receive(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Type != QtFatalMsg) {
        Watch.PassOn(Type, Context, Text);
        return;
    }
    const QString FirstLine = Text.trimmed().section(u'\n', 0, 0);
    ShowFailure(Watch.Program + ": cannot open the window: " + FirstLine.toStdString());
    std::_Exit(1);
}

} // namespace

void WatchWindowCreation(std::string Program) {
    Watch.Program = std::move(Program);
    Watch.PassOn = qInstallMessageHandler(Receive);
    // Runs once the event loop has started, after the main window's show.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // Where another handler took over meanwhile, it stays.
        if (const QtMessageHandler Current = qInstallMessageHandler(Watch.PassOn);
            Current != Receive)
            qInstallMessageHandler(Current);
    });
}
