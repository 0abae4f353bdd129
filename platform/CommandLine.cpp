#include "CommandLine.h"

#include "StandardStreams.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// Qt's own command-line options, which it takes from the command line as it
// starts (Qt 6: the application's, the GUI's, the widgets' and the X11
// platform's), with or without a value; each also written with two dashes.
// The X11 ones mean nothing elsewhere and are ignored there, as Qt does.
constexpr std::string_view QtOptionsWithValue[] = {"-platform",
                                                   "-platformpluginpath",
                                                   "-platformtheme",
                                                   "-plugin",
                                                   "-qwindowgeometry",
                                                   "-geometry",
                                                   "-qwindowtitle",
                                                   "-title",
                                                   "-qwindowicon",
                                                   "-icon",
                                                   "-session",
                                                   "-style",
                                                   "-stylesheet",
                                                   "-display",
                                                   "-name",
                                                   "-visual"};
constexpr std::string_view QtFlags[] = {"-reverse", "-testability", "-widgetcount", "-nograb",
                                        "-dograb",  "-qdevel",      "-qdebug"};
// Options that carry their value after "=".
constexpr std::string_view QtOptionsWithEquals[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

template <std::size_t N> bool IsOneOf(std::string_view Option, const std::string_view (&Names)[N]) {
    return std::find(std::begin(Names), std::end(Names), Option) != std::end(Names);
}

// Says what is wrong with the command line, in one line.
void BadUsage(std::string_view Program, const std::string& What) {
    std::fprintf(stderr, "%.*s: %s; see '%.*s --help'\n", static_cast<int>(Program.size()),
                 Program.data(), What.c_str(), static_cast<int>(Program.size()), Program.data());
}

// Shows the answer; where it cannot be shown, says why in one line, as the
// system's tools do, and gives the status 1 of a failure.
int Answer(std::string_view Program, std::string_view Text) {
    const std::string Error = ShowCommandLineAnswer(Text);
    if (Error.empty())
        return 0;
    ShowFailure(std::string(Program) + ": write error: " + Error);
    return 1;
}

} // namespace

std::optional<int> AnswerCommandLine(int Argc, const char* const* Argv, std::string_view Help,
                                     std::string_view Version) {
    constexpr std::string_view Program = "orvane_tree";
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Arg = Argv[I];
        if (Arg == "-h" || Arg == "--help" || Arg == "--version")
            return Answer(Program, Arg == "--version" ? Version : Help);
        // Qt's options, written with one dash or two.
        const std::string_view Option = Arg.starts_with("--") ? Arg.substr(1) : Arg;
        if (IsOneOf(Option, QtOptionsWithValue)) {
            if (++I == Argc) {
                BadUsage(Program, "option '" + std::string(Arg) + "' needs a value");
                return 2;
            }
            continue;
        }
        if (IsOneOf(Option, QtFlags) || Option.starts_with("-psn_")) // -psn_: from the macOS Finder
            continue;
        if (std::any_of(std::begin(QtOptionsWithEquals), std::end(QtOptionsWithEquals),
                        [&](std::string_view Name) { return Option.starts_with(Name); }))
            continue;
        BadUsage(Program, Arg.starts_with("-") ? "unknown option '" + std::string(Arg) + "'"
                                               : "unexpected argument '" + std::string(Arg) + "'");
        return 2;
    }
    return std::nullopt;
}

std::string_view QtCommandLineHelp() {
    // The variables named are those the program reads itself (besides
    // QT_QPA_PLATFORM, Qt's, which chooses the platform as -platform does).
#if defined(_WIN32)
    return "Every other option is Qt's, such as -platform windows:darkmode=2 or\n"
           "-style NAME.\n"
           "\n"
           "Environment: QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_QPA_PLATFORM,\n"
           "QT_FATAL_WARNINGS, QT_FATAL_CRITICALS.\n";
#elif defined(__APPLE__)
    return "Every other option is Qt's, such as -style NAME.\n"
           "\n"
           "Environment: QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_FATAL_WARNINGS,\n"
           "QT_FATAL_CRITICALS.\n";
#else
    return "Every other option is Qt's, such as -platform NAME (xcb, wayland) or\n"
           "-display DISPLAY.\n"
           "\n"
           "Environment: DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM, QT_SCALE_FACTOR,\n"
           "QT_SCREEN_SCALE_FACTORS, QT_XCB_NO_MITSHM, QT_NO_GLIB, QT_FATAL_WARNINGS,\n"
           "QT_FATAL_CRITICALS; see orvane_tree(1).\n";
#endif
}
