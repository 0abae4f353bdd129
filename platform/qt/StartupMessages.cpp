#include "StartupMessages.h"

#include "RuntimeFolderProbe.h"
#include "StandardStreams.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* PluginCategory = "qt.qpa.plugin";

// Qt's words, as Qt 6.4 puts them: the plugin loader's (init_platform in
// qguiapplication.cpp) and the X11 platform's (qxcbconnection_basic.cpp).
// The list of platforms Qt is to try, as given (QDebug quotes it).
const QRegularExpression PlatformListQt64(
    QStringLiteral("^init_platform called with pluginNamesWithArguments \"([^\"]*)\""));
const QRegularExpression
    AttemptQt64(QStringLiteral("^Attempting to load Qt platform plugin \"([^\"]*)\" with"));
const QRegularExpression
    NotFoundQt64(QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
const QRegularExpression
    NotLoadedQt64(QStringLiteral("^Could not load the Qt platform plugin \"([^\"]*)\""));
const QRegularExpression NoDisplayQt64(QStringLiteral("could not connect to display (.*)$"));
// Qt's last words, its advice to reinstall.
const QRegularExpression GivesUpQt64(QStringLiteral("no Qt platform plugin could be initialized"));

bool IsPluginCategory(const QByteArray& Category) {
    return Category == PluginCategory;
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

// Whether the user asks Qt to end the process on a message of the kind
// Name stands for, as Qt 6.4 reads it: an empty value or 0 does not; a
// count does, on that message; anything else does, on the first.
bool AsksToEndOn(const char* Name) {
    const QByteArray Value = qgetenv(Name);
    if (Value.isEmpty())
        return false;
    bool Number = false;
    const int Count = Value.toInt(&Number, 0);
    return !Number || Count > 0;
}

} // namespace

std::string FailedStartLine(const std::vector<TQtMessage>& Messages) {
    std::string CommandLineDisplay;
    for (const TQtMessage& Message : Messages)
        if (const auto Match = NoDisplayQt64.match(Message.Text); Match.hasMatch())
            CommandLineDisplay = Match.captured(1).toStdString();
    // Each platform Qt attempted that shows on a display, in order; the
    // first it could not find.
    std::string Tried;
    std::string Unknown;
    for (const TQtMessage& Message : Messages) {
        if (!IsPluginCategory(Message.Category))
            continue;
        if (const auto Match = NotFoundQt64.match(Message.Text); Match.hasMatch()) {
            if (Unknown.empty())
                Unknown = Match.captured(1).toStdString();
        } else if (const auto Match = AttemptQt64.match(Message.Text); Match.hasMatch()) {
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

bool EveryPlatformFailed(const std::vector<TQtMessage>& Messages) {
    qsizetype Planned = 0;
    qsizetype Failed = 0;
    for (const TQtMessage& Message : Messages) {
        if (!IsPluginCategory(Message.Category))
            continue;
        if (const auto Match = PlatformListQt64.match(Message.Text); Match.hasMatch()) {
            // As Qt takes the list apart: platforms split at ";", each a
            // name before its arguments, which follow ":".
            Planned = 0;
            for (const QString& Platform : Match.captured(1).split(u';', Qt::SkipEmptyParts))
                if (!Platform.split(u':', Qt::SkipEmptyParts).isEmpty())
                    ++Planned;
        } else if (NotFoundQt64.match(Message.Text).hasMatch() ||
                   NotLoadedQt64.match(Message.Text).hasMatch()) {
            ++Failed;
        }
    }
    return Planned > 0 && Failed >= Planned;
}

QMessageLogContext ContextOf(const TQtMessage& Message) {
    return {nullptr, 0, nullptr,
            Message.Category.isEmpty() ? "default" : Message.Category.constData()};
}

bool QtEndsProcessOn(QtMsgType Type) {
    switch (Type) {
    case QtWarningMsg:
        return AsksToEndOn("QT_FATAL_WARNINGS");
    case QtCriticalMsg:
        // Later Qt releases end on a critical message for QT_FATAL_WARNINGS too.
        return AsksToEndOn("QT_FATAL_WARNINGS") || AsksToEndOn("QT_FATAL_CRITICALS");
    case QtFatalMsg:
        return true;
    default:
        return false;
    }
}

TStartupMessages* TStartupMessages::FActive = nullptr;

TStartupMessages::TStartupMessages(std::string Program)
    : FProgram(std::move(Program)), FHoldWarnings(!QtEndsProcessOn(QtWarningMsg)),
      FHoldCriticals(!QtEndsProcessOn(QtCriticalMsg)) {
    FActive = this;
    FPassOn = qInstallMessageHandler(Receive);
    FUserFilter = QLoggingCategory::installFilter(Filter);
}

TStartupMessages::~TStartupMessages() {
    QLoggingCategory::installFilter(FUserFilter);
    qInstallMessageHandler(FPassOn);
    const std::lock_guard Lock(FLock);
    for (const TQtMessage& Message : FHeld)
        if (UserWants(Message))
            PassOn(Message);
    FActive = nullptr;
}

void TStartupMessages::Receive(QtMsgType Type, const QMessageLogContext& Context,
                               const QString& Text) {
    TStartupMessages& Self = *FActive;
    const TQtMessage Message{Type, Context.category ? QByteArray(Context.category) : QByteArray(),
                             Text};
    const std::lock_guard Lock(Self.FLock);
    // Qt gives up on the platform here, and would abort after this.
    if (Type == QtFatalMsg)
        Self.Fail(Text);
    // Not the user's business (see RuntimeFolderProbe.h), unless it ends
    // the process.
    if (Self.FHoldWarnings && IsRuntimeFolderProbeWarning(Type, Message.Category, Text))
        return;
    Self.FSeen.push_back(Message);
    const bool Hold = Type == QtWarningMsg    ? Self.FHoldWarnings
                      : Type == QtCriticalMsg ? Self.FHoldCriticals
                                              : true;
    if (Hold)
        Self.FHeld.push_back(Message);
    else if (Self.UserWants(Message))
        Self.PassOn(Message);
    // Said before Qt says more: on Windows it would show its box next.
    if (IsPluginCategory(Message.Category) && EveryPlatformFailed(Self.FSeen))
        Self.Fail({});
}

// The user's rules first, then the plugin loader's messages all on; but
// not its warnings where a warning may end the process: one more would
// change which.
void TStartupMessages::Filter(QLoggingCategory* Category) {
    TStartupMessages& Self = *FActive;
    if (Self.FUserFilter)
        Self.FUserFilter(Category);
    if (std::strcmp(Category->categoryName(), PluginCategory) != 0)
        return;
    Self.FUserWantsDebug = Category->isDebugEnabled();
    Self.FUserWantsInfo = Category->isInfoEnabled();
    Self.FUserWantsWarning = Category->isWarningEnabled();
    Category->setEnabled(QtDebugMsg, true);
    Category->setEnabled(QtInfoMsg, true);
    if (Self.FHoldWarnings)
        Category->setEnabled(QtWarningMsg, true);
}

void TStartupMessages::Fail(const QString& LastWords) {
    std::string Text = FProgram + ": " + FailedStartLine(FSeen);
    const auto Add = [&Text](const QString& Line) {
        Text += '\n';
        Text += Line.toStdString();
    };
    for (const TQtMessage& Message : FHeld) {
        if (IsPluginCategory(Message.Category))
            continue;
        Add(qFormatLogMessage(Message.Type, ContextOf(Message), Message.Text));
    }
    if (!LastWords.isEmpty() && !GivesUpQt64.match(LastWords).hasMatch())
        Add(LastWords.trimmed());
    ShowFailure(Text);
    std::_Exit(1);
}

bool TStartupMessages::UserWants(const TQtMessage& Message) const {
    if (!IsPluginCategory(Message.Category))
        return true;
    switch (Message.Type) {
    case QtDebugMsg:
        return FUserWantsDebug;
    case QtInfoMsg:
        return FUserWantsInfo;
    case QtWarningMsg:
        return FUserWantsWarning;
    default:
        return true;
    }
}

// Hands a message to the handler Qt had before, as Qt would have. (Where
// none was installed, Qt gives its default handler; unlike
// qt_message_output, a handler does not count the message towards
// QT_FATAL_WARNINGS a second time.)
void TStartupMessages::PassOn(const TQtMessage& Message) const {
    FPassOn(Message.Type, ContextOf(Message), Message.Text);
}
