#include "StartupMessages.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr const char* PluginCategory = "qt.qpa.plugin";

struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

std::mutex HeldLock;
std::vector<THeldMessage> Held;
std::string Program;
QtMessageHandler PassOn = nullptr;
QLoggingCategory::CategoryFilter UserFilter = nullptr;
// The types of the plugin loader's messages the user's rules let through.
bool UserWants[QtInfoMsg + 1] = {};

bool IsPluginCategory(const QByteArray& Category) {
    return Category == PluginCategory;
}

// Hands a held message to the handler Qt had before, as Qt would have.
void PassOnHeld(const THeldMessage& Message) {
    const QMessageLogContext Context(
        nullptr, 0, nullptr, Message.Category.isEmpty() ? "default" : Message.Category.constData());
    if (PassOn)
        PassOn(Message.Type, Context, Message.Text);
    else
        qt_message_output(Message.Type, Context, Message.Text);
}

std::string Environment(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value && *Value ? Value : "";
}

std::string Quoted(const std::string& S) {
    return "\"" + S + "\"";
}

// The display a platform Qt tried would have shown its windows on, as it
// names it (from the command line, the platform's variable or its default).
std::string DisplayOf(const std::string& Platform, const std::string& CommandLineDisplay) {
    if (Platform == "xcb") {
        const std::string Display =
            CommandLineDisplay.empty() ? Environment("DISPLAY") : CommandLineDisplay;
        return Display.empty() ? "DISPLAY is not set" : "X11 display " + Quoted(Display);
    }
    if (Platform.starts_with("wayland")) {
        const std::string Display = Environment("WAYLAND_DISPLAY");
        return "Wayland display " + Quoted(Display.empty() ? "wayland-0" : Display);
    }
    return {};
}

// What the failed start tried, in a few words, from the plugin loader's own
// messages: each platform it attempted, in order; the first it could not
// find.
std::string WhatFailed() {
    static const QRegularExpression Attempt(QStringLiteral("platform plugin \"([^\"]*)\" with"));
    static const QRegularExpression Missing(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression Display(QStringLiteral("could not connect to display (.*)$"));
    std::string CommandLineDisplay;
    for (const THeldMessage& Message : Held)
        if (const auto Match = Display.match(Message.Text); Match.hasMatch())
            CommandLineDisplay = Match.captured(1).toStdString();
    std::string Tried;
    std::string Unknown;
    for (const THeldMessage& Message : Held) {
        if (!IsPluginCategory(Message.Category))
            continue;
        if (const auto Match = Missing.match(Message.Text); Match.hasMatch()) {
            if (Unknown.empty())
                Unknown = Match.captured(1).toStdString();
        } else if (const auto Match = Attempt.match(Message.Text); Match.hasMatch()) {
            const std::string What = DisplayOf(Match.captured(1).toStdString(), CommandLineDisplay);
            if (!What.empty())
                Tried += (Tried.empty() ? "" : ", ") + What;
        }
    }
    if (!Tried.empty())
        return "cannot connect to a display (" + Tried +
               "); choose one with DISPLAY or WAYLAND_DISPLAY, or another platform with -platform";
    if (!Unknown.empty())
        return "cannot start the window system platform " + Quoted(Unknown) +
               "; choose another with -platform or QT_QPA_PLATFORM";
    return "cannot start a window system platform; choose one with -platform or QT_QPA_PLATFORM";
}

void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    const QByteArray Category = Context.category ? QByteArray(Context.category) : QByteArray();
    const std::lock_guard Lock(HeldLock);
    if (Type != QtFatalMsg) {
        Held.push_back({Type, Category, Text});
        return;
    }
    // Qt gives up on the platform here, and would abort after this.
    std::fprintf(stderr, "%s: %s\n", Program.c_str(), WhatFailed().c_str());
    std::fflush(stderr);
    for (const THeldMessage& Message : Held)
        if (!IsPluginCategory(Message.Category))
            PassOnHeld(Message);
    std::fflush(stderr);
    std::_Exit(1);
}

// The user's rules first, then the plugin loader's messages all on.
void CategoryFilter(QLoggingCategory* Category) {
    if (UserFilter)
        UserFilter(Category);
    if (std::strcmp(Category->categoryName(), PluginCategory) != 0)
        return;
    for (const QtMsgType Type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg}) {
        UserWants[Type] = Category->isEnabled(Type);
        Category->setEnabled(Type, true);
    }
}

} // namespace

TStartupMessages::TStartupMessages(std::string ProgramName) {
    Program = std::move(ProgramName);
    PassOn = qInstallMessageHandler(HoldMessage);
    UserFilter = QLoggingCategory::installFilter(CategoryFilter);
}

TStartupMessages::~TStartupMessages() {
    QLoggingCategory::installFilter(UserFilter);
    qInstallMessageHandler(PassOn);
    const std::lock_guard Lock(HeldLock);
    for (const THeldMessage& Message : Held)
        if (!IsPluginCategory(Message.Category) || UserWants[Message.Type])
            PassOnHeld(Message);
    Held.clear();
}
