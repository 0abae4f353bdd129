// The program: initialise, create the main window, run the event loop.

#include "CommandLine.h"
#include "Forms.h"
#include "Main.h"

#include <optional>
#include <string>

namespace {

constexpr const char* Help =
    "Usage: orvane_tree [QT-OPTION...]\n"
    "Grow a tree of squares and triangles from two clicks.\n"
    "\n"
    "Press twice on the paper: the first press sets the start of a base, the\n"
    "second its end, and a tree grows over the base, one element at a time,\n"
    "with the pause typed into \"Draw Speed\" (in milliseconds) after each.\n"
    "The left, middle and right mouse buttons count alike; the others do\n"
    "nothing.\n"
    "\n"
    "Options:\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n";

constexpr const char* Version = "orvane_tree " ORVANE_VERSION "\n";

} // namespace

int main(int argc, char* argv[]) {
    // Asked for its help or version, the program answers where the user
    // sees it and opens no window.
    // The part of the help that tells of Qt's options is the system's own.
    const std::string FullHelp = std::string(Help) + std::string(QtCommandLineHelp());
    if (const std::optional<int> Status = AnswerCommandLine(argc, argv, FullHelp, Version))
        return *Status;
    Application->Initialize(argc, argv);
    Application->MainFormOnTaskbar = true;
    Application->CreateForm(frmMain);
    Application->Run();
    return 0;
}
