#include "Startup.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

void OpenStandardStreams() {
#if defined(Q_OS_UNIX)
    // open() takes the lowest free number, so the closed ones fill up in order.
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (fcntl(Fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int Opened = open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
        if (Opened != Fd && Opened >= 0) {
            dup2(Opened, Fd);
            close(Opened);
        }
    }
#endif
}

namespace {

// The value of an option of Qt's on the command line ("-platform xcb", also
// written with two dashes), or empty.
std::string Option(int Argc, char** Argv, const char* Name) {
    for (int I = 1; I + 1 < Argc; ++I) {
        const char* Arg = Argv[I];
        if (Arg[0] == '-' && Arg[1] == '-')
            ++Arg;
        if (std::strcmp(Arg, Name) == 0)
            return Argv[I + 1];
    }
    return {};
}

std::string Environment(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

// The platforms Qt is asked to try, from its option or its variable; empty
// for Qt's default.
std::string RequestedPlatforms(int Argc, char** Argv) {
    const std::string Platforms = Option(Argc, Argv, "-platform");
    return Platforms.empty() ? Environment("QT_QPA_PLATFORM") : Platforms;
}

// Why the window system asked for could not be started, in a few words.
std::string WhatFailed(int Argc, char** Argv) {
    const std::string Platforms = RequestedPlatforms(Argc, Argv);
    const auto Quoted = [](const std::string& S) { return "\"" + S + "\""; };

    // Each platform tried, in turn ("wayland;xcb"), without its options
    // ("xcb:option"); none named is Qt's default, X11 here.
    std::string Tried;
    std::string Unknown;
    std::size_t Start = 0;
    do {
        const std::size_t End = std::min(Platforms.find(';', Start), Platforms.size());
        std::string Name = Platforms.substr(Start, End - Start);
        Name = Name.substr(0, Name.find(':'));
        Start = End + 1;
        std::string What;
        if (Name.empty() || Name == "xcb") {
            std::string Display = Option(Argc, Argv, "-display");
            if (Display.empty())
                Display = Environment("DISPLAY");
            What = Display.empty() ? "DISPLAY is not set" : "X11 display " + Quoted(Display);
        } else if (Name.starts_with("wayland")) {
            const std::string Display = Environment("WAYLAND_DISPLAY");
            What = "Wayland display " + Quoted(Display.empty() ? "wayland-0" : Display);
        } else if (Unknown.empty()) {
            Unknown = Name;
            continue;
        }
        if (!What.empty())
            Tried += (Tried.empty() ? "" : ", ") + What;
    } while (Start <= Platforms.size());

    if (!Tried.empty())
        return "cannot connect to a display (" + Tried +
               "); choose one with DISPLAY or WAYLAND_DISPLAY, or another platform with -platform";
    return "cannot start the window system platform " + Quoted(Unknown) +
           "; choose another with -platform or QT_QPA_PLATFORM";
}

// Whether Qt will show the windows on X11: the platform named first, or
// none named where X11 is Qt's default.
bool OnX11(int Argc, char** Argv) {
    const std::string Platforms = RequestedPlatforms(Argc, Argv);
    const std::string First = Platforms.substr(0, Platforms.find_first_of(";:"));
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    return First.empty() || First == "xcb";
#else
    return First == "xcb";
#endif
}

// Qt's messages while it starts.
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

std::mutex HeldLock;
std::vector<THeldMessage> Held;
std::string Failure;               // what to say when the start fails
QtMessageHandler PassOn = nullptr; // the handler before the start's own

// Hands a held message to the handler Qt had before, as Qt would have.
void PassOnHeld(const THeldMessage& Message) {
    const QMessageLogContext Context(
        nullptr, 0, nullptr, Message.Category.isEmpty() ? "default" : Message.Category.constData());
    if (PassOn)
        PassOn(Message.Type, Context, Message.Text);
    else
        qt_message_output(Message.Type, Context, Message.Text);
}

void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    const QByteArray Category = Context.category ? QByteArray(Context.category) : QByteArray();
    if (Type == QtFatalMsg) {
        // Qt gives up on the platform here and would abort after this;
        // this program says why in its own words, then the reasons Qt gave
        // (the platform's own, such as "could not connect to display :1"),
        // and ends normally. Qt's plugin loader only says again, less
        // clearly, that the platform could not be started, and its fatal
        // advice to reinstall is wrong here: both are left out.
        std::fprintf(stderr, "%s\n", Failure.c_str());
        std::fflush(stderr);
        const std::lock_guard Lock(HeldLock);
        for (const THeldMessage& Message : Held)
            if (Message.Category != "qt.qpa.plugin")
                PassOnHeld(Message);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard Lock(HeldLock);
    Held.push_back({Type, Category, Text});
}

} // namespace

// Qt 6.4 takes QT_SCALE_FACTOR as it stands: a negative factor crashes in
// the backing store, and 0, nan, inf or a huge one give no window and a
// program that idles for ever (on any platform; a plain Qt program does the
// same). The largest factor a screen could want is far below the limit.
void RefuseUnusableScaleFactor(const std::string& Program) {
    const QByteArray Value = qgetenv("QT_SCALE_FACTOR");
    if (Value.isEmpty()) // unset, or empty, which Qt takes for unset
        return;
    bool Number = false;
    const double Factor = Value.toDouble(&Number);
    if (Number && Factor > 0 && Factor <= 16)
        return;
    std::fprintf(stderr,
                 "%s: QT_SCALE_FACTOR=\"%s\" is not a scale factor to show a window with; give "
                 "a number above 0 and at most 16, or unset it\n",
                 Program.c_str(), Value.constData());
    std::exit(1);
}

std::unique_ptr<QApplication> StartQt(int& Argc, char** Argv) {
    std::string Program = Argc > 0 && Argv[0] ? Argv[0] : "orvane_tree";
    Program = Program.substr(Program.find_last_of("/\\") + 1);
    RefuseUnusableScaleFactor(Program);
    Failure = Program + ": " + WhatFailed(Argc, Argv);

    // On X11 Qt hands the window's pixels to the server in shared memory,
    // and before it paints over pixels it handed over it waits for the
    // server to have taken them: a round trip for nearly every element of a
    // tree, which doubles its cost. Sent through the connection, each
    // element's few pixels cost less, and an expose is answered from the
    // server's own copy. Only where the user has not chosen: Qt takes the
    // variable set to anything, 0 too, for no shared memory, so 0 is taken
    // here for the choice of shared memory and cleared. Qt reads it once, as
    // it connects; then the environment is put back as the user had it, so
    // that no process started on the program's behalf (libdbus's autolaunch
    // and the bus it starts, say) inherits the choice.
    const bool UserSet = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    const QByteArray UserValue = qgetenv("QT_XCB_NO_MITSHM");
    const bool Changed = OnX11(Argc, Argv) && (!UserSet || UserValue == "0");
    if (Changed && !UserSet)
        qputenv("QT_XCB_NO_MITSHM", "1");
    else if (Changed)
        qunsetenv("QT_XCB_NO_MITSHM");

    PassOn = qInstallMessageHandler(HoldMessage);
    auto App = std::make_unique<QApplication>(Argc, Argv);
    qInstallMessageHandler(PassOn);
    if (Changed && !UserSet)
        qunsetenv("QT_XCB_NO_MITSHM");
    else if (Changed)
        qputenv("QT_XCB_NO_MITSHM", UserValue);

    const std::lock_guard Lock(HeldLock);
    for (const THeldMessage& Message : Held)
        PassOnHeld(Message);
    Held.clear();
    return App;
}
