#pragma once

// The program's answer to its command line, read before Qt starts. No Qt here.

#include <optional>
#include <string_view>

// Asked for its help ("-h", "--help") or version ("--version"): the text
// shown as ShowCommandLineAnswer shows it, and the exit status 0; where it
// cannot be shown, one line that says why ("orvane_tree: write error: No
// space left on device") and the status 1. An argument that is neither
// that nor one of Qt's options, or an option of Qt's without its value: one
// line on the standard error stream naming it, and the status 2 of a bad
// usage. None for a command line whose arguments are all Qt's.
std::optional<int> AnswerCommandLine(int Argc, const char* const* Argv, std::string_view Help,
                                     std::string_view Version);

// The part of the help that tells of Qt's options and the environment that
// mean something on this system.
std::string_view QtCommandLineHelp();
