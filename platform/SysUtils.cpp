#include "SysUtils.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

namespace {

int DigitValue(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return 99;
}

std::optional<std::int32_t> ParseInt(std::string_view Text) {
    std::size_t I = Text.find_first_not_of(' ');
    if (I == std::string_view::npos)
        return std::nullopt;
    bool Negative = false;
    if (Text[I] == '+' || Text[I] == '-')
        Negative = Text[I++] == '-';
    const std::string_view Rest = Text.substr(I);

    int Base = 10;
    std::string_view Digits = Rest;
    if (Rest.starts_with('$') || Rest.starts_with('x') || Rest.starts_with('X'))
        Base = 16, Digits = Rest.substr(1);
    else if (Rest.starts_with("0x") || Rest.starts_with("0X"))
        Base = 16, Digits = Rest.substr(2);
    if (Digits.empty())
        return std::nullopt;

    // Decimal: up to 2^31 in magnitude. Hexadecimal: up to 2^32 - 1, taken
    // as 32 bits. Leading zeros are not significant in either.
    const std::uint64_t Limit = Base == 10 ? (Negative ? 2147483648u : 2147483647u) : 0xFFFFFFFFu;
    std::uint64_t Value = 0;
    for (const char C : Digits) {
        const int D = DigitValue(C);
        if (D >= Base)
            return std::nullopt;
        Value = Value * static_cast<std::uint64_t>(Base) + static_cast<std::uint64_t>(D);
        if (Value > Limit)
            return std::nullopt;
    }
    auto Bits = static_cast<std::uint32_t>(Value);
    if (Negative)
        Bits = 0u - Bits;
    return static_cast<std::int32_t>(Bits);
}

} // namespace

std::string ErrorBoxText(std::string_view Message) {
    std::string Text(Message);
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.')
        Text += '.';
    return Text;
}

std::int32_t StrToInt(std::string_view Text) {
    if (const std::optional<std::int32_t> Value = ParseInt(Text))
        return *Value;
    std::string Message = "'";
    Message.append(Text);
    Message += "' is not a valid integer value";
    throw EConvertError(std::move(Message));
}

bool WriteStandardOutput(std::string_view Text) {
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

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

} // namespace

std::optional<int> AnswerCommandLine(int Argc, const char* const* Argv, std::string_view Help,
                                     std::string_view Version) {
    constexpr std::string_view Program = "orvane_tree";
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Arg = Argv[I];
        if (Arg == "-h" || Arg == "--help" || Arg == "--version")
            return ShowCommandLineAnswer(Arg == "--version" ? Version : Help) ? 0 : 1;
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
