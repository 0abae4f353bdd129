#pragma once

// Where the program's words reach its user before and outside its window:
// the standard streams, or, for a program of the Windows GUI subsystem that
// has none, its starter's console or a message box. No Qt here.

#include <string>
#include <string_view>

// Shows the answer to a command line where the user sees it: on the
// standard output, or where a program of the Windows GUI subsystem has none,
// in the console of the program that started it, or else in a message box.
// Returns what went wrong in the system's words ("No space left on device"),
// or nothing where the answer was shown.
std::string ShowCommandLineAnswer(std::string_view Text);

// Says a failure (a line, perhaps followed by lines of reasons) where the
// user sees it, as ShowCommandLineAnswer does for an answer, but on the
// standard error stream, and in a box that says it is an error. Where even
// that cannot be written it is lost: the exit status is all that is left.
void ShowFailure(std::string_view Text);
