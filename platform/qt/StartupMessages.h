#pragma once

// Holds Qt's messages while it starts, and turns a start that fails into one
// line of the program's own.
//
// Needed with Qt 6 (seen with 6.4) on every platform: where no platform
// plugin can start (no display, a display that refuses the connection, a
// platform that is not there), Qt ends the process with qFatal, an abort and
// a core, after its plugin loader's messages and an advice to reinstall the
// program, which is wrong here; on Windows, where no console is attached,
// it shows that advice in a modal box of its own first. Held until the
// start has worked or failed, its messages are passed on as they came when
// it works; when it fails, the program says what it tried, in one line,
// then passes on the reasons the platforms gave (such as "could not connect
// to display :1"), without the plugin loader's messages, and ends with
// status 1. It does so as soon as Qt's messages tell that the last platform
// Qt was to try has failed, before Qt's box; on Windows without a console
// the line and the reasons are shown in a box of the program's own. What it
// tried is what Qt says it tried: the start asks Qt's plugin loader for its
// messages (its category qt.qpa.plugin, debug and info included), and
// passes on of them only what the user's logging rules asked for.
//
// Qt's messages are read in the words of Qt 6.4 (the patterns in the .cpp
// name the release). Where a Qt release words them otherwise, the line is
// the general "cannot start a window system platform; choose one with
// -platform or QT_QPA_PLATFORM", followed by the reasons and by Qt's own
// last words (which then are not known to be its advice to reinstall); on
// Windows Qt's own box may then come first.
//
// Where the user asks Qt to end the process on a warning or a critical
// message (QT_FATAL_WARNINGS, QT_FATAL_CRITICALS), such messages are not
// held but passed on as they come: any of them may be Qt's last.
//
// What would let it go: a way to learn of a failed start from Qt other than
// its fatal message.

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

// A message of Qt's, as the start and the window's creation keep it.
struct TQtMessage {
    QtMsgType Type = QtDebugMsg;
    QByteArray Category; // empty for Qt's default category
    QString Text;
};

// The context a kept message is passed on or formatted with: its category,
// as Qt would name it. (It points into Message.)
QMessageLogContext ContextOf(const TQtMessage& Message);

// What a failed start tried, in a few words, without the program's name,
// from the messages Qt gave while it started.
std::string FailedStartLine(const std::vector<TQtMessage>& Messages);

// Whether Qt's messages tell that every platform Qt was to try has failed,
// so that Qt gives up next.
bool EveryPlatformFailed(const std::vector<TQtMessage>& Messages);

// Whether the user asks Qt to end the process on a message of this type
// (QT_FATAL_WARNINGS, QT_FATAL_CRITICALS), so that it must not be held:
// any such message may be Qt's last.
bool QtEndsProcessOn(QtMsgType Type);

class TStartupMessages {
public:
    // From here on Qt's messages are held; Program names the program in
    // the line said when the start fails. One at a time.
    explicit TStartupMessages(std::string Program);
    // Passes on what was held, and lets Qt's messages go as before.
    ~TStartupMessages();
    TStartupMessages(const TStartupMessages&) = delete;
    TStartupMessages& operator=(const TStartupMessages&) = delete;

private:
    // Qt's message handler and category filter are plain functions: they
    // reach the one that is active through FActive.
    static void Receive(QtMsgType Type, const QMessageLogContext& Context, const QString& Text);
    static void Filter(QLoggingCategory* Category);

    // Says the failed start, with Qt's last words where they are not its
    // known advice, and ends the process with status 1. FLock is held.
    [[noreturn]] void Fail(const QString& LastWords);
    bool UserWants(const TQtMessage& Message) const;
    void PassOn(const TQtMessage& Message) const;

    static TStartupMessages* FActive;

    const std::string FProgram;
    // Whether warnings and critical messages are held: not where the user
    // asks Qt to end the process on one.
    const bool FHoldWarnings;
    const bool FHoldCriticals;
    QtMessageHandler FPassOn = nullptr;
    QLoggingCategory::CategoryFilter FUserFilter = nullptr;
    // The types of the plugin loader's messages that the user's rules let
    // through (the start turns on the others).
    bool FUserWantsDebug = false;
    bool FUserWantsInfo = false;
    bool FUserWantsWarning = true;
    std::mutex FLock;
    std::vector<TQtMessage> FSeen; // every message, for the line
    std::vector<TQtMessage> FHeld; // those not passed on yet
};
