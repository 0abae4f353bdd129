#include "WindowCreationFailures.h"

#include "StandardStreams.h"
#include "StartupMessages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>

#include <cstdlib>
#include <mutex>

namespace {

// Qt's words, as Qt 6.4 puts them: a window created where the platform has
// no screen (qwindow.cpp), and what the platforms and Qt's image formats
// said before of the same missing screen (the linuxfb and eglfs platforms,
// qscreen's fallback depth).
const QRegularExpression NoScreensQt64(QStringLiteral("no screens available"));
const QRegularExpression
    ScreenRepeatsQt64(QStringLiteral("(^|: )Failed to initialize screen$|^no screens available"));

// What the watch needs while it lasts, for Qt's message handler, which is
// a plain function.
struct TWatch {
    std::string Program;
    QtMessageHandler PassOn = nullptr;
    bool Holding = false;
    std::mutex Lock;
    std::vector<TQtMessage> Held;
};
TWatch Watch;

void Receive(QtMsgType Type, const QMessageLogContext& Context, const QString& Text);

// Passes on what is held and lets Qt's messages go to the handler from
// before. Watch.Lock is held.
void Release() {
    if (!Watch.Holding)
        return;
    Watch.Holding = false;
    // Where another handler took over meanwhile, it stays.
    if (const QtMessageHandler Current = qInstallMessageHandler(Watch.PassOn); Current != Receive)
        qInstallMessageHandler(Current);
    for (const TQtMessage& Message : Watch.Held)
        Watch.PassOn(Message.Type, ContextOf(Message), Message.Text);
    Watch.Held.clear();
}

void Receive(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    const std::lock_guard Guard(Watch.Lock);
    // Qt gives up on the window here, and would abort after this.
    if (Type == QtFatalMsg && Watch.Holding) {
        ShowFailure(
            WindowFailureText(Watch.Program, QGuiApplication::platformName(), Text, Watch.Held));
        std::_Exit(1);
    }
    if (!Watch.Holding || QtEndsProcessOn(Type)) {
        Watch.PassOn(Type, Context, Text);
        return;
    }
    Watch.Held.push_back(
        {Type, Context.category ? QByteArray(Context.category) : QByteArray(), Text});
}

} // namespace

std::string WindowFailureText(const std::string& Program, const QString& Platform,
                              const QString& Fatal, const std::vector<TQtMessage>& Held) {
    const QString FirstLine = Fatal.trimmed().section(u'\n', 0, 0);
    const bool NoScreen = NoScreensQt64.match(FirstLine).hasMatch();
    std::string Text = Program + ": cannot open the window: ";
    if (NoScreen)
        Text += "the window system platform \"" + Platform.toStdString() +
                "\" has no screen; choose another with -platform or QT_QPA_PLATFORM";
    else
        Text += FirstLine.toStdString();
    for (const TQtMessage& Message : Held) {
        if (NoScreen && ScreenRepeatsQt64.match(Message.Text).hasMatch())
            continue;
        Text += '\n';
        Text += qFormatLogMessage(Message.Type, ContextOf(Message), Message.Text).toStdString();
    }
    return Text;
}

void HoldWindowCreationMessages(std::string Program) {
    const std::lock_guard Guard(Watch.Lock);
    Watch.Program = std::move(Program);
    Watch.Holding = true;
    Watch.PassOn = qInstallMessageHandler(Receive);
}

void WatchWindowCreation() {
    // Runs once the event loop has started, after the main window's show.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        const std::lock_guard Guard(Watch.Lock);
        Release();
    });
}

void EndWindowCreationWatch() {
    const std::lock_guard Guard(Watch.Lock);
    Release();
}
